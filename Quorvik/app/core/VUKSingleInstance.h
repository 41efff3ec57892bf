#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

// One running program per user, as desktop applications are: two programs of
// one user work against each other (one's clean-up removes the pages the
// other is downloading, both write one batch file, the first to quit removes
// the other's temporary folder).
//
// The first start holds an exclusive lock on "instance.lock" in the user's
// instance folder (VUKFPathProvider::instancePath(): private to the user, in
// $XDG_RUNTIME_DIR or the per-user temporary folder) for as long as it runs,
// and listens on the socket "activate" beside it. A later start finds the
// lock taken: it asks the running program, through that socket, to bring its
// window to the front, and ends without touching anything else. The lock
// goes with the process, however it ends, so a crash leaves no stale lock;
// the socket a crash leaves is replaced by the next first start.
//
// The check comes before anything touches the user's files. Without a
// folder, or when the lock cannot be had, nothing is checked (the program
// runs as it would without the lock) and problem() says why.
//
// Main thread (the socket's requests arrive through the event loop).
class VUKSingleInstance : public QObject {
public:
    enum class Standing {
        First, // this program holds the lock and listens
        Second, // another program of the user holds it
        Unchecked, // the folder or the lock could not be had: see problem()
    };

    // Takes the lock in `folder`, a folder of the user's alone
    // (VUKFPathProvider::createInstancePath() makes it); none: nothing is checked.
    explicit VUKSingleInstance(const QString &folder, QObject *parent = nullptr);
    ~VUKSingleInstance() override;
    VUKSingleInstance(const VUKSingleInstance &) = delete;
    VUKSingleInstance &operator=(const VUKSingleInstance &) = delete;

    Standing standing() const { return m_standing; }
    // Why nothing was checked; empty otherwise.
    QString problem() const { return m_problem; }

    // The first start: what another start's request runs; true when a
    // window of the program came to the front. Without one, the request is
    // answered that the program runs but showed nothing.
    using ActivationHandler = std::function<bool()>;
    void setActivationHandler(ActivationHandler handler) { m_activate = std::move(handler); }

    // A second start: asks the running program to bring its window to the
    // front, waiting at most `timeoutMs` for its answer. True when it
    // answered that it did.
    bool activateRunningProgram(int timeoutMs) const;

private:
    void acceptRequests();

    QString m_folder;
    Standing m_standing = Standing::Unchecked;
    QString m_problem;
    int m_lock = -1;
    QLocalServer *m_server = nullptr;
    ActivationHandler m_activate;
};
