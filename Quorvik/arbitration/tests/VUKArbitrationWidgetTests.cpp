/*
 * Drives the real widgets of the arbitration screen and reads back what they show. The first test
 * joins tree views through their scroll bars. The fixture tests fill a pair of keyers' batches,
 * hand them to a match records view and then act through its keyer views and buttons, so that
 * selection, edits and saving run through the whole chain. Keyed sections must be added before
 * displayContent(), which builds the lists from them. The last test takes a progress dialog
 * through being shown, advanced and hidden.
 */
#include "VUKKeyerBatches.h"
#include "VUKKeyerViewController.h"
#include "VUKMatchRecordsViewController.h"
#include "VUKSynchronizedScrollView.h"
#include "VUKWaitArbitrationRecordsDialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// A list of 200 rows and a wide column, in a small window.
std::unique_ptr<QTreeView> longList(QStandardItemModel *model)
{
    // The content must be larger than the window both ways: a scroll bar clamps setValue() to its
    // range, and positions such as 30, 50 and 70 would otherwise not be reached.
    model->setColumnCount(2);
    for (int i = 0; i < 200; ++i)
        model->appendRow({new QStandardItem(QString::number(i)), new QStandardItem(QString(200, QLatin1Char('x')))});
    auto view = std::make_unique<QTreeView>();
    view->setModel(model);
    view->setColumnWidth(1, 2000);
    view->resize(200, 150);
    view->show();
    return view;
}

TEST(VUKSynchronizedScrollViewTest, TheVerticalPositionFollowsAndTheHorizontalStays)
{
    // The views do not own their models, so the models are declared first and outlive them.
    QStandardItemModel modelA, modelB, modelC;
    auto a = longList(&modelA);
    auto b = longList(&modelB);
    auto c = longList(&modelC);
    VUKSynchronizedScrollView::synchronize(a.get(), b.get());
    // An offset A does not have: if the link copied the horizontal position too, B would lose its
    // 40 when A scrolls.
    b->horizontalScrollBar()->setValue(40);

    // One step from the present value makes sure that the value changes; setting an equal value
    // emits no signal.
    a->verticalScrollBar()->setValue(a->verticalScrollBar()->value() + 1);
    EXPECT_EQ(b->verticalScrollBar()->value(), a->verticalScrollBar()->value());
    EXPECT_EQ(b->horizontalScrollBar()->value(), 40);
    a->horizontalScrollBar()->setValue(10);
    EXPECT_EQ(b->horizontalScrollBar()->value(), 40);

    // The link works in both directions, although synchronize() was called once, with A first.
    b->verticalScrollBar()->setValue(30);
    EXPECT_EQ(a->verticalScrollBar()->value(), 30);

    // B follows C from now on; A no longer moves B, while B still moves A.
    auto *follower = b->findChild<VUKSynchronizedScrollView *>();
    ASSERT_NE(follower, nullptr);
    // Replaces what B follows but leaves A following B. A at 50 therefore leaves B at 30, while C
    // at 70 moves B, and B in turn moves A to 70.
    follower->setSynchronizedScrollView(c.get());
    a->verticalScrollBar()->setValue(50);
    EXPECT_EQ(b->verticalScrollBar()->value(), 30);
    c->verticalScrollBar()->setValue(70);
    EXPECT_EQ(b->verticalScrollBar()->value(), 70);
    EXPECT_EQ(a->verticalScrollBar()->value(), 70);
}

// The view is a member and the batches are a base class, so the view is destroyed before the data
// whose pointers it was given.
class VUKMatchRecordsViewTest : public testing::Test, public VUKKeyerBatches {
protected:
    void SetUp() override
    {
        // Three records against two leave B one short. The flat rows are 0 for the first section,
        // 1 to 3 for its records, 4 for the second section and 5 for Adams.
        addSection(0, 0, {{"Smith"}, {"Brown"}, {"Clark"}}, {{"Document Place", "St.Paul"}});
        addSection(1, 0, {{"Smyth"}, {"Brown"}});
        addSection(0, 1, {{"Adams"}});
        addSection(1, 1, {{"Adams"}});
        ASSERT_TRUE(ok());
        m_view.setSources(&batchInfo(), keyerA(), keyerB(), config());
        m_view.resize(800, 400);
        m_view.show();
        m_view.displayContent();
    }
    VUKKeyerViewController *viewA() { return m_view.keyerView(VUKKeyerSide::A); }
    VUKKeyerViewController *viewB() { return m_view.keyerView(VUKKeyerSide::B); }
    VUKMatchRecordsViewController m_view;
};

TEST_F(VUKMatchRecordsViewTest, ShowsBothKeyersWithTitlesLabelsAndDifferences)
{
    VUKKeyerListModel *model = viewA()->keyerListModel();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), QStringLiteral("Section 1 ( St.Paul)"));
    EXPECT_TRUE(viewA()->isFirstColumnSpanned(0, {}));
    EXPECT_TRUE(viewA()->isExpanded(model->index(0, 0)));
    const QModelIndex first = model->index(0, 1, model->index(0, 0));
    EXPECT_EQ(model->data(first, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    // B's third record is a no-entry row.
    VUKKeyerListModel *modelB = viewB()->keyerListModel();
    EXPECT_EQ(modelB->data(modelB->index(2, 2, modelB->index(0, 0))).toString(),
        VUKMatchRecordsModel::defaultTexts().noEntry);
    // Smith against Smyth changes one letter in five, 0.2, which is not enough for a warning;
    // Clark, who has no partner in B, is what raises it.
    EXPECT_TRUE(m_view.shouldShowMismatchWarning());
}

TEST_F(VUKMatchRecordsViewTest, SelectionsStayInStepAndTheButtonsFollowTheRules)
{
    // The first section is selected from the start. It has nothing above it to move to or to take
    // its records, so up and remove are disabled.
    EXPECT_EQ(viewA()->selectedRow(), 0);
    EXPECT_FALSE(m_view.moveUpButton(VUKKeyerSide::A)->isEnabled());
    EXPECT_FALSE(m_view.removeButton(VUKKeyerSide::A)->isEnabled());

    viewB()->selectItemAtRow(5); // the last line of the last section
    EXPECT_EQ(viewA()->selectedRow(), 5);
    EXPECT_FALSE(m_view.moveDownButton(VUKKeyerSide::B)->isEnabled());
    EXPECT_TRUE(m_view.moveUpButton(VUKKeyerSide::B)->isEnabled());
    EXPECT_TRUE(m_view.removeButton(VUKKeyerSide::B)->isEnabled());
    // Clears the selection from A's side, after B led the previous step, so both directions are
    // covered.
    viewA()->selectItemAtRow(-1);
    EXPECT_EQ(viewB()->selectedRow(), -1);
    EXPECT_FALSE(m_view.removeButton(VUKKeyerSide::A)->isEnabled());
}

TEST_F(VUKMatchRecordsViewTest, AButtonEditsSavesAndSelectsTheMovedRow)
{
    viewA()->selectItemAtRow(1); // A's first record
    m_view.moveDownButton(VUKKeyerSide::A)->click();
    // The selection goes with the moved record from flat row 1 to 2, and B's selection goes along
    // though the button belongs to A.
    EXPECT_EQ(viewA()->selectedRow(), 2);
    EXPECT_EQ(viewB()->selectedRow(), 2);
    VUKKeyerListModel *model = viewA()->keyerListModel();
    EXPECT_EQ(model->data(model->index(1, 2, model->index(0, 0))).toString(), QStringLiteral("Smith"));

    // The next visit restores the edited pairing from the archive.
    VUKMatchRecordsViewController again;
    again.setSources(&batchInfo(), keyerA(), keyerB(), config());
    again.displayContent();
    VUKKeyerListModel *restored = again.keyerView(VUKKeyerSide::A)->keyerListModel();
    EXPECT_EQ(restored->data(restored->index(1, 2, restored->index(0, 0))).toString(), QStringLiteral("Smith"));
}

TEST(VUKWaitArbitrationRecordsDialogTest, ShowsProgressOnAWindowUntilHidden)
{
    QWidget window;
    window.show();
    // The window is the dialog's parent and deletes it at the end of the test.
    auto *dialog = new VUKWaitArbitrationRecordsDialog(&window);
    dialog->showSheetForWindow(&window);
    EXPECT_TRUE(dialog->isSheet());
    EXPECT_EQ(dialog->label()->text(), QStringLiteral("Loading the records…"));
    dialog->setProgressMaximum(8);
    dialog->setProgress(2);
    // Step 2 of 8 is a quarter; comparing with the bar's own maximum holds whatever scale the bar
    // uses.
    EXPECT_EQ(dialog->progress()->value(), dialog->progress()->maximum() / 4);
    dialog->reject(); // Escape does not end it
    EXPECT_TRUE(dialog->isSheet());
    dialog->hideDialog();
    EXPECT_FALSE(dialog->isSheet());
    EXPECT_FALSE(dialog->isVisible());
}

} // namespace
