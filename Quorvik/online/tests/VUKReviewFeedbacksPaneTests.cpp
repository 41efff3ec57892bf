#include "VUKKeyboardWindow.h"
#include "VUKReviewFeedbackTestStore.h"
#include "VUKReviewFeedbacksController.h"
#include "VUKReviewFeedbacksViewController.h"

#include "fakes/VUKFakeWebView.h"
#include "fakes/VUKRecordingURLOpener.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The pane offscreen, with a web view that loads nothing.
class ReviewFeedbacksPaneTest : public ::testing::Test {
protected:
    ReviewFeedbacksPaneTest()
    {
        m_test.loadAndSync({makeFeedback(1, 2, "<p>held</p>"), makeFeedback(3, 4)});
        m_pane = std::make_unique<VUKReviewFeedbacksViewController>(m_controller, m_opener, [this] {
            auto view = std::make_unique<VUKFakeWebView>();
            m_view = view.get();
            return view;
        });
        m_pane->resize(600, 300);
        m_pane->show();
    }

    void select(int row) { m_pane->table()->selectRow(row); }

    FeedbackTestStore m_test;
    QTemporaryDir m_pages;
    VUKReviewFeedbacksController m_controller{m_test.store(), m_test.service(), m_pages.filePath("pages")};
    VUKRecordingURLOpener m_opener;
    VUKFakeWebView *m_view = nullptr;
    std::unique_ptr<VUKReviewFeedbacksViewController> m_pane;
};

TEST_F(ReviewFeedbacksPaneTest, ActionsNeedARow)
{
    EXPECT_EQ(m_pane->table()->model()->rowCount(), 2);
    EXPECT_FALSE(m_pane->displayDetailsAction()->isEnabled());
    EXPECT_FALSE(m_pane->deleteFeedbackAction()->isEnabled());
    select(1);
    EXPECT_TRUE(m_pane->displayDetailsAction()->isEnabled());
    EXPECT_TRUE(m_pane->deleteFeedbackAction()->isEnabled());
    m_pane->table()->clearSelection();
    EXPECT_FALSE(m_pane->deleteFeedbackAction()->isEnabled());
}

TEST_F(ReviewFeedbacksPaneTest, ShowsTheDetailsPageInThePopoverAndFitsItToThePage)
{
    select(0);
    m_pane->displayDetailsAction()->trigger();
    ASSERT_TRUE(m_pane->detailsPopover()->isVisible());
    // A titled window with a frame of its own, not an undecorated pop-up.
    EXPECT_EQ(m_pane->detailsPopover()->windowType(), Qt::Dialog);
    EXPECT_FALSE(m_pane->detailsPopover()->windowTitle().isEmpty());
    EXPECT_NE(m_pane->detailsPopover()->windowTitle(), QStringLiteral("FeedbackDetailsTitle"));
    ASSERT_FALSE(m_view->loads.isEmpty());
    EXPECT_EQ(m_view->url(), QUrl::fromLocalFile(m_controller.pagePathForFeedback(makeFeedback(1, 2))));
    EXPECT_EQ(m_pane->detailsPopover()->size(), VUKReviewFeedbacksViewController::browserInitialBounds());

    ASSERT_TRUE(m_view->answerMeasurement(QSizeF(300, 200)));
    EXPECT_EQ(m_view->widget()->size(), QSize(300, 200));
    // An empty document keeps the size.
    m_view->load(m_view->url());
    ASSERT_TRUE(m_view->answerMeasurement(QSizeF(0, 0)));
    EXPECT_EQ(m_view->widget()->size(), QSize(300, 200));

    // Escape closes it, once it has the keyboard.
    ASSERT_TRUE(waitForKeyboardWindow(m_pane->detailsPopover()));
    QTest::keyClick(m_pane->detailsPopover(), Qt::Key_Escape);
    EXPECT_FALSE(m_pane->detailsPopover()->isVisible());
}

// The page has the keyboard and, as a web page does, takes every key it is
// given: Escape still closes the details.
TEST_F(ReviewFeedbacksPaneTest, EscapeClosesTheDetailsWhileThePageHasTheKeyboard)
{
    select(0);
    m_pane->displayDetailsAction()->trigger();
    ASSERT_TRUE(m_pane->detailsPopover()->isVisible());
    ASSERT_TRUE(waitForKeyboardWindow(m_pane->detailsPopover())) << "the details did not take the keyboard";
    struct TakesEveryKey : QObject {
        bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::KeyPress; }
    } page;
    QWidget *pageWidget = m_view->widget();
    pageWidget->setFocusPolicy(Qt::StrongFocus);
    pageWidget->installEventFilter(&page);
    pageWidget->setFocus();
    QTest::keyClick(pageWidget, Qt::Key_A);
    EXPECT_TRUE(m_pane->detailsPopover()->isVisible()) << "a letter closed the details";
    QTest::keyClick(pageWidget, Qt::Key_Escape);
    EXPECT_FALSE(m_pane->detailsPopover()->isVisible());
    // The keyboard goes back to the list's window, not nowhere.
    EXPECT_TRUE(waitForKeyboardWindow(m_pane.get())) << "the list's window did not get the keyboard back";
    pageWidget->removeEventFilter(&page);
}

// A project's long name is shown whole while the pane has room for it.
TEST_F(ReviewFeedbacksPaneTest, TheColumnsShowTheirTitlesAndCellsWhole)
{
    m_pane->resize(1000, 300);
    m_test.store().performStorageSync();
    m_test.settle();
    ASSERT_TRUE(m_test.service().answerList(
        {makeFeedback(5, 6, {}, QStringLiteral("Parish registers of the Lower Valley (demonstration)")),
            makeFeedback(7, 8)}));
    m_test.settle();
    QTableView *table = m_pane->table();
    QAbstractItemModel *model = table->model();
    ASSERT_EQ(model->rowCount(), 2);
    ASSERT_EQ(
        model->index(0, 0).data().toString(), QStringLiteral("Parish registers of the Lower Valley (demonstration)"));
    const QFontMetrics metrics(table->font());
    // The last column stretches over what is left; the others must hold their texts.
    for (int column = 0; column + 1 < model->columnCount(); ++column) {
        QStringList texts{model->headerData(column, Qt::Horizontal).toString()};
        for (int row = 0; row < model->rowCount(); ++row)
            texts.append(model->index(row, column).data().toString().split(QLatin1Char('\n')));
        for (const QString &text : texts) {
            EXPECT_LT(metrics.horizontalAdvance(text), table->columnWidth(column))
                << "column " << column << " cuts \"" << text.toStdString() << "\"";
        }
    }
    // Reading a feedback changes its row: the table still reaches the pane's edge.
    const int last = model->columnCount() - 1;
    const auto rightEdge = [table, last] { return table->columnViewportPosition(last) + table->columnWidth(last); };
    EXPECT_EQ(rightEdge(), table->viewport()->width()) << "the last column does not take what is left";
    const QModelIndex read = model->index(1, last);
    const QString unread = read.data().toString();
    select(1);
    m_pane->displayDetailsAction()->trigger();
    ASSERT_TRUE(m_pane->detailsPopover()->isVisible());
    ASSERT_TRUE(m_test.service().answerDetails(makeFeedback(7, 8, "<p>fetched</p>")));
    m_test.settle();
    ASSERT_NE(read.data().toString(), unread) << "the feedback was not read";
    EXPECT_EQ(rightEdge(), table->viewport()->width()) << "a changed row ends the table short of the pane's edge";
    m_pane->detailsPopover()->close();
}

TEST_F(ReviewFeedbacksPaneTest, TabLeavesTheListInsteadOfWalkingItsCells)
{
    QWidget window;
    auto *before = new QPushButton(QStringLiteral("before"), &window);
    m_pane->setParent(&window);
    // The pane is the fixture's: it leaves the window before the window goes.
    const auto giveBack = qScopeGuard([this] { m_pane->setParent(nullptr); });
    auto *after = new QPushButton(QStringLiteral("after"), &window);
    QWidget::setTabOrder(before, m_pane->table());
    QWidget::setTabOrder(m_pane->table(), after);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(waitForKeyboardWindow(&window));
    select(0);
    m_pane->table()->setFocus();
    const QModelIndex current = m_pane->table()->currentIndex();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after) << "Tab stayed in the list";
    EXPECT_EQ(m_pane->table()->currentIndex(), current);
}

// Tab into the list selects its first feedback, and Return opens it: the
// keyboard alone reads a feedback.
TEST_F(ReviewFeedbacksPaneTest, TabIntoTheListAndReturnOpensTheFirstFeedback)
{
    QWidget window;
    auto *before = new QPushButton(QStringLiteral("before"), &window);
    m_pane->setParent(&window);
    const auto giveBack = qScopeGuard([this] { m_pane->setParent(nullptr); });
    QWidget::setTabOrder(before, m_pane->table());
    window.show();
    window.activateWindow();
    ASSERT_TRUE(waitForKeyboardWindow(&window));
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), m_pane->table());
    EXPECT_EQ(m_pane->selectedRow(), 0) << "the list has the keyboard and nothing to open";
    QTest::keyClick(m_pane->table(), Qt::Key_Return);
    EXPECT_TRUE(m_pane->detailsPopover()->isVisible()) << "Return opened nothing";
    EXPECT_EQ(m_view->url(), QUrl::fromLocalFile(m_controller.pagePathForFeedback(makeFeedback(1, 2))));
    m_pane->detailsPopover()->close();
}

// The details window takes its page's own size (a short feedback a small
// window, never narrower than its title) and stands centred on the window
// of the pane, not at its left edge.
TEST_F(ReviewFeedbacksPaneTest, TheDetailsWindowFitsItsPageCentredOnThePanesWindow)
{
    m_pane->resize(900, 500);
    m_pane->move(120, 80);
    select(0);
    m_pane->displayDetailsAction()->trigger();
    ASSERT_TRUE(m_pane->detailsPopover()->isVisible());
    ASSERT_TRUE(m_view->answerMeasurement(QSizeF(380, 20)));
    EXPECT_GT(m_view->measuredWidth, 380) << "the page was not let lay out wider than the window";
    const QRect details = m_pane->detailsPopover()->geometry();
    EXPECT_LT(details.height(), VUKReviewFeedbacksViewController::browserInitialBounds().height())
        << "one line in the first size's window";
    EXPECT_GE(details.height(), m_pane->fontMetrics().height() * 4);
    EXPECT_GE(m_view->widget()->width(), 380);
    const QRect pane = m_pane->frameGeometry();
    EXPECT_LE(std::abs(details.center().x() - pane.center().x()), 2) << "not centred across the window";
    EXPECT_LE(std::abs(details.center().y() - pane.center().y()), 20) << "not centred down the window";
    m_pane->detailsPopover()->close();
}

TEST_F(ReviewFeedbacksPaneTest, DoubleClickFetchesMissingDetails)
{
    const QRect row = m_pane->table()->visualRect(m_pane->table()->model()->index(1, 0));
    ASSERT_FALSE(row.isEmpty());
    QTest::mouseClick(m_pane->table()->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(m_pane->clickedRow(), 1);
    QTest::mouseDClick(m_pane->table()->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_EQ(m_test.service().pendingDetailsRequests(), 1);
    EXPECT_EQ(m_test.service().detailsAsked().at(0).keyerBatchId(), 3U);
    EXPECT_EQ(m_view->url(), QUrl("about:blank"));
    ASSERT_TRUE(m_test.service().answerDetails(makeFeedback(3, 4, "<p>fetched</p>")));
    m_test.settle();
    EXPECT_EQ(m_view->url(), QUrl::fromLocalFile(m_controller.pagePathForFeedback(makeFeedback(3, 4))));
}

TEST_F(ReviewFeedbacksPaneTest, LinksLeaveForTheBrowserAndOtherFilesAreRefused)
{
    select(0);
    m_pane->displayDetailsAction()->trigger();
    using Navigation = VUKWebLinkPolicy::Navigation;
    EXPECT_FALSE(m_view->navigate(QUrl("https://example.org/help"), Navigation::LinkClicked));
    EXPECT_FALSE(m_view->navigate(QUrl("file:///etc/passwd"), Navigation::LinkClicked));
    EXPECT_FALSE(m_view->navigate(QUrl("https://example.org/tracker"), Navigation::Other));
    EXPECT_FALSE(m_view->navigate(QUrl("javascript:alert(1)"), Navigation::NewWindow));
    EXPECT_EQ(m_opener.opened, QList<QUrl>{QUrl("https://example.org/help")});
}

TEST_F(ReviewFeedbacksPaneTest, DismissingRemovesTheRowOnceTheServiceAccepted)
{
    select(1);
    m_pane->table()->setFocus();
    m_pane->deleteFeedbackAction()->trigger();
    ASSERT_TRUE(m_test.service().answerAccept(true));
    m_test.settle();
    ASSERT_EQ(m_pane->table()->model()->rowCount(), 1);
    EXPECT_EQ(m_controller.model().feedbacks().at(0).keyerBatchId(), 1U);
    // A refusal leaves the row.
    m_pane->deleteFeedbackAction()->trigger();
    ASSERT_TRUE(m_test.service().answerAccept(false));
    m_test.settle();
    EXPECT_EQ(m_pane->table()->model()->rowCount(), 1);
}

} // namespace
