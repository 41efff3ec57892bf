/*
 * Drives the application core through start-up, sign-in, sign-out, error display, quitting and
 * termination, with scripted doubles in place of the online session, the hosts and the prompts.
 * The session and the application host write to one shared log, so a test can check the order of
 * calls across both. A test queues its sign-in results, calls the core and then compares the log.
 * A question shown as a sheet stays open until the test answers it through pendingAnswer. The last
 * tests check the badge and the clearing of settings without the fixture.
 */
#include "VUKAppTestDoubles.h"

#include "VUKAnsweringPrompts.h"
#include "VUKApplicationCore.h"
#include "VUKApplicationDefaults.h"
#include "VUKBatchInfo.h"
#include "VUKBundle.h"
#include "VUKFConstants.h"
#include "VUKFPathProvider.h"
#include "VUKNotificationCenter.h"
#include "VUKTestEnvironment.h"
#include "VUKUserDefaults.h"
#include "VUKWebServicesError.h"
#include "VUKWindowControllerCore.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Gives only a domain and a four-character code, so any text the error shows has to be found from
// those two.
VUKError applicationError(const char *code)
{
    return VUKError(VUKApplicationError::Domain, VUKFourCharCode(code));
}

// The members are built in the order they are declared and destroyed in reverse. Keep the log
// first and the core last: the session and the host write to the log, and the core is handed
// nearly all the others.
class ApplicationCoreTest : public testing::Test {
protected:
    ApplicationCoreTest()
    {
        windowHost.visible = true;
        // The window is loaded only when the core asks its host for it, so the "loadWindow" step
        // in the log is the real moment of loading.
        appHost.onLoadWindow = [this] { window.loadWindow(); };
    }

    // Brings the core to the signed-in state with an empty log, so a test that follows sees only
    // the steps it causes itself.
    void startSignedIn()
    {
        // An empty optional stands for a sign-in without an error. It is queued before the launch
        // because the launch itself signs in.
        online.loginResults.push_back(std::nullopt);
        core.applicationDidFinishLaunching();
        log.clear();
    }

    QStringList log;
    VUKUserDefaults defaults{VUKTestEnvironment::homePath() + QStringLiteral("/prefs.conf")};
    ScriptedOnlineSession online{log};
    ListedFeedback feedback;
    RecordingModeFactory modes;
    VUKAnsweringPrompts prompts;
    VUKWindowControllerCore window{modes, modes.session(), modes.saver(), &online, &prompts};
    TestWindowHost windowHost{window};
    RecordingApplicationHost appHost{log};
    VUKApplicationCore core{defaults, VUKBundle::mainBundle(), &online, &feedback, window, appHost};
};

} // namespace

TEST_F(ApplicationCoreTest, StartUpRunsItsStepsInOrder)
{
    // When the window is made the folder, the defaults and the badge observer are in place.
    bool folderMade = false;
    bool defaultsRegistered = false;
    // This replaces the fixture's handler, so it must load the window itself. The state is read
    // inside the callback: read after the launch, it would not show whether the steps came before
    // the window.
    appHost.onLoadWindow = [&] {
        folderMade = QFileInfo(VUKFPathProvider::temporaryPath()).isDir();
        defaultsRegistered = defaults.integerForKey(kVUKPreferencesFontSize) == 13;
        // One false flag is one feedback without details, which gives the badge of 1 checked
        // below.
        feedback.flags = {false};
        VUKNotificationCenter::defaultCenter().postNotificationName(
            VUKReviewFeedbackSource::ChangedNotification, &feedback);
        window.loadWindow();
    };
    online.loginResults.push_back(std::nullopt);
    core.applicationDidFinishLaunching();

    EXPECT_TRUE(folderMade);
    EXPECT_TRUE(defaultsRegistered);
    EXPECT_EQ(appHost.badge, 1);
    // The window is loaded before the sign-in but shown only once that has succeeded.
    EXPECT_EQ(log, QStringList({"loadWindow", "login", "showWindow"}));
    EXPECT_TRUE(core.mainWindowShown());
    EXPECT_TRUE(core.applicationShouldTerminateAfterLastWindowClosed());
    EXPECT_EQ(windowHost.selectedTabIdentifier(), QStringLiteral("ImageSet"));
}

TEST_F(ApplicationCoreTest, AFailedSignInShowsItsErrorAndEnds)
{
    online.loginResults.push_back(applicationError("clgi"));
    core.applicationDidFinishLaunching();
    // There is no "showWindow" entry: a failed sign-in goes straight to the end of the program.
    EXPECT_EQ(log, QStringList({"loadWindow", "login", "terminate"}));
    ASSERT_EQ(appHost.shownErrors.size(), 1);
    EXPECT_EQ(appHost.shownErrors.front().code(), VUKFourCharCode("clgi"));
    EXPECT_FALSE(core.mainWindowShown());
    EXPECT_FALSE(core.applicationShouldTerminateAfterLastWindowClosed());
}

TEST_F(ApplicationCoreTest, WithoutSignInTheWindowShowsSignedOut)
{
    // A second window and core are built with null in place of the session, the prompts and the
    // feedback. The fixture's own core is never started here, so the shared log holds only the
    // steps of this one.
    VUKWindowControllerCore bareWindow(modes, modes.session(), modes.saver(), nullptr, nullptr);
    TestWindowHost bareHost(bareWindow);
    RecordingApplicationHost host(log);
    host.onLoadWindow = [&] { bareWindow.loadWindow(); };
    VUKApplicationCore bare(defaults, VUKBundle::mainBundle(), nullptr, nullptr, bareWindow, host);
    bare.applicationDidFinishLaunching();
    EXPECT_EQ(log, QStringList({"loadWindow", "showWindow"}));
    EXPECT_TRUE(bare.mainWindowShown());
}

TEST_F(ApplicationCoreTest, SigningOutFromTheImageSetModeAsksNothing)
{
    startSignedIn();
    // The launch has used up the first result, so the sign-in that follows the sign-out needs one
    // of its own.
    online.loginResults.push_back(std::nullopt);
    core.logout();
    EXPECT_EQ(log, QStringList({"logout", "hideWindow", "login", "showWindow"}));
    EXPECT_TRUE(core.mainWindowShown());
}

// A sign-in after a sign-out that fails or is cancelled ends as one at start
// does: the signed-out user's window is hidden first, the error is shown
// (with no main window to hang on, so it is seen), then the program ends.
TEST_F(ApplicationCoreTest, CancellingTheSignInAfterASignOutEndsAsAtStart)
{
    startSignedIn();
    ASSERT_TRUE(core.mainWindowShown());
    online.loginResults.push_back(applicationError("clgi"));
    core.logout();
    EXPECT_EQ(log, QStringList({"logout", "hideWindow", "login", "terminate"}));
    ASSERT_EQ(appHost.shownErrors.size(), 1);
    EXPECT_EQ(appHost.shownErrors.front().code(), VUKFourCharCode("clgi"));
    // applicationError passes no text, so this wording comes from the domain and the code.
    EXPECT_EQ(appHost.shownErrors.front().localizedDescription(), "Sign-in was cancelled.");
    EXPECT_FALSE(core.mainWindowShown());
    EXPECT_FALSE(core.applicationShouldTerminateAfterLastWindowClosed());
    EXPECT_FALSE(online.signedIn);
}

TEST_F(ApplicationCoreTest, SigningOutWhileKeyingAsksAndCancellingLeavesEverything)
{
    startSignedIn();
    window.setNextMode(VUKWindowControllerCore::EnterDataMode);
    core.logout();
    // Only the question is logged, since the sign-out waits for the answer.
    EXPECT_EQ(log, QStringList({QStringLiteral("sheet:") + VUKBundle::text("ProceedLogout")}));
    // Answer 0 declines and leaves session and mode alone; answer 1, given further down, goes
    // ahead.
    appHost.pendingAnswer(0);
    EXPECT_EQ(log.size(), 1);
    EXPECT_TRUE(online.signedIn);
    EXPECT_EQ(window.nextMode(), VUKWindowControllerCore::EnterDataMode);

    core.logout();
    online.loginResults.push_back(std::nullopt);
    appHost.pendingAnswer(1);
    // Entries 0 and 1 are the two questions, so the steps of the sign-out start at entry 2.
    EXPECT_EQ(log.mid(2), QStringList({"logout", "hideWindow", "login", "showWindow"}));
    // The mode goes back to the image sets, so the next user does not start in the keying mode of
    // the last one.
    EXPECT_EQ(window.nextMode(), VUKWindowControllerCore::ImageSetMode);
}

TEST_F(ApplicationCoreTest, ErrorsAreFilteredBeforeTheyAreShown)
{
    startSignedIn();
    // An unknown web services error is dropped without a message, while the upload error below
    // reaches the user unchanged.
    core.presentError(VUKWebServicesErrorWithCode(VUKWebServicesErrorUnknown));
    EXPECT_TRUE(appHost.shownErrors.isEmpty());
    const VUKError other = VUKWebServicesErrorWithCode(VUKWebServicesErrorCannotUploadBatchData);
    core.presentError(other);
    ASSERT_EQ(appHost.shownErrors.size(), 1);
    EXPECT_EQ(appHost.shownErrors.front().code(), other.code());
}

TEST_F(ApplicationCoreTest, RepeatedUnauthorisedErrorsSignOutOnce)
{
    startSignedIn();
    // Keying makes the sign-out ask first, which leaves a question open for the repeated errors to
    // run into.
    window.setNextMode(VUKWindowControllerCore::EnterDataMode);
    for (int i = 0; i < 5; ++i)
        core.presentError(VUKWebServicesErrorWithCode(VUKWebServicesErrorUnauthorized));
    EXPECT_TRUE(appHost.shownErrors.isEmpty());
    // Nothing happens until the presentation has returned to the event loop.
    EXPECT_TRUE(log.isEmpty());
    QCoreApplication::processEvents();
    // A second pass gives any further queued question the chance to appear; the log must still
    // hold just one.
    QCoreApplication::processEvents();
    EXPECT_EQ(log, QStringList({QStringLiteral("sheet:") + VUKBundle::text("ProceedLogout")}));

    // While the question is up, more unauthorised calls add nothing.
    core.presentError(VUKWebServicesErrorWithCode(VUKWebServicesErrorUnauthorized));
    QCoreApplication::processEvents();
    EXPECT_EQ(log.size(), 1);

    // Refused: the next unauthorised call asks again.
    appHost.pendingAnswer(0);
    core.presentError(VUKWebServicesErrorWithCode(VUKWebServicesErrorUnauthorized));
    QCoreApplication::processEvents();
    // The refused question and the new one make two entries, with no "logout" between them.
    EXPECT_EQ(log.size(), 2);
}

TEST_F(ApplicationCoreTest, QuittingWhileKeyingSavesAsClosingTheWindowDoes)
{
    startSignedIn();
    window.batchInfo().setFilePath(QStringLiteral("/nowhere/Batch.xml"));
    window.setNextMode(VUKWindowControllerCore::EnterDataMode);
    window.openBatchForKeyingWithRole(1);
    // Opening the batch may log steps of its own; clearing them leaves only what the quit causes.
    modes.log.clear();

    // A refused quit must return false and save nothing.
    windowHost.quitAnswer = false;
    EXPECT_FALSE(core.applicationShouldTerminate());
    EXPECT_TRUE(modes.log.isEmpty());

    windowHost.quitAnswer = true;
    EXPECT_TRUE(core.applicationShouldTerminate());
    // The save has already run when the core agrees to terminate.
    EXPECT_EQ(modes.log, QStringList({"OpenSet:save"}));
}

// A quit whose save fails waits for the user: staying calls the quit off.
TEST_F(ApplicationCoreTest, AQuitWhoseSaveFailsIsCalledOffWhenTheUserStays)
{
    startSignedIn();
    window.batchInfo().setFilePath(QStringLiteral("/nowhere/Batch.xml"));
    window.setNextMode(VUKWindowControllerCore::EnterDataMode);
    window.openBatchForKeyingWithRole(1);
    modes.log.clear();
    windowHost.quitAnswer = true;
    // Only the first save fails, so the second attempt below succeeds without further set-up.
    modes.saveFailures = 1;
    modes.saveError = VUKError::withDescription(
        QStringLiteral("VUKSafeSaveErrorDomain"), 1, QStringLiteral("/nowhere/Batch.xml"), QStringLiteral("Read-only"));
    prompts.answers = {0};
    EXPECT_FALSE(core.applicationShouldTerminate());
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked.first().objectName, QStringLiteral("saveFailedAtQuitAlert"));
    // Asked again, the save goes through.
    EXPECT_TRUE(core.applicationShouldTerminate());
    // The failed attempt is logged as well, hence two entries for one successful save.
    EXPECT_EQ(modes.log, QStringList({"OpenSet:save", "OpenSet:save"}));
}

TEST_F(ApplicationCoreTest, TerminationSavesTheColumnsAndRemovesTheTemporaryFolder)
{
    startSignedIn();
    int saved = 0;
    core.setColumnsInfoSaver([&saved] { ++saved; });
    // Checked first, so that its absence at the end proves a removal and not a folder that was
    // never made.
    ASSERT_TRUE(QFileInfo(VUKFPathProvider::temporaryPath()).isDir());
    core.applicationWillTerminate();
    EXPECT_EQ(saved, 1);
    EXPECT_FALSE(QFileInfo::exists(VUKFPathProvider::temporaryPath()));
}

// A flag tells whether a feedback has its details, and the false ones are counted: {false, true,
// false, false} gives 3. A count of 0 leaves the title as it is, without a "(0)".
TEST(VUKApplicationCoreBadge, CountsTheFeedbackWithoutDetails)
{
    EXPECT_EQ(VUKApplicationCore::badgeCountForFeedbacks({}), 0);
    EXPECT_EQ(VUKApplicationCore::badgeCountForFeedbacks({true, true}), 0);
    EXPECT_EQ(VUKApplicationCore::badgeCountForFeedbacks({false, true, false, false}), 3);
    EXPECT_EQ(VUKApplicationCore::titleWithBadge(QStringLiteral("Kesmora - Quorvik"), 0),
        QStringLiteral("Kesmora - Quorvik"));
    EXPECT_EQ(VUKApplicationCore::titleWithBadge(QStringLiteral("Kesmora - Quorvik"), 3),
        QStringLiteral("(3) Kesmora - Quorvik"));
}

TEST(VUKApplicationDefaultsTest, ClearingTheSettingsLeavesOnlyTheRegisteredDefaults)
{
    VUKUserDefaults defaults(VUKTestEnvironment::homePath() + QStringLiteral("/prefs.conf"));
    VUKApplicationDefaults::registerDefaults(defaults);
    const QVariantMap registered = VUKApplicationDefaults::registeredDefaults();
    EXPECT_EQ(registered.size(), 10);
    defaults.setObject(kVUKPreferencesFontSize, 20);
    defaults.setObject(kVUKPreferencesIsAutoComplete, true);
    // This key has no registered default, so after clearing it must read as invalid, while the
    // font size falls back from 20 to 13.
    defaults.setObject(QStringLiteral("LastLoginSignature"), QStringLiteral("abc"));

    ASSERT_TRUE(VUKApplicationDefaults::clearUserSettings(defaults));
    EXPECT_FALSE(defaults.objectForKey(QStringLiteral("LastLoginSignature")).isValid());
    for (auto it = registered.cbegin(); it != registered.cend(); ++it)
        EXPECT_EQ(defaults.objectForKey(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(defaults.integerForKey(kVUKPreferencesFontSize), 13);
    EXPECT_EQ(defaults.stringForKey(kVUKPreferencesHilightColor), QStringLiteral("#ff0000"));
    EXPECT_FALSE(defaults.boolForKey(kVUKreferencesShowFieldHelp)) << "the field help opens by itself";

    // Nothing of the old values is left in the file either.
    VUKUserDefaults reread(VUKTestEnvironment::homePath() + QStringLiteral("/prefs.conf"));
    // No defaults are registered on this second object, so it cannot fall back to 13: an invalid
    // value means the file holds none.
    EXPECT_FALSE(reread.objectForKey(kVUKPreferencesFontSize).isValid());
}
