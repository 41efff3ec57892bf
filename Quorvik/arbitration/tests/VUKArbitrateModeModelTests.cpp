#include "VUKArbitrateModeModel.h"
#include "VUKArbitrationDesk.h"
#include "VUKArbitrationStrings.h"

#include <gtest/gtest.h>

namespace {

struct Mode : VUKArbitrationDesk {
    Mode() : model(batchInfo(), arbitrator(), *config()) { }
    VUKArbitrateModeModel model;
};

TEST(VUKArbitrateMode, OpensOnTheFirstDocument)
{
    Mode mode;
    mode.arbitrator().setDocType(QStringLiteral("None"), 1);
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
    const Case cases[] = {
        {"form type without fields", QStringLiteral("None"), 1, false, QStringLiteral("NoData")},
        {"on the last document", QStringLiteral("Other"), 2, false, QStringLiteral("NoDataSubmit")},
        {"a form type with fields", VUKKeyerBatches::DocType, 1, false, {}},
        {"matched sections to arbitrate", QStringLiteral("None"), 1, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        Mode mode;
        mode.arbitrator().setDocType(c.type, c.document);
        mode.batchInfo().setCurrentDocIndex(c.document);
        if (c.withSections)
            mode.addMatchedSection(0, {{"Smith", "Ann", "4"}}, {{"Smith", "Ann", "4"}});
        EXPECT_EQ(mode.model.markDocumentWithoutData(), c.notice);
        EXPECT_EQ(mode.savedArbitrator()->isDocumentComplete(c.document), !c.notice.isEmpty());
    }
}

TEST(VUKArbitrateMode, NavigationCaptionAndTitles)
{
    Mode mode;
    using Step = VUKArbitrateModeModel::Step;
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
    mode.batchInfo().setCurrentDocType(QStringLiteral("Undefined"));
    EXPECT_FALSE(mode.model.nextEnabled()) << "an undefined one may not, before the highest viewed";
    EXPECT_EQ(mode.model.caption(), QStringLiteral("Image 1 of 2"));
    EXPECT_EQ(mode.model.nextButtonTitleKey(Step::MatchRecords, false), QStringLiteral("NextArbitrateRecord"));
    EXPECT_EQ(mode.model.nextButtonTitleKey(Step::ArbitrateRecords, false), QStringLiteral("NextRecord"));
    EXPECT_EQ(mode.model.nextButtonTitleKey(Step::ArbitrateRecords, true), QStringLiteral("ArbitrateNextImage"));
    EXPECT_EQ(mode.model.nextMenuTitleKey(Step::MatchRecords, true), QStringLiteral("ArbitrateRecordsMenuItem"));
    EXPECT_EQ(mode.model.imageEntries(), (QStringList{"Image 1 of 2", "Image 2 of 2"}));
    EXPECT_EQ(mode.model.imageUrls().size(), 2);
}

TEST(VUKArbitrateMode, FewerThanTwoImageNamesGiveNoImages)
{
    Mode mode;
    mode.batchInfo().setImageNames({QString()});
    EXPECT_TRUE(mode.model.imageEntries().isEmpty());
    EXPECT_TRUE(mode.model.imageUrls().isEmpty());
    EXPECT_TRUE(mode.model.selectedMediaUrl().isEmpty());
}

} // namespace
