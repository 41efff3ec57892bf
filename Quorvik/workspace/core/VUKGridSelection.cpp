/*
 * Keeps a grid's selected cells, its current cell and the anchor that Shift rectangles grow from,
 * and updates them for presses, drags, arrow keys and column changes. The host says what may be
 * selected and is told what to redraw, what to scroll to and when the selection changed. Plain
 * moves go through selectCell(); extending ones edit a copy of the selection and pass it to
 * selectCellIndexes(), which filters it and replaces the old cells. A rectangle needs an anchor,
 * set beforehand by modifierFlagsChanged() or beginMouseTracking(). The free functions at the end
 * map keys and presses to actions without touching a selection.
 */
#include "VUKGridSelection.h"

#include <algorithm>
#include <vector>

namespace {

bool isNoneCell(VUKGridCellIndex cell)
{
    // One coordinate is enough here, whereas isNone() asks for both.
    return cell.row == VUKGridCellIndex::NotFound || cell.column == VUKGridCellIndex::NotFound;
}

// One step from `from` towards `to`.
std::uint64_t stepTowards(std::uint64_t from, std::uint64_t to)
{
    // Equal values step down, and 0 wraps, so a caller has to stop on reaching `to` before
    // stepping again.
    return from < to ? from + 1 : from - 1;
}

} // namespace

void VUKGridSelection::deselectAllCells()
{
    // The copy outlives the clearing, so the old cells can still be reported for redrawing. The
    // current cell is left alone; the callers set it.
    const VUKGridIndexSet previous = m_selected;
    m_selected.removeAllIndexes();
    for (const VUKGridCellIndex &cell : previous)
        m_host.cellNeedsDisplay(cell);
}

void VUKGridSelection::addCell(VUKGridCellIndex cell)
{
    m_selected.addIndex(cell);
    m_host.cellNeedsDisplay(cell);
}

void VUKGridSelection::selectCell(std::uint64_t row, std::uint64_t column, bool extend)
{
    const VUKGridCellIndex cell{row, column};
    bool adding = false;
    if (extend && m_host.allowsMultipleSelection()) {
        if (m_selected.containsIndex(cell))
            return;
        adding = true;
    }
    const bool none = isNoneCell(cell);
    // Asked before anything is cleared, so a refused cell leaves the old selection standing. A
    // none cell skips the question and, when not extending, empties the selection.
    if (!none && !shouldSelect(cell))
        return;
    if (!adding)
        deselectAllCells();
    m_current = none ? VUKGridCellIndex::none() : cell;
    if (!none) {
        m_host.scrollCellToVisible(cell);
        addCell(cell);
    }
    m_host.selectionDidChange();
}

void VUKGridSelection::selectCellIndexes(const VUKGridIndexSet &cells, bool extend, bool ignoreCurrentSelection)
{
    // An equal set causes no redraw, scrolling or notice; a current cell the caller has already
    // changed stays changed.
    if (cells == m_selected)
        return;
    if (!(extend && m_host.allowsMultipleSelection()))
        deselectAllCells();
    // The last accepted cell; none rather than (0, 0) when no cell is taken,
    // so that the current cell is always one of the selected cells.
    VUKGridCellIndex last = VUKGridCellIndex::none();
    for (const VUKGridCellIndex &cell : cells) {
        if (isNoneCell(cell) || !shouldSelect(cell))
            continue;
        last = cell;
        addCell(cell);
    }
    // A caller may set the current cell beforehand and have it kept, provided it ends up selected.
    // With (0, 1) to (0, 3) accepted and (5, 5) current, (0, 3) becomes current.
    if (ignoreCurrentSelection || !m_selected.containsIndex(m_current))
        m_current = last;
    if (!isNoneCell(m_current))
        m_host.scrollCellToVisible(m_current);
    m_host.selectionDidChange();
}

void VUKGridSelection::selectRow(std::uint64_t row, bool extend)
{
    if (!m_host.allowsMultipleSelection())
        return;
    VUKGridIndexSet cells = extend ? m_selected : VUKGridIndexSet();
    const std::uint64_t columns = m_host.columnCount();
    // Without columns, `columns - 1` wraps to the largest unsigned value and the range adds
    // nothing. Cells of the row that may not be selected are filtered out later by
    // selectCellIndexes().
    cells.addIndexesRange({row, 0}, {row, columns - 1});
    // Makes the row's first acceptable cell current; otherwise selectCellIndexes() could settle on
    // the last one.
    for (std::uint64_t column = 0; column < columns; ++column) {
        if (m_host.shouldSelectCell(row, column)) {
            m_current = {row, column};
            break;
        }
    }
    selectCellIndexes(cells, extend, false);
}

// Makes a cell current while nothing is selected. A position outside the grid changes nothing, and
// no selection notice is sent.
void VUKGridSelection::waitAt(std::uint64_t row, std::uint64_t column)
{
    if (row >= m_host.rowCount() || column >= m_host.columnCount())
        return;
    deselectAllCells();
    // The old current cell may not have been selected, in which case deselectAllCells() did not
    // report it.
    if (!isNoneCell(m_current))
        m_host.cellNeedsDisplay(m_current);
    m_current = {row, column};
    m_host.scrollCellToVisible(m_current);
    m_host.cellNeedsDisplay(m_current);
}

void VUKGridSelection::validateSelection()
{
    // Read before cells are removed, so that it describes the state on entry and not a selection
    // emptied below.
    const bool waiting = isWaiting();
    // Walks a copy, since erasing a member from the set being walked would invalidate the
    // iterator.
    const VUKGridIndexSet previous = m_selected;
    for (const VUKGridCellIndex &cell : previous) {
        if (!shouldSelect(cell))
            m_selected.removeIndex(cell);
    }
    // Where an empty selection is not allowed, the first acceptable cell in reading order is
    // taken, if there is one.
    if (m_selected.isEmpty() && !m_host.allowsEmptySelection()) {
        const std::uint64_t rows = m_host.rowCount();
        const std::uint64_t columns = m_host.columnCount();
        // Columns that row 0 shows cannot hold a selection are passed over in
        // every later row.
        std::vector<bool> skipped(columns, false);
        bool found = false;
        for (std::uint64_t row = 0; row < rows && !found; ++row) {
            for (std::uint64_t column = 0; column < columns && !found; ++column) {
                if (skipped[column])
                    continue;
                if (row == 0 && (!m_host.isColumnSelectable(column) || m_host.isHeaderColumn(column))) {
                    skipped[column] = true;
                    continue;
                }
                if (m_host.shouldSelectCell(row, column)) {
                    m_selected.addIndex({row, column});
                    found = true;
                }
            }
        }
    }
    // A waiting cell stays current as long as it still lies inside the grid; both coordinates are
    // checked because rows or columns may have gone.
    if (waiting && m_selected.isEmpty() && m_current.row < m_host.rowCount() && m_current.column < m_host.columnCount())
        return;
    m_current = m_selected.isEmpty() ? VUKGridCellIndex::none() : *m_selected.begin();
}

void VUKGridSelection::columnMoved(std::uint64_t from, std::uint64_t to)
{
    if (from == to)
        return;
    const std::uint64_t low = std::min(from, to);
    const std::uint64_t high = std::max(from, to);
    // Moving 1 to 3 sends 1 to 3, 2 to 1 and 3 to 2; moving 3 to 1 sends 3 to 1, 1 to 2 and 2 to
    // 3. Columns outside that span keep their number.
    const auto moved = [&](std::uint64_t column) -> std::uint64_t {
        if (column == from)
            return to;
        if (column < low || column > high)
            return column;
        return from > to ? column + 1 : column - 1;
    };
    // Members of an ordered set cannot be changed in place, so the shifted cells go into a new
    // set.
    VUKGridIndexSet remapped;
    for (const VUKGridCellIndex &cell : m_selected)
        remapped.addIndex({cell.row, moved(cell.column)});
    m_selected = remapped;
    if (!isNoneCell(m_current))
        m_current.column = moved(m_current.column);
}

void VUKGridSelection::columnRemoved(std::uint64_t index)
{
    VUKGridIndexSet remapped;
    // With column 2 removed, cells in column 2 are dropped and those in column 3 move to 2.
    for (const VUKGridCellIndex &cell : m_selected) {
        if (cell.column < index)
            remapped.addIndex(cell);
        else if (cell.column > index)
            remapped.addIndex({cell.row, cell.column - 1});
    }
    // Has to be asked before the selection is replaced, as the removal itself may empty it.
    const bool waiting = isWaiting();
    m_selected = remapped;
    // A waiting cell follows its own column to the new number, unless that column is the one
    // removed.
    if (waiting && m_selected.isEmpty() && m_current.column != index) {
        if (m_current.column > index)
            --m_current.column;
        return;
    }
    if (!m_selected.containsIndex(m_current))
        m_current = m_selected.isEmpty() ? VUKGridCellIndex::none() : m_selected.indexesValues().last();
}

void VUKGridSelection::extendRectangle(VUKGridIndexSet &cells, VUKGridCellIndex target, bool dropOldRectangle) const
{
    // Dropping first lets a rectangle shrink: with anchor (1, 1), current (4, 4) and target (2,
    // 2), 16 cells go and 4 come back. Without it the other 12 would stay selected.
    if (dropOldRectangle)
        cells.removeIndexesRange(m_anchor, m_current);
    cells.addIndexesRange(m_anchor, target);
}

void VUKGridSelection::handleMouseSelection(std::uint64_t row, std::uint64_t column, MouseEvent event)
{
    const VUKGridCellIndex target{row, column};
    if (m_modifiers == NoModifier) {
        // A press on a row header takes the whole row; a drag over one is handled as a single
        // cell.
        if (event == MouseEvent::Press && m_host.allowsMultipleSelection() && m_host.isHeaderColumn(column))
            selectRow(row, false);
        else
            selectCell(row, column, false);
        return;
    }
    if (event == MouseEvent::Press && m_host.isHeaderColumn(column)) {
        selectRow(row, true);
        // selectRow() has moved the current cell to the row's first acceptable cell, and later
        // rectangles start there.
        m_anchor = m_current;
        return;
    }
    VUKGridIndexSet cells = m_selected;
    if (!isNoneCell(m_anchor) && (m_modifiers & Shift)) {
        // A drag replaces the old rectangle as it moves, and a press inside it shrinks it. A press
        // outside adds to it: with anchor (1, 1) and current (3, 3), pressing (0, 2) keeps the 9
        // cells and adds (0, 1) and (0, 2).
        extendRectangle(cells, target, VUKGridIndexInRect(target, m_anchor, m_current) || event == MouseEvent::Drag);
        // The new current cell: the first acceptable cell walking from the
        // target towards the anchor; refused cells on the way are dropped.
        for (std::uint64_t r = row;; r = stepTowards(r, m_anchor.row)) {
            bool found = false;
            // Each row is walked from the target's column to the anchor's. The end test comes
            // before the step because stepTowards() would walk away from an equal value.
            for (std::uint64_t c = column;; c = stepTowards(c, m_anchor.column)) {
                if (shouldSelect({r, c})) {
                    m_current = {r, c};
                    found = true;
                    break;
                }
                cells.removeIndex({r, c});
                if (c == m_anchor.column)
                    break;
            }
            if (found || r == m_anchor.row)
                break;
        }
    } else if (cells.containsIndex(target)) {
        // Pressing a selected cell takes it out; if it was the current cell, selectCellIndexes()
        // chooses another from those left.
        cells.removeIndex(target);
    } else {
        cells.addIndex(target);
        if (shouldSelect(target))
            m_current = target;
    }
    // The copy already holds the old cells to keep, so it replaces the selection instead of
    // extending it; the current cell chosen above is kept if it was accepted.
    selectCellIndexes(cells, false, false);
}

void VUKGridSelection::handleKeySelection(std::uint64_t row, std::uint64_t column)
{
    const VUKGridCellIndex target{row, column};
    if (isNoneCell(m_anchor) || !(m_modifiers & Shift)) {
        selectCell(row, column, false);
        return;
    }
    VUKGridIndexSet cells = m_selected;
    extendRectangle(cells, target, VUKGridIndexInRect(target, m_anchor, m_current));
    // A refused target leaves the current cell where it was, though the rectangle's acceptable
    // cells are still selected.
    if (shouldSelect(target))
        m_current = target;
    selectCellIndexes(cells, false, false);
}

// Moves stop at the edges instead of wrapping, and whether the target may be selected is not asked
// here. With no current cell in a grid of 5 rows and 4 columns, Up gives (4, 0), Left gives (0,
// 3), and Down and Right give (0, 0).
VUKGridCellIndex VUKGridSelection::arrowTarget(Arrow arrow) const
{
    const std::uint64_t rows = m_host.rowCount();
    const std::uint64_t columns = m_host.columnCount();
    // An empty grid counts as ending at 0, as subtracting 1 would wrap.
    const std::uint64_t lastRow = rows == 0 ? 0 : rows - 1;
    const std::uint64_t lastColumn = columns == 0 ? 0 : columns - 1;
    const std::uint64_t row = m_current.row;
    const std::uint64_t column = m_current.column;
    const std::uint64_t sameRow = row <= lastRow ? row : 0;
    const std::uint64_t sameColumn = column <= lastColumn ? column : 0;
    switch (arrow) {
    case Arrow::Up: return {row == 0 ? 0 : std::min(row - 1, lastRow), sameColumn};
    case Arrow::Down: return {row <= lastRow ? std::min(row + 1, lastRow) : 0, sameColumn};
    case Arrow::Left: return {sameRow, column == 0 ? 0 : std::min(column - 1, lastColumn)};
    case Arrow::Right: return {sameRow, column <= lastColumn ? std::min(column + 1, lastColumn) : 0};
    }
    return m_current;
}

void VUKGridSelection::modifierFlagsChanged(std::uint32_t flags)
{
    if (!m_host.allowsMultipleSelection())
        return;
    const bool shiftWasDown = m_modifiers & Shift;
    const bool shiftIsDown = flags & Shift;
    // The anchor is set at the moment Shift goes down and then left alone, so further flag changes
    // with Shift held keep extending from the same corner. Without a current cell it is (0, 0).
    if (shiftIsDown && !shiftWasDown)
        m_anchor = isNoneCell(m_current) ? VUKGridCellIndex{0, 0} : m_current;
    else if (!shiftIsDown && shiftWasDown)
        m_anchor = VUKGridCellIndex::none();
    m_modifiers = flags & (Shift | Command);
}

void VUKGridSelection::resetModifiers()
{
    m_modifiers = NoModifier;
    // Cleared together with the modifiers, so a later Shift does not grow a rectangle from an old
    // corner.
    m_anchor = VUKGridCellIndex::none();
}

// Turns Shift on so that drags take the rectangle branch of handleMouseSelection(), and returns
// the earlier modifiers so they can be put back. The press must be handled first, because the
// anchor is taken from the current cell.
std::uint32_t VUKGridSelection::beginMouseTracking()
{
    const std::uint32_t saved = m_modifiers;
    if (m_host.allowsMultipleSelection()) {
        // A Shift-click keeps its anchor; any other press starts the rectangle
        // at the pressed cell.
        if (!(saved & Shift) || m_anchor.isNone())
            m_anchor = m_current;
        m_modifiers |= Shift;
    }
    return saved;
}

VUKGridKey::Kind VUKGridKeyKindFor(int key, Qt::KeyboardModifiers modifiers)
{
    // Matters for Tab and Backtab, which are then no field moves; the other keys keep their kind
    // with these modifiers.
    const bool command = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (key) {
    case Qt::Key_Tab:
        if (command)
            return VUKGridKey::Other;
        // Qt may report Shift+Tab as Key_Backtab or as Key_Tab with Shift; both give the same
        // kind.
        return modifiers & Qt::ShiftModifier ? VUKGridKey::Backtab : VUKGridKey::Tab;
    case Qt::Key_Backtab: return command ? VUKGridKey::Other : VUKGridKey::Backtab;
    case Qt::Key_Backspace:
    case Qt::Key_Delete: return VUKGridKey::Delete;
    case Qt::Key_Up: return VUKGridKey::Up;
    case Qt::Key_Down: return VUKGridKey::Down;
    case Qt::Key_Left: return VUKGridKey::Left;
    case Qt::Key_Right: return VUKGridKey::Right;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VUKGridKey::Return;
    default: return VUKGridKey::Other;
    }
}

// The kinds agree with what VUKGridKeyKindFor() gives for the same keys, so a change to one has to
// be matched in the other.
QList<VUKGridKeyBinding> VUKGridKeyBindings()
{
    return {
        {QKeySequence(Qt::Key_Tab), VUKGridKey::Tab, QStringLiteral("GridKeyNextField")},
        {QKeySequence(Qt::SHIFT | Qt::Key_Tab), VUKGridKey::Backtab, QStringLiteral("GridKeyPreviousField")},
        {QKeySequence(Qt::Key_Return), VUKGridKey::Return, QStringLiteral("GridKeyReturn")},
        {QKeySequence(Qt::Key_Delete), VUKGridKey::Delete, QStringLiteral("GridKeyClearField")},
        {QKeySequence(Qt::Key_Backspace), VUKGridKey::Delete, QStringLiteral("GridKeyClearField")},
        {QKeySequence(Qt::Key_Up), VUKGridKey::Up, QStringLiteral("GridKeyMoveSelection")},
        {QKeySequence(Qt::Key_Down), VUKGridKey::Down, QStringLiteral("GridKeyMoveSelection")},
        {QKeySequence(Qt::Key_Left), VUKGridKey::Left, QStringLiteral("GridKeyMoveSelection")},
        {QKeySequence(Qt::Key_Right), VUKGridKey::Right, QStringLiteral("GridKeyMoveSelection")},
        {QKeySequence(Qt::SHIFT | Qt::Key_Down), VUKGridKey::Down, QStringLiteral("GridKeyExtendSelection")},
        {QKeySequence(Qt::SHIFT | Qt::Key_Right), VUKGridKey::Right, QStringLiteral("GridKeyExtendSelection")},
    };
}

VUKGridKeyAction VUKGridKeyActionFor(const VUKGridKey &key, bool hasCurrentCell)
{
    // Command combinations are passed on even when there is a current cell, so a letter in a
    // shortcut does not begin editing.
    if (key.kind == VUKGridKey::Other && key.command)
        return VUKGridKeyAction::PassOn;
    switch (key.kind) {
    case VUKGridKey::Tab: return VUKGridKeyAction::NextField;
    case VUKGridKey::Backtab: return VUKGridKeyAction::PreviousField;
    case VUKGridKey::Delete: return VUKGridKeyAction::ClearField;
    case VUKGridKey::Up:
    case VUKGridKey::Down:
    case VUKGridKey::Left:
    case VUKGridKey::Right: return VUKGridKeyAction::MoveSelection;
    case VUKGridKey::Return:
    case VUKGridKey::Other: break;
    }
    // Field moves, clearing and arrows were settled above and work without a current cell; Return
    // and typed characters need one.
    if (!hasCurrentCell)
        return VUKGridKeyAction::PassOn;
    if (key.kind == VUKGridKey::Return)
        return VUKGridKeyAction::ReturnKey;
    return key.hasLetterOrDigit ? VUKGridKeyAction::BeginEditingWithKey : VUKGridKeyAction::Nothing;
}

VUKGridPressAction VUKGridPressActionFor(
    VUKGridCellIndex cell, VUKGridCellIndex current, VUKGridCellIndex edited, int clickCount, bool allowsEmptySelection)
{
    if (isNoneCell(cell))
        return allowsEmptySelection ? VUKGridPressAction::Deselect : VUKGridPressAction::Nothing;
    const bool same = cell == current;
    // While a cell is edited, a press in its row or column never opens another editor: with (2, 3)
    // edited, a double click on (2, 5) just selects, but one on (4, 5) is judged by the rules
    // below.
    if (!isNoneCell(edited) && (edited.column == cell.column || edited.row == cell.row))
        return same ? VUKGridPressAction::Nothing : VUKGridPressAction::Select;
    // Comes before the click count, so pressing the current cell gives Edit even on a double
    // click.
    if (same)
        return VUKGridPressAction::Edit;
    if (clickCount >= 2)
        return VUKGridPressAction::EditSelecting;
    return VUKGridPressAction::Select;
}
