// The grid's selection engine over a grid of plain numbers.
#include "VUKGridSelection.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Cells = QList<VUKGridCellIndex>;
constexpr std::uint64_t kNoCell = VUKGridCellIndex::NotFound;

// Stands in for the grid the selection engine asks about size, rules and permission, and tells
// about redraws and changes. The fields are public and read at each call, so a test can change the
// grid's shape or rules between two steps.
class FakeGrid : public VUKGridSelectionHost {
public:
    std::uint64_t rows = 6;
    std::uint64_t columns = 7;
    bool multiple = true;
    bool empty = true;
    // No column has this number, so by default there is no header column.
    std::uint64_t headerColumn = kNoCell;
    std::set<std::uint64_t> unselectableColumns;
    std::set<VUKGridCellIndex> refused;
    // Counts up for the whole test; tests that care about one step compare it with a value saved
    // before that step.
    int notices = 0;
    // Not cleared between steps, so finding a cell here means it was redrawn at some time in the
    // test.
    Cells redrawn;

    std::uint64_t rowCount() const override { return rows; }
    std::uint64_t columnCount() const override { return columns; }
    bool allowsMultipleSelection() const override { return multiple; }
    bool allowsEmptySelection() const override { return empty; }
    bool isHeaderColumn(std::uint64_t column) const override { return column == headerColumn; }
    bool isColumnSelectable(std::uint64_t column) const override { return !unselectableColumns.contains(column); }
    // Looks at the column and the refused cells but not at the grid's size, so a cell beyond the
    // last row is accepted. The validation test depends on this.
    bool shouldSelectCell(std::uint64_t row, std::uint64_t column) const override
    {
        return isColumnSelectable(column) && !refused.contains({row, column});
    }
    void cellNeedsDisplay(VUKGridCellIndex cell) override { redrawn.append(cell); }
    void scrollCellToVisible(VUKGridCellIndex) override { }
    void selectionDidChange() override { ++notices; }
};

// Each test gets a fresh grid and engine, with nothing selected, several cells allowed and an
// empty selection allowed.
class VUKGridSelectionTest : public testing::Test {
protected:
    Cells selected() const { return selection.selectedCellIndexes().indexesValues(); }
    // A press with Shift followed by a mouse tracking that ends at once. Shift stays held
    // afterwards, so a second call goes on from the same anchor until a test reports other
    // modifiers.
    void shiftClick(std::uint64_t row, std::uint64_t column)
    {
        selection.modifierFlagsChanged(VUKGridSelection::Shift);
        selection.handleMouseSelection(row, column, VUKGridSelection::MouseEvent::Press);
        selection.endMouseTracking(selection.beginMouseTracking());
    }

    // Declared before the engine, which is built with a reference to it; members are built in this
    // order and destroyed in reverse.
    FakeGrid grid;
    VUKGridSelection selection{grid};
};

TEST_F(VUKGridSelectionTest, ClickSelectsOneCellAndMakesItCurrent)
{
    selection.handleMouseSelection(1, 1, VUKGridSelection::MouseEvent::Press);
    selection.handleMouseSelection(2, 3, VUKGridSelection::MouseEvent::Press);
    EXPECT_EQ(selected(), Cells({{2, 3}}));
    EXPECT_EQ(selection.selectedCellIndex(), VUKGridCellIndex({2, 3}));
    // One notice for each press: replacing a selection is one change, not a removal and an
    // addition.
    EXPECT_EQ(grid.notices, 2);
    EXPECT_TRUE(grid.redrawn.contains(VUKGridCellIndex({1, 1}))) << "the deselected cell is redrawn";
}

TEST_F(VUKGridSelectionTest, ShiftClickSpansAndReplacesRectanglesFromTheAnchor)
{
    selection.selectCell(2, 3, false);
    shiftClick(4, 5);
    // Rows 2 to 4 by columns 3 to 5.
    EXPECT_EQ(selected().size(), 9);
    EXPECT_EQ(selected().first(), VUKGridCellIndex({2, 3}));
    EXPECT_EQ(selected().last(), VUKGridCellIndex({4, 5}));
    EXPECT_EQ(selection.selectionBaseIndex(), VUKGridCellIndex({2, 3}));
    EXPECT_EQ(selection.selectedCellIndex(), VUKGridCellIndex({4, 5}));

    // The anchor is still (2, 3), not the current cell (4, 5), so the nine cells give way to a two
    // by two rectangle.
    shiftClick(3, 4);
    EXPECT_EQ(selected(), Cells({{2, 3}, {2, 4}, {3, 3}, {3, 4}}));
    selection.modifierFlagsChanged(VUKGridSelection::NoModifier);
    EXPECT_TRUE(selection.selectionBaseIndex().isNone()) << "releasing Shift drops the anchor";
}

TEST_F(VUKGridSelectionTest, ShiftClickWalksTowardsTheAnchorPastRefusedCells)
{
    grid.refused = {{4, 5}, {4, 4}};
    selection.selectCell(2, 3, false);
    shiftClick(4, 5);
    // The walk goes back along row 4 from the clicked column 5, past the refused column 4, to
    // column 3.
    EXPECT_EQ(selection.selectedCellIndex(), VUKGridCellIndex({4, 3}));
    EXPECT_FALSE(selection.isCellSelected({4, 5}));
    EXPECT_FALSE(selection.isCellSelected({4, 4}));
    // The rectangle has nine cells; the two refused ones are left out and the rest are still
    // selected.
    EXPECT_EQ(selected().size(), 7);
}

TEST_F(VUKGridSelectionTest, CommandClickTogglesOneCell)
{
    selection.selectCell(2, 3, false);
    shiftClick(3, 4);
    // Reports the complete set of modifiers, so Command takes the place of the Shift that the
    // helper left held.
    selection.modifierFlagsChanged(VUKGridSelection::Command);
    // The cell is already selected, so the press takes it out and leaves the other three alone.
    // The next press, on an unselected cell, adds it and makes it current.
    selection.handleMouseSelection(2, 4, VUKGridSelection::MouseEvent::Press);
    EXPECT_EQ(selected(), Cells({{2, 3}, {3, 3}, {3, 4}}));
    selection.handleMouseSelection(0, 0, VUKGridSelection::MouseEvent::Press);
    EXPECT_TRUE(selection.isCellSelected({0, 0}));
    EXPECT_EQ(selection.selectedCellIndex(), VUKGridCellIndex({0, 0}));
}

TEST_F(VUKGridSelectionTest, DraggingExtendsARectangleFromThePressedCell)
{
    selection.handleMouseSelection(1, 1, VUKGridSelection::MouseEvent::Press);
    // Tracking makes drags extend from the pressed cell and changes the modifier flags to do so.
    // The returned value is the flags from before and has to go back to endMouseTracking, or later
    // presses would still extend.
    const std::uint32_t saved = selection.beginMouseTracking();
    selection.handleMouseSelection(2, 2, VUKGridSelection::MouseEvent::Drag);
    selection.handleMouseSelection(3, 2, VUKGridSelection::MouseEvent::Drag);
    selection.endMouseTracking(saved);
    EXPECT_EQ(selected(), Cells({{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}}));
    EXPECT_EQ(selection.selectedCellIndex(), VUKGridCellIndex({3, 2}));
    EXPECT_EQ(selection.selectionModifierFlags(), VUKGridSelection::NoModifier);

    // Dragging back inside shrinks the rectangle.
    selection.handleMouseSelection(1, 1, VUKGridSelection::MouseEvent::Press);
    const std::uint32_t again = selection.beginMouseTracking();
    selection.handleMouseSelection(3, 3, VUKGridSelection::MouseEvent::Drag);
    // The rectangle is worked out anew from the pressed cell (1, 1), so the cells of rows 2 and 3
    // that the earlier drag reached are dropped.
    selection.handleMouseSelection(1, 2, VUKGridSelection::MouseEvent::Drag);
    selection.endMouseTracking(again);
    EXPECT_EQ(selected(), Cells({{1, 1}, {1, 2}}));
}

TEST_F(VUKGridSelectionTest, HeaderColumnSelectsWholeRows)
{
    grid.headerColumn = 0;
    // The header cells themselves cannot be selected, so a press there picks columns 1 to 6 and
    // the current cell becomes the first of those.
    grid.unselectableColumns = {0};
    selection.handleMouseSelection(2, 0, VUKGridSelection::MouseEvent::Press);
    EXPECT_EQ(selected(), Cells({{2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}}));
    EXPECT_EQ(selection.selectedCellIndex(), VUKGridCellIndex({2, 1}));
    selection.modifierFlagsChanged(VUKGridSelection::Command);
    selection.handleMouseSelection(4, 0, VUKGridSelection::MouseEvent::Press);
    // With Command the second row is added to the first: two rows of six cells.
    EXPECT_EQ(selected().size(), 12);
}

TEST_F(VUKGridSelectionTest, ArrowsStopAtTheEdgesAndStartFromNone)
{
    struct Case {
        const char *fault;
        VUKGridCellIndex from;
        VUKGridSelection::Arrow arrow;
        VUKGridCellIndex expected;
    };
    using A = VUKGridSelection::Arrow;
    // An arrow at an edge gives the same cell back. From none, the arrow's own direction picks the
    // far or near edge and the other coordinate is 0.
    const Case cases[] = {
        {"right past the last column", {2, 6}, A::Right, {2, 6}},
        {"up past row 0", {0, 3}, A::Up, {0, 3}},
        {"down past the last row", {5, 3}, A::Down, {5, 3}},
        {"left past column 0", {1, 0}, A::Left, {1, 0}},
        {"up from none goes to the last row", VUKGridCellIndex::none(), A::Up, {5, 0}},
        {"down from none goes to row 0", VUKGridCellIndex::none(), A::Down, {0, 0}},
        {"left from none goes to the last column", VUKGridCellIndex::none(), A::Left, {0, 6}},
        {"right from none goes to column 0", VUKGridCellIndex::none(), A::Right, {0, 0}},
    };
    for (const Case &c : cases) {
        // None goes in through the same call, so the case before does not linger: Up from its (1,
        // 0) would give (0, 0), not (5, 0).
        selection.selectCell(c.from.row, c.from.column, false);
        EXPECT_EQ(selection.arrowTarget(c.arrow), c.expected) << c.fault;
    }
    // With no rows, a last row reckoned as rows - 1 would wrap to the largest value. The target
    // (0, 0) is not a cell of this grid, so a target alone does not prove that the cell exists.
    grid.rows = 0;
    grid.columns = 0;
    selection.deselectAll();
    EXPECT_EQ(selection.arrowTarget(A::Down), VUKGridCellIndex({0, 0})) << "a grid without cells";
}

TEST_F(VUKGridSelectionTest, ShiftArrowsGrowAndShrinkTheRectangle)
{
    selection.selectCell(2, 2, false);
    selection.modifierFlagsChanged(VUKGridSelection::Shift);
    // Shift was reported after (2, 2) became current, which makes that cell the anchor for the
    // moves that follow.
    selection.handleKeySelection(3, 2);
    selection.handleKeySelection(3, 3);
    EXPECT_EQ(selected(), Cells({{2, 2}, {2, 3}, {3, 2}, {3, 3}}));
    // Moving back up drops row 3, because the rectangle is spanned again from (2, 2) to (2, 3).
    selection.handleKeySelection(2, 3);
    EXPECT_EQ(selected(), Cells({{2, 2}, {2, 3}}));
    EXPECT_EQ(selection.selectedCellIndex(), VUKGridCellIndex({2, 3}));
}

TEST_F(VUKGridSelectionTest, MovingAColumnKeepsTheSelectionOnItsCells)
{
    grid.refused.clear();
    VUKGridIndexSet cells(Cells({{0, 1}, {0, 2}, {0, 3}, {0, 5}}));
    selection.selectCellIndexes(cells, false);
    // Column 1 goes to 3, columns 2 and 3 step left to 1 and 2, and column 5 is outside the move.
    // The selected columns 1, 2, 3 and 5 thus map onto the same set.
    selection.columnMoved(1, 3);
    EXPECT_EQ(selected(), Cells({{0, 1}, {0, 2}, {0, 3}, {0, 5}}));
    selection.selectCell(0, 1, false);
    selection.columnMoved(1, 3);
    EXPECT_EQ(selected(), Cells({{0, 3}}));
    EXPECT_EQ(selection.selectedCellIndex(), VUKGridCellIndex({0, 3}));
    // The selected cell is in column 3, between the two places, so it moves one to the right as
    // column 4 goes to the front.
    selection.columnMoved(4, 0);
    EXPECT_EQ(selected(), Cells({{0, 4}})) << "columns between shift right";
}

TEST_F(VUKGridSelectionTest, RemovingAColumnShiftsTheCellsToItsRight)
{
    selection.selectCellIndexes(VUKGridIndexSet(Cells({{1, 2}, {1, 3}})), false);
    // The grid already reports its new column count when the engine hears of the removal.
    grid.columns = 6;
    // The cell in column 2 goes with its column, and the one in column 3 takes over the number 2.
    selection.columnRemoved(2);
    EXPECT_EQ(selected(), Cells({{1, 2}}));
    EXPECT_EQ(selection.selectedCellIndex(), VUKGridCellIndex({1, 2}));
    grid.columns = 5;
    selection.columnRemoved(2);
    EXPECT_TRUE(selected().isEmpty());
    EXPECT_TRUE(selection.selectedCellIndex().isNone()) << "no current cell without a selected cell";
}

TEST_F(VUKGridSelectionTest, ValidationDropsRefusedCellsAndFindsTheFirstSelectableCell)
{
    selection.selectCell(3, 3, false);
    // Validation asks shouldSelectCell and not the row count, so (3, 3) survives even with no
    // rows.
    grid.rows = 0;
    selection.validateSelection();
    EXPECT_EQ(selected(), Cells({{3, 3}})) << "a shrunk grid keeps cells its delegate accepts";

    grid.rows = 4;
    grid.empty = false;
    grid.headerColumn = 0;
    grid.unselectableColumns = {2};
    // With (3, 3) now refused, the selection would be empty, which this grid no longer allows, so
    // the engine looks for a cell. Row 0 has none: column 0 is the header, column 2 cannot be
    // selected and the others are refused. In row 1 column 0 is skipped as the header, although
    // shouldSelectCell would accept it, which leaves (1, 1).
    grid.refused = {{3, 3}, {0, 1}, {0, 3}, {0, 4}, {0, 5}, {0, 6}};
    const int notices = grid.notices;
    selection.validateSelection();
    // Row 0 rules out the header column and column 2 for every row.
    EXPECT_EQ(selected(), Cells({{1, 1}}));
    EXPECT_EQ(selection.selectedCellIndex(), VUKGridCellIndex({1, 1}));
    EXPECT_EQ(grid.notices, notices) << "validation tells nobody";
}

TEST_F(VUKGridSelectionTest, DeselectAllTellsOnceAndLeavesNoCurrentCell)
{
    selection.selectCellIndexes(VUKGridIndexSet(Cells({{1, 2}, {1, 3}})), false);
    const int notices = grid.notices;
    selection.deselectAll();
    EXPECT_TRUE(selected().isEmpty());
    EXPECT_TRUE(selection.selectedCellIndex().isNone());
    // One notice for the whole call, though two cells were deselected.
    EXPECT_EQ(grid.notices, notices + 1);
    selection.selectCellIndexes(VUKGridIndexSet(), false);
    EXPECT_EQ(grid.notices, notices + 1) << "selecting the same cells again tells nobody";
}

TEST_F(VUKGridSelectionTest, TheKeyboardWaitsInACellWithoutSelectingIt)
{
    selection.selectCell(1, 2, false);
    const int notices = grid.notices;
    // Waiting is the exception to the rule that a current cell is a selected one: the old
    // selection goes, and (2, 3) is current without being selected.
    selection.waitAt(2, 3);
    EXPECT_TRUE(selected().isEmpty()) << "waiting selects nothing";
    EXPECT_EQ(selection.selectedCellIndex(), VUKGridCellIndex({2, 3}));
    EXPECT_TRUE(selection.isWaiting());
    EXPECT_EQ(grid.notices, notices) << "waiting tells nobody (a reviewer's field is not visited)";
    EXPECT_TRUE(grid.redrawn.contains(VUKGridCellIndex({1, 2}))) << "the cell left is redrawn";
    EXPECT_TRUE(grid.redrawn.contains(VUKGridCellIndex({2, 3}))) << "the waiting cell shows";

    selection.validateSelection();
    EXPECT_EQ(selection.selectedCellIndex(), VUKGridCellIndex({2, 3})) << "new rows keep the keyboard's place";
    selection.columnRemoved(1);
    EXPECT_EQ(selection.selectedCellIndex(), VUKGridCellIndex({2, 2})) << "a column removed to its left";
    // Rows 0 and 1 remain, so the place in row 2 is gone. Unlike a selected cell, a waiting place
    // is checked against the grid's size.
    grid.rows = 2;
    selection.validateSelection();
    EXPECT_TRUE(selection.selectedCellIndex().isNone()) << "a place the grid no longer has is none";

    grid.rows = 6;
    selection.waitAt(9, 1);
    EXPECT_TRUE(selection.selectedCellIndex().isNone()) << "a cell outside the grid";
    selection.waitAt(0, 1);
    selection.selectCell(0, 1, false);
    EXPECT_FALSE(selection.isWaiting()) << "selecting the cell enters it";
    EXPECT_EQ(selected(), Cells({{0, 1}}));
}

TEST_F(VUKGridSelectionTest, SingleSelectionGridsNeverExtend)
{
    grid.multiple = false;
    selection.selectCell(1, 1, false);
    // Asks to extend, but the new cell replaces the old one because the grid allows a single cell.
    selection.selectCell(2, 2, true);
    EXPECT_EQ(selected(), Cells({{2, 2}}));
    selection.modifierFlagsChanged(VUKGridSelection::Shift);
    EXPECT_TRUE(selection.selectionBaseIndex().isNone());
    // A row would be several cells, so the call leaves the selection as it was.
    selection.selectRow(1, false);
    EXPECT_EQ(selected(), Cells({{2, 2}}));
}

TEST_F(VUKGridSelectionTest, RefusedCellsAreNotSelected)
{
    grid.refused = {{1, 1}};
    selection.selectCell(2, 2, false);
    // A refused cell does not clear what was selected before it.
    selection.selectCell(1, 1, false);
    EXPECT_EQ(selected(), Cells({{2, 2}}));
    // A set is filtered cell by cell: the refused member is dropped and the other still replaces
    // the selection.
    selection.selectCellIndexes(VUKGridIndexSet(Cells({{1, 1}, {3, 3}})), false);
    EXPECT_EQ(selected(), Cells({{3, 3}}));
}

TEST(VUKGridKeys, KeysMapToTheirActions)
{
    struct Case {
        const char *fault;
        VUKGridKey key;
        bool current;
        VUKGridKeyAction expected;
    };
    // The last four cases fix the order of the tests for other keys: a command key passes on even
    // with a current cell, a missing current cell passes letters on, and only then does it matter
    // whether the key can begin an edit.
    const Case cases[] = {
        {"Tab hands on to the next field", {VUKGridKey::Tab}, true, VUKGridKeyAction::NextField},
        {"Backtab hands on to the previous field", {VUKGridKey::Backtab}, false, VUKGridKeyAction::PreviousField},
        {"Delete clears", {VUKGridKey::Delete}, true, VUKGridKeyAction::ClearField},
        {"arrows move even without a current cell", {VUKGridKey::Up}, false, VUKGridKeyAction::MoveSelection},
        {"Return", {VUKGridKey::Return}, true, VUKGridKeyAction::ReturnKey},
        {"a letter begins editing", {VUKGridKey::Other, true}, true, VUKGridKeyAction::BeginEditingWithKey},
        {"a minus sign does nothing", {VUKGridKey::Other, false}, true, VUKGridKeyAction::Nothing},
        {"without a current cell letters pass on", {VUKGridKey::Other, true}, false, VUKGridKeyAction::PassOn},
        {"a command key goes on to the window", {VUKGridKey::Other, false, true}, true, VUKGridKeyAction::PassOn},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VUKGridKeyActionFor(c.key, c.current), c.expected) << c.fault;
}

TEST(VUKGridKeys, KeyEventsMakeTheirKindsAndTheListedKeysMeanWhatTheySay)
{
    struct Case {
        const char *fault;
        int key;
        Qt::KeyboardModifiers modifiers;
        VUKGridKey::Kind expected;
    };
    // Shift-Tab can arrive as either key code, so both must give Backtab. Control has to be looked
    // at before the Tab keys are matched, while Shift on an arrow and the keypad flag on Enter
    // must not change the kind.
    const Case cases[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier, VUKGridKey::Tab},
        {"Shift-Tab as Tab with Shift", Qt::Key_Tab, Qt::ShiftModifier, VUKGridKey::Backtab},
        {"Shift-Tab as Backtab", Qt::Key_Backtab, Qt::ShiftModifier, VUKGridKey::Backtab},
        {"Ctrl+Tab is the window's", Qt::Key_Tab, Qt::ControlModifier, VUKGridKey::Other},
        {"Ctrl+Shift+Tab is the window's", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, VUKGridKey::Other},
        {"Backspace clears as Delete does", Qt::Key_Backspace, Qt::NoModifier, VUKGridKey::Delete},
        {"Shift+arrow is still an arrow", Qt::Key_Down, Qt::ShiftModifier, VUKGridKey::Down},
        {"the keypad's Enter is Return", Qt::Key_Enter, Qt::KeypadModifier, VUKGridKey::Return},
        {"a letter", Qt::Key_A, Qt::NoModifier, VUKGridKey::Other},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VUKGridKeyKindFor(c.key, c.modifiers), c.expected) << c.fault;

    // What the shortcuts list says of a key is what the grid makes of it.
    const QList<VUKGridKeyBinding> bindings = VUKGridKeyBindings();
    ASSERT_FALSE(bindings.isEmpty());
    for (const VUKGridKeyBinding &binding : bindings) {
        // Only the first combination of the key sequence is compared.
        const QKeyCombination keys = binding.keys[0];
        EXPECT_EQ(VUKGridKeyKindFor(keys.key(), keys.keyboardModifiers()), binding.kind)
            << binding.keys.toString().toStdString();
        EXPECT_FALSE(binding.descriptionKey.isEmpty());
    }
}

TEST(VUKGridKeys, PressesMapToTheirActions)
{
    const VUKGridCellIndex none = VUKGridCellIndex::none();
    // A missing row is enough to make this a press outside the cells, even with a valid column.
    // The last argument then decides whether the selection may be cleared.
    EXPECT_EQ(VUKGridPressActionFor({kNoCell, 2}, none, none, 1, true), VUKGridPressAction::Deselect);
    EXPECT_EQ(VUKGridPressActionFor({kNoCell, 2}, none, none, 1, false), VUKGridPressAction::Nothing);
    // The arguments are the pressed cell, the current cell, the edited cell and the click count.
    // One click on the current cell edits it; on another cell it takes two clicks, and one only
    // selects.
    EXPECT_EQ(VUKGridPressActionFor({2, 3}, {2, 3}, none, 1, true), VUKGridPressAction::Edit);
    EXPECT_EQ(VUKGridPressActionFor({2, 3}, {1, 1}, none, 2, true), VUKGridPressAction::EditSelecting);
    EXPECT_EQ(VUKGridPressActionFor({2, 3}, {1, 1}, none, 1, true), VUKGridPressAction::Select);
    EXPECT_EQ(VUKGridPressActionFor({2, 3}, {2, 3}, {2, 3}, 1, true), VUKGridPressAction::Nothing)
        << "a click in the edited cell is the editor's";
    // The same double click on another cell only selects while (2, 3) is being edited.
    EXPECT_EQ(VUKGridPressActionFor({4, 3}, {2, 3}, {2, 3}, 2, true), VUKGridPressAction::Select);
}

} // namespace
