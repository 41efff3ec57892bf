// The grid view driven like a keyer drives it: mouse, keys and columns.
#include "VUKGridHeaderView.h"
#include "VUKGridRowHeaderCell.h"
#include "VUKGridTestFixture.h"

#include "VUKFConstants.h"
#include "VUKNotificationCenter.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QInputMethodEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

using Cells = QList<VUKGridCellIndex>;

// Each test starts with 6 rows and 5 columns, so the cells run from {0, 0} to {5, 4}.
class VUKGridViewTest : public VUKGridFixture {
protected:
    void SetUp() override
    {
        VUKGridFixture::SetUp();
        makeGrid(6, 5);
    }
    // Sends a single event to the viewport, so that a drag can be built step by step. `buttons`
    // tells what is still held: the left button for a press or a move, none for a release.
    void sendMouse(QEvent::Type type, QPoint point, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, point, grid->viewport()->mapToGlobal(point), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &event);
    }
};

TEST_F(VUKGridViewTest, ClickSelectsAClickOnTheCurrentCellEditsIt)
{
    QSignalSpy changed(grid, &VUKGridView::cellSelectionChanged);
    click(2, 3);
    // Press and release together report one change of selection, not one each.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(selected(), Cells({{2, 3}}));
    EXPECT_EQ(grid->selectedCellIndex(), VUKGridCellIndex({2, 3}));
    EXPECT_EQ(grid->editedCell(), VUKGridCellIndex::none());
    EXPECT_TRUE(grid->isCellHighlighted(model.index(2, 3))) << "painted as selected";
    click(2, 3);
    ASSERT_NE(grid->currentFieldEditor(), nullptr);
    EXPECT_EQ(grid->currentFieldEditor()->text(), "r2c3");
    EXPECT_FALSE(grid->currentFieldEditor()->hasSelectedText()) << "a click keeps the text";

    // The double click lands on another cell while {2, 3} is still being edited, so it has to end
    // that edit as well as open one at {4, 1}.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cellCenter(4, 1));
    EXPECT_EQ(grid->editedCell(), VUKGridCellIndex({4, 1}));
    EXPECT_EQ(selected(), Cells({{4, 1}}));
    EXPECT_EQ(cellText(2, 3), "r2c3") << "the first edit ended with its text";
}

// The plain click sets the anchor {2, 3}. Each Shift-click spans a rectangle from that anchor and
// replaces the one before it: {4, 4} gives rows 2 to 4 by columns 3 to 4, six cells, and {3, 3}
// then shrinks it to two.
TEST_F(VUKGridViewTest, ShiftAndControlClicks)
{
    click(2, 3);
    click(4, 4, Qt::ShiftModifier);
    EXPECT_EQ(selected(), Cells({{2, 3}, {2, 4}, {3, 3}, {3, 4}, {4, 3}, {4, 4}}));
    EXPECT_EQ(grid->selectedCellIndex(), VUKGridCellIndex({4, 4}));
    click(3, 3, Qt::ShiftModifier);
    EXPECT_EQ(selected(), Cells({{2, 3}, {3, 3}}));
    click(2, 3, Qt::ControlModifier);
    EXPECT_EQ(selected(), Cells({{3, 3}})) << "Control-click removes one cell";
    // Control-click also adds a cell. The list is in row order, so {0, 0} comes first although it
    // was added last.
    click(0, 0, Qt::ControlModifier);
    EXPECT_EQ(selected(), Cells({{0, 0}, {3, 3}}));
}

TEST_F(VUKGridViewTest, DraggingPastTheLastRowStopsThere)
{
    QSignalSpy action(grid, &VUKGridView::actionTriggered);
    sendMouse(QEvent::MouseButtonPress, cellCenter(1, 1), Qt::LeftButton);
    sendMouse(QEvent::MouseMove, cellCenter(2, 2), Qt::LeftButton);
    // A point in column 2, just above the viewport's lower edge and below the last row, where
    // there is no cell.
    const QPoint below(cellCenter(5, 2).x(), grid->viewport()->height() - 2);
    ASSERT_GT(below.y(), grid->visualRect(model.index(5, 2)).bottom()) << "the grid leaves room below its rows";
    sendMouse(QEvent::MouseMove, below, Qt::LeftButton);
    sendMouse(QEvent::MouseButtonRelease, below, Qt::NoButton);
    // The drag started at {1, 1} and is held to the last row: rows 1 to 5 by columns 1 to 2 make
    // 10 cells.
    EXPECT_EQ(selected().size(), 10);
    EXPECT_EQ(selected().last(), VUKGridCellIndex({5, 2}));
    EXPECT_EQ(grid->selectedCellIndex(), VUKGridCellIndex({5, 2}));
    // The whole drag triggers one action, however many moves it had.
    EXPECT_EQ(action.count(), 1);
    EXPECT_EQ(grid->selection().selectionModifierFlags(), 0u) << "the drag's Shift is given back";
}

// With no current cell an arrow picks a starting cell: Down takes {0, 0}, Left takes the end of
// the first row, {0, 4}. At an edge the arrow leaves the current cell where it is and does not
// wrap around.
TEST_F(VUKGridViewTest, ArrowsFromNoSelectionAndAtTheEdges)
{
    grid->deselectAll();
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->selectedCellIndex(), VUKGridCellIndex({0, 0}));
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(grid->selectedCellIndex(), VUKGridCellIndex({0, 0}));
    grid->deselectAll();
    QTest::keyClick(grid, Qt::Key_Left);
    EXPECT_EQ(grid->selectedCellIndex(), VUKGridCellIndex({0, 4})) << "left from none: the last column";
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->selectedCellIndex(), VUKGridCellIndex({0, 4}));
    // Shift held down over two arrows spans one rectangle.
    const auto key = [&](QEvent::Type type, int code) {
        // keyClick would send each press with its release, so single events are sent here to keep
        // Shift down across both arrows and to release it as a step of its own.
        QKeyEvent event(type, code, Qt::ShiftModifier);
        QApplication::sendEvent(grid, &event);
    };
    key(QEvent::KeyPress, Qt::Key_Shift);
    key(QEvent::KeyPress, Qt::Key_Down);
    key(QEvent::KeyPress, Qt::Key_Left);
    key(QEvent::KeyRelease, Qt::Key_Shift);
    // From the anchor {0, 4}, Down leads to {1, 4} and Left to {1, 3}, which spans rows 0 to 1 by
    // columns 3 to 4.
    EXPECT_EQ(selected(), Cells({{0, 3}, {0, 4}, {1, 3}, {1, 4}}));
    EXPECT_TRUE(grid->selection().selectionBaseIndex().isNone()) << "releasing Shift drops the anchor";
}

TEST_F(VUKGridViewTest, TypingALetterEditsAMinusSignOrACommandKeyDoesNot)
{
    // One click only selects the cell, so an editor that appears later was opened by a key.
    click(1, 1);
    QTest::keyClick(grid, Qt::Key_Minus);
    EXPECT_EQ(grid->currentEditor(), nullptr);
    for (const Qt::KeyboardModifier modifier : {Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier}) {
        QTest::keyClick(grid, Qt::Key_1, modifier);
        EXPECT_EQ(grid->currentEditor(), nullptr) << "a digit held with " << modifier << " is a command";
    }
    QTest::keyClicks(grid, "a");
    ASSERT_NE(grid->currentFieldEditor(), nullptr);
    EXPECT_EQ(grid->currentFieldEditor()->text(), "a") << "the typed letter replaces the value";
    // The editor still holds the value from before the typing, although its text is already
    // replaced.
    EXPECT_EQ(grid->currentFieldEditor()->originalValue(), "r1c1");
    EXPECT_TRUE(grid->finishEditing());
    EXPECT_EQ(cellText(1, 1), "a");
}

// The view's warnings while one lives ("edit: editing failed" when a cell is
// asked to edit while an editor is open).
class ViewWarnings {
public:
    // The message handler is global to the process and the previous one is kept in a static, so
    // only one object may live at a time. A second would store record as its own predecessor, and
    // the next message would call record without end.
    ViewWarnings() { s_previous = qInstallMessageHandler(&ViewWarnings::record); }
    ~ViewWarnings() { qInstallMessageHandler(s_previous); }
    // The list is shared by all objects and outlives them, so a test has to clear it before it
    // counts on what is in it.
    static QStringList &said()
    {
        static QStringList messages;
        return messages;
    }

private:
    // Keeps the warnings only, but passes messages of every type on to the previous handler, so
    // the test output stays as it was.
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type == QtWarningMsg)
            said().append(message);
        if (s_previous)
            s_previous(type, context, message);
    }
    // Static because Qt takes a plain function as its handler, which has no object to find the
    // previous one through.
    static inline QtMessageHandler s_previous = nullptr;
};

// A key that reaches the grid while its cell's editor is open does not ask
// the cell to edit again: the same editor goes on, with no failed attempt.
TEST_F(VUKGridViewTest, AnOpenEditorIsKeptNotOpenedAgain)
{
    ViewWarnings warnings;
    ViewWarnings::said().clear();
    // The first click selects the cell, the second one opens its editor.
    click(1, 1);
    click(1, 1);
    QWidget *editor = grid->currentEditor();
    ASSERT_NE(editor, nullptr);
    // Sent to the grid and not to the open editor, since the test is about a key that arrives at
    // the grid during an edit.
    QTest::keyClicks(grid, "b");
    EXPECT_EQ(grid->currentEditor(), editor) << "a second editor";
    ASSERT_NE(grid->currentFieldEditor(), nullptr);
    EXPECT_EQ(grid->currentFieldEditor()->text(), "b") << "the typed letter replaces the value";
    EXPECT_TRUE(grid->finishEditing());
    EXPECT_EQ(cellText(1, 1), "b");
    EXPECT_FALSE(ViewWarnings::said().join(u'\n').contains(QStringLiteral("editing failed")))
        << ViewWarnings::said().join(u'\n').toStdString();
}

// An input method delivers its text as a commit string without a key press, so the grid has to
// open an editor for this event as it does for a letter key.
TEST_F(VUKGridViewTest, ComposedTextReachesTheFieldLikeTypedText)
{
    click(3, 2);
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("é"));
    QApplication::sendEvent(grid, &composed);
    ASSERT_NE(grid->currentFieldEditor(), nullptr);
    EXPECT_EQ(grid->currentFieldEditor()->text(), "é");
}

TEST_F(VUKGridViewTest, TabBacktabReturnAndDeleteReachTheDelegate)
{
    click(1, 1);
    // The list is compared as a whole below, so anything recorded during the click is dropped
    // first.
    delegate.calls.clear();
    QTest::keyClick(grid, Qt::Key_Tab);
    // Qt reports Shift with Tab as a key of its own, Key_Backtab.
    QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_Delete);
    QTest::keyClick(grid, Qt::Key_Return);
    // Return asks for the next field through the same delegate method as Tab, hence the second
    // "next". Nothing else is recorded, so none of the four keys changed the selection by itself.
    EXPECT_EQ(delegate.calls, QStringList({"next", "previous", "clear", "next"}));
    EXPECT_TRUE(grid->hasFocus()) << "Tab does not move the focus out of the grid";
    // The delegate still records the call but now answers that it did not handle it.
    delegate.handlesReturn = false;
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->editedCell(), VUKGridCellIndex({1, 1})) << "Return edits when the delegate does not move on";
}

TEST_F(VUKGridViewTest, MovingAndRemovingColumnsKeepsTheSelection)
{
    click(0, 1);
    click(0, 3, Qt::ShiftModifier);
    // The columns now stand in the order 0, 2, 3, 1, 4. The selected ones, 1 to 3, still fill
    // positions 1 to 3, while column 3, which holds the current cell, went from position 3 to
    // position 2.
    grid->moveColumn(1, 3);
    EXPECT_EQ(selected(), Cells({{0, 1}, {0, 2}, {0, 3}}));
    EXPECT_EQ(grid->selectedCellIndex(), VUKGridCellIndex({0, 2})) << "the current cell moved one to the left";
    EXPECT_EQ(grid->modelIndexForCell({0, 3}).data().toString(), "r0c1");

    // A move that starts at the first column is refused, so the order stays as it was.
    grid->moveColumn(0, 2);
    EXPECT_EQ(grid->horizontalHeader()->logicalIndex(0), 0) << "the first column stays first";

    model.removeColumn(2); // at visual position 1
    // Three selected columns become two, and the one that closes the gap keeps its selection at
    // its new position.
    EXPECT_EQ(selected(), Cells({{0, 1}, {0, 2}}));
    for (const VUKGridCellIndex &cell : selected())
        EXPECT_TRUE(grid->isCellHighlighted(grid->modelIndexForCell(cell)));
}

// Column 0 serves as the row header: a click on it selects the other cells of its row, columns 1
// to 4, and leaves the header cell out.
TEST_F(VUKGridViewTest, HeaderColumnSelectsRowsAndIsNeverHighlighted)
{
    grid->setHeaderColumnIdentifier(QStringLiteral("column0"));
    grid->setColumnSelectable(0, false);
    click(3, 0);
    EXPECT_EQ(selected(), Cells({{3, 1}, {3, 2}, {3, 3}, {3, 4}}));
    EXPECT_FALSE(grid->isCellHighlighted(model.index(3, 0)));
    // An empty identifier brings back the default one.
    grid->setHeaderColumnIdentifier(QString());
    EXPECT_EQ(grid->headerColumnIdentifier(), VUKGridView::DefaultHeaderColumnIdentifier);
}

// The item view's own current index (set by Qt when the grid takes the
// keyboard) never shows on a row header: it is no cell of the keyer's. The
// cell the keyboard waits in shows a frame while the grid has the keyboard.
TEST_F(VUKGridViewTest, TheRowHeaderShowsNoFocusAndAWaitingCellShowsItsFrame)
{
    grid->setHeaderColumnIdentifier(QStringLiteral("column0"));
    grid->setItemDelegateForColumn(0, new VUKGridRowHeaderCell(grid));
    grid->setFocus();
    ASSERT_TRUE(grid->hasFocus());
    // NoUpdate moves the view's current index without touching the selection, so a difference in
    // the picture can come only from the current index.
    grid->selectionModel()->setCurrentIndex(model.index(0, 0), QItemSelectionModel::NoUpdate);
    const QImage shot = grid->viewport()->grab().toImage();
    // Takes the colour one pixel inside the left edge at half height, where a focus frame or
    // background would show. Row 0 holds the current index and row 1 does not, so equal colours
    // mean that no focus is painted.
    const auto edge = [&](int row) {
        const QRect cell = grid->visualRect(model.index(row, 0));
        return shot.pixelColor(cell.left() + 1, cell.center().y());
    };
    EXPECT_EQ(edge(0), edge(1)) << "the row header of the view's current index looks focused";

    const QColor highlight = grid->palette().color(QPalette::Active, QPalette::Highlight);
    // Counts the highlight-coloured pixels on one line near the top of the cell. A dashed frame
    // gives some and a solid one more, so the two can be told apart without knowing the length of
    // the dashes.
    const auto framed = [&](const QImage &image, int row, int column) {
        const QRect cell = grid->visualRect(model.index(row, column));
        int count = 0;
        for (int x = cell.left(); x <= cell.right(); ++x)
            count += image.pixelColor(x, cell.top() + 1) == highlight;
        return count;
    };
    // Waiting marks a cell for the keyboard without selecting it, which is why the selection is
    // still empty.
    grid->waitAt({2, 2});
    EXPECT_TRUE(grid->isCellWaiting(model.index(2, 2)));
    EXPECT_TRUE(grid->selectedCellIndexes().isEmpty());
    const int dashes = framed(grid->viewport()->grab().toImage(), 2, 2);
    EXPECT_GT(dashes, 0) << "the waiting cell shows no frame";
    grid->selectCell(2, 2, false);
    EXPECT_GT(framed(grid->viewport()->grab().toImage(), 2, 2), dashes) << "a selected cell's frame is solid";
}

TEST_F(VUKGridViewTest, BecomingFirstResponderIsAnnounced)
{
    int announced = 0;
    VUKObserverToken token(VUKGridView::DidBecomeKeyNotification, grid, [&](const VUKNotification &) { ++announced; });
    // The grid already has the focus from makeGrid, and setting it again would send no focus
    // event, so it is taken away first.
    grid->clearFocus();
    grid->setFocus();
    QApplication::processEvents();
    EXPECT_GE(announced, 1);
}

// The font set below, 13 points, is the regular size, and widths set by hand count as widths at
// that size. At a preference of 10 they shrink by 10/13: 130 becomes 100 and 65 becomes 50.
TEST_F(VUKGridViewTest, FontSizeFollowsThePreferenceLive)
{
    defaults->setObject(kVUKPreferencesFontSize, 10.0);
    grid->setFont([&] {
        QFont font = grid->font();
        font.setPointSizeF(13);
        return font;
    }());
    grid->setColumnWidth(0, 130);
    grid->setColumnWidth(1, 65);
    grid->subscribeOnFontSizeValidation(true);
    EXPECT_EQ(grid->columnWidth(0), 100);
    EXPECT_EQ(grid->columnWidth(1), 50);
    EXPECT_DOUBLE_EQ(grid->font().pointSizeF(), 10);
    // The absolute width is the one at the regular size, so it stays 130 while the column on
    // screen is 100 wide. An unknown identifier gives 0.
    EXPECT_NEAR(grid->absWidthForColumn("column0"), 130, 0.01);
    EXPECT_EQ(grid->absWidthForColumn("nothing"), 0);

    defaults->setObject(kVUKPreferencesFontSize, 15.0);
    VUKNotificationCenter::defaultCenter().postNotificationName(kVUKDefaultFontSizeDidChangeNotificationName, nullptr);
    EXPECT_DOUBLE_EQ(grid->font().pointSizeF(), 15);
    // Computed from the regular width, 130 * 15 / 13 = 150, so repeated changes of size do not add
    // up.
    EXPECT_EQ(grid->columnWidth(0), 150);
    defaults->removeObjectForKey(kVUKPreferencesFontSize);
    EXPECT_DOUBLE_EQ(grid->effectiveFontSize(), 13) << "no preference: the regular size";
}

// ---- Bad input ---------------------------------------------------------------------

TEST_F(VUKGridViewTest, GridsWithoutRowsOrColumnsStayCalm)
{
    makeGrid(0, 3);
    // Asks for a selection that a grid without rows cannot supply; it has to stay empty and not
    // invent a cell.
    grid->setAllowsEmptySelection(false);
    grid->reloadData();
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClicks(grid, "a");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_TRUE(selected().isEmpty());
    EXPECT_TRUE(grid->selectedCellIndex().isNone());
    EXPECT_EQ(grid->currentEditor(), nullptr);

    makeGrid(4, 0);
    QTest::keyClick(grid, Qt::Key_Right);
    // The row exists but has no columns, so there is no cell in it to select.
    grid->selectRow(1, false);
    EXPECT_TRUE(selected().isEmpty());
}

TEST_F(VUKGridViewTest, RowsShrinkingAwayDropTheirCells)
{
    click(5, 2);
    // Removes rows 3 to 5 and with them the selected cell {5, 2}.
    model.removeRows(3, 3);
    EXPECT_TRUE(selected().isEmpty()) << "cells the model no longer has are not selected";
    grid->setAllowsEmptySelection(false);
    // The selection is empty until this removal, which makes the grid check it again and fill it
    // with {0, 0}.
    model.removeRows(0, 1);
    EXPECT_EQ(selected(), Cells({{0, 0}})) << "a grid that needs a selection takes the first cell";
}

TEST_F(VUKGridViewTest, ColumnsWithoutIdentifiers)
{
    for (int column = 0; column < model.columnCount(); ++column)
        model.setHeaderData(column, Qt::Horizontal, QVariant(), VUKTableView::ColumnIdentifierRole);
    // The identifier that named column 0 matches nothing now, so the click below selects that one
    // cell and not the rest of its row.
    grid->setHeaderColumnIdentifier(QStringLiteral("column0"));
    click(1, 0);
    EXPECT_EQ(selected(), Cells({{1, 0}})) << "no column is the header column";
    // Selecting by an unknown identifier changes nothing, and the earlier selection stays.
    grid->selectCell(2, QStringLiteral("column1"), false);
    EXPECT_EQ(selected(), Cells({{1, 0}}));
    // The columns have empty identifiers too, so an empty name must not be taken as a match for
    // one of them.
    grid->setAbsWidth(50, QString());
    EXPECT_EQ(grid->absWidthForColumn(QString()), 0);
}

} // namespace
