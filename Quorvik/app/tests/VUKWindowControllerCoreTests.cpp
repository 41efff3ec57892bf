/*
 * Drives the main window's core through opening, leaving, rejecting and closing sets, with
 * recording doubles in place of real modes and a real window. The mode factory's log takes entries
 * such as "EnterData:display" in call order, so comparing the whole list checks both what happened
 * and in which order. The host holds tabs, titles and sheets, while the scripted prompts keep the
 * alerts and supply the answers. A change of mode takes two steps: setNextMode names the target,
 * then selectNextTab or an opening call goes there. The log gathers entries from the window's
 * loading on, so tests clear it before the step they measure.
 */
#include "VUKAppTestDoubles.h"

#include "VUKAnsweringPrompts.h"
#include "VUKBatchFile.h"
#include "VUKBatchInfo.h"
#include "VUKBundle.h"
#include "VUKCConfigManager.h"
#include "VUKDataManager.h"
#include "VUKWindowControllerCore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class WindowControllerCoreTest : public testing::Test {
protected:
    // The constructor's body runs after all members are built, so the host already exists when the
    // window loads. Each test gets a fresh fixture, and its log starts with the entries of this
    // loading.
    WindowControllerCoreTest() { core.loadWindow(); }

    // A keying set of three pages, loaded into the open set's data manager.
    void openSet(qint32 keyType, std::int32_t keyerType)
    {
        // Three steps in a fixed order: the set's file and state, the mode to go to, then the
        // opening, which selects the EnterData tab. Tests that need a loaded set without an open
        // tab call loadSet alone.
        loadSet(keyType);
        core.setNextMode(VUKWindowControllerCore::EnterDataMode);
        core.openBatchForKeyingWithRole(keyerType);
        // Drops the entries made by the opening, so that a test's expected list holds only what it
        // does afterwards.
        modes.log.clear();
    }
    // The set's file and state, as the image-set mode loads them.
    void loadSet(qint32 keyType)
    {
        // A new file each time: the data manager keeps a path it already holds.
        const QString path = folder.filePath(QStringLiteral("Batch%1.xml").arg(++opened));
        // ASSERT_TRUE returns without a value, so a helper that uses it must stay void. A failure
        // ends this helper only; the calling test runs on.
        VUKError error;
        ASSERT_TRUE(VUKBatchFile::writeNewBatchFile(path, 4711, QStringLiteral("Parish 4711"),
            {QStringLiteral("1.png"), QStringLiteral("2.png"), QStringLiteral("3.png")}, &error));
        core.batchData().setBatchFileName(path);
        // The state is filled in by hand to agree with the file just written: three images give a
        // document count of 3, and the current index is 1 because documents are counted from one.
        VUKBatchInfo &info = core.batchInfo();
        info.setFilePath(path);
        info.setBatchName(QStringLiteral("Parish 4711"));
        info.setKeyType(keyType);
        info.setDocCount(3);
        info.setCurrentDocIndex(1);
        info.setIsBatchLoaded(true);
        // Tests with a table of cases load several sets into the same core. A rejected set leaves
        // all three of these flags true, so they are put back here or the next case would start as
        // already complete and rejected.
        info.setCompleteBatch(false);
        info.setRejected(false);
        info.setMarkedToSubmit(false);
    }

    // Keyer A's and keyer B's files of the open set (two pages each).
    void writeKeyerFiles()
    {
        VUKError error;
        for (const QString &path : {keyerA(), keyerB()})
            ASSERT_TRUE(VUKBatchFile::writeNewBatchFile(
                path, 4711, QStringLiteral("Parish 4711"), {QStringLiteral("1.png"), QStringLiteral("2.png")}, &error));
    }
    QString keyerA() const { return folder.filePath(QStringLiteral("KeyerA.xml")); }
    QString keyerB() const { return folder.filePath(QStringLiteral("KeyerB.xml")); }

    // The order of declaration matters: modes and prompts are handed to core, and core to host, so
    // each must be built first. Destruction runs the other way, host before core and core before
    // what it was given.
    QTemporaryDir folder;
    int opened = 0;
    RecordingModeFactory modes;
    VUKAnsweringPrompts prompts;
    // The null argument stands where the sign-in tests below pass their online session; the tests
    // of this fixture run without one.
    VUKWindowControllerCore core{modes, modes.session(), modes.saver(), nullptr, &prompts};
    TestWindowHost host{core};
};

} // namespace

TEST_F(WindowControllerCoreTest, StartsInTheImageSetModeWithADisabledEnterDataTabWithoutAView)
{
    EXPECT_EQ(host.selectedTabIdentifier(), QStringLiteral("ImageSet"));
    // The position is checked before it is used, since a missing tab gives a negative index and
    // items().at() needs a valid one.
    const std::int64_t enterData = host.tabs().tabItemIndexWithIdentifier(QStringLiteral("EnterData"));
    ASSERT_GE(enterData, 0);
    EXPECT_FALSE(host.isTabEnabled(QStringLiteral("EnterData")));
    EXPECT_EQ(host.tabs().items().at(enterData).viewController(), nullptr);
    EXPECT_EQ(host.tabs().tabTitleForIdentifier(QStringLiteral("ImageSet")), VUKBundle::text("SelectBatchText"));
    EXPECT_EQ(host.windowTitle, QStringLiteral("Kesmora - Quorvik"));
    EXPECT_EQ(core.nextMode(), 0);
    // Only the image-set mode is made before a set has a file; it is shown once.
    EXPECT_EQ(modes.log, QStringList({"ImageSet:made", "ImageSet:display"}));
    // The two controllers do not exist yet, in line with the log above, which names the image-set
    // mode alone as made.
    EXPECT_EQ(core.enterDataModeController(), nullptr);
    EXPECT_EQ(core.arbitrateModeController(), nullptr);
}

TEST_F(WindowControllerCoreTest, LeavingEnterDataSavesOnceAndArrivingSavesNothing)
{
    openSet(VUKBatchInfo::KeyTypeKeying, 1);
    ASSERT_EQ(host.selectedTabIdentifier(), QStringLiteral("EnterData"));

    core.setNextMode(VUKWindowControllerCore::ImageSetMode);
    core.selectNextTab();
    // The order counts: the set is saved first, then the new mode is shown, and the old one is
    // hidden last.
    EXPECT_EQ(modes.log, QStringList({"OpenSet:save", "ImageSet:display", "EnterData:hide"}));
    EXPECT_EQ(host.selectedTabIdentifier(), QStringLiteral("ImageSet"));
    EXPECT_FALSE(host.isTabEnabled(QStringLiteral("EnterData")));
    EXPECT_EQ(core.nextMode(), 0);

    // Selecting the tab already selected does nothing at all.
    modes.log.clear();
    core.selectNextTab();
    EXPECT_TRUE(modes.log.isEmpty());

    // Back to keying: shown, nothing saved.
    core.setNextMode(VUKWindowControllerCore::EnterDataMode);
    // Leaving disabled the tab, as checked above. This return does not go through an opening call,
    // so the test enables the tab itself before selecting it.
    host.setTabEnabled(QStringLiteral("EnterData"), true);
    core.selectNextTab();
    // The whole list is compared, so this also shows that going back logs neither a save nor a
    // hide of the image-set mode.
    EXPECT_EQ(modes.log, QStringList({"EnterData:display"}));
}

TEST_F(WindowControllerCoreTest, OpeningASetTitlesItsTabByRoleAndTheWindowByModeSetAndProject)
{
    openSet(VUKBatchInfo::KeyTypeKeying, 1);
    EXPECT_EQ(host.tabs().tabTitleForIdentifier(QStringLiteral("EnterData")), VUKBundle::text("EnterData"));
    // No configuration is loaded and the catalogue names no project: the set alone, no dangling dash.
    EXPECT_EQ(
        host.windowTitle, QStringLiteral("Kesmora - Quorvik - %1 (Parish 4711)").arg(VUKBundle::text("KeyingTitle")));
    // Guards the title check below: if both texts were the same, a tab that kept its old title
    // would pass for a review tab.
    EXPECT_NE(VUKBundle::text("EnterData"), VUKBundle::text("ReviewStep"));

    // The catalogue's project name stands in for the configuration's.
    core.batchInfo().setProjectName(QStringLiteral("Parish registers"));
    // Changes the kind of the set that is already open and opens it again without loading a new
    // file. The tab's title must follow the key type at the time of the call.
    core.batchInfo().setKeyType(VUKBatchInfo::KeyTypeReview);
    core.openBatchForKeyingWithRole(0);
    EXPECT_EQ(host.tabs().tabTitleForIdentifier(QStringLiteral("EnterData")), VUKBundle::text("ReviewStep"));
    EXPECT_EQ(core.mainWindowTitleForCurrentMode(),
        QStringLiteral("Kesmora - Quorvik - %1 (Parish 4711 - Parish registers)")
            .arg(VUKBundle::text("KeyingReviewTitle")));
    EXPECT_EQ(core.projectInstructions().projectName, QStringLiteral("Parish registers"));

    // Without a kind of work the mode's text is empty but its separators stay, which is why the
    // expected title has a dash followed by two spaces before the parenthesis.
    core.batchInfo().setKeyType(VUKBatchInfo::KeyTypeNone);
    EXPECT_EQ(
        core.mainWindowTitleForCurrentMode(), QStringLiteral("Kesmora - Quorvik -  (Parish 4711 - Parish registers)"));
}

// The review's tab, once left for the image sets, is the keying tab again:
// a disabled "Review" would name work that is no longer open.
TEST_F(WindowControllerCoreTest, BackAtTheImageSetsTheSecondTabHasItsKeyingTitleAgain)
{
    openSet(VUKBatchInfo::KeyTypeReview, 0);
    ASSERT_EQ(host.tabs().tabTitleForIdentifier(QStringLiteral("EnterData")), VUKBundle::text("ReviewStep"));
    core.setNextMode(VUKWindowControllerCore::ImageSetMode);
    core.selectNextTab();
    EXPECT_EQ(host.selectedTabIdentifier(), QStringLiteral("ImageSet"));
    EXPECT_EQ(host.tabs().tabTitleForIdentifier(QStringLiteral("EnterData")), VUKBundle::text("EnterData"))
        << "the closed review's tab kept its title";
    // The tab must also keep its place right after the image sets: with ImageSet at index 0,
    // EnterData is expected at 1.
    EXPECT_EQ(host.tabs().tabItemIndexWithIdentifier(QStringLiteral("EnterData")),
        host.tabs().tabItemIndexWithIdentifier(QStringLiteral("ImageSet")) + 1);
    EXPECT_FALSE(host.isTabEnabled(QStringLiteral("EnterData")));

    // The next set opened for keying gets its tab as before.
    openSet(VUKBatchInfo::KeyTypeKeying, 1);
    EXPECT_EQ(host.selectedTabIdentifier(), QStringLiteral("EnterData"));
    EXPECT_EQ(host.tabs().tabTitleForIdentifier(QStringLiteral("EnterData")), VUKBundle::text("EnterData"));
}

TEST_F(WindowControllerCoreTest, ModesWithoutTabsAndUnknownModesChangeNothing)
{
    openSet(VUKBatchInfo::KeyTypeKeying, 1);
    // Each number is tried from the EnterData tab. The log was cleared at the end of openSet, so
    // an empty log after the loop means that none of the four rounds saved, showed or hid a mode.
    for (std::int32_t mode : {2, 3, 7, -1}) {
        core.setNextMode(mode);
        core.selectNextTab();
        EXPECT_EQ(host.selectedTabIdentifier(), QStringLiteral("EnterData")) << mode;
    }
    EXPECT_TRUE(modes.log.isEmpty());
    // The arbitrate tab never exists: enabling it adds nothing.
    core.enableArbitrateMode(true);
    // A negative index means that no tab has this identifier.
    EXPECT_LT(host.tabs().tabItemIndexWithIdentifier(QStringLiteral("Arbitrate")), 0);
}

TEST_F(WindowControllerCoreTest, AnArbitrationSetLoadsBothKeyersAndStartsWithItsFormTypes)
{
    // Only the file and state are loaded here, without opening a keying tab;
    // openBatchForArbitration does the opening itself.
    loadSet(VUKBatchInfo::KeyTypeNone);
    writeKeyerFiles();
    modes.log.clear();
    ASSERT_TRUE(core.openBatchForArbitration(keyerA(), keyerB()));

    EXPECT_EQ(core.batchDataA().batchFileName(), keyerA());
    EXPECT_EQ(core.batchDataB().batchFileName(), keyerB());
    EXPECT_EQ(core.batchInfo().keyType(), VUKBatchInfo::KeyTypeArbitration);
    // Opening for arbitration takes the EnterData tab away instead of disabling it, and puts the
    // form types in front. The Arbitrate tab stays disabled until enableArbitrateMode is called
    // further down.
    EXPECT_LT(host.tabs().tabItemIndexWithIdentifier(QStringLiteral("EnterData")), 0);
    EXPECT_EQ(host.selectedTabIdentifier(), QStringLiteral("SetFormTypes"));
    EXPECT_EQ(host.tabs().tabTitleForIdentifier(QStringLiteral("SetFormTypes")), VUKBundle::text("SetFormTypesStep"));
    EXPECT_FALSE(host.isTabEnabled(QStringLiteral("Arbitrate")));
    // The test never set this mode: the opening call names it. In the log both modes are made
    // before the first of them is shown.
    EXPECT_EQ(core.nextMode(), VUKWindowControllerCore::SetFormTypesMode);
    EXPECT_EQ(modes.log, QStringList({"SetFormTypes:made", "Arbitrate:made", "SetFormTypes:display"}));
    EXPECT_EQ(host.windowTitle,
        QStringLiteral("Kesmora - Quorvik - %1 (Parish 4711)").arg(VUKBundle::text("ArbitrationTitle")));

    // The form types settled, the arbitration: the form types are saved first.
    modes.log.clear();
    core.enableArbitrateMode(true);
    core.setNextMode(VUKWindowControllerCore::ArbitrateMode);
    core.selectNextTab();
    EXPECT_EQ(host.selectedTabIdentifier(), QStringLiteral("Arbitrate"));
    EXPECT_EQ(modes.log, QStringList({"OpenSet:save", "Arbitrate:display", "SetFormTypes:hide"}));

    // The window closing while arbitrating saves the decisions.
    modes.log.clear();
    // The core stays usable after this call, and the test goes on with it. Called without an
    // argument, it saves once and logs nothing else.
    core.windowWillClose();
    EXPECT_EQ(modes.log, QStringList({"OpenSet:save"}));

    // The next set opened for arbitration gets modes of its own.
    core.setNextMode(VUKWindowControllerCore::ImageSetMode);
    core.selectNextTab();
    modes.log.clear();
    ASSERT_TRUE(core.openBatchForArbitration(keyerA(), keyerB()));
    // The first three entries are enough: "made" appearing again proves that the earlier
    // controllers were not reused. Whatever follows them is not checked.
    EXPECT_EQ(modes.log.mid(0, 3), QStringList({"SetFormTypes:made", "Arbitrate:made", "SetFormTypes:display"}));
}

TEST_F(WindowControllerCoreTest, AnArbitrationSetWithoutBothKeyersIsNotOpened)
{
    writeKeyerFiles();
    const QString missing = folder.filePath(QStringLiteral("missing.xml"));
    const QString unreadable = folder.filePath(QStringLiteral("unreadable.xml"));
    // An existing file with text that is no batch file. It tells a failure to read the content
    // from a failure to find the file.
    QFile file(unreadable);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a batch file");
    file.close();
    struct Case {
        const char *fault;
        bool setOpen;
        QString a;
        QString b;
    };
    // The row without an open set must stay first. All rows share one core, and once loadSet has
    // run a set remains loaded for the rounds after it.
    const Case cases[] = {
        {"no set open", false, keyerA(), keyerB()},
        {"keyer A's file missing", true, missing, keyerB()},
        {"keyer B's file missing", true, keyerA(), missing},
        {"keyer B's file unreadable", true, keyerA(), unreadable},
        {"a folder for keyer A", true, folder.path(), keyerB()},
    };
    for (const Case &c : cases) {
        if (c.setOpen)
            loadSet(VUKBatchInfo::KeyTypeKeying);
        EXPECT_FALSE(core.openBatchForArbitration(c.a, c.b)) << c.fault;
        // Both sides must be empty even when only one file was bad. With keyer B's file missing,
        // keyer A's is good, yet its name must not stay behind as half of an arbitration.
        EXPECT_TRUE(core.batchDataA().batchFileName().isEmpty()) << c.fault;
        EXPECT_TRUE(core.batchDataB().batchFileName().isEmpty()) << c.fault;
        // A refused opening must leave the set's kind alone; loadSet gave it the keying type in
        // the rounds that have a set.
        EXPECT_NE(core.batchInfo().keyType(), VUKBatchInfo::KeyTypeArbitration) << c.fault;
        EXPECT_LT(host.tabs().tabItemIndexWithIdentifier(QStringLiteral("SetFormTypes")), 0) << c.fault;
        // This follows whether a set was loaded and not whether the opening succeeded: the
        // controller is there in the refused rounds with a set, while its tab is not.
        EXPECT_EQ(core.setFormTypeModeController() != nullptr, c.setOpen) << c.fault;
        // Keeps entries of one round out of the next.
        modes.log.clear();
    }
}

TEST_F(WindowControllerCoreTest, NavigationStopsAtBothEndsAndMovesBetween)
{
    openSet(VUKBatchInfo::KeyTypeKeying, 1);
    VUKBatchInfo &info = core.batchInfo();

    // The mode is asked even where there is no document to go to: the log holds the question
    // "canBackward" but no display, and the index stays 1.
    core.selectPrevDocument(); // at the first document
    EXPECT_EQ(info.currentDocIndex(), 1);
    EXPECT_EQ(modes.log, QStringList({"EnterData:canBackward"}));

    modes.log.clear();
    core.selectNextDocument();
    EXPECT_EQ(info.currentDocIndex(), 2);
    // The document type has to move with the index, or the mode would show document 2 under the
    // type of document 1.
    EXPECT_EQ(info.currentDocType(), core.batchData().docTypeForDocIndex(2));
    EXPECT_EQ(modes.log, QStringList({"EnterData:canForward", "EnterData:display"}));

    // Moves from document 2 to 3, the last. Its entries are cleared so that the next call shows
    // the stop at the end on its own.
    core.selectNextDocument();
    modes.log.clear();
    core.selectNextDocument(); // at the last document
    EXPECT_EQ(info.currentDocIndex(), 3);
    EXPECT_EQ(modes.log, QStringList({"EnterData:canForward"}));

    // A mode that refuses keeps the document.
    modes.made.value(QStringLiteral("EnterData"))->allowBackward = false;
    core.selectPrevDocument();
    EXPECT_EQ(info.currentDocIndex(), 3);

    // Without a loaded set nothing moves.
    modes.made.value(QStringLiteral("EnterData"))->allowBackward = true;
    // The mode allows the move again and document 3 has others before it, so the loaded flag is
    // the only thing left that can stop it.
    info.setIsBatchLoaded(false);
    core.selectPrevDocument();
    EXPECT_EQ(info.currentDocIndex(), 3);
}

TEST_F(WindowControllerCoreTest, TheImageSetModeDoesNotNavigate)
{
    // Sets up a state in which a move from 1 to 2 would be possible, so that only the mode can be
    // what prevents it. No file is needed for this.
    core.batchInfo().setIsBatchLoaded(true);
    core.batchInfo().setDocCount(3);
    core.batchInfo().setCurrentDocIndex(1);
    modes.log.clear();
    core.selectNextDocument();
    EXPECT_EQ(core.batchInfo().currentDocIndex(), 1);
    EXPECT_EQ(host.focusCount, 0);
    EXPECT_TRUE(modes.log.isEmpty());
}

TEST_F(WindowControllerCoreTest, RejectCodesSetTheStatusOrNothing)
{
    struct Case {
        // The text says what is wrong when the row fails, not what the row expects. It is printed
        // with each failed check.
        const char *fault;
        int code;
        QString status; // null: nothing changes
    };
    const Case cases[] = {
        {"a cancelled reject changed the set", 0, QString()},
        {"back to the keyer did not store Keyer", 1, QStringLiteral("Keyer")},
        {"any other reason did not store None", 2, QStringLiteral("None")},
    };
    for (const Case &c : cases) {
        // Every row starts from a new file and reset flags, so the status and completeness left by
        // the row before cannot satisfy its checks.
        openSet(VUKBatchInfo::KeyTypeKeying, 1);
        core.rejectDialogSheetDidEndWithReturnCode(c.code);
        VUKBatchInfo &info = core.batchInfo();
        if (c.status.isNull()) {
            // QString compares null and empty as equal, so either passes as "no status".
            EXPECT_EQ(core.batchData().status(), QString()) << c.fault;
            EXPECT_FALSE(info.isCompleteBatch()) << c.fault;
            EXPECT_EQ(host.selectedTabIdentifier(), QStringLiteral("EnterData")) << c.fault;
            continue;
        }
        EXPECT_EQ(core.batchData().status(), c.status) << c.fault;
        // Documents are numbered from 1, so the loop covers the set's three pages as 1, 2 and 3.
        // Rejecting completes each of them, though none was keyed here.
        for (qint64 doc = 1; doc <= 3; ++doc)
            EXPECT_TRUE(core.batchData().isDocumentComplete(doc)) << c.fault << " document " << doc;
        EXPECT_TRUE(info.isCompleteBatch()) << c.fault;
        EXPECT_TRUE(info.isRejected()) << c.fault;
        EXPECT_TRUE(info.isMarkedToSubmit()) << c.fault;
        // A keying set returns to the list at once, saving on the way.
        EXPECT_EQ(host.selectedTabIdentifier(), QStringLiteral("ImageSet")) << c.fault;
        // The log was cleared when this round's set was opened, so the count of one belongs to
        // this reject alone.
        EXPECT_EQ(modes.log.count(QStringLiteral("OpenSet:save")), 1) << c.fault;
    }
}

TEST_F(WindowControllerCoreTest, ARejectedReviewSetWaitsForItsSurvey)
{
    QStringList surveys;
    // Stands in for starting the survey. It records the path of the set it was given, and
    // returning true reports the survey as started.
    core.setSurveyStarter([&surveys](const QString &, const QString &batchPath) {
        surveys.append(batchPath);
        return true;
    });
    openSet(VUKBatchInfo::KeyTypeReview, 0);
    core.rejectDialogSheetDidEndWithReturnCode(1);
    // The starter ran exactly once, for the open set. Unlike a keying set, which goes back at
    // once, the review stays on its tab until surveyDidEnd is called.
    EXPECT_EQ(surveys, QStringList({core.batchInfo().filePath()}));
    EXPECT_EQ(host.selectedTabIdentifier(), QStringLiteral("EnterData"));
    core.surveyDidEnd();
    EXPECT_EQ(host.selectedTabIdentifier(), QStringLiteral("ImageSet"));
}

TEST_F(WindowControllerCoreTest, ClosingAnIncompleteSetAsksAndCancellingKeepsItOpen)
{
    openSet(VUKBatchInfo::KeyTypeKeying, 1);
    core.closeImageSet();
    EXPECT_EQ(host.sheets, QStringList({VUKBundle::text("Proceed")}));
    // The host holds the sheet's question open until this call. 0 cancels, so the set stays loaded
    // and its tab selected; 1 proceeds with the closing.
    host.answerSheet(0);
    EXPECT_TRUE(core.batchInfo().isBatchLoaded());
    EXPECT_EQ(host.selectedTabIdentifier(), QStringLiteral("EnterData"));

    core.closeImageSet();
    host.answerSheet(1);
    EXPECT_FALSE(core.batchInfo().isBatchLoaded());
    EXPECT_EQ(host.selectedTabIdentifier(), QStringLiteral("ImageSet"));
    // One save since the set was opened, although closing was asked for twice: the cancelled
    // attempt saved nothing.
    EXPECT_EQ(modes.log.count(QStringLiteral("OpenSet:save")), 1);
}

TEST_F(WindowControllerCoreTest, ClosingACompleteSetTellsAndReturnsAtOnce)
{
    openSet(VUKBatchInfo::KeyTypeKeying, 1);
    core.batchInfo().setCompleteBatch(true);
    core.closeImageSet();
    EXPECT_EQ(host.sheets, QStringList({VUKBundle::text("CompleteBatch")}));
    // The sheet only informs. Nothing waits for an answer, and the tab has already changed without
    // answerSheet being called.
    EXPECT_FALSE(host.pendingAnswer);
    EXPECT_EQ(host.selectedTabIdentifier(), QStringLiteral("ImageSet"));
}

TEST_F(WindowControllerCoreTest, TheQuitQuestionIsAskedOnlyOutsideTheImageSetMode)
{
    // The host would refuse if it were asked, so a true result here shows that the question was
    // never put. The empty list of sheets confirms it.
    host.quitAnswer = false;
    EXPECT_TRUE(core.windowShouldClose());
    EXPECT_TRUE(host.sheets.isEmpty());

    openSet(VUKBatchInfo::KeyTypeKeying, 1);
    EXPECT_FALSE(core.windowShouldClose());
    EXPECT_EQ(host.sheets, QStringList({VUKBundle::text("ProceedQuit")}));
    host.quitAnswer = true;
    EXPECT_TRUE(core.windowShouldClose());

    // A window never shown (a failed sign-in) lets the quit pass.
    host.visible = false;
    host.quitAnswer = false;
    EXPECT_TRUE(core.windowShouldClose());
}

TEST_F(WindowControllerCoreTest, ClosingTheWindowSavesOnlyInTheEnterDataMode)
{
    core.windowWillClose();
    // Counted instead of compared with an empty list, because the log still holds the entries from
    // loading the window.
    EXPECT_EQ(modes.log.count(QStringLiteral("OpenSet:save")), 0);
    openSet(VUKBatchInfo::KeyTypeKeying, 1);
    core.windowWillClose();
    EXPECT_EQ(modes.log, QStringList({"OpenSet:save"}));
}

// A save that fails (a full disk, a read-only folder) is never silent.
VUKError failedWrite(const QString &path)
{
    // Carries the file's path in one text and the cause in another, so that the tests can check
    // that an alert shows both.
    return VUKError::withDescription(QStringLiteral("VUKSafeSaveErrorDomain"), 1,
        QStringLiteral("The file \u201c%1\u201d cannot be written.").arg(path),
        QStringLiteral("No space left on device"));
}

TEST_F(WindowControllerCoreTest, LeavingAKeyingModeWhoseSaveFailsTellsWhichFileAndWhy)
{
    struct Case {
        const char *fault;
        // How many of the coming saves fail, after which they succeed again: with 1, a second
        // attempt goes through.
        int saveFailures;
        qsizetype notices;
    };
    const Case cases[] = {
        {"a failed save is silent", 1, 1},
        {"a save that went through is told as failed", 0, 0},
    };
    for (const Case &c : cases) {
        openSet(VUKBatchInfo::KeyTypeKeying, 1);
        // The prompts are shared by all rows, so alerts of an earlier row would be counted in this
        // one.
        prompts.asked.clear();
        modes.saveFailures = c.saveFailures;
        modes.saveError = failedWrite(core.batchData().batchFileName());
        core.setNextMode(VUKWindowControllerCore::ImageSetMode);
        core.selectNextTab();
        // The tab changes whether or not the save succeeded. When leaving a mode a failure is told
        // but does not hold the user back; quitting, tested below, is different.
        EXPECT_EQ(host.selectedTabIdentifier(), QStringLiteral("ImageSet")) << c.fault;
        // Must be fatal: the code below takes the first alert, which needs one to be there.
        ASSERT_EQ(prompts.asked.size(), c.notices) << c.fault;
        if (c.notices == 0)
            continue;
        const VUKPrompts::Alert &notice = prompts.asked.first();
        EXPECT_EQ(notice.objectName, QStringLiteral("saveFailedAlert"));
        EXPECT_EQ(notice.text, VUKBundle::text("SaveFailedTitle"));
        EXPECT_TRUE(notice.informativeText.contains(core.batchData().batchFileName())) << "where";
        EXPECT_TRUE(notice.informativeText.contains(QStringLiteral("No space left on device"))) << "why";
        EXPECT_TRUE(notice.informativeText.contains(VUKBundle::text("SaveFailedLeaving")));
        EXPECT_EQ(notice.modality, VUKPrompts::Modality::Window);
    }
}

// At quit a failed save holds the quit until the user chooses: try again,
// stay, or quit without saving; Ctrl+C and SIGTERM ask nobody.
TEST_F(WindowControllerCoreTest, AQuitWhoseSaveFailsWaitsForTheUsersChoice)
{
    struct Case {
        const char *fault;
        std::deque<int> answers; // 1 Try Again, 0 Cancel (and Escape), -1 Quit Without Saving
        int saveFailures;
        bool ask;
        bool closes;
        qsizetype saves;
        qsizetype questions;
    };
    // In the first row the save fails, Try Again saves a second time and succeeds: two saves, one
    // question. In the second row five failures outlast both attempts, so the user is asked twice
    // and the second answer, -1, quits without saving. Cancel is the one answer that keeps the
    // window open.
    const Case cases[] = {
        {"trying again does not save again", {1}, 1, true, true, 2, 1},
        {"a failure after trying again is not asked about", {1, -1}, 5, true, true, 2, 2},
        {"staying quits all the same", {0}, 1, true, false, 1, 1},
        {"quitting without saving is refused", {-1}, 1, true, true, 1, 1},
        {"a signal's quit waits for an answer", {}, 1, false, true, 1, 0},
        {"a quit whose save went through asks", {}, 0, true, true, 1, 0},
    };
    for (const Case &c : cases) {
        openSet(VUKBatchInfo::KeyTypeKeying, 1);
        prompts.asked.clear();
        prompts.answers = c.answers;
        modes.saveFailures = c.saveFailures;
        modes.saveError = failedWrite(core.batchData().batchFileName());
        // The argument says whether the user may be asked. When it is false, a failed save is
        // tried once and the close still goes ahead, so no quit can hang on a question.
        EXPECT_EQ(core.windowWillClose(c.ask), c.closes) << c.fault;
        EXPECT_EQ(modes.log.count(QStringLiteral("OpenSet:save")), c.saves) << c.fault;
        ASSERT_EQ(prompts.asked.size(), c.questions) << c.fault;
        if (c.questions == 0)
            continue;
        const VUKPrompts::Alert &question = prompts.asked.first();
        EXPECT_EQ(question.objectName, QStringLiteral("saveFailedAtQuitAlert"));
        EXPECT_TRUE(question.informativeText.contains(core.batchData().batchFileName())) << "where";
        EXPECT_TRUE(question.informativeText.contains(QStringLiteral("No space left on device"))) << "why";
        EXPECT_EQ(question.defaultButton, VUKBundle::text("TryAgainButton"));
        EXPECT_EQ(question.alternateButton, VUKBundle::text("CancelButton"));
        EXPECT_EQ(question.otherButton, VUKBundle::text("QuitWithoutSavingButton"));
        // The quit's question blocks the whole application, where the notice on leaving a mode
        // blocks its window only.
        EXPECT_EQ(question.modality, VUKPrompts::Modality::Application);
    }
}

TEST_F(WindowControllerCoreTest, MenuItemsFollowTheModeAndTheKeyType)
{
    EXPECT_TRUE(core.isImageSetSelected());
    // In the image-set mode there is no set to reject, so the item is off whatever set is selected
    // there. Once a set is open, the item's own key type must match the set's: review is accepted
    // and keying refused.
    EXPECT_FALSE(core.validateRejectItem(VUKBatchInfo::KeyTypeNone));
    openSet(VUKBatchInfo::KeyTypeReview, 0);
    EXPECT_FALSE(core.isImageSetSelected());
    EXPECT_TRUE(core.validateRejectItem(VUKBatchInfo::KeyTypeReview));
    EXPECT_FALSE(core.validateRejectItem(VUKBatchInfo::KeyTypeKeying));
}

namespace {

// The main window's core signed in through a scripted online session.
class VUKWindowControllerCoreWelcome : public testing::Test {
protected:
    VUKWindowControllerCoreWelcome() { core.loadWindow(); }

    // Declared before the session, which keeps writing to it. It is separate from modes.log, which
    // the checks below read.
    QStringList log;
    ScriptedOnlineSession online{log};
    RecordingModeFactory modes;
    VUKWindowControllerCore core{modes, modes.session(), modes.saver(), &online, nullptr};
    TestWindowHost host{core};
};

} // namespace

TEST_F(VUKWindowControllerCoreWelcome, TheWelcomeNamesTheSignedInUserAndReloadsTheSets)
{
    modes.log.clear();

    // An empty error result scripts a successful sign-in.
    online.loginResults.push_back(std::nullopt);
    VUKError error;
    ASSERT_TRUE(online.loginUserWithError(&error));
    // The text holds "%@" where the name goes, and the expected greeting is built by the same
    // replacement. That check would also pass if the text had no such mark, so the next one looks
    // for the name itself.
    EXPECT_EQ(
        host.welcomeText, VUKBundle::text("WelcomeUserName").replace(QStringLiteral("%@"), QStringLiteral("ada")));
    EXPECT_TRUE(host.welcomeText.contains(QStringLiteral("ada")));
    EXPECT_EQ(modes.log, QStringList({"ImageSet:reload"}));

    online.logoutUser();
    // The sign-out is followed by an explicit notice to the core, after which no greeting may
    // remain.
    core.credentialsChanged();
    EXPECT_TRUE(host.welcomeText.isEmpty());
}

TEST_F(VUKWindowControllerCoreWelcome, AnOfflineSessionSaysSoUntilItIsOnlineAgain)
{
    const QString welcome = VUKBundle::text("WelcomeUserName").replace(QStringLiteral("%@"), QStringLiteral("ada"));
    const QString offline
        = VUKBundle::text("WelcomeUserNameOffline").replace(QStringLiteral("%@"), QStringLiteral("ada"));
    // Without this difference the steps below could not tell an offline greeting from an online
    // one.
    ASSERT_NE(offline, welcome);
    ASSERT_TRUE(offline.contains(QStringLiteral("ada")));

    struct Step {
        const char *fault;
        bool signedIn;
        bool offline;
        QString shown;
    };
    // The steps build on one another: each changes the state left by the one before, so the
    // greeting has to follow in both directions, offline to online and back.
    const Step steps[] = {
        {"a start without the service says nothing of it", true, true, offline},
        {"the session online again still says offline", true, false, welcome},
        {"a later offline sign-in is not told", true, true, offline},
        {"a signed-out user is greeted", false, false, QString()},
    };
    for (const Step &step : steps) {
        online.signedIn = step.signedIn;
        online.offline = step.offline;
        core.credentialsChanged();
        EXPECT_EQ(host.welcomeText, step.shown) << step.fault;
    }
}

TEST(VUKWindowControllerCoreProject, TheProjectsPagesAreTheOpenSetsAndOfferedOutsideTheImageSets)
{
    QStringList log;
    ScriptedOnlineSession online(log);
    // Signed in before the core is built, so the user's name is available to the instructions from
    // the start.
    online.signedIn = true;
    online.wikiURL = QStringLiteral("https://example.org/wiki/Parish_registers#");
    RecordingModeFactory modes;
    VUKWindowControllerCore core(modes, modes.session(), modes.saver(), &online, nullptr);
    TestWindowHost host(core);
    core.loadWindow();
    EXPECT_FALSE(core.validateProjectItem()) << "offered in the image sets";

    QTemporaryDir folder;
    // The test writes no file at this path; it only checks that the instructions hand the same
    // path back.
    const QString config = folder.filePath(QStringLiteral("P7_config.xml"));
    core.configData().setConfigFileName(config);
    VUKBatchInfo &info = core.batchInfo();
    info.setProjectId(QStringLiteral("P7"));
    info.setFilePath(folder.filePath(QStringLiteral("Batch.xml")));
    struct Case {
        const char *fault;
        qint32 keyType;
        bool review;
        bool arbitration;
    };
    const Case cases[] = {
        {"a keying set's instructions are another kind's", VUKBatchInfo::KeyTypeKeying, false, false},
        {"a review's instructions are not the review's", VUKBatchInfo::KeyTypeReview, true, false},
        {"an arbitration's instructions are not the arbitration's", VUKBatchInfo::KeyTypeArbitration, false, true},
    };
    for (const Case &c : cases) {
        // Nothing is opened between rounds: the instructions must reflect the key type at the
        // moment they are asked for. Keying sets neither flag, while review and arbitration set
        // one each.
        info.setKeyType(c.keyType);
        const VUKWindowControllerCore::ProjectInstructions shown = core.projectInstructions();
        EXPECT_EQ(shown.review, c.review) << c.fault;
        EXPECT_EQ(shown.arbitration, c.arbitration) << c.fault;
        EXPECT_EQ(shown.userName, QStringLiteral("ada")) << c.fault;
        EXPECT_EQ(shown.projectId, QStringLiteral("P7")) << c.fault;
        EXPECT_EQ(shown.configFileName, config) << c.fault;
    }

    core.setNextMode(VUKWindowControllerCore::EnterDataMode);
    core.openBatchForKeyingWithRole(1);
    EXPECT_TRUE(core.validateProjectItem()) << "not offered while keying";
    // Leaves only the address request in the log, so that its size can be checked as exactly one.
    log.clear();
    EXPECT_EQ(core.projectInformationAddress(), QUrl(online.wikiURL));
    // The project's page as a whole: no document of it.
    ASSERT_EQ(log.size(), 1);
    // The entry's fields are separated by '|'. Field 1, the second one, is where a document would
    // be named, and it has to be empty.
    EXPECT_TRUE(log.first().startsWith(QStringLiteral("wiki:"))) << log.first().toStdString();
    EXPECT_EQ(log.first().section(u'|', 1, 1), QString()) << "a document was named";
    // A session that has no address gives an empty URL and not a partly built one.
    online.wikiURL.clear();
    EXPECT_TRUE(core.projectInformationAddress().isEmpty());
}
