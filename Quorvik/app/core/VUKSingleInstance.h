#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
struct stat;
class VUKPrompts;

// One running program for the user's files, as desktop applications are: two
// programs on one application folder work against each other (one's clean-up
// removes the pages the other is downloading, both write one batch file, the
// first to quit removes the other's temporary folder).
//
// The lock guards the files themselves: the first start holds an exclusive
// lock on "instance.lock" in the application folder for as long as it runs,
// whatever the environment of a later start says (another runtime folder,
// none, another computer sharing the home over the network). It is a byte
// range lock of the file (fcntl, open file description): the kernel drops it
// when the process ends however it ends, so a crash or kill -9 leaves no lock
// behind, and NFS carries it to the server, where a computer that crashed
// loses it once its lease runs out. (A lock file whose presence is the lock,
// as QLockFile's, can tell a dead holder only on the same computer: after a
// crash on another it keeps the user out, or it has to be taken as stale
// after a while although its holder still runs. flock() locks are not
// carried to the server by every network file system.)
//
// The first start also listens on a local socket in `socketFolder`, private
// to the user (the runtime folder), and writes into the lock file where: its
// computer's name and the socket's path. A later start finds the lock taken,
// reads that record and, on the same computer, asks the running program
// through the socket to bring its window to the front; then it ends without
// touching anything else. The socket's name comes from the application
// folder, so programs of other application folders that share the runtime
// folder never take each other's socket; one a crash left is replaced by the
// next first start of the same folder.
//
// The check comes before anything else touches the user's files. What
// stands at the lock file's name and is no plain file of that one name of
// the user's own (a link, a folder, a file that cannot be opened, another
// user's file, a second name of another file) is never followed, written or
// truncated: the application folder is the user's own, so a link is removed
// and anything else kept aside under a dated name (VUKKeepAside), and a
// fresh lock file takes its place. Only when even that fails, or the file
// system takes no locks, is nothing checked: the program runs as it would
// without the lock and problem() says why, for the program to tell the user.
//
// Starts at the same instant: exactly one holds the lock, the others find it
// held. Each start looks at the name and either ends (locked, held by
// another, or a fault of the folder) or clears away what it looked at and
// looks again, a bounded number of times:
// - A plain file is locked before anything is decided about it: one that
//   another start holds is that start's, whatever it is now (a second name
//   made later, a run as another user), and is never cleared away; one this
//   start holds is cleared away by it alone.
// - The lock counts only on the file the name still holds (looked at without
//   following a link): a start that locked a file cleared away meanwhile
//   looks again.
// - Clearing away happens with the application folder locked (flock; on a
//   network file system this computer's starts only), so starts clear one
//   at a time. A start clears only the entry it looked at, unchanged (the
//   same file of the same kind, names, owner and permissions: a removed
//   link's number may come back as a fresh file's), and never a lock file
//   of ours that it found where it could not open what stood before: that
//   is another start's fresh file. Making the fresh file needs no turn:
//   creating never replaces what stands at a name.
// - A start whose entry went or changed before its turn (another start
//   cleared it) looks again instead of giving up.
// So the file a start holds is never moved aside: it is a lock file of ours
// held by that start, and only an unheld entry that is no lock file goes.
//
// Main thread (the socket's requests arrive through the event loop).
class VUKSingleInstance : public QObject {
public:
    enum class Standing {
        First, // this program holds the lock
        Second, // another program holds it
        Unchecked, // the lock could not be had: see problem()
    };

    // Takes the lock in `dataFolder`, the application folder whose files it
    // guards; none: nothing is checked. Listens in `socketFolder`, a folder of
    // the user's alone (VUKFPathProvider::createInstancePath() makes it);
    // none: a later start cannot reach this program.
    VUKSingleInstance(const QString &dataFolder, const QString &socketFolder, QObject *parent = nullptr);
    ~VUKSingleInstance() override;
    VUKSingleInstance(const VUKSingleInstance &) = delete;
    VUKSingleInstance &operator=(const VUKSingleInstance &) = delete;

    Standing standing() const { return m_standing; }
    // Why nothing was checked; empty otherwise.
    QString problem() const { return m_problem; }
    // Unchecked: tells the user, and waits until the notice is gone, that
    // a second start would not find this program, and why. The log alone
    // is not seen by a user who started the program from the desktop.
    void tellWhenUnchecked(VUKPrompts &prompts) const;

    // The first start: what another start's request runs; true when a
    // window of the program came to the front. Without one, the request is
    // answered that the program runs but showed nothing.
    using ActivationHandler = std::function<bool()>;
    void setActivationHandler(ActivationHandler handler) { m_activate = std::move(handler); }

    // A second start: asks the running program to bring its window to the
    // front, waiting at most `timeoutMs` for its answer. True when it
    // answered that it did; false also when it runs on another computer or
    // has no socket. While the answer is awaited the lock is tried again and
    // again: a running program that ends meanwhile (it was quitting) answers
    // nothing, and this start then holds the lock, listens as the first
    // (standing() is First) and goes on starting.
    bool activateRunningProgram(int timeoutMs);

private:
    // One start's look at the lock file's name: locked (the open lock file),
    // held by another (the open entry it holds, and whether its record is a
    // lock file's), or why nothing can be checked.
    struct Claim {
        Standing standing = Standing::Unchecked;
        int descriptor = -1;
        bool recordKept = false;
        QString problem;
    };

    static Claim claim(const QString &lockPath);
    // Removes the link `examined` at the name, keeps anything else aside;
    // true when the name may be looked at again (cleared, or another start
    // cleared it first); false, with `problem`, when the entry stays.
    static bool clearAway(const QString &lockPath, const struct stat &examined, const QString &found, QString *problem);
    // Reads the running program's socket from its lock file and closes it.
    QString runningSocket(const Claim &held) const;
    void listen();
    void acceptRequests();

    QString m_dataFolder;
    QString m_socketFolder;
    QString m_lockPath;
    Standing m_standing = Standing::Unchecked;
    QString m_problem;
    int m_lock = -1;
    QLocalServer *m_server = nullptr;
    // A second start: the socket the running program named in the lock file.
    QString m_runningSocket;
    ActivationHandler m_activate;
};
