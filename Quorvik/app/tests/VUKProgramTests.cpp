// The built program, started as a user starts it: under an X server of its
// own (the test runs inside xvfb-run), pointed at the demonstration service.
// Sign-in comes before the main window: the demonstration user's credential
// is stored in the test session's keyring first, as an earlier sign-in
// would have left it.
#include "VUKBundle.h"
#include "VUKFKeychain.h"
#include "VUKTestDesktop.h"
#include "VUKTestEnvironment.h"
#include "VUKTestPaths.h"
#include "VUKTestService.h"
#include "VUKURLCredential.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The program under test: the build tree's, or the one VUK_QUORVIK_PROGRAM
// names (an installed program, tested the same way).
QString programPath()
{
    const QString chosen = qEnvironmentVariable("VUK_QUORVIK_PROGRAM");
    return chosen.isEmpty() ? VUKTestPaths::build(QStringLiteral(VUK_QUORVIK_PROGRAM)) : chosen;
}

// The program's desktop entry: the one installed beside it
// (<prefix>/share/applications), else the one in the sources.
QString desktopEntry()
{
    const QString installed
        = QFileInfo(programPath()).absolutePath() + QStringLiteral("/../share/applications/quorvik.desktop");
    return QFileInfo::exists(installed) ? installed : VUKTestPaths::source(QStringLiteral("desktop/quorvik.desktop"));
}

// Starts the program pointed at `service`, in `environment` (the test's
// when none is given); false when it did not start. Its output goes to the
// test's unless `channels` keeps it.
bool startProgram(QProcess &program, const VUKTestService &service,
    QProcess::ProcessChannelMode channels = QProcess::ForwardedChannels,
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment())
{
    environment.insert(QStringLiteral("QUORVIK_SERVICE_URL"), service.keyingServiceUrl());
    environment.insert(QStringLiteral("QUORVIK_STATS_SERVICE_URL"), service.statisticsServiceUrl());
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(channels);
    program.start(programPath(), {});
    return program.waitForStarted(30'000);
}

// The desktop's keyring as an earlier sign-in of the demonstration user left
// it: the credential's service name, or none when the keyring refused it.
QString storeDemoCredential(const VUKTestService &service)
{
    const QString serviceId = VUKBundle::mainBundle().bundleIdentifier() + QStringLiteral(": 127.0.0.1");
    const VUKURLCredential credential(QStringLiteral("demo"),
        service.demo().value(QStringLiteral("password")).toString(), VUKURLCredential::Persistence::Permanent);
    return VUKFKeychain::defaultKeychain().setCredential(credential, serviceId) ? serviceId : QString();
}

// More than one colour: something was drawn.
bool hasContent(const QImage &image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7) {
            if (image.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

// A private folder of the test's home, made for the case `name`.
QString privateFolder(const QString &name)
{
    const QString folder = VUKTestEnvironment::homePath() + u'/' + name;
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

} // namespace

TEST(VUKProgramTest, StartsAgainstTheDemonstrationServiceShowsItsWindowAndQuitsCleanly)
{
    QString error;
    const auto service = VUKTestService::start({false, QString(), true}, &error);
    ASSERT_NE(service, nullptr) << error.toStdString();
    EXPECT_EQ(service->demo().value(QStringLiteral("user")).toString(), QStringLiteral("demo"));
    const QString password = service->demo().value(QStringLiteral("password")).toString();
    ASSERT_FALSE(password.isEmpty());

    VUKFKeychain &keyring = VUKFKeychain::defaultKeychain();
    const QString serviceId = storeDemoCredential(*service);
    ASSERT_FALSE(serviceId.isEmpty()) << "no Secret Service: run the tests through scripts/test-session";

    QProcess program;
    ASSERT_TRUE(startProgram(program, *service));
    const auto window = VUKTestDesktop::waitFor(program, QStringLiteral("Kesmora - Quorvik"));
    ASSERT_TRUE(window) << "the main window did not appear";
    // Desktops match the window to the program's entry by its class.
    const QString startupClass = VUKTestDesktop::desktopEntryValue(desktopEntry(), QStringLiteral("StartupWMClass"));
    EXPECT_FALSE(startupClass.isEmpty());
    EXPECT_EQ(window->className.toStdString(), startupClass.toStdString());
    // It signed in with the stored credential, online.
    const QStringList calls = service->calls();
    EXPECT_TRUE(calls.contains(QStringLiteral("GetUserGuid"))) << calls.join(' ').toStdString();
    EXPECT_TRUE(calls.contains(QStringLiteral("SetCountryCode"))) << calls.join(' ').toStdString();

    // Wait until it has painted (its first tab holds a web view, which takes
    // a while to start on a busy machine), then keep a picture of the whole screen.
    QImage screen;
    QDeadlineTimer painted(20'000);
    do {
        QThread::msleep(250);
        screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    } while (!hasContent(screen) && !painted.hasExpired());
    const QString picture = VUKTestPaths::build(QStringLiteral(VUK_TEST_BUILD_SUBDIR "/quorvik-main-window.png"));
    EXPECT_TRUE(screen.save(picture)) << picture.toStdString();
    EXPECT_TRUE(hasContent(screen));

    // A polite termination quits through the program's own quit path.
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(30'000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    // Quitting closed the window, which wrote its frame into the preferences
    // (the test's home is the program's home too).
    QSettings stored(
        qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Quorvik/Quorvik.conf"), QSettings::IniFormat);
    EXPECT_TRUE(stored.contains(QStringLiteral("MainWindowFrame"))) << stored.fileName().toStdString();
    // Quitting is no sign-out: the credential stays for the next start.
    const auto kept = keyring.credentialsForService(serviceId, {});
    EXPECT_TRUE(kept && !kept->isEmpty());
    EXPECT_TRUE(service->violations().isEmpty()) << service->violations().join('\n').toStdString();
    keyring.removeCredentialsForService(serviceId);
}

// A second start while the program runs on the same home hands over to the
// running one, wherever the second start's runtime folder is: the running
// program's window comes to the front, and the second start ends at once with
// exit code 0, without signing in. A program killed outright leaves nothing
// that keeps the next start out.
TEST(VUKProgramTest, ASecondStartBringsTheRunningWindowToTheFrontAndEndsWithoutSigningIn)
{
    QString error;
    const auto service = VUKTestService::start({false, QString(), true}, &error);
    ASSERT_NE(service, nullptr) << error.toStdString();
    VUKFKeychain &keyring = VUKFKeychain::defaultKeychain();
    const QString serviceId = storeDemoCredential(*service);
    ASSERT_FALSE(serviceId.isEmpty()) << "no Secret Service: run the tests through scripts/test-session";

    QProcess first;
    ASSERT_TRUE(startProgram(first, *service));
    ASSERT_TRUE(VUKTestDesktop::waitFor(first, QStringLiteral("Kesmora - Quorvik")))
        << "the main window did not appear";
    const qsizetype signIns = service->calls().count(QStringLiteral("GetUserGuid"));
    ASSERT_GE(signIns, 1);

    // Without a runtime folder the program's folder of the moment goes into
    // the temporary folder (here one of the test's own): there, another user
    // may have planted it first.
    const QString planted = privateFolder(QStringLiteral("planted"));
    const QString plantedInstance
        = QStringLiteral("%1/%2-%3.instance").arg(planted, VUKBundle::mainBundle().bundleIdentifier()).arg(getuid());
    ASSERT_TRUE(QFile::link(privateFolder(QStringLiteral("someone-elses")), plantedInstance));
    struct Case {
        const char *where;
        QString runtimeFolder; // null: none
        QString temporaryFolder; // null: the test's
    };
    const Case cases[] = {
        {"in the same session", qEnvironmentVariable("XDG_RUNTIME_DIR"), QString()},
        {"without a runtime folder", QString(), privateFolder(QStringLiteral("tmp"))},
        {"in a runtime folder of its own", privateFolder(QStringLiteral("other-session")), QString()},
        {"where another user planted its folder", QString(), planted},
    };
    for (const Case &c : cases) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        if (!c.runtimeFolder.isNull())
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), c.runtimeFolder);
        if (!c.temporaryFolder.isNull())
            environment.insert(QStringLiteral("TMPDIR"), c.temporaryFolder);
        QProcess second;
        ASSERT_TRUE(startProgram(second, *service, QProcess::SeparateChannels, environment)) << c.where;
        const bool ended = second.waitForFinished(30'000);
        const QString said = QString::fromUtf8(second.readAllStandardError());
        if (!ended) {
            second.kill();
            second.waitForFinished(10'000);
        }
        EXPECT_TRUE(ended) << c.where << ": the second start kept running beside the first: " << said.toStdString();
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit) << c.where;
        EXPECT_EQ(second.exitCode(), 0) << c.where;
        EXPECT_TRUE(said.contains(QStringLiteral("already running; its window was brought to the front")))
            << c.where << ": " << said.toStdString();
        EXPECT_EQ(first.state(), QProcess::Running) << c.where << ": the running program ended";
        EXPECT_EQ(service->calls().count(QStringLiteral("GetUserGuid")), signIns)
            << c.where << ": the second start signed in";
    }

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(30'000));
    EXPECT_EQ(first.exitCode(), 0);
    keyring.removeCredentialsForService(serviceId);

    // Once the first has ended, a start is the first again; so is the one
    // after a program that was killed outright.
    QProcess again;
    ASSERT_TRUE(startProgram(again, *service));
    EXPECT_TRUE(VUKTestDesktop::waitFor(again, QStringLiteral("Sign In"))) << "a start after the end was refused";
    again.kill();
    ASSERT_TRUE(again.waitForFinished(30'000));
    QProcess afterKill;
    ASSERT_TRUE(startProgram(afterKill, *service));
    EXPECT_TRUE(VUKTestDesktop::waitFor(afterKill, QStringLiteral("Sign In")))
        << "the killed program's lock kept the next start out";
    afterKill.terminate();
    ASSERT_TRUE(afterKill.waitForFinished(30'000));
    EXPECT_EQ(afterKill.exitCode(), 0);
}

// A first start (no credential anywhere) asks for a sign-in before any main
// window; a polite termination during the sign-in ends the program at once.
TEST(VUKProgramTest, AFirstStartAsksForASignInAndATerminationThereEndsIt)
{
    QString error;
    const auto service = VUKTestService::start({false, QString(), true}, &error);
    ASSERT_NE(service, nullptr) << error.toStdString();
    QProcess program;
    ASSERT_TRUE(startProgram(program, *service));
    ASSERT_TRUE(VUKTestDesktop::waitFor(program, QStringLiteral("Sign In"))) << "the sign-in window did not appear";
    EXPECT_FALSE(VUKTestDesktop::find(QStringLiteral("Kesmora - Quorvik")));

    program.terminate();
    ASSERT_TRUE(program.waitForFinished(30'000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}
