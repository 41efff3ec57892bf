// One running program per user: the lock in the user's instance folder and
// the request a second start sends to the running program.
#include "VUKSingleInstance.h"

#include "VUKTestEnvironment.h"
#include "VUKTestEvents.h"
#include "VUKTestFiles.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>

#include <gtest/gtest.h>

namespace {

using Standing = VUKSingleInstance::Standing;

QString instanceFolder()
{
    const QString folder = QDir(VUKTestEnvironment::homePath()).filePath(QStringLiteral("run/instance"));
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

// A second start's request, sent from a thread of its own while this thread
// serves the running program's events; whether the running one answered.
bool activateServingEvents(const VUKSingleInstance &second)
{
    bool answered = false;
    runServingEvents([&] { answered = second.activateRunningProgram(5000); });
    return answered;
}

} // namespace

TEST(VUKSingleInstanceTest, ASecondStartFindsTheProgramRunningAndBringsItsWindowToTheFront)
{
    const QString folder = instanceFolder();
    VUKSingleInstance first(folder);
    ASSERT_EQ(first.standing(), Standing::First) << first.problem().toStdString();
    int requests = 0;
    bool windowShown = true;
    first.setActivationHandler([&] {
        ++requests;
        return windowShown;
    });

    const VUKSingleInstance second(folder);
    EXPECT_EQ(second.standing(), Standing::Second) << "two programs of one user would both run";
    EXPECT_TRUE(activateServingEvents(second)) << "the running program did not answer";
    EXPECT_EQ(requests, 1);
    // A program that shows no window yet says so: the second start tells the user.
    windowShown = false;
    EXPECT_FALSE(activateServingEvents(second));
    EXPECT_EQ(requests, 2);
    // The first start cannot ask itself.
    EXPECT_FALSE(first.activateRunningProgram(100));
}

TEST(VUKSingleInstanceTest, TheLockGoesWithTheProgramAndWhatACrashLeftIsTakenOver)
{
    const QString folder = instanceFolder();
    {
        const VUKSingleInstance first(folder);
        ASSERT_EQ(first.standing(), Standing::First);
    }
    // A program that crashed leaves its lock file (unlocked) and a file where
    // its socket was.
    QFile::remove(QDir(folder).filePath(QStringLiteral("activate")));
    ASSERT_TRUE(VUKTestFiles::writeFile(QDir(folder).filePath(QStringLiteral("activate")), "left"));
    VUKSingleInstance next(folder);
    ASSERT_EQ(next.standing(), Standing::First) << "a lock that nobody holds kept the program from starting";
    int requests = 0;
    next.setActivationHandler([&requests] { return ++requests > 0; });
    const VUKSingleInstance second(folder);
    EXPECT_TRUE(activateServingEvents(second)) << "the crashed program's socket was not replaced";
    EXPECT_EQ(requests, 1);
}

TEST(VUKSingleInstanceTest, WhatIsNotTheRequestBringsNothingToTheFront)
{
    const QString folder = instanceFolder();
    VUKSingleInstance first(folder);
    ASSERT_EQ(first.standing(), Standing::First);
    int requests = 0;
    first.setActivationHandler([&requests] { return ++requests > 0; });

    const QByteArray requestsSent[] = {"quit\n", "activate", QByteArray(200, 'a'), "activate now\n"};
    for (const QByteArray &request : requestsSent) {
        QByteArray answer;
        runServingEvents([&] {
            QLocalSocket socket;
            socket.connectToServer(QDir(folder).filePath(QStringLiteral("activate")));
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
    EXPECT_EQ(requests, 0);
}

TEST(VUKSingleInstanceTest, WithoutAPrivateFolderNothingIsCheckedAndTheProgramRuns)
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
        const VUKSingleInstance instance(c.folder);
        EXPECT_EQ(instance.standing(), Standing::Unchecked) << c.fault;
        EXPECT_FALSE(instance.problem().isEmpty()) << c.fault;
        EXPECT_FALSE(instance.activateRunningProgram(100)) << c.fault;
    }
}
