// A second start of the program while the first runs for the same user: the
// first is the program as `quorvik` makes it (its composition root, VUKProgram,
// holding the user's lock as the program's start takes it), in this process,
// against the demonstration service; the second is the built `quorvik`,
// started as a user starts it again from the desktop. The second must hand
// over and end: it signs nobody in and touches none of the user's files, so
// that the page the first is downloading (its claim lives in the first
// process alone) and the first's temporary folder stay.
#include "VUKApplicationController.h"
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
#include "VUKTestEnvironment.h"
#include "VUKTestFiles.h"
#include "VUKTestPaths.h"
#include "VUKTestService.h"
#include "VUKURLCredential.h"
#include "VUKUserDefaults.h"
#include "VUKWindowController.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

using namespace VUKProgramDriver;

} // namespace

TEST(VUKRoadSecondStart, ASecondStartWhileTheFirstDownloadsHandsOverAndTouchesNothing)
{
    QString problem;
    VUKFDefaultKeychain keyring{std::make_unique<VUKMemoryKeychainStore>()};
    const std::unique_ptr<VUKTestService> service = startSignedInDemonstration(keyring, &problem);
    ASSERT_NE(service, nullptr) << problem.toStdString();
    // The desktop's keyring holds the credential too, as an earlier sign-in of
    // the program left it: a second program that ran would sign in, list the
    // sets and clean up.
    const QString serviceId = VUKBundle::mainBundle().bundleIdentifier() + QStringLiteral(": 127.0.0.1");
    const bool desktopKeyring = VUKFKeychain::defaultKeychain().setCredential(
        VUKURLCredential(service->demo().value(QStringLiteral("user")).toString(),
            service->demo().value(QStringLiteral("password")).toString(), VUKURLCredential::Persistence::Permanent),
        serviceId);

    // The first program, started as `quorvik` starts it.
    const std::unique_ptr<VUKSingleInstance> instance = VUKProgram::claimInstance();
    ASSERT_EQ(instance->standing(), VUKSingleInstance::Standing::First) << instance->problem().toStdString();
    VUKUserDefaults preferences{VUKTestEnvironment::homePath() + QStringLiteral("/preferences.conf")};
    VUKRoadReachability reachability;
    VUKRecordingURLOpener browser;
    auto program = std::make_unique<VUKProgram>(testSeams(preferences, keyring, reachability, browser));
    program->answerLaterStarts(*instance);
    program->start();
    ASSERT_TRUE(serveEventsUntil([] { return shownMainWindow() != nullptr; })) << shownWindows();
    auto &imageSets = *dynamic_cast<VUKImageSetModeController *>(
        program->controller().windowController()->core().imageSetModeController());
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

    // The user starts the program again, on the folders the first uses (this
    // process's are its test-mode folders).
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const std::pair<const char *, QStandardPaths::StandardLocation> folders[] = {
        {"XDG_DATA_HOME", QStandardPaths::GenericDataLocation},
        {"XDG_CONFIG_HOME", QStandardPaths::GenericConfigLocation},
        {"XDG_CACHE_HOME", QStandardPaths::GenericCacheLocation},
    };
    for (const auto &[variable, location] : folders)
        environment.insert(QString::fromLatin1(variable), QStandardPaths::writableLocation(location));
    second.setProcessEnvironment(environment);
    second.setProcessChannelMode(QProcess::SeparateChannels);
    second.start(VUKTestPaths::build(QStringLiteral(VUK_QUORVIK_PROGRAM)), {});
    ASSERT_TRUE(second.waitForStarted(30'000));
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

    program.reset();
    if (desktopKeyring)
        VUKFKeychain::defaultKeychain().removeCredentialsForService(serviceId);
    EXPECT_TRUE(service->violations().isEmpty()) << service->violations().join('\n').toStdString();
}
