#pragma once

#include "VUKGridSelection.h"

#include <QList>

#include <cstdint>
#include <optional>

// Where the keyboard goes in a keying grid before it has entered a field,
// and what the arrows do at the grid's row-header column: the two rules a
// keyer and a reviewer meet at the start of every page.
//
// - A grid that takes the keyboard without a current cell waits in a field
//   without entering it (nothing is selected, no field is visited). A
//   reviewer's page waits this way from the start, in the first field not yet
//   reviewed: selecting a field counts as reviewing it, so showing the page
//   must not. The first key the grid acts on enters the waiting field: Return
//   and the arrows stop there (entering is the move); Tab and Shift-Tab pass
//   it and go on to the next (previous) field, as they do from any field, so
//   that a reviewer Tabbing through a page presses Tab once a field; Delete
//   and a typed letter or digit act on it once entered. A command of the
//   menus enters it before it acts (the data-entry section's controller).
// - A page shown again when its set is opened again resumes where the keyer
//   stopped: in the field after the last one that holds a value or a mark.
// - The row-header column (a record's number, "Fields") holds no field and
//   shows no selection: an arrow never makes it current, and an arrow pressed
//   while it is current (a row chosen by its title) enters the cells, in the
//   first column right of it. Tab and Return there go on as from any cell.
//
// Plain rules without widgets; VUKGridView turns its keys into them.
class VUKKeyboardEntry {
public:
    // A field of a page, in reading order (header fields, then the records
    // row by row, the new row last): where it is, whether the keyer may edit
    // it, whether it needs no more review (reviewed, or in the new row,
    // which holds nothing to review) and whether it holds something keyed
    // (a stored value or mark).
    struct Field {
        std::int32_t grid = -1;
        qint64 row = -1;
        qint64 column = -1;
        bool editable = true;
        bool reviewed = true;
        bool keyed = false;
        friend bool operator==(const Field &, const Field &) = default;
    };

    // The field the keyboard waits in, as an index into `fields`, -1 when
    // there is none: in a review the first field not yet reviewed (every
    // field is to be looked at, the ones the keyer cannot edit too); once
    // every field is reviewed, and for a keyer, the first editable field,
    // else the first field.
    static qsizetype waitingField(const QList<Field> &fields, bool review);

    // Where a keyer resumes on a page of a set opened again, as an index
    // into `fields`, -1 when there is none: the first editable field after
    // the last keyed one; the last keyed field when no editable field
    // follows it; the keyer's waitingField() when nothing is keyed.
    static qsizetype resumeField(const QList<Field> &fields);

    // What a grid knows when a key comes.
    struct Grid {
        VUKGridCellIndex current = VUKGridCellIndex::none();
        // The current cell is one the keyboard waits in, not entered.
        bool waiting = false;
        // The row-header column's visual position; none without one.
        std::optional<std::uint64_t> rowHeaderColumn;
        std::uint64_t columnCount = 0;
    };

    struct Decision {
        enum Step {
            Ordinary, // the grid's own rule for the key (VUKGridKeyActionFor())
            Stop, // nothing more: the key was the move
            MoveTo, // an arrow's target, handled as the grid handles arrows
        };
        // Enter (select) the waiting cell first.
        bool enterWaitingCell = false;
        Step step = Ordinary;
        VUKGridCellIndex target = VUKGridCellIndex::none();
        friend bool operator==(const Decision &, const Decision &) = default;
    };

    // What `key` does; `arrowTarget` is where the grid's own rule takes an
    // arrow from the current cell (VUKGridSelection::arrowTarget()).
    static Decision decisionForKey(const VUKGridKey &key, const Grid &grid, VUKGridCellIndex arrowTarget);
};
