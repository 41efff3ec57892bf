/*
 * Checks the arbitrate mode's model by its answers: navigation, captions, titles, the help panel,
 * tip sizes and the highlighted rectangle. Most tests build a Mode, set the document or form type
 * in its batch info and then ask the model, which has to follow that state from call to call.
 * Tests with a table of cases name the failing row in their output. The last two tests call static
 * functions with plain numbers and rectangles and need no Mode.
 */
#include "VUKArbitrateModeModel.h"
#include "VUKArbitrationDesk.h"
#include "VUKBundle.h"
#include "VUKHelpPages.h"

#include <gtest/gtest.h>

namespace {

// The desk is the base class, so its batch info, arbitrator data and configuration exist before
// the model is built from them and outlast it.
struct Mode : VUKArbitrationDesk {
    Mode() : model(batchInfo(), arbitrator(), *config()) { }
    VUKArbitrateModeModel model;
};

TEST(VUKArbitrateMode, OpensOnTheFirstDocument)
{
    Mode mode;
    mode.arbitrator().setDocType(QStringLiteral("None"), 1);
    // Starts on document 2, so that the 1 expected below can only come from setUp(). The type
    // "None" stored for document 1 must become the current one as well.
    mode.batchInfo().setCurrentDocIndex(2);
    mode.model.setUp();
    EXPECT_EQ(mode.batchInfo().currentDocIndex(), 1);
    EXPECT_EQ(mode.batchInfo().currentDocType(), QStringLiteral("None"));
    EXPECT_FALSE(mode.model.canNavigateBackward());
    EXPECT_FALSE(mode.model.previousEnabled());
    EXPECT_TRUE(mode.model.canNavigateForward());
}

TEST(VUKArbitrateMode, DocumentWithoutDataIsMarkedComplete)
{
    struct Case {
        const char *why;
        QString type;
        qint64 document;
        bool withSections;
        QString notice;
    };
    // The notice depends on the position: on document 1 of two it is "NoData", on document 2, the
    // last, "NoDataSubmit". An empty notice means the document is left as it is.
    const Case cases[] = {
        {"form type without fields", QStringLiteral("None"), 1, false, QStringLiteral("NoData")},
        {"on the last document", QStringLiteral("Other"), 2, false, QStringLiteral("NoDataSubmit")},
        {"a form type with fields", VUKKeyerBatches::DocType, 1, false, {}},
        {"matched sections to arbitrate", QStringLiteral("None"), 1, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // A new desk for each case keeps a complete flag set by one row from reaching the next.
        Mode mode;
        mode.arbitrator().setDocType(c.type, c.document);
        mode.batchInfo().setCurrentDocIndex(c.document);
        // This row has the same type and document as the first; the added section alone must hold
        // back the notice.
        if (c.withSections)
            mode.addMatchedSection(0, {{"Smith", "Ann", "4"}}, {{"Smith", "Ann", "4"}});
        EXPECT_EQ(mode.model.markDocumentWithoutData(), c.notice);
        // The flag is read through savedArbitrator() and not from the object the model was given,
        // and must be set exactly when a notice came back.
        EXPECT_EQ(mode.savedArbitrator()->isDocumentComplete(c.document), !c.notice.isEmpty());
    }
}

TEST(VUKArbitrateMode, NavigationCaptionAndTitles)
{
    Mode mode;
    using Step = VUKArbitrateModeModel::Step;
    // The set has two documents, so 2 has no successor and the last record leads to the next
    // batch; the same question on document 1 further down gives the next image.
    mode.batchInfo().setCurrentDocIndex(2);
    EXPECT_FALSE(mode.model.nextEnabled()) << "the last document";
    EXPECT_FALSE(mode.model.canNavigateForward());
    EXPECT_TRUE(mode.model.previousEnabled());
    EXPECT_EQ(mode.model.caption(), QStringLiteral("Census 2 of 2"));
    EXPECT_EQ(mode.model.nextButtonTitleKey(Step::ArbitrateRecords, true), QStringLiteral("ArbitrateNextBatch"));
    EXPECT_EQ(mode.model.nextMenuTitleKey(Step::ArbitrateRecords, true), QStringLiteral("NextBatchMenuItem"));

    mode.batchInfo().setCurrentDocIndex(1);
    mode.batchInfo().setCurrentDocType(QStringLiteral("None"));
    EXPECT_TRUE(mode.model.nextEnabled()) << "a form type without fields may be left";
    // Only the form type changes between the two nextEnabled() checks, so the different answers
    // are due to it.
    mode.batchInfo().setCurrentDocType(QStringLiteral("Undefined"));
    EXPECT_FALSE(mode.model.nextEnabled()) << "an undefined one may not, before the highest viewed";
    // With an undefined type the caption begins with "Image" and not with a form type's name.
    EXPECT_EQ(mode.model.caption(), QStringLiteral("Image 1 of 2"));
    EXPECT_EQ(mode.model.nextButtonTitleKey(Step::MatchRecords, false), QStringLiteral("NextArbitrateRecord"));
    EXPECT_EQ(mode.model.nextButtonTitleKey(Step::ArbitrateRecords, false), QStringLiteral("NextRecord"));
    EXPECT_EQ(mode.model.nextButtonTitleKey(Step::ArbitrateRecords, true), QStringLiteral("ArbitrateNextImage"));
    // The last-record flag is true here but makes no difference on the matching, where the next
    // step is to arbitrate the records.
    EXPECT_EQ(mode.model.nextMenuTitleKey(Step::MatchRecords, true), QStringLiteral("ArbitrateRecordsMenuItem"));
    EXPECT_EQ(mode.model.imageEntries(), (QStringList{"Image 1 of 2", "Image 2 of 2"}));
    EXPECT_EQ(mode.model.imageUrls().size(), 2);
}

TEST(VUKArbitrateMode, FewerThanTwoImageNamesGiveNoImages)
{
    Mode mode;
    // A list of one name is the longest that must still give no images.
    mode.batchInfo().setImageNames({QString()});
    EXPECT_TRUE(mode.model.imageEntries().isEmpty());
    EXPECT_TRUE(mode.model.imageUrls().isEmpty());
    EXPECT_TRUE(mode.model.selectedMediaUrl().isEmpty());
}

TEST(VUKArbitrateMode, MenuCommandsFollowTheStep)
{
    using Step = VUKArbitrateModeModel::Step;
    struct Case {
        const char *why;
        const char *command;
        Step step;
        bool lastRecord;
        qint64 document;
        bool enabled;
        const char *titleKey;
    };
    // The "navigateNext:" rows vary the step, the last-record flag and the document. On the
    // matching neither of the other two matters; while arbitrating, the document counts only once
    // the last record is reached: document 1 gives the next image, document 2 the next batch.
    const Case cases[] = {
        {"restore on the matching", "restore:", Step::MatchRecords, false, 1, true, ""},
        {"no restore while arbitrating", "restore:", Step::ArbitrateRecords, false, 1, false, ""},
        {"next on the matching", "navigateNext:", Step::MatchRecords, true, 2, true, "ArbitrateRecordsMenuItem"},
        {"next record", "navigateNext:", Step::ArbitrateRecords, false, 2, true, "NextRecordMenuItem"},
        {"last record, not the last image", "navigateNext:", Step::ArbitrateRecords, true, 1, true,
            "NextImageMenuItem"},
        {"last record of the last image", "navigateNext:", Step::ArbitrateRecords, true, 2, true, "NextBatchMenuItem"},
        {"any other command", "selectNextDocument:", Step::ArbitrateRecords, true, 2, true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        Mode mode;
        mode.batchInfo().setCurrentDocIndex(c.document);
        const VUKMenuItemState state = mode.model.menuItemState(QString::fromLatin1(c.command), c.step, c.lastRecord);
        EXPECT_EQ(state.enabled, c.enabled);
        // A null and an empty QString compare equal, so "" also matches a title key that was left
        // unset.
        EXPECT_EQ(state.titleKey, QString::fromLatin1(c.titleKey));
    }
}

TEST(VUKArbitrateMode, HelpPanelWarnsOnTheMatchingAndHelpsWhileArbitrating)
{
    Mode mode;
    // The batch carries just the project id; the name has to be looked up under "42", since the
    // wiki is expected to be asked for "Parish Registers".
    mode.config()->setProjectInfoId(QStringLiteral("42"));
    mode.config()->setProjectInfoName(QStringLiteral("42"), QStringLiteral("Parish Registers"));
    mode.config()->setLanguageCode(QStringLiteral("de"));
    mode.batchInfo().setProjectId(QStringLiteral("42"));
    RecordingWiki wiki;
    using Step = VUKArbitrateModeModel::Step;

    // The help text "x" is passed in both rounds and must not appear: on the matching the panel
    // shows the fixed warning text, even while it is hidden.
    for (const bool mismatch : {false, true}) {
        const auto panel = mode.model.helpPanel(Step::MatchRecords, mismatch, QStringLiteral("x"), wiki.address());
        EXPECT_EQ(panel.visible, mismatch) << "the warning shows only for a mismatched pairing";
        EXPECT_TRUE(panel.showsRestore);
        EXPECT_EQ(panel.titleKey, QStringLiteral("Warning"));
        EXPECT_EQ(panel.html, VUKBundle::text("MatchRecordsLabelInformation"));
        EXPECT_TRUE(panel.seeExample.isEmpty());
    }
    // Must stand before the next helpPanel() call, which does ask the wiki; it shows that the
    // matching never does.
    EXPECT_TRUE(wiki.asked.isEmpty());

    const auto panel = mode.model.helpPanel(
        Step::ArbitrateRecords, true, QStringLiteral("&lt;b&gt;Surname&lt;/b&gt; &amp; more"), wiki.address());
    EXPECT_TRUE(panel.visible);
    EXPECT_FALSE(panel.showsRestore);
    EXPECT_EQ(panel.titleKey, QStringLiteral("ArbitrateModeFieldHelp"));
    EXPECT_EQ(panel.html, QStringLiteral("<b>Surname</b> & more")) << "entities are unescaped";
    EXPECT_EQ(panel.seeExample, QUrl(QStringLiteral("https://wiki.test/Census")));
    ASSERT_EQ(wiki.asked.size(), 1);
    // The order matters: project name, form type, language code.
    EXPECT_EQ(wiki.asked.first(), (QStringList{"Parish Registers", "Census", "de"}));

    const auto bare = mode.model.helpPanel(Step::ArbitrateRecords, false, QString(), {});
    EXPECT_TRUE(bare.seeExample.isEmpty()) << "no online service, no example";
    EXPECT_EQ(bare.html, QString()) << "no help gives an empty page";
}

} // namespace

// A tip takes its frame and its text's lines, at most MaxTipLines of them; a
// longer text is cut, and only then.
TEST(VUKArbitrateMode, TipsTakeTheirTextsLinesUpToABound)
{
    constexpr int chrome = 69;
    constexpr int line = 16;
    // Derived from the model's own limit, so the cases still fit when MaxTipLines changes, as long
    // as it stays below 10: the last case needs ten lines to be too many.
    constexpr int bound = VUKArbitrateModeModel::MaxTipLines * line;
    struct Case {
        int textHeight;
        int height;
        bool cut;
    };
    // The values sit around the limit. A text of 16 gives 69 + 16 = 85 uncut, one of exactly bound
    // is still whole, and one pixel more is cut while the height stays at chrome + bound.
    for (const Case &c : {Case{0, chrome, false}, Case{line, chrome + line, false}, Case{bound, chrome + bound, false},
             Case{bound + 1, chrome + bound, true}, Case{10 * line, chrome + bound, true}}) {
        EXPECT_EQ(VUKArbitrateModeModel::tipHeight(chrome, c.textHeight, line), c.height) << c.textHeight;
        EXPECT_EQ(VUKArbitrateModeModel::tipIsCut(c.textHeight, line), c.cut) << c.textHeight;
    }
}

// The page highlights the rectangle of the keyer whose segment is chosen; with
// none chosen (or outside the records step) it stays where it is.
TEST(VUKArbitrateMode, TheHighlightFollowsTheChosenKeyer)
{
    // The rectangles differ in every value, so a result mixed from both cannot pass for either.
    const QRectF a(10, 20, 30, 5), b(12, 22, 28, 6);
    struct Case {
        // Says what has gone wrong when the row fails, not what is expected.
        const char *fault;
        std::int32_t type;
        std::optional<QRectF> shown;
    };
    const Case cases[] = {
        {"keyer A's segment shows B's rectangle", 1, a},
        {"keyer B's segment shows A's rectangle", 2, b},
        {"no segment chosen moves the highlight", 0, std::nullopt},
        {"an unknown type moves the highlight", 3, std::nullopt},
    };
    // The expected value is optional as well, so "no rectangle" is compared directly and an empty
    // rectangle would not pass for it.
    for (const Case &c : cases)
        EXPECT_EQ(VUKArbitrateModeModel::highlightedRect(c.type, a, b), c.shown) << c.fault;
}
