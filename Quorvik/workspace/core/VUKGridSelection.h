#pragma once

#include "VUKGridIndexSet.h"

#include <QKeySequence>
#include <QList>
#include <QString>

#include <cstdint>

// What the selection of a grid asks of the grid it belongs to. The grid view
// implements it over its model, columns and delegate; tests implement it over
// plain numbers. Column numbers are visual positions: the order the user sees.
class VUKGridSelectionHost {
public:
    virtual ~VUKGridSelectionHost() = default;

    virtual std::uint64_t rowCount() const = 0;
    virtual std::uint64_t columnCount() const = 0;
    virtual bool allowsMultipleSelection() const = 0;
    virtual bool allowsEmptySelection() const = 0;
    virtual bool isHeaderColumn(std::uint64_t column) const = 0;
    // Whether the column's cells can be selected at all.
    virtual bool isColumnSelectable(std::uint64_t column) const = 0;
    // The whole rule for one cell: a selectable column, a delegate that lets
    // the selection change and that accepts the cell.
    virtual bool shouldSelectCell(std::uint64_t row, std::uint64_t column) const = 0;

    // Only cells whose state changed are redrawn.
    virtual void cellNeedsDisplay(VUKGridCellIndex cell) = 0;
    virtual void scrollCellToVisible(VUKGridCellIndex cell) = 0;
    // Told once per selection operation that may have changed something.
    virtual void selectionDidChange() = 0;
};

// The selection of a cell-based grid: the current cell (the one editing, keys
// and scrolling refer to), the selected cells, the anchor of a rectangle being
// extended with Shift, and the selection modifiers in force. Every rule of
// selecting with the mouse and the keys lives here; the grid view only turns
// events into these calls and paints. Main thread only.
class VUKGridSelection {
public:
    // The modifier bits a grid follows.
    enum Modifier : std::uint32_t { NoModifier = 0, Shift = 0x20000, Command = 0x100000 };
    enum class Arrow { Up, Down, Left, Right };
    enum class MouseEvent { Press, Drag };

    explicit VUKGridSelection(VUKGridSelectionHost &host) : m_host(host) { }

    VUKGridCellIndex selectedCellIndex() const { return m_current; }
    const VUKGridIndexSet &selectedCellIndexes() const { return m_selected; }
    bool isCellSelected(VUKGridCellIndex cell) const { return m_selected.containsIndex(cell); }
    // The fixed corner of a rectangle being extended; none when there is none.
    VUKGridCellIndex selectionBaseIndex() const { return m_anchor; }
    std::uint32_t selectionModifierFlags() const { return m_modifiers; }

    // One cell (none: deselects everything). Extending adds the cell when the
    // grid allows several; a cell the host refuses changes nothing.
    void selectCell(std::uint64_t row, std::uint64_t column, bool extend);
    // A set of cells; nothing happens (no notice) when it equals the
    // selection. With `ignoreCurrentSelection` the last accepted cell becomes
    // current, otherwise the current cell stays when it is still selected.
    void selectCellIndexes(const VUKGridIndexSet &cells, bool extend, bool ignoreCurrentSelection = true);
    void deselectAll() { selectCell(VUKGridCellIndex::NotFound, VUKGridCellIndex::NotFound, false); }
    // Every cell of the row (only in grids that allow several cells).
    void selectRow(std::uint64_t row, bool extend);

    // The keyboard waits in a cell without entering it: the cell becomes
    // current while no cell is selected, and nobody is told (a reviewer's
    // field counts as reviewed once selected). Nothing for a cell outside
    // the grid.
    void waitAt(std::uint64_t row, std::uint64_t column);
    // Whether the current cell is one the keyboard waits in.
    bool isWaiting() const { return !m_current.isNone() && !m_selected.containsIndex(m_current); }

    // Drops cells the host now refuses; selects the first selectable cell
    // when nothing is left and the grid needs a selection. A cell the
    // keyboard waits in stays while the grid still has it. Run when the row
    // count changes; redraws nothing and tells nobody.
    void validateSelection();

    // Keep the selection on the same cells after a column moved from visual
    // position `from` to `to`, or the column at `index` was removed (the
    // host already counts the columns without it).
    void columnMoved(std::uint64_t from, std::uint64_t to);
    void columnRemoved(std::uint64_t index);

    // A click or a drag over (row, column), given the modifiers in force.
    void handleMouseSelection(std::uint64_t row, std::uint64_t column, MouseEvent event);
    // An arrow key's target (row, column).
    void handleKeySelection(std::uint64_t row, std::uint64_t column);
    // The cell an arrow key leads to from the current cell. From none, up
    // goes to the last row, down to row 0, left to the last column and right
    // to column 0; nothing goes past the grid's edges.
    VUKGridCellIndex arrowTarget(Arrow arrow) const;

    // The Shift and Command keys went up or down (only followed in grids that
    // allow several cells).
    void modifierFlagsChanged(std::uint32_t flags);
    // Losing the keyboard, or the window becoming active again.
    void resetModifiers();
    // Pressing the mouse on a cell starts a rectangle there (a Shift-click
    // keeps the anchor it extends from): the modifiers before it are given
    // back when the button is released.
    std::uint32_t beginMouseTracking();
    void endMouseTracking(std::uint32_t savedFlags) { m_modifiers = savedFlags; }

private:
    bool shouldSelect(VUKGridCellIndex cell) const { return m_host.shouldSelectCell(cell.row, cell.column); }
    void deselectAllCells();
    void addCell(VUKGridCellIndex cell);
    // Extends the rectangle from the anchor to (row, column) within `cells`.
    void extendRectangle(VUKGridIndexSet &cells, VUKGridCellIndex target, bool dropOldRectangle) const;

    VUKGridSelectionHost &m_host;
    VUKGridCellIndex m_current = VUKGridCellIndex::none();
    VUKGridCellIndex m_anchor = VUKGridCellIndex::none();
    VUKGridIndexSet m_selected;
    std::uint32_t m_modifiers = NoModifier;
};

// What a key pressed in a grid does, decided from the key alone. The grid
// turns its key events into a VUKGridKey.
struct VUKGridKey {
    enum Kind { Tab, Backtab, Delete, Up, Down, Left, Right, Return, Other };
    Kind kind = Other;
    bool hasLetterOrDigit = false; // the key's text holds a letter or a digit
    bool command = false; // held with Control, Alt or Meta
};

// The kind of a key (a Qt::Key) pressed in a grid with these modifiers. Tab
// held with Control, Alt or Meta is no move between fields (Ctrl+Tab goes
// to the next tab of the window).
VUKGridKey::Kind VUKGridKeyKindFor(int key, Qt::KeyboardModifiers modifiers);

// The grid's own keys as the list of keyboard shortcuts shows them: the
// keys, the kind VUKGridKeyKindFor() makes of them and the strings-table key
// of what they do.
struct VUKGridKeyBinding {
    QKeySequence keys;
    VUKGridKey::Kind kind;
    QString descriptionKey;
};
QList<VUKGridKeyBinding> VUKGridKeyBindings();

enum class VUKGridKeyAction {
    NextField, // the delegate's next field
    PreviousField,
    ClearField,
    MoveSelection, // arrowTarget() and handleKeySelection()
    ReturnKey, // the delegate's next field, or editing the current cell
    BeginEditingWithKey, // edit the current cell, its text replaced by the key
    Nothing,
    PassOn, // not the grid's: the ordinary key handling (a command goes on to the window)
};

VUKGridKeyAction VUKGridKeyActionFor(const VUKGridKey &key, bool hasCurrentCell);

// What pressing the mouse on a cell does.
enum class VUKGridPressAction {
    Deselect, // outside every cell, in a grid that allows an empty selection
    Nothing,
    Edit, // begin editing the cell, its text kept
    EditSelecting, // a double click: select the cell alone and edit it
    Select, // handleMouseSelection() and a rectangle from the cell
};

// `cell` is the cell under the mouse (none outside), `edited` the cell being
// edited (none when none is).
VUKGridPressAction VUKGridPressActionFor(VUKGridCellIndex cell, VUKGridCellIndex current, VUKGridCellIndex edited,
    int clickCount, bool allowsEmptySelection);
