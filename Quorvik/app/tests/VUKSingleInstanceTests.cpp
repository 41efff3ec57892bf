// One running program for the user's files: the lock in the application
// folder, and the request a second start sends to the running program through
// its socket in the user's runtime folder.
#include "VUKSingleInstance.h"

#include "VUKAnsweringPrompts.h"
#include "VUKKeepAside.h"
#include "VUKTestEnvironment.h"
#include "VUKTestEvents.h"
#include "VUKTestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Standing = VUKSingleInstance::Standing;

// A folder of the test's home, private to the user.
QString folder(const QString &name)
{
    const QString path = QDir(VUKTestEnvironment::homePath()).filePath(name);
    QDir().mkpath(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

const QString LockName = QStringLiteral("instance.lock");

// The socket a first start listens on in `socketFolder` (the one entry there).
QString socketIn(const QString &socketFolder)
{
    const QStringList entries = QDir(socketFolder).entryList(QDir::System | QDir::Files);
    return entries.size() == 1 ? QDir(socketFolder).filePath(entries.first()) : QString();
}

// A first start whose window comes to the front at each later start's
// request; it counts the requests. `socket` is where it listens, when
// `socketFolder` holds no other program's.
struct RunningProgram {
    RunningProgram(const QString &dataFolder, const QString &socketFolder)
        : instance(dataFolder, socketFolder), socket(socketIn(socketFolder))
    {
        instance.setActivationHandler([this] { return ++requests > 0; });
    }

    VUKSingleInstance instance;
    QString socket;
    int requests = 0;
};

// A second start's request, sent from a thread of its own while this thread
// serves the running program's events; whether the running one answered.
bool activateServingEvents(const VUKSingleInstance &second)
{
    bool answered = false;
    runServingEvents([&] { answered = second.activateRunningProgram(5000); });
    return answered;
}

// Another process that holds the lock of `dataFolder` with a classic POSIX
// lock (as a program on another computer holds it through NFS), after writing
// `record` into the lock file; killed outright when the test is done with it.
class LockHolder {
public:
    LockHolder(const QString &dataFolder, const QByteArray &record)
    {
        m_process.start(QStringLiteral("python3"),
            {QStringLiteral("-c"),
                QStringLiteral("import fcntl, sys, time\n"
                               "f = open(sys.argv[1], 'a+b')\n"
                               "fcntl.lockf(f, fcntl.LOCK_EX)\n"
                               "f.truncate(0); f.write(sys.argv[2].encode()); f.flush()\n"
                               "print('locked', flush=True)\n"
                               "time.sleep(600)\n"),
                QDir(dataFolder).filePath(LockName), QString::fromUtf8(record)});
    }
    ~LockHolder() { kill(); }
    LockHolder(const LockHolder &) = delete;
    LockHolder &operator=(const LockHolder &) = delete;

    // Whether it holds the lock; what it said otherwise.
    QString holds()
    {
        while (!m_process.canReadLine() && m_process.waitForReadyRead(10'000)) { }
        if (m_process.readLine() == "locked\n")
            return {};
        m_process.waitForFinished(10'000);
        return QStringLiteral("the process holds no lock: ") + m_process.errorString() + u' '
            + QString::fromUtf8(m_process.readAllStandardError());
    }
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(10'000);
    }

private:
    QProcess m_process;
};

} // namespace

TEST(VUKSingleInstanceTest, ASecondStartFindsTheProgramRunningWhereverItsSocketFolderIsAndBringsItsWindowToTheFront)
{
    const QString data = folder(QStringLiteral("data"));
    VUKSingleInstance first(data, folder(QStringLiteral("run")));
    ASSERT_EQ(first.standing(), Standing::First) << first.problem().toStdString();
    int requests = 0;
    bool windowShown = true;
    first.setActivationHandler([&] {
        ++requests;
        return windowShown;
    });

    struct Case {
        const char *second;
        QString socketFolder;
    };
    const Case cases[] = {
        {"in the same session", folder(QStringLiteral("run"))},
        {"in a session of its own", folder(QStringLiteral("other-run"))},
        {"without a runtime folder", QString()},
    };
    for (const Case &c : cases) {
        const VUKSingleInstance second(data, c.socketFolder);
        EXPECT_EQ(second.standing(), Standing::Second) << c.second << ": two programs of one folder would both run";
        const int before = requests;
        EXPECT_TRUE(activateServingEvents(second)) << c.second << ": the running program did not answer";
        EXPECT_EQ(requests, before + 1) << c.second;
    }
    // A program that shows no window yet says so: the second start tells the user.
    windowShown = false;
    EXPECT_FALSE(activateServingEvents(VUKSingleInstance(data, QString())));
    // The first start cannot ask itself.
    EXPECT_FALSE(first.activateRunningProgram(100));
}

TEST(VUKSingleInstanceTest, ProgramsOfTwoFoldersThatShareARuntimeFolderEachAnswerTheirOwnLaterStarts)
{
    const QString run = folder(QStringLiteral("run"));
    const QString folders[] = {folder(QStringLiteral("home-a/data")), folder(QStringLiteral("home-b/data"))};
    RunningProgram a(folders[0], run);
    RunningProgram b(folders[1], run);
    ASSERT_EQ(a.instance.standing(), Standing::First) << a.instance.problem().toStdString();
    ASSERT_EQ(b.instance.standing(), Standing::First) << "one folder's lock kept the other's program out";

    EXPECT_TRUE(activateServingEvents(VUKSingleInstance(folders[1], run)));
    EXPECT_EQ(a.requests, 0) << "a later start of one folder brought the other folder's program to the front";
    EXPECT_EQ(b.requests, 1);
    EXPECT_TRUE(activateServingEvents(VUKSingleInstance(folders[0], run)));
    EXPECT_EQ(a.requests, 1);
}

TEST(VUKSingleInstanceTest, TheLockGoesWithTheProgramAndWhatACrashLeftIsTakenOver)
{
    const QString data = folder(QStringLiteral("data"));
    const QString run = folder(QStringLiteral("run"));
    QString socket;
    {
        const VUKSingleInstance first(data, run);
        ASSERT_EQ(first.standing(), Standing::First);
        socket = socketIn(run);
        ASSERT_FALSE(socket.isEmpty());
    }
    // A program that crashed leaves its lock file (unlocked, with its record)
    // and a file where its socket was.
    QFile::remove(socket);
    ASSERT_TRUE(VUKTestFiles::writeFile(socket, "left"));
    ASSERT_TRUE(QFile::exists(QDir(data).filePath(LockName)));
    RunningProgram next(data, run);
    ASSERT_EQ(next.instance.standing(), Standing::First) << "a lock that nobody holds kept the program from starting";
    const VUKSingleInstance second(data, run);
    EXPECT_TRUE(activateServingEvents(second)) << "the crashed program's socket was not replaced";
    EXPECT_EQ(next.requests, 1);
}

TEST(VUKSingleInstanceTest, ALockHeldByAnotherProcessKeepsTheStartOutUntilThatProcessIsKilled)
{
    const QString data = folder(QStringLiteral("data"));
    LockHolder holder(data, QByteArray());
    const QString problem = holder.holds();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(VUKSingleInstance(data, folder(QStringLiteral("run"))).standing(), Standing::Second)
        << "another process's lock of the folder was not seen";
    holder.kill();
    EXPECT_EQ(VUKSingleInstance(data, folder(QStringLiteral("run"))).standing(), Standing::First)
        << "a killed program's lock kept the next start out";
}

TEST(VUKSingleInstanceTest, ARunningProgramIsAskedOnlyWhenItsRecordNamesThisComputer)
{
    // A program of another folder listens; the record of the locked folder
    // names its socket.
    RunningProgram listening(folder(QStringLiteral("other/data")), folder(QStringLiteral("run")));
    ASSERT_EQ(listening.instance.standing(), Standing::First);
    ASSERT_FALSE(listening.socket.isEmpty());

    struct Case {
        const char *record;
        QString host;
        bool asked;
    };
    const Case cases[] = {
        {"of this computer", QSysInfo::machineHostName(), true},
        {"of another computer sharing the folder", QSysInfo::machineHostName() + QStringLiteral("-elsewhere"), false},
    };
    for (const Case &c : cases) {
        const QString data = folder(QStringLiteral("data"));
        LockHolder holder(data, c.host.toUtf8() + '\n' + QFile::encodeName(listening.socket) + '\n');
        const QString problem = holder.holds();
        ASSERT_TRUE(problem.isEmpty()) << c.record << ": " << problem.toStdString();
        const VUKSingleInstance second(data, QString());
        ASSERT_EQ(second.standing(), Standing::Second) << c.record;
        listening.requests = 0;
        EXPECT_EQ(activateServingEvents(second), c.asked) << c.record;
        EXPECT_EQ(listening.requests, c.asked ? 1 : 0) << c.record;
    }
}

TEST(VUKSingleInstanceTest, WhatIsNotTheRequestBringsNothingToTheFront)
{
    RunningProgram first(folder(QStringLiteral("data")), folder(QStringLiteral("run")));
    ASSERT_EQ(first.instance.standing(), Standing::First);
    ASSERT_FALSE(first.socket.isEmpty());

    const QByteArray requestsSent[] = {"quit\n", "activate", QByteArray(200, 'a'), "activate now\n"};
    for (const QByteArray &request : requestsSent) {
        QByteArray answer;
        runServingEvents([&] {
            QLocalSocket socket;
            socket.connectToServer(first.socket);
            if (!socket.waitForConnected(5000))
                return;
            socket.write(request);
            socket.waitForBytesWritten(5000);
            // A request without its line end waits for more: the sender ends it.
            if (!request.endsWith('\n'))
                socket.disconnectFromServer();
            while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(1000))
                answer += socket.readAll();
        });
        EXPECT_TRUE(answer.isEmpty()) << request.constData();
    }
    EXPECT_EQ(first.requests, 0);
}

TEST(VUKSingleInstanceTest, WithoutAUsableFolderNothingIsCheckedAndTheUserIsTold)
{
    struct Case {
        const char *fault;
        QString folder;
    };
    const QString file = QDir(VUKTestEnvironment::homePath()).filePath(QStringLiteral("file"));
    ASSERT_TRUE(VUKTestFiles::writeFile(file, "x"));
    const Case cases[] = {
        {"no folder stops the program", QString()},
        {"a missing folder stops the program", QDir(VUKTestEnvironment::homePath()).filePath(QStringLiteral("no"))},
        {"a file in place of the folder stops the program", file},
    };
    for (const Case &c : cases) {
        const VUKSingleInstance instance(c.folder, folder(QStringLiteral("run")));
        EXPECT_EQ(instance.standing(), Standing::Unchecked) << c.fault;
        EXPECT_FALSE(instance.problem().isEmpty()) << c.fault;
        EXPECT_FALSE(instance.activateRunningProgram(100)) << c.fault;
        VUKAnsweringPrompts prompts;
        instance.tellWhenUnchecked(prompts);
        ASSERT_EQ(prompts.asked.size(), 1) << c.fault << ": the user was not told";
        EXPECT_TRUE(prompts.asked.first().informativeText.contains(instance.problem())) << c.fault;
    }
    EXPECT_EQ(VUKTestFiles::contentsOf(file), QByteArray("x"));

    VUKAnsweringPrompts prompts;
    VUKSingleInstance(folder(QStringLiteral("data")), QString()).tellWhenUnchecked(prompts);
    EXPECT_TRUE(prompts.asked.isEmpty()) << "a locked start told the user of a problem";
}

// What stands at the lock file's name and is no plain file of that name
// alone is cleared away, never followed or written, and the start is locked
// on a fresh file: a later start finds it running.
TEST(VUKSingleInstanceTest, AnEntryThatIsNoLockFileIsClearedAwayAndTheStartLocked)
{
    const QString outside = QDir(VUKTestEnvironment::homePath()).filePath(QStringLiteral("outside"));
    enum class Left { Nothing, KeptAside };
    struct Case {
        const char *entry;
        std::function<bool(const QString &lockPath)> plant;
        Left left;
    };
    const Case cases[] = {
        {"a link to a file outside", [&](const QString &lock) { return QFile::link(outside, lock); }, Left::Nothing},
        {"a link to nothing", [&](const QString &lock) { return QFile::link(outside + "-none", lock); }, Left::Nothing},
        {"a folder", [](const QString &lock) { return QDir().mkpath(lock); }, Left::KeptAside},
        {"a named pipe", [](const QString &lock) { return ::mkfifo(QFile::encodeName(lock).constData(), 0600) == 0; },
            Left::KeptAside},
        // A socket cannot be opened, not even by root (who opens any file).
        {"an entry that cannot be opened",
            [](const QString &lock) {
                sockaddr_un address{};
                address.sun_family = AF_UNIX;
                const QByteArray name = QFile::encodeName(lock);
                if (name.size() >= qsizetype(sizeof address.sun_path))
                    return false;
                std::copy(name.begin(), name.end(), address.sun_path);
                const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                const bool bound = ::bind(descriptor, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
                ::close(descriptor);
                return bound;
            },
            Left::KeptAside},
        {"a second name of a file outside",
            [&](const QString &lock) {
                return ::link(QFile::encodeName(outside).constData(), QFile::encodeName(lock).constData()) == 0;
            },
            Left::KeptAside},
    };
    int round = 0;
    for (const Case &c : cases) {
        ASSERT_TRUE(VUKTestFiles::writeFile(outside, "the user's own"));
        const QString data = folder(QStringLiteral("data-%1").arg(++round));
        const QString lock = QDir(data).filePath(LockName);
        ASSERT_TRUE(c.plant(lock)) << c.entry;
        {
            const VUKSingleInstance first(data, folder(QStringLiteral("run")));
            EXPECT_EQ(first.standing(), Standing::First) << c.entry << ": " << first.problem().toStdString();
            const QFileInfo fresh(lock);
            EXPECT_TRUE(fresh.isFile() && !fresh.isSymLink()) << c.entry << ": no fresh lock file";
            EXPECT_EQ(VUKSingleInstance(data, QString()).standing(), Standing::Second)
                << c.entry << ": a later start runs beside the first";
        }
        EXPECT_EQ(VUKTestFiles::contentsOf(outside), QByteArray("the user's own")) << c.entry << ": written through";
        const QStringList kept = QDir(data).entryList(
            {LockName + QStringLiteral(".*") + VUKKeepAside::Suffix}, QDir::AllEntries | QDir::System);
        EXPECT_EQ(kept.size(), c.left == Left::KeptAside ? 1 : 0) << c.entry << ": " << kept.join(' ').toStdString();
        QFile::remove(outside);
    }
}

TEST(VUKSingleInstanceTest, WithoutASocketFolderTheProgramHoldsTheLockAllTheSame)
{
    const QString data = folder(QStringLiteral("data"));
    const VUKSingleInstance first(data, QString());
    ASSERT_EQ(first.standing(), Standing::First) << first.problem().toStdString();
    const VUKSingleInstance second(data, folder(QStringLiteral("run")));
    EXPECT_EQ(second.standing(), Standing::Second);
    // Nothing to ask: the second start tells the user instead.
    EXPECT_FALSE(second.activateRunningProgram(100));
}
