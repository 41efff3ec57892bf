// The built program, started as a user starts it: under an X server of its
// own (the test runs inside xvfb-run), pointed at the demonstration service.
// Sign-in comes before the main window: the demonstration user's credential
// is stored in the test session's keyring first, as an earlier sign-in
// would have left it.
#include "VUKBundle.h"
#include "VUKFKeychain.h"
#include "VUKTestDesktop.h"
#include "VUKTestPaths.h"
#include "VUKTestService.h"
#include "VUKURLCredential.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QThread>

#include <gtest/gtest.h>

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

// Starts the program pointed at `service`; false when it did not start. Its
// output goes to the test's unless `channels` keeps it.
bool startProgram(QProcess &program, const VUKTestService &service,
    QProcess::ProcessChannelMode channels = QProcess::ForwardedChannels)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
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

// A second start while the program runs for the same user hands over to the
// running one: the running program's window comes to the front, and the
// second start ends at once with exit code 0, without signing in.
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

    QProcess second;
    ASSERT_TRUE(startProgram(second, *service, QProcess::SeparateChannels));
    const bool ended = second.waitForFinished(30'000);
    const QString said = QString::fromUtf8(second.readAllStandardError());
    if (!ended)
        second.kill();
    ASSERT_TRUE(ended) << "the second start kept running: " << said.toStdString();
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(said.contains(QStringLiteral("already running; its window was brought to the front")))
        << said.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running) << "the running program ended";
    EXPECT_EQ(service->calls().count(QStringLiteral("GetUserGuid")), signIns) << "the second start signed in";

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(30'000));
    EXPECT_EQ(first.exitCode(), 0);
    keyring.removeCredentialsForService(serviceId);

    // Once the first has ended, a start is the first again.
    QProcess again;
    ASSERT_TRUE(startProgram(again, *service));
    EXPECT_TRUE(VUKTestDesktop::waitFor(again, QStringLiteral("Sign In"))) << "a start after the end was refused";
    again.terminate();
    ASSERT_TRUE(again.waitForFinished(30'000));
    EXPECT_EQ(again.exitCode(), 0);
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
