// A second start of the program while the first runs for the same user: the
// first is the program as `quorvik` makes it (its composition root, VUKProgram,
// holding the user's lock as the program's start takes it), in this process,
// against the demonstration service; the second is the built `quorvik`,
// started as a user starts it again from the desktop. The second must hand
// over and end: it signs nobody in and touches none of the user's files, so
// that the page the first is downloading (its claim lives in the first
// process alone) and the first's temporary folder stay. A start made while
// the first is quitting waits for it to end and is then the program.
#include "VUKApplicationController.h"
#include "VUKApplicationCore.h"
#include "VUKBundle.h"
#include "VUKExternalBatchUtils.h"
#include "VUKFDefaultKeychain.h"
#include "VUKFKeychain.h"
#include "VUKFPathProvider.h"
#include "VUKImageSetFolder.h"
#include "VUKImageSetModeController.h"
#include "VUKMemoryKeychainStore.h"
#include "VUKProgram.h"
#include "VUKProgramDriver.h"
#include "VUKRecordingURLOpener.h"
#include "VUKRoadReachability.h"
#include "VUKSingleInstance.h"
#include "VUKTestDesktop.h"
#include "VUKTestEnvironment.h"
#include "VUKTestFiles.h"
#include "VUKTestPaths.h"
#include "VUKTestService.h"
#include "VUKURLCredential.h"
#include "VUKUserDefaults.h"
#include "VUKWindowController.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <optional>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

using namespace VUKProgramDriver;

// Starts the built `quorvik` as the user starts it again, on the folders
// this process's program uses (its test-mode folders); false when it did not start.
bool startAgain(QProcess &program)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const std::pair<const char *, QStandardPaths::StandardLocation> folders[] = {
        {"XDG_DATA_HOME", QStandardPaths::GenericDataLocation},
        {"XDG_CONFIG_HOME", QStandardPaths::GenericConfigLocation},
        {"XDG_CACHE_HOME", QStandardPaths::GenericCacheLocation},
    };
    for (const auto &[variable, location] : folders)
        environment.insert(QString::fromLatin1(variable), QStandardPaths::writableLocation(location));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.setReadChannel(QProcess::StandardError);
    program.start(VUKTestPaths::build(QStringLiteral(VUK_QUORVIK_PROGRAM)), {});
    return program.waitForStarted(30'000);
}

// Tells when a process has looked at a file: opened it and closed it again.
class CloseWatch {
public:
    explicit CloseWatch(const QString &path) : m_descriptor(::inotify_init1(IN_CLOEXEC))
    {
        if (m_descriptor >= 0 && ::inotify_add_watch(m_descriptor, QFile::encodeName(path).constData(), IN_CLOSE) < 0) {
            ::close(m_descriptor);
            m_descriptor = -1;
        }
    }
    ~CloseWatch()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    CloseWatch(const CloseWatch &) = delete;
    CloseWatch &operator=(const CloseWatch &) = delete;

    // Waits for the file to be closed (a minute at most, a guard only).
    bool waitForClose()
    {
        pollfd ready{m_descriptor, POLLIN, 0};
        if (m_descriptor < 0 || ::poll(&ready, 1, 60'000) != 1)
            return false;
        alignas(inotify_event) char events[4096];
        return ::read(m_descriptor, events, sizeof events) > 0;
    }

private:
    int m_descriptor;
};

} // namespace

// The demonstration service, and on it the first program, started as
// `quorvik` starts it: the user's lock taken, the main window shown.
class VUKRoadSecondStart : public testing::Test {
protected:
    void SetUp() override
    {
        QString problem;
        m_service = startSignedInDemonstration(m_keyring, &problem);
        ASSERT_NE(m_service, nullptr) << problem.toStdString();
    }

    void startFirst()
    {
        m_instance = VUKProgram::claimInstance();
        ASSERT_EQ(m_instance->standing(), VUKSingleInstance::Standing::First) << m_instance->problem().toStdString();
        m_program = std::make_unique<VUKProgram>(testSeams(m_preferences, m_keyring, m_reachability, m_browser));
        m_program->answerLaterStarts(*m_instance);
        m_program->start();
        ASSERT_TRUE(serveEventsUntil([] { return shownMainWindow() != nullptr; })) << shownWindows();
    }

    VUKFDefaultKeychain m_keyring{std::make_unique<VUKMemoryKeychainStore>()};
    VUKUserDefaults m_preferences{VUKTestEnvironment::homePath() + QStringLiteral("/preferences.conf")};
    VUKRoadReachability m_reachability;
    VUKRecordingURLOpener m_browser;
    std::unique_ptr<VUKTestService> m_service;
    std::unique_ptr<VUKSingleInstance> m_instance;
    std::unique_ptr<VUKProgram> m_program;
};

TEST_F(VUKRoadSecondStart, ASecondStartWhileTheFirstDownloadsHandsOverAndTouchesNothing)
{
    VUKTestService *service = m_service.get();
    // The desktop's keyring holds the credential too, as an earlier sign-in of
    // the program left it: a second program that ran would sign in, list the
    // sets and clean up.
    const QString serviceId = VUKBundle::mainBundle().bundleIdentifier() + QStringLiteral(": 127.0.0.1");
    const bool desktopKeyring = VUKFKeychain::defaultKeychain().setCredential(
        VUKURLCredential(service->demo().value(QStringLiteral("user")).toString(),
            service->demo().value(QStringLiteral("password")).toString(), VUKURLCredential::Persistence::Permanent),
        serviceId);

    ASSERT_NO_FATAL_FAILURE(startFirst());
    auto &imageSets = *dynamic_cast<VUKImageSetModeController *>(
        m_program->controller().windowController()->core().imageSetModeController());
    ASSERT_TRUE(serveEventsUntil([&imageSets] { return !imageSets.isRebuilding(); }));
    const QString downloaded = download(imageSets, VUKDownloadImageSetDialogModel::Tab::Keying, 1);
    ASSERT_TRUE(downloaded.isEmpty()) << downloaded.toStdString();
    ASSERT_TRUE(serveEventsUntil([&imageSets] { return !imageSets.isRebuilding(); }));
    ASSERT_FALSE(imageSets.loadedBatches().isEmpty());

    // The first is bringing another set onto the computer: its first page is
    // written, its claim on the set held in this process.
    const QString user = service->demo().value(QStringLiteral("user")).toString();
    const QString project = imageSets.loadedBatches().cbegin().value()->projectId();
    const VUKExternalBatchUtils::DownloadClaim claim(user, project, 4799);
    const VUKImageSetFolder coming(user, project, 4799);
    const QString page = QDir(coming.imageFolder()).filePath(QStringLiteral("0001.png"));
    ASSERT_TRUE(VUKTestFiles::writeFile(page, "\x89PNG page of the set being downloaded"));
    ASSERT_TRUE(QDir().mkpath(coming.batchFolder()));
    const QString temporary = VUKFPathProvider::temporaryPath();
    ASSERT_TRUE(QFileInfo(temporary).isDir());
    const qsizetype signIns = service->calls().count(QStringLiteral("GetUserGuid"));

    // The user starts the program again, on the folders the first uses.
    QProcess second;
    ASSERT_TRUE(startAgain(second));
    const bool ended = serveEventsUntil(
        [&second] { return second.state() == QProcess::NotRunning; }, desktopKeyring ? 30'000 : 20'000);
    if (!ended) {
        second.kill();
        second.waitForFinished(10'000);
    }
    const QString said = QString::fromUtf8(second.readAllStandardError());
    ASSERT_TRUE(ended) << "the second program kept running beside the first: " << said.toStdString();
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("already running; its window was brought to the front")))
        << said.toStdString();

    // It touched nothing: the page being downloaded, the set's folder and the
    // first's temporary folder are there; nobody signed in again.
    EXPECT_EQ(VUKTestFiles::contentsOf(page), QByteArray("\x89PNG page of the set being downloaded"))
        << "the second program's clean-up removed the page the first was downloading";
    EXPECT_TRUE(QFileInfo(coming.batchFolder()).isDir());
    EXPECT_TRUE(QFileInfo(temporary).isDir()) << "the second program removed the first's temporary folder";
    EXPECT_EQ(service->calls().count(QStringLiteral("GetUserGuid")), signIns) << "the second program signed in";
    EXPECT_TRUE(shownMainWindow() != nullptr) << "the first program's window went";

    m_program.reset();
    if (desktopKeyring)
        VUKFKeychain::defaultKeychain().removeCredentialsForService(serviceId);
    EXPECT_TRUE(service->violations().isEmpty()) << service->violations().join('\n').toStdString();
}

// The user quits and at once starts the program again, while the first
// process is still ending: its window has gone, its event loop is over and it
// waits for a call to the service that stalls to be cancelled, still holding
// the lock and answering nothing. The new start waits for it and, once it has
// ended, is the program itself: it does not say that one is running. The
// first's end is held here until the new start has found its lock taken.
TEST_F(VUKRoadSecondStart, AStartWhileTheProgramQuitsGoesOnOnceTheProgramHasEnded)
{
    // The statistics pane's call stalls.
    ASSERT_TRUE(m_service->script(QJsonObject{{"behaviour", "stall"}, {"operation", "GetUserInfo"}, {"times", 1}}));
    ASSERT_NO_FATAL_FAILURE(startFirst());
    ASSERT_TRUE(serveEventsUntil([this] { return m_service->calls().contains(QStringLiteral("GetUserInfo")); }))
        << "the statistics pane asked nothing";

    // File › Quit: the window goes, the event loop ends (no more events are
    // served here).
    m_program->controller().quit();
    m_program->controller().core().applicationWillTerminate();
    ASSERT_EQ(shownMainWindow(), nullptr);

    // The user starts the program again; it looks at the lock and finds it taken.
    CloseWatch lookedAt(QDir(VUKFPathProvider::applicationPath()).filePath(QStringLiteral("instance.lock")));
    QProcess second;
    ASSERT_TRUE(startAgain(second));
    ASSERT_TRUE(lookedAt.waitForClose()) << "the new start did not look at the lock";

    // The first ends: its objects go once the stalled call is cancelled, then its lock.
    m_program.reset();
    m_instance.reset();

    // The new start is the program: its sign-in (or, with a credential in
    // the desktop's keyring, its main window) shows.
    std::optional<VUKTestDesktop::Window> window;
    QString said;
    const QDeadlineTimer guard(60'000);
    while (!window && !said.contains(QStringLiteral("already running")) && second.state() == QProcess::Running
        && !guard.hasExpired()) {
        window = VUKTestDesktop::find(QStringLiteral("Sign In"));
        if (!window)
            window = VUKTestDesktop::find(QStringLiteral("Kesmora - Quorvik"));
        second.waitForReadyRead(200);
        said += QString::fromUtf8(second.readAllStandardError());
    }
    EXPECT_FALSE(said.contains(QStringLiteral("already running"))) << said.toStdString();
    EXPECT_TRUE(window) << "the new start shows no window of its own: " << said.toStdString();

    second.terminate();
    if (!second.waitForFinished(30'000)) {
        second.kill();
        second.waitForFinished(10'000);
    }
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << QString::fromUtf8(second.readAllStandardError()).toStdString();
    EXPECT_TRUE(m_service->violations().isEmpty()) << m_service->violations().join('\n').toStdString();
}
