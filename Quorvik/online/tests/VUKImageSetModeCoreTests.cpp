// The image-set mode's decisions: the automatic submission of the open set
// (never a row the open set is not), the end of a submit loop (what is
// shown, what the open set's marks become) and the reject dialog's answers.
#include "VUKBatchInfo.h"
#include "VUKImageSetModeCore.h"
#include "VUKWebServicesError.h"

#include <gtest/gtest.h>

namespace {

VUKConfigBatchPtr row(qint64 id, const QString &name)
{
    auto batch = std::make_shared<VUKConfigBatch>();
    batch->setBatchId(id);
    batch->setBatchName(name);
    return batch;
}

VUKImageSetList::Item item(const VUKConfigBatchPtr &batch)
{
    VUKImageSetList::Item item;
    item.batch = batch;
    item.values.insert(VUKImageSetList::ImageSetNameKey, batch->batchName());
    return item;
}

// Two groups; "B" is listed twice (two projects), the later one at 1/1.
VUKImageSetList::Result list()
{
    VUKImageSetList::Result result;
    result.groups = {{QStringLiteral("CompleteDataEntry"), QString(), {item(row(1, "A")), item(row(2, "B"))}},
        {QStringLiteral("IncompleteDataEntry"), QString(), {item(row(3, "C")), item(row(4, "B"))}}};
    return result;
}

struct OpenSet {
    VUKBatchInfo info;
    explicit OpenSet(const QString &name, bool rejected = false)
    {
        info.setBatchName(name);
        info.setIsBatchLoaded(true);
        info.setMarkedToSubmit(true);
        info.setRejected(rejected);
    }
};

} // namespace

TEST(ImageSetModeCore, AutosubmitTakesTheLastRowOfTheOpenSet)
{
    OpenSet open(QStringLiteral("B"));
    const auto decision = VUKImageSetModeCore::decideAutosubmit(list(), open.info, true);
    ASSERT_EQ(decision.kind, VUKImageSetModeCore::Autosubmit::Kind::Submit);
    ASSERT_TRUE(decision.row);
    EXPECT_EQ(decision.row->batchId(), 4);
    EXPECT_EQ(decision.position.group, 1);
    EXPECT_EQ(decision.position.row, 1);
    EXPECT_TRUE(open.info.isMarkedToSubmit());
}

TEST(ImageSetModeCore, AutosubmitWithoutTheOpenSetsRowSendsNothingAndClearsTheMarks)
{
    struct Case {
        const char *fault;
        QString openName;
        bool connected;
        VUKImageSetModeCore::Autosubmit::Kind kind;
    };
    const Case cases[] = {
        {"a set missing from the list is submitted from the old selection", QStringLiteral("Gone"), true,
            VUKImageSetModeCore::Autosubmit::Kind::NoRow},
        {"a name differing only in case is taken for the open set", QStringLiteral("b"), true,
            VUKImageSetModeCore::Autosubmit::Kind::NoRow},
        {"offline submission keeps the marks", QStringLiteral("B"), false,
            VUKImageSetModeCore::Autosubmit::Kind::NoInternet},
    };
    for (const Case &c : cases) {
        OpenSet open(c.openName, true);
        const auto decision = VUKImageSetModeCore::decideAutosubmit(list(), open.info, c.connected);
        EXPECT_EQ(decision.kind, c.kind) << c.fault;
        EXPECT_FALSE(decision.row) << c.fault;
        EXPECT_FALSE(open.info.isMarkedToSubmit()) << c.fault;
        EXPECT_FALSE(open.info.isRejected()) << c.fault;
    }
}

TEST(ImageSetModeCore, TheEndOfALoop)
{
    using Kind = VUKImageSetModeCore::LoopEnd::Kind;
    const auto text = [](const char *key) { return VUKImageSetList::localized(QString::fromLatin1(key)); };
    struct Case {
        const char *fault;
        VUKSubmitLoop::Outcome outcome;
        bool marked;
        bool rejected;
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
    VUKSubmitLoop::Outcome textsAfterRejection = texts;
    textsAfterRejection.rejected = true;
    const VUKSubmitLoop::Outcome done;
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
        OpenSet open(QStringLiteral("A"), c.rejected);
        open.info.setMarkedToSubmit(c.marked);
        const auto end = VUKImageSetModeCore::finishSubmitLoop(c.outcome, open.info, c.noAlert);
        EXPECT_EQ(end.kind, c.kind) << c.fault;
        EXPECT_EQ(end.unload, c.unload) << c.fault;
        EXPECT_EQ(end.refresh, c.refresh) << c.fault;
        EXPECT_EQ(end.noticeTitle, c.notice) << c.fault;
        EXPECT_EQ(end.noticeText.isEmpty(), c.notice.isEmpty()) << c.fault;
        EXPECT_EQ(open.info.isMarkedToSubmit(), c.markedAfter) << c.fault;
        if (c.kind == Kind::Done) {
            EXPECT_FALSE(open.info.isRejected()) << c.fault;
        }
    }
}

TEST(ImageSetModeCore, AllowanceErrorsAndRejectAnswers)
{
    EXPECT_TRUE(VUKImageSetModeCore::presentsAllowanceError(
        VUKError(VUKWebServicesErrorDomain, VUKWebServicesErrorUnauthorized)));
    EXPECT_FALSE(
        VUKImageSetModeCore::presentsAllowanceError(VUKError(VUKWebServicesErrorDomain, VUKWebServicesErrorUnknown)));
    EXPECT_FALSE(VUKImageSetModeCore::presentsAllowanceError(VUKError(QStringLiteral("OtherDomain"), 5)));

    const int rows[] = {-1, 0, 1, 2, 3};
    const int codes[] = {0, 1, 1, 1, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(VUKImageSetModeCore::rejectReturnCode(rows[i]), codes[i]) << "row " << rows[i];
    EXPECT_FALSE(VUKImageSetModeCore::rejectOkEnabled(-1));
    EXPECT_TRUE(VUKImageSetModeCore::rejectOkEnabled(0));
}

TEST(ImageSetModeCore, MenuCommands)
{
    struct Case {
        const char *fault;
        const char *action;
        bool handles;
        bool enabled;
        const char *titleKey;
    };
    const Case cases[] = {
        {"the next command is left to whichever mode was shown before", "navigateNext:", true, false,
            "NextImageMenuItem"},
        {"the mode claims a previous document it does not have", "navigatePrevious:", false, true, ""},
        {"the mode claims the form-type picker", "showChooseBatchType:", false, true, ""},
        {"a command of the window is taken over", "selectNextDocument:", false, true, ""},
    };
    for (const Case &c : cases) {
        const QString action = QString::fromLatin1(c.action);
        EXPECT_EQ(VUKImageSetModeCore::handlesMenuCommand(action), c.handles) << c.fault;
        EXPECT_EQ(VUKImageSetModeCore::isMenuItemEnabled(action), c.enabled) << c.fault;
        EXPECT_EQ(VUKImageSetModeCore::menuItemTitleKey(action), QString::fromLatin1(c.titleKey)) << c.fault;
    }
}
