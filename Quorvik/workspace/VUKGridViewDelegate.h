#pragma once

#include "VUKGridCellIndex.h"

#include <cstdint>
#include <optional>

class QKeyEvent;
class QStyleOptionViewItem;
class VUKGridView;

// What a grid asks of and tells its owner (the data-entry section, the
// arbitration keyer). Every operation is optional: the defaults answer "not
// implemented" (false or no value), and the grid then does what it does
// without a delegate. Rows and columns are the grid's visual positions.
class VUKGridViewDelegate {
public:
    virtual ~VUKGridViewDelegate() = default;

    // Keys handed on: Tab, Shift-Tab (and Return), Delete. True when handled.
    virtual bool navigateToNextFieldWithEvent(VUKGridView *, QKeyEvent *) { return false; }
    virtual bool navigateToPrevFieldWithEvent(VUKGridView *, QKeyEvent *) { return false; }
    virtual bool clearFieldWithEvent(VUKGridView *, QKeyEvent *) { return false; }
    // The field editor ended with a key (Return, Enter, Tab). True when
    // handled; otherwise the grid ends the editing itself.
    virtual bool navigateOnDidEndEditWithEvent(VUKGridView *, QKeyEvent *) { return false; }

    // Whether the selection may change at all / may take this cell / this
    // cell may be edited.
    virtual std::optional<bool> selectionShouldChange(VUKGridView *) { return std::nullopt; }
    virtual std::optional<bool> shouldSelectCell(VUKGridView *, std::uint64_t, std::uint64_t) { return std::nullopt; }
    virtual std::optional<bool> shouldEditCell(VUKGridView *, std::uint64_t, std::uint64_t) { return std::nullopt; }

    virtual void selectionDidChange(VUKGridView *) { }
    // The grid takes the keyboard without a current cell: the cell the
    // keyboard is to wait in (VUKKeyboardEntry), none to wait nowhere.
    virtual std::optional<VUKGridCellIndex> keyboardWaitingCell(VUKGridView *) { return std::nullopt; }
    // A cell is about to be painted, its highlight already set: colours and
    // fonts of the option may change.
    virtual void willDisplayCell(VUKGridView *, QStyleOptionViewItem &, std::uint64_t, std::uint64_t) { }
};
