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
#include <barrier>
#include <functional>
#include <iostream>
#include <thread>
#include <vector>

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
bool activateServingEvents(VUKSingleInstance &second)
{
    bool answered = false;
    runServingEvents([&] { answered = second.activateRunningProgram(5000); });
    return answered;
}

// Another process that holds the lock of `dataFolder` with a classic POSIX
// lock (as a program on another computer holds it through NFS), after writing
// `record` into the lock file; killed outright when the test is done with it.
// With `endingSocket`, it listens there and ends as soon as a request comes,
// leaving it unanswered: a program that was quitting when it was asked.
class LockHolder {
public:
    LockHolder(const QString &dataFolder, const QByteArray &record, const QString &endingSocket = QString())
    {
        QStringList arguments{QStringLiteral("-c"),
            QStringLiteral("import fcntl, os, socket, sys, time\n"
                           "f = open(sys.argv[1], 'a+b')\n"
                           "fcntl.lockf(f, fcntl.LOCK_EX)\n"
                           "f.truncate(0); f.write(sys.argv[2].encode()); f.flush()\n"
                           "if len(sys.argv) > 3:\n"
                           "    s = socket.socket(socket.AF_UNIX); s.bind(sys.argv[3]); s.listen(1)\n"
                           "    print('locked', flush=True)\n"
                           "    c, _ = s.accept(); c.recv(64)\n"
                           "    os._exit(0)\n"
                           "print('locked', flush=True)\n"
                           "time.sleep(600)\n"),
            QDir(dataFolder).filePath(LockName), QString::fromUtf8(record)};
        if (!endingSocket.isEmpty())
            arguments.append(endingSocket);
        m_process.start(QStringLiteral("python3"), arguments);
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

// What a case leaves beside the lock file's name of what was planted there.
enum class Left { Nothing, KeptAside };

// A second name of `file` at `path`.
bool makeHardLink(const QString &file, const QString &path)
{
    return ::link(QFile::encodeName(file).constData(), QFile::encodeName(path).constData()) == 0;
}

// A socket bound at `path`: an entry that cannot be opened, not even by root
// (who opens any file).
bool bindSocket(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool bound = ::bind(descriptor, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(descriptor);
    return bound;
}

// A file of another user at `path`, as a run as that user leaves it; only
// root can give a file away.
bool plantAnotherUsersFile(const QString &path)
{
    constexpr uid_t Nobody = 65534;
    return VUKTestFiles::writeFile(path, "another user's record")
        && ::chown(QFile::encodeName(path).constData(), Nobody, Nobody) == 0;
}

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
        VUKSingleInstance second(data, c.socketFolder);
        EXPECT_EQ(second.standing(), Standing::Second) << c.second << ": two programs of one folder would both run";
        const int before = requests;
        EXPECT_TRUE(activateServingEvents(second)) << c.second << ": the running program did not answer";
        EXPECT_EQ(requests, before + 1) << c.second;
    }
    // A program that shows no window yet says so: the second start tells the user.
    windowShown = false;
    VUKSingleInstance unshown(data, QString());
    EXPECT_FALSE(activateServingEvents(unshown));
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

    VUKSingleInstance laterOfB(folders[1], run);
    EXPECT_TRUE(activateServingEvents(laterOfB));
    EXPECT_EQ(a.requests, 0) << "a later start of one folder brought the other folder's program to the front";
    EXPECT_EQ(b.requests, 1);
    VUKSingleInstance laterOfA(folders[0], run);
    EXPECT_TRUE(activateServingEvents(laterOfA));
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
    VUKSingleInstance second(data, run);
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
        VUKSingleInstance second(data, QString());
        ASSERT_EQ(second.standing(), Standing::Second) << c.record;
        listening.requests = 0;
        EXPECT_EQ(activateServingEvents(second), c.asked) << c.record;
        EXPECT_EQ(listening.requests, c.asked ? 1 : 0) << c.record;
    }
}

// A start made while the running program quits: its request goes
// unanswered (the program's event loop is over, its last work ending), and
// once that program has ended the start holds the lock and goes on as the
// program, instead of saying that one runs. A later start then finds it.
TEST(VUKSingleInstanceTest, AStartAskingAProgramThatEndsMeanwhileGoesOnAsTheProgram)
{
    const QString data = folder(QStringLiteral("data"));
    const QString run = folder(QStringLiteral("run"));
    const QString endingSocket = QDir(run).filePath(QStringLiteral("ending"));
    LockHolder ending(
        data, QSysInfo::machineHostName().toUtf8() + '\n' + QFile::encodeName(endingSocket) + '\n', endingSocket);
    const QString problem = ending.holds();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    VUKSingleInstance start(data, run);
    ASSERT_EQ(start.standing(), Standing::Second);

    // The limit only guards the test: the lock comes free as the program ends.
    EXPECT_FALSE(start.activateRunningProgram(60'000)) << "an ending program said it brought its window to the front";
    ASSERT_EQ(start.standing(), Standing::First) << "the start gave up although the running program had ended";
    EXPECT_TRUE(start.problem().isEmpty()) << start.problem().toStdString();
    int requests = 0;
    start.setActivationHandler([&requests] { return ++requests > 0; });
    VUKSingleInstance later(data, QString());
    EXPECT_EQ(later.standing(), Standing::Second) << "a later start runs beside the one that took over";
    EXPECT_TRUE(activateServingEvents(later)) << "the start that took over does not answer later starts";
    EXPECT_EQ(requests, 1);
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
        VUKSingleInstance instance(c.folder, folder(QStringLiteral("run")));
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
        {"an entry that cannot be opened", [](const QString &lock) { return bindSocket(lock); }, Left::KeptAside},
        {"a second name of a file outside", [&](const QString &lock) { return makeHardLink(outside, lock); },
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

// Starts made at one instant against an entry that is no lock file: whichever
// clears it away, exactly one of them holds the lock and the others find it
// held; none runs unchecked because another cleared the entry first, and
// nothing but the planted entry is moved aside (never the fresh file another
// start holds). The lock is taken per open file, so starts on threads of one
// process exclude each other as programs do.
TEST(VUKSingleInstanceTest, StartsAtOneInstantAgainstAnEntryThatIsNoLockFileLeaveOneHolder)
{
    constexpr int Starts = 4;
    constexpr int Rounds = 40;
    const QString outside = QDir(VUKTestEnvironment::homePath()).filePath(QStringLiteral("outside"));
    ASSERT_TRUE(VUKTestFiles::writeFile(outside, "the user's own"));
    // Only root gives a file away; root reads every file.
    enum class Tried { ByAnyone, ByRoot, ByOthers };
    struct Case {
        const char *entry;
        std::function<bool(const QString &lockPath)> plant;
        Left left;
        Tried tried = Tried::ByAnyone;
    };
    const Case cases[] = {
        {"a link", [&](const QString &lock) { return QFile::link(outside, lock); }, Left::Nothing},
        {"a second name of a file outside", [&](const QString &lock) { return makeHardLink(outside, lock); },
            Left::KeptAside},
        {"another user's file", [](const QString &lock) { return plantAnotherUsersFile(lock); }, Left::KeptAside,
            Tried::ByRoot},
        {"an unreadable file",
            [](const QString &lock) {
                return VUKTestFiles::writeFile(lock, "x") && QFile::setPermissions(lock, QFileDevice::Permissions());
            },
            Left::KeptAside, Tried::ByOthers},
        {"a folder", [](const QString &lock) { return QDir().mkpath(lock); }, Left::KeptAside},
        {"an entry that cannot be opened", [](const QString &lock) { return bindSocket(lock); }, Left::KeptAside},
    };
    const Tried notByThisUser = ::geteuid() == 0 ? Tried::ByOthers : Tried::ByRoot;
    for (const Case &c : cases) {
        if (c.tried == notByThisUser) {
            std::cerr << c.entry << ": not tried as this user\n";
            continue;
        }
        for (int round = 1; round <= Rounds; ++round) {
            const QString data = folder(QStringLiteral("race-%1-%2").arg(&c - cases).arg(round));
            ASSERT_TRUE(c.plant(QDir(data).filePath(LockName))) << c.entry;
            std::vector<Standing> standings(Starts);
            std::vector<QString> problems(Starts);
            std::barrier started(Starts);
            // Every start is made before any goes, and the test looks at
            // the folder while they all stand.
            std::barrier made(Starts + 1);
            std::barrier looked(Starts + 1);
            std::vector<std::thread> starts;
            for (int index = 0; index < Starts; ++index) {
                starts.emplace_back([&, index] {
                    started.arrive_and_wait();
                    const VUKSingleInstance instance(data, QString());
                    standings[index] = instance.standing();
                    problems[index] = instance.problem();
                    made.arrive_and_wait();
                    looked.arrive_and_wait();
                });
            }
            made.arrive_and_wait();
            const auto holders = std::count(standings.cbegin(), standings.cend(), Standing::First);
            const auto unchecked = std::count(standings.cbegin(), standings.cend(), Standing::Unchecked);
            const Standing later = VUKSingleInstance(data, QString()).standing();
            const QStringList kept = QDir(data).entryList(
                {LockName + QStringLiteral(".*") + VUKKeepAside::Suffix}, QDir::AllEntries | QDir::System);
            looked.arrive_and_wait();
            for (std::thread &start : starts)
                start.join();

            EXPECT_EQ(holders, 1) << c.entry << ", round " << round << ": starts holding the lock";
            EXPECT_EQ(unchecked, 0) << c.entry << ", round " << round << ": "
                                    << QStringList(problems.cbegin(), problems.cend()).join(' ').toStdString();
            EXPECT_EQ(later, Standing::Second)
                << c.entry << ", round " << round << ": the holder's file is no longer at the name";
            EXPECT_EQ(kept.size(), c.left == Left::KeptAside ? 1 : 0)
                << c.entry << ", round " << round << ": " << kept.join(' ').toStdString();
            // One faulty round says it all for its kind.
            if (holders != 1 || unchecked != 0 || later != Standing::Second
                || kept.size() != (c.left == Left::KeptAside ? 1 : 0))
                break;
        }
    }
    EXPECT_EQ(VUKTestFiles::contentsOf(outside), QByteArray("the user's own"));
}

TEST(VUKSingleInstanceTest, WithoutASocketFolderTheProgramHoldsTheLockAllTheSame)
{
    const QString data = folder(QStringLiteral("data"));
    const VUKSingleInstance first(data, QString());
    ASSERT_EQ(first.standing(), Standing::First) << first.problem().toStdString();
    VUKSingleInstance second(data, folder(QStringLiteral("run")));
    EXPECT_EQ(second.standing(), Standing::Second);
    // Nothing to ask: the second start tells the user instead.
    EXPECT_FALSE(second.activateRunningProgram(100));
}
