#include "VUKReviewFeedbackTestStore.h"
#include "VUKReviewFeedbacksController.h"

#include "VUKTestFiles.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ReviewFeedbacksControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_tester = std::make_unique<QAbstractItemModelTester>(
            &m_controller.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    QStringList rows() const
    {
        QStringList items;
        for (const VUKWReviewFeedback &f : m_controller.model().feedbacks())
            items.append(QStringLiteral("%1_%2%3")
                             .arg(f.keyerBatchId())
                             .arg(f.reviewerBatchId())
                             .arg(f.hasDetails() ? "+" : ""));
        return items;
    }

    FeedbackTestStore m_test;
    QTemporaryDir m_pages;
    VUKReviewFeedbacksController m_controller{m_test.store(), m_test.service(), m_pages.filePath("pages")};
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

TEST_F(ReviewFeedbacksControllerTest, RowsFollowTheStoreWithTheNarrowestSignals)
{
    m_controller.start();
    m_test.loadAndSync({makeFeedback(1, 2), makeFeedback(3, 4), makeFeedback(5, 6)});
    EXPECT_EQ(rows(), (QStringList{"1_2", "3_4", "5_6"}));

    QSignalSpy resets(&m_controller.model(), &QAbstractItemModel::modelReset);
    QSignalSpy removed(&m_controller.model(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&m_controller.model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&m_controller.model(), &QAbstractItemModel::dataChanged);

    m_test.store().removeFeedback(makeFeedback(3, 4));
    m_test.settle();
    EXPECT_EQ(rows(), (QStringList{"1_2", "5_6"}));
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 1);

    m_test.store().addFeedback(makeFeedback(5, 6, "<p>x</p>"));
    m_test.store().addFeedback(makeFeedback(7, 8));
    m_test.settle();
    EXPECT_EQ(rows(), (QStringList{"1_2", "5_6+", "7_8"}));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 1);
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 2);
    EXPECT_EQ(resets.size(), 0);
}

TEST_F(ReviewFeedbacksControllerTest, ANewOrderResetsTheRows)
{
    VUKReviewFeedbackListModel &model = m_controller.model();
    model.setFeedbacks({makeFeedback(1, 2), makeFeedback(3, 4)});
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.setFeedbacks({makeFeedback(3, 4), makeFeedback(1, 2)});
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(rows(), (QStringList{"3_4", "1_2"}));
    EXPECT_EQ(model.data(model.index(0, VUKReviewFeedbackListModel::ImageSetColumn)).toString(), "Set 3");
}

TEST_F(ReviewFeedbacksControllerTest, ActionsTakeTheClickedRowElseTheSelectedOne)
{
    m_controller.model().setFeedbacks({makeFeedback(1, 2), makeFeedback(3, 4)});
    struct Row {
        const char *fault;
        int clicked, selected;
        std::optional<int> expected;
    } const table[] = {
        {"the selection wins over the clicked row", 1, 0, 1},
        {"without a clicked row the selection is ignored", -1, 0, 0},
        {"no row at all enables the actions", -1, -1, std::nullopt},
        {"a clicked row beyond the list is acted on", 2, 0, std::nullopt},
    };
    for (const Row &row : table) {
        EXPECT_EQ(m_controller.actionRow(row.clicked, row.selected), row.expected) << row.fault;
        EXPECT_EQ(m_controller.canPerformAction(row.clicked, row.selected), row.expected.has_value()) << row.fault;
    }
}

TEST_F(ReviewFeedbacksControllerTest, DetailsAlreadyHeldAreShownWithoutARequest)
{
    m_controller.start();
    m_test.loadAndSync({makeFeedback(1, 2, QStringLiteral("<p>Gut gemacht, Jürgen</p>"))});
    QSignalSpy popover(&m_controller, &VUKReviewFeedbacksController::popoverRequested);
    QSignalSpy pages(&m_controller, &VUKReviewFeedbacksController::detailsPageReady);

    m_controller.displayDetails(-1, 0);
    EXPECT_EQ(m_test.service().pendingDetailsRequests(), 0);
    ASSERT_EQ(popover.size(), 1);
    ASSERT_EQ(pages.size(), 1);
    const QUrl page = pages.at(0).at(0).toUrl();
    ASSERT_TRUE(page.isLocalFile());
    EXPECT_EQ(VUKTestFiles::contentsOf(page.toLocalFile()),
        QByteArray("\xEF\xBB\xBF") + QStringLiteral("<p>Gut gemacht, Jürgen</p>").toUtf8());
    ASSERT_TRUE(m_controller.shownFeedback());
    EXPECT_EQ(m_controller.shownFeedback()->keyerBatchId(), 1U);
}

TEST_F(ReviewFeedbacksControllerTest, DetailsAreFetchedOnceAndKeptByTheStore)
{
    m_controller.start();
    m_test.loadAndSync({makeFeedback(1, 2)});
    QSignalSpy pages(&m_controller, &VUKReviewFeedbacksController::detailsPageReady);

    m_controller.displayDetails(0, -1);
    ASSERT_EQ(m_test.service().pendingDetailsRequests(), 1);
    EXPECT_FALSE(m_controller.shownFeedback());
    // A page larger than a data: address can carry.
    const QString body = QStringLiteral("<p>%1</p>").arg(QString(3 * 1024 * 1024, u'x'));
    ASSERT_TRUE(m_test.service().answerDetails(makeFeedback(1, 2, body)));
    m_test.settle();

    EXPECT_EQ(rows(), QStringList{"1_2+"});
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(QFileInfo(pages.at(0).at(0).toUrl().toLocalFile()).size(), body.size() + 3);
    EXPECT_EQ(VUKReviewFeedbackStorage::readFeedbacksFromURL(m_test.folder()).at(0).HTMLBody(), body);

    m_controller.displayDetails(0, -1);
    EXPECT_EQ(m_test.service().pendingDetailsRequests(), 0);
}

TEST_F(ReviewFeedbacksControllerTest, AFailedDetailsRequestShowsABlankPageAndChangesNothing)
{
    m_controller.start();
    m_test.loadAndSync({makeFeedback(1, 2)});
    QSignalSpy pages(&m_controller, &VUKReviewFeedbacksController::detailsPageReady);
    m_controller.displayDetails(0, -1);
    ASSERT_TRUE(m_test.service().failDetails());
    m_test.settle();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages.at(0).at(0).toUrl().isEmpty());
    EXPECT_EQ(rows(), QStringList{"1_2"});
    EXPECT_FALSE(m_controller.shownFeedback());
}

TEST_F(ReviewFeedbacksControllerTest, OnlyTheLatestDetailsRequestIsShown)
{
    m_controller.start();
    m_test.loadAndSync({makeFeedback(1, 2), makeFeedback(3, 4)});
    QSignalSpy pages(&m_controller, &VUKReviewFeedbacksController::detailsPageReady);
    m_controller.displayDetails(0, -1);
    m_controller.displayDetails(1, -1);
    ASSERT_TRUE(m_test.service().answerDetails(makeFeedback(1, 2, "<p>first</p>")));
    m_test.settle();
    EXPECT_EQ(pages.size(), 0);
    EXPECT_EQ(rows(), (QStringList{"1_2+", "3_4"}));
    ASSERT_TRUE(m_test.service().answerDetails(makeFeedback(3, 4, "<p>second</p>")));
    m_test.settle();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(m_controller.shownFeedback()->keyerBatchId(), 3U);
}

TEST_F(ReviewFeedbacksControllerTest, DeletingAcceptsAtTheServiceFirst)
{
    m_controller.start();
    m_test.loadAndSync({makeFeedback(1, 2), makeFeedback(3, 4)});

    m_controller.deleteFeedback(-1, 1);
    ASSERT_TRUE(m_test.service().answerAccept(false));
    m_test.settle();
    EXPECT_EQ(rows(), (QStringList{"1_2", "3_4"}));

    m_controller.deleteFeedback(-1, 1);
    ASSERT_EQ(m_test.service().acceptAsked().size(), 2);
    EXPECT_EQ(m_test.service().acceptAsked().at(1).keyerBatchId(), 3U);
    ASSERT_TRUE(m_test.service().answerAccept(true));
    m_test.settle();
    EXPECT_EQ(rows(), QStringList{"1_2"});
    EXPECT_EQ(VUKReviewFeedbackStorage::readFeedbacksFromURL(m_test.folder()).size(), 1);

    m_controller.deleteFeedback(-1, -1);
    EXPECT_EQ(m_test.service().pendingAcceptRequests(), 0);
}

TEST(ReviewFeedbackTableTest, TheKeyboardArrivesOnARowThatReturnOpens)
{
    struct Row {
        const char *fault;
        int rows;
        int selected;
        bool byClick;
        int expected;
    } const table[] = {
        {"Tab into the list leaves Return nothing to open", 3, -1, false, 0},
        {"the keyboard's arrival moves the row the user chose", 3, 2, false, -1},
        {"a click elsewhere in the list is undone", 3, -1, true, -1},
        {"an empty list gets a row selected", 0, -1, false, -1},
    };
    for (const Row &row : table)
        EXPECT_EQ(VUKReviewFeedbacksController::rowSelectedOnFocus(row.rows, row.selected, row.byClick), row.expected)
            << row.fault;
}

TEST(ReviewFeedbackPopoverSizeTest, FitsTheDocumentWithRoomForScrollersWhenCut)
{
    const QSize available(800, 600);
    struct Row {
        const char *fault;
        QSizeF document;
        std::optional<QSize> expected;
    } const table[] = {
        {"an empty document resizes the popover", QSizeF(0, 300), std::nullopt},
        {"a document that fits is not taken exactly", QSizeF(320.4, 180), QSize(320, 180)},
        {"a tall document gets no room for its vertical scroller", QSizeF(300, 2000), QSize(315, 600)},
        {"a wide document gets no room for its horizontal scroller", QSizeF(3000, 200), QSize(800, 215)},
    };
    for (const Row &row : table)
        EXPECT_EQ(VUKReviewFeedbacksController::popoverContentSize(row.document, available, 15), row.expected)
            << row.fault;
}

// A feedback of one line gets a window of its own size, not the first size's
// room around one line; but never one too narrow for its title.
TEST(ReviewFeedbackPopoverSizeTest, ASmallPageGetsASmallWindowWithItsTitleWhole)
{
    const QSize available(800, 600);
    const QSize minimum(260, 80);
    struct Row {
        const char *fault;
        QSizeF document;
        QSize expected;
    } const table[] = {
        {"a one-line page keeps the window's first size", QSizeF(420, 40), QSize(420, 80)},
        {"a short word cuts the window's title", QSizeF(90, 40), QSize(260, 80)},
        {"a page larger than the minimum is cut to it", QSizeF(500, 300), QSize(500, 300)},
    };
    for (const Row &row : table)
        EXPECT_EQ(VUKReviewFeedbacksController::popoverContentSize(row.document, available, 15, minimum), row.expected)
            << row.fault;
    EXPECT_EQ(
        VUKReviewFeedbacksController::popoverContentSize(QSizeF(90, 40), QSize(200, 60), 15, minimum), QSize(200, 60))
        << "a minimum beyond the screen puts the window off it";
}

} // namespace
