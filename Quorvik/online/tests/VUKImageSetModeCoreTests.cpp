// The image-set mode's decisions: the automatic submission of the open set
// (never a row the open set is not), the end of a submit loop (what is
// shown, what the open set's marks become), the submit question and the
// reject dialog's answers and reason list.
#include "VUKBatchInfo.h"
#include "VUKImageSetModeCore.h"
#include "VUKWebServicesError.h"

#include <gtest/gtest.h>

namespace {

// Only the three fields that identify or name a set are filled in here. Other properties stay at
// their defaults, so a test that needs one, such as the project name, sets it itself.
VUKConfigBatchPtr row(qint64 id, const QString &name, const QString &projectId)
{
    auto batch = std::make_shared<VUKConfigBatch>();
    batch->setBatchId(id);
    batch->setBatchName(name);
    batch->setProjectId(projectId);
    return batch;
}

// The name is held twice, in the set and under ImageSetNameKey among the item's values. Both are
// taken from the same set, so they cannot differ.
VUKImageSetList::Item item(const VUKConfigBatchPtr &batch)
{
    VUKImageSetList::Item item;
    item.batch = batch;
    item.values.insert(VUKImageSetList::ImageSetNameKey, batch->batchName());
    return item;
}

// Two groups; "B" is listed twice (two projects): P1's set 2 at 0/1, P2's set 4 at 1/1.
VUKImageSetList::Result list()
{
    // Each call makes new set objects, so sets from two calls are compared by project and id,
    // never by pointer.
    VUKImageSetList::Result result;
    // Positions count from zero, group first: {0, 1} is P1's set 2 and {1, 0} is P2's set 3. No id
    // occurs twice, but the name "B" does, so a lookup by name alone could pick the wrong row.
    result.groups
        = {{QStringLiteral("CompleteDataEntry"), QString(), {item(row(1, "A", "P1")), item(row(2, "B", "P1"))}},
            {QStringLiteral("IncompleteDataEntry"), QString(), {item(row(3, "C", "P2")), item(row(4, "B", "P2"))}}};
    return result;
}

// State as it stands when a set is open and waiting to be submitted. It starts loaded and marked,
// so a test that expects the mark to be gone sees a real change, and a test of another start
// resets the flag after construction.
struct OpenSet {
    VUKBatchInfo info;
    OpenSet(const QString &projectId, qint64 id, const QString &name, bool rejected = false)
    {
        info.setProjectId(projectId);
        info.setBatchId(id);
        info.setBatchName(name);
        info.setIsBatchLoaded(true);
        info.setMarkedToSubmit(true);
        info.setRejected(rejected);
    }
};

} // namespace

// The open set's own row, found by project and id: of two sets named "B",
// each submits itself, never the other.
TEST(ImageSetModeCore, AutosubmitTakesTheRowOfTheOpenSetItself)
{
    // The expected place of each set "B" in list(): group and row count from zero, so P2's set 4
    // is group 1, row 1.
    const struct {
        QString projectId;
        qint64 id;
        int group;
        int row;
    } cases[] = {{"P1", 2, 0, 1}, {"P2", 4, 1, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        OpenSet open(c.projectId, c.id, QStringLiteral("B"));
        // The list is a temporary that is gone when this statement ends, so the decision must not
        // refer into it. The last argument is the state of the connection.
        const auto decision = VUKImageSetModeCore::decideAutosubmit(list(), open.info, true);
        ASSERT_EQ(decision.kind, VUKImageSetModeCore::Autosubmit::Kind::Submit);
        // An ASSERT, not an EXPECT, because the next lines read through the row.
        ASSERT_TRUE(decision.row);
        EXPECT_EQ(decision.row->batchId(), c.id);
        EXPECT_EQ(decision.row->projectId(), c.projectId);
        EXPECT_EQ(decision.position.group, c.group);
        EXPECT_EQ(decision.position.row, c.row);
        // Deciding to submit leaves the mark in place. finishSubmitLoop needs it afterwards: it
        // gives the "Submitted" notice for a marked set and no notice for an unmarked one.
        EXPECT_TRUE(open.info.isMarkedToSubmit());
    }
}

TEST(ImageSetModeCore, AutosubmitWithoutTheOpenSetsRowSendsNothingAndClearsTheMarks)
{
    struct Case {
        // Names what has gone wrong when the case fails, not the behaviour that is expected. The
        // other tables here use the same convention.
        const char *fault;
        QString projectId;
        qint64 id;
        bool connected;
        VUKImageSetModeCore::Autosubmit::Kind kind;
    };
    // Each NoRow case matches the list in part only: P1/9 by project, P3/7 by name, P2/2 by a
    // project and an id that belong to two different rows. The last case names a listed set, P1/2,
    // so the missing connection alone decides it.
    const Case cases[] = {
        {"a set missing from the list is submitted from the old selection", "P1", 9, true,
            VUKImageSetModeCore::Autosubmit::Kind::NoRow},
        {"another set of the open set's name is taken for it", "P3", 7, true,
            VUKImageSetModeCore::Autosubmit::Kind::NoRow},
        {"the open set's id in another project is taken for it", "P2", 2, true,
            VUKImageSetModeCore::Autosubmit::Kind::NoRow},
        {"offline submission keeps the marks", "P1", 2, false, VUKImageSetModeCore::Autosubmit::Kind::NoInternet},
    };
    for (const Case &c : cases) {
        // Marked and rejected at once, so that the checks below show both marks being cleared.
        OpenSet open(c.projectId, c.id, QStringLiteral("B"), true);
        const auto decision = VUKImageSetModeCore::decideAutosubmit(list(), open.info, c.connected);
        EXPECT_EQ(decision.kind, c.kind) << c.fault;
        EXPECT_FALSE(decision.row) << c.fault;
        // The marks go in the offline case too, so a refused set is not tried again by itself at
        // the next rebuild.
        EXPECT_FALSE(open.info.isMarkedToSubmit()) << c.fault;
        EXPECT_FALSE(open.info.isRejected()) << c.fault;
    }
}

// The open set's file lacks the latest work while its last save failed: it
// is not submitted, automatically or by the Submit button, and the user is told.
TEST(ImageSetModeCore, TheOpenSetIsNotSubmittedWhileItsLastSaveFailed)
{
    {
        OpenSet open("P1", 2, QStringLiteral("B"));
        // The fourth argument tells that the last save failed. The set is listed and the
        // connection is up, so nothing else can cause the refusal.
        const auto decision = VUKImageSetModeCore::decideAutosubmit(list(), open.info, true, true);
        EXPECT_EQ(decision.kind, VUKImageSetModeCore::Autosubmit::Kind::NotSaved)
            << "a file whose last save failed was uploaded";
        EXPECT_FALSE(open.info.isMarkedToSubmit());
    }
    // itemAt takes group and row: {0, 1} is P1's set 2, the one opened below, and {1, 0} is P2's
    // set 3. Each set is kept by its shared pointer after the temporary list is gone.
    const VUKConfigBatchPtr openRow = list().itemAt({0, 1})->batch;
    const VUKConfigBatchPtr otherRow = list().itemAt({1, 0})->batch;
    struct Case {
        const char *fault;
        // The sets that the Submit button would send, in the order of the selection.
        QList<VUKConfigBatchPtr> rows;
        bool unsaved;
        bool loaded;
        bool refused;
    };
    // The first case puts the open set second, so the whole selection has to be searched and not
    // just its first row. Each later case changes one condition: the open set is not selected, its
    // save went well, or it is no longer loaded.
    const Case cases[] = {
        {"the unsaved open set is sent by the Submit button", {otherRow, openRow}, true, true, true},
        {"another set is held back for the open set's failure", {otherRow}, true, true, false},
        {"a set saved well is held back", {openRow}, false, true, false},
        {"a set no longer open is held back", {openRow}, true, false, false},
    };
    // Opening another set would drop the work held in memory alone: asked first.
    {
        OpenSet open("P1", 2, QStringLiteral("B"));
        EXPECT_TRUE(VUKImageSetModeCore::dropsUnsavedOpenSet(*otherRow, open.info, true))
            << "another set silently took the place of unsaved work";
        EXPECT_FALSE(VUKImageSetModeCore::dropsUnsavedOpenSet(*openRow, open.info, true))
            << "opening the unsaved set again, to save it, was held back";
        // With no failed save there is nothing to lose, so another set opens without a question.
        EXPECT_FALSE(VUKImageSetModeCore::dropsUnsavedOpenSet(*otherRow, open.info, false));
    }
    for (const Case &c : cases) {
        OpenSet open("P1", 2, QStringLiteral("B"));
        // Project and id stay in the info even when the set is not loaded, so a match on these two
        // is not enough to hold a row back.
        open.info.setIsBatchLoaded(c.loaded);
        // Returns the row that must not be sent, or null when the whole selection may go.
        const VUKConfigBatchPtr refused = VUKImageSetModeCore::unsavedOpenSet(c.rows, open.info, c.unsaved);
        EXPECT_EQ(refused != nullptr, c.refused) << c.fault;
        // The EXPECT above does not end the test, so the result may still be null here even in a
        // case that wanted a refusal.
        if (refused) {
            EXPECT_EQ(VUKImageSetKey::of(*refused), (VUKImageSetKey{"P1", 2})) << c.fault;
        }
    }
}

// The selected rows' sets by project and id, in the order given; a set no
// longer listed is passed over.
TEST(ImageSetModeCore, SelectedRowsAreFoundByProjectAndId)
{
    // Keyed by project and id, so the two sets named "B" get an entry each.
    QHash<VUKImageSetKey, VUKConfigBatchPtr> loaded;
    for (const auto &group : list().groups)
        for (const auto &listed : group.items)
            loaded.insert(listed.key(), listed.batch);
    // P1/9 is in no group and drops out, which leaves two of the three keys. A hash has no order
    // of its own, so the order of the result has to come from the keys: P2/4 before P1/2.
    const QList<VUKConfigBatchPtr> rows = VUKImageSetModeCore::rowsForKeys(loaded, {{"P2", 4}, {"P1", 9}, {"P1", 2}});
    // The reads by index below need both rows, so a wrong count ends the test here.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(VUKImageSetKey::of(*rows[0]), (VUKImageSetKey{"P2", 4}));
    EXPECT_EQ(VUKImageSetKey::of(*rows[1]), (VUKImageSetKey{"P1", 2}));
}

// Two separate answers are taken from the reason of a rebuild. Whether the marked set is submitted
// depends on the reason alone, while the keyboard's move also depends on whether the list has rows
// and where the keyboard is now.
TEST(ImageSetModeCore, WhatARebuildBringsAbout)
{
    using Rebuild = VUKImageSetModeCore::Rebuild;
    struct Case {
        const char *fault;
        Rebuild reason;
        bool listsSets;
        bool keyboardInMode;
        bool submits;
        bool takesKeyboard;
    };
    // A mode just shown takes the keyboard only if it lists sets and the keyboard is not already
    // inside it. A download takes it even from inside the mode. The end of the download notice
    // does neither thing, and any other rebuild submits but leaves the keyboard where it is.
    const Case cases[] = {
        {"a start leaves the keyboard on the tab strip, where Return opens nothing", Rebuild::Shown, true, false, true,
            true},
        {"showing the mode takes the keyboard from the button the user went to", Rebuild::Shown, true, true, true,
            false},
        {"the keyboard goes to a list that shows nothing", Rebuild::Shown, false, false, true, false},
        {"the downloaded set is not the keyboard's", Rebuild::Downloaded, true, true, true, true},
        {"the end of the Download button's notice submits, and tells of the same failure again",
            Rebuild::DownloadNoticeEnded, true, false, false, false},
        {"a return or a submission moves the keyboard", Rebuild::Other, true, false, true, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(VUKImageSetModeCore::submitsMarkedSetAfter(c.reason), c.submits) << c.fault;
        EXPECT_EQ(VUKImageSetModeCore::listTakesKeyboardAfter(c.reason, c.listsSets, c.keyboardInMode), c.takesKeyboard)
            << c.fault;
    }
}

// finishSubmitLoop sorts the end of a loop into three kinds: an error to present, texts to show,
// or a plain end. It returns what the caller has to do and changes the open set's marks itself, so
// both the result and the info are checked.
TEST(ImageSetModeCore, TheEndOfALoop)
{
    using Kind = VUKImageSetModeCore::LoopEnd::Kind;
    const auto text = [](const char *key) { return VUKImageSetList::localized(QString::fromLatin1(key)); };
    struct Case {
        const char *fault;
        VUKSubmitLoop::Outcome outcome;
        // The open set's two marks before the loop ends. They decide the notice: none without the
        // mark, otherwise "Rejected" or "Submitted".
        bool marked;
        bool rejected;
        // The user has turned the notice off. This empties the notice and changes nothing else:
        // the set is still unloaded and the list refreshed.
        bool noAlert;
        Kind kind;
        bool unload;
        bool refresh;
        QString notice;
        bool markedAfter;
    };
    VUKSubmitLoop::Outcome failed;
    failed.submissionError = VUKError(VUKWebServicesErrorDomain, VUKWebServicesErrorUnauthorized);
    VUKSubmitLoop::Outcome texts;
    texts.errorTitle = QStringLiteral("Title");
    texts.errorString = QStringLiteral("Text");
    // A copy that differs from the plain text error in one flag, so the different result can be
    // traced to the rejection.
    VUKSubmitLoop::Outcome textsAfterRejection = texts;
    textsAfterRejection.rejected = true;
    const VUKSubmitLoop::Outcome done;
    // An error unloads the set and clears its mark. A text error keeps the set open and marked,
    // unless the loop had already rejected it, and then it is unloaded. Only a plain end asks for
    // a refresh of the list.
    const Case cases[] = {
        {"an error that ended the loop leaves the set marked, to be tried again at once", failed, true, false, false,
            Kind::PresentError, true, false, QString(), false},
        {"a text error drops the mark (the set would never be tried again)", texts, true, false, false, Kind::ShowTexts,
            false, false, QString(), true},
        {"a rejection before a text error leaves the rejected set open", textsAfterRejection, false, false, false,
            Kind::ShowTexts, true, false, QString(), false},
        {"an automatic submission is not announced", done, true, false, false, Kind::Done, true, true,
            text("Submitted"), false},
        {"a rejection is announced as submitted", done, true, true, false, Kind::Done, true, true, text("Rejected"),
            false},
        {"the notice shows although the user turned it off", done, true, false, true, Kind::Done, true, true, QString(),
            false},
        {"a loop from the Submit button announces an automatic submission", done, false, false, false, Kind::Done, true,
            true, QString(), false},
    };
    for (const Case &c : cases) {
        OpenSet open(QStringLiteral("P1"), 1, QStringLiteral("A"), c.rejected);
        // OpenSet marks every set it makes, so the case's own value has to be written over it
        // before the loop's end is decided.
        open.info.setMarkedToSubmit(c.marked);
        const auto end = VUKImageSetModeCore::finishSubmitLoop(c.outcome, open.info, c.noAlert);
        EXPECT_EQ(end.kind, c.kind) << c.fault;
        EXPECT_EQ(end.unload, c.unload) << c.fault;
        EXPECT_EQ(end.refresh, c.refresh) << c.fault;
        EXPECT_EQ(end.noticeTitle, c.notice) << c.fault;
        // Title and text come together or not at all; a title without a text would show an empty
        // message.
        EXPECT_EQ(end.noticeText.isEmpty(), c.notice.isEmpty()) << c.fault;
        EXPECT_EQ(open.info.isMarkedToSubmit(), c.markedAfter) << c.fault;
        // The rejected mark is required to be gone only after a plain end. The two error kinds
        // make no promise about it here.
        if (c.kind == Kind::Done) {
            EXPECT_FALSE(open.info.isRejected()) << c.fault;
        }
    }
}

TEST(ImageSetModeCore, TheSubmittedNoticeSaysWhatHappened)
{
    const auto text = [](const char *key) { return VUKImageSetList::localized(QString::fromLatin1(key)); };
    for (const bool rejected : {false, true}) {
        OpenSet open(QStringLiteral("P1"), 1, QStringLiteral("A"), rejected);
        // An empty outcome counts as a loop that ended well. The set still carries the mark from
        // OpenSet, without which there would be no notice to build.
        const auto end = VUKImageSetModeCore::finishSubmitLoop(VUKSubmitLoop::Outcome(), open.info, false);
        const VUKPrompts::Alert notice = VUKImageSetModeCore::submittedNotice(end);
        const QString happened = text(rejected ? "Rejected" : "Submitted");
        EXPECT_EQ(notice.icon, VUKPrompts::Icon::Information) << "a notice without an icon";
        EXPECT_EQ(notice.windowTitle, happened) << "a window titled with the program's name alone";
        EXPECT_EQ(notice.text, happened);
        // The informative text has its own key for each case and does not repeat the title.
        EXPECT_EQ(notice.informativeText, text(rejected ? "BatchRejectedMessage" : "AutosubmittedMessage"));
        // The box lets the user turn the notice off; a notice turned off is the noAlert case of
        // finishSubmitLoop.
        EXPECT_TRUE(notice.suppressionBox);
        EXPECT_EQ(notice.objectName, QStringLiteral("submittedNotice"));
    }
}

TEST(ImageSetModeCore, AllowanceErrorsAndRejectAnswers)
{
    EXPECT_TRUE(VUKImageSetModeCore::presentsAllowanceError(
        VUKError(VUKWebServicesErrorDomain, VUKWebServicesErrorUnauthorized)));
    // Domain and code both count: another code of the same domain is not presented, nor is an
    // error of another domain.
    EXPECT_FALSE(
        VUKImageSetModeCore::presentsAllowanceError(VUKError(VUKWebServicesErrorDomain, VUKWebServicesErrorUnknown)));
    EXPECT_FALSE(VUKImageSetModeCore::presentsAllowanceError(VUKError(QStringLiteral("OtherDomain"), 5)));

    // Row -1 means that nothing is chosen and gives 0. Rows 0 to 2 are the reasons and give 1, and
    // row 3 is past the last reason and gives 0 again.
    const int rows[] = {-1, 0, 1, 2, 3};
    const int codes[] = {0, 1, 1, 1, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(VUKImageSetModeCore::rejectReturnCode(rows[i]), codes[i]) << "row " << rows[i];
    // OK follows the selection, so the dialog cannot be accepted before a reason is chosen.
    EXPECT_FALSE(VUKImageSetModeCore::rejectOkEnabled(-1));
    EXPECT_TRUE(VUKImageSetModeCore::rejectOkEnabled(0));
}

TEST(ImageSetModeCore, TheSubmitQuestionAsksAboutSendingTheSetItNames)
{
    // The name holds a "%2" on purpose. If the name were put into the text first and the project
    // by a second arg() call, Qt would replace this "%2" with the project's name and the set would
    // be misnamed.
    const VUKConfigBatchPtr set = row(7, QStringLiteral("Parish %2 4711"), QStringLiteral("P1"));
    set->setProjectName(QStringLiteral("Parish registers"));
    const VUKImageSetModeCore::Question question = VUKImageSetModeCore::submitQuestion(*set);
    EXPECT_EQ(question.text, VUKImageSetList::localized(QStringLiteral("SubmitBatchQuestion")));
    EXPECT_NE(question.text, VUKImageSetList::localized(QStringLiteral("Proceed")))
        << "the question reads as the closing of a set";
    EXPECT_FALSE(question.informativeText.contains(VUKImageSetList::localized(QStringLiteral("ConfirmBatchClose"))))
        << "the question reads as the closing of a set";
    EXPECT_TRUE(question.informativeText.contains(QStringLiteral("Parish %2 4711")))
        << "the set is not named whole: " << question.informativeText.toStdString();
    EXPECT_TRUE(question.informativeText.contains(QStringLiteral("Parish registers")));
}

// The height is rows times row height plus the frame above and below: 1 × 20 + 2 × 1 = 22 and 3 ×
// 20 + 2 × 1 = 62.
TEST(ImageSetModeCore, TheReasonListIsAsHighAsItsRows)
{
    // Row height 20, frame 1: one reason in a box of one line, three in three.
    EXPECT_EQ(VUKImageSetModeCore::rejectReasonsHeight(1, 20, 1), 22) << "a review's one reason in a two-line box";
    EXPECT_EQ(VUKImageSetModeCore::rejectReasonsHeight(3, 20, 1), 62);
    // No rows count as one: 20 + 2 × 2 = 24.
    EXPECT_EQ(VUKImageSetModeCore::rejectReasonsHeight(0, 20, 2), 24) << "an empty list collapses";
}

// Three answers are asked for each command: whether the mode handles it, whether its menu item is
// enabled, and which title it gets. They must agree, since a command the mode does not handle has
// to stay enabled and keep its title.
TEST(ImageSetModeCore, MenuCommands)
{
    struct Case {
        const char *fault;
        const char *action;
        // Whether the Download button can be pressed at the moment. Only the download command's
        // state follows it.
        bool downloadButton;
        bool handles;
        bool enabled;
        const char *titleKey;
    };
    // The next command is claimed but disabled, so it does nothing here and is not passed on.
    // Commands that are not claimed report enabled, because the mode has no say in them. The two
    // download rows differ only in the button's state.
    const Case cases[] = {
        {"the next command is left to whichever mode was shown before", "navigateNext:", true, true, false,
            "NextImageMenuItem"},
        {"the mode claims a previous document it does not have", "navigatePrevious:", true, false, true, ""},
        {"the mode claims the form-type picker", "showChooseBatchType:", true, false, true, ""},
        {"a command of the window is taken over", "selectNextDocument:", true, false, true, ""},
        {"the download is out of the menus", "downloadImageSets:", true, true, true, ""},
        {"the download runs from the menu while its button refuses", "downloadImageSets:", false, true, false, ""},
    };
    for (const Case &c : cases) {
        const QString action = QString::fromLatin1(c.action);
        EXPECT_EQ(VUKImageSetModeCore::handlesMenuCommand(action), c.handles) << c.fault;
        EXPECT_EQ(VUKImageSetModeCore::isMenuItemEnabled(action, c.downloadButton), c.enabled) << c.fault;
        // An empty key means that the mode sets no title for the item.
        EXPECT_EQ(VUKImageSetModeCore::menuItemTitleKey(action), QString::fromLatin1(c.titleKey)) << c.fault;
    }
}
