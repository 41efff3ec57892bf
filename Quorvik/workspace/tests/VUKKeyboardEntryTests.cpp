// Where the keyboard waits before a field is entered, and the row header
// that is no dead end: the decisions alone, in tables of cases.
#include "VUKKeyboardEntry.h"

#include <gtest/gtest.h>

namespace {

using Field = VUKKeyboardEntry::Field;
using Decision = VUKKeyboardEntry::Decision;
// These number the two sections of a page, the first value of a field. Header fields come before
// record fields in the lists below.
constexpr std::int32_t kHeader = 0;
constexpr std::int32_t kDetails = 1;

// The answer is a position in the list of fields. For a keyer it is the first editable field,
// whatever has been reviewed; for a reviewer it is the first field not reviewed, editable or not.
// When no field qualifies it falls back to 0, and only an empty list gives -1.
TEST(VUKKeyboardEntry, TheFieldTheKeyboardWaitsIn)
{
    // A header of two fields, a record of three (the first one not editable),
    // then the new row.
    const auto page = [](bool parish, bool year, bool surname, bool given) {
        // The values are section, row, column, editable and reviewed. The new row at position 4
        // counts as reviewed, so it never draws the reviewer: with only the given name open, the
        // answer is 3.
        return QList<Field>{{kHeader, 0, 1, true, parish}, {kHeader, 0, 2, true, year},
            {kDetails, 0, 1, false, surname}, {kDetails, 0, 2, true, given}, {kDetails, 1, 1, true, true}};
    };
    struct Case {
        const char *fault;
        QList<Field> fields;
        bool review;
        qsizetype expected;
    };
    // Editable and reviewed are told apart by two rows. A reviewer stops at position 2 although
    // that field is not editable, while a keyer whose first field is not editable goes on to
    // position 1.
    const Case cases[] = {
        {"a keyer's page waits in its first field", page(true, true, true, true), false, 0},
        {"a keyer's page ignores what is reviewed", page(false, false, false, false), false, 0},
        {"a reviewer's page waits in the first field not reviewed", page(false, false, false, false), true, 0},
        {"a reviewer's fields already looked at are passed over", page(true, true, true, false), true, 3},
        {"a field the keyer cannot edit is still one to review", page(true, true, false, false), true, 2},
        {"a page reviewed whole waits in its first field", page(true, true, true, true), true, 0},
        {"a keyer's first editable field", {{kDetails, 0, 1, false, true}, {kDetails, 0, 2, true, true}}, false, 1},
        {"no editable field: the first field", {{kDetails, 0, 1, false, true}, {kDetails, 0, 2, false, true}}, false,
            0},
        {"the new row alone, reviewed whole", {{kDetails, 0, 1, true, true}}, true, 0},
        {"a page without fields waits nowhere", {}, true, -1},
    };
    // A row that fails does not stop the loop, so one run reports the fault text of every wrong
    // row.
    for (const Case &c : cases)
        EXPECT_EQ(VUKKeyboardEntry::waitingField(c.fields, c.review), c.expected) << c.fault;
}

// Resuming looks for the last keyed field and takes the next editable one after it. Gaps before
// the last keyed field are not revisited, and if nothing editable follows, the answer is the last
// keyed field itself.
TEST(VUKKeyboardEntry, WhereAKeyerResumesOnAPageOpenedAgain)
{
    // A header of two fields, two records of three (the first column not
    // editable in the second case), then the new row; `keyed` marks the
    // fields holding a value or a mark, in reading order.
    const auto page = [](const QList<int> &keyed, bool firstColumnEditable = true) {
        // The positions used in the cases follow from this order: 0 and 1 are the header, 2 to 4
        // the first record, 5 to 7 the second and 8 to 10 the new row.
        QList<Field> fields{{kHeader, 0, 1}, {kHeader, 0, 2}};
        for (qint64 row = 0; row < 3; ++row) {
            for (qint64 column = 1; column <= 3; ++column)
                fields.append({kDetails, row, column, column > 1 || firstColumnEditable});
        }
        // These numbers are positions in the list, not columns, so 3 marks the second column of
        // the first record.
        for (int at : keyed)
            fields[at].keyed = true;
        return fields;
    };
    struct Case {
        const char *fault;
        QList<Field> fields;
        qsizetype expected;
    };
    // In the case that answers 6, the last keyed field is 4; position 5 is the first column of the
    // second record, which is not editable there, so the search goes one further. With 0 and 3
    // keyed the answer is 4, although 1 and 2 are empty.
    const Case cases[] = {
        {"a page with nothing keyed starts at its first field", page({}), 0},
        {"the header keyed: the first record's first field", page({0, 1}), 2},
        {"stopped inside a record: the field after the last keyed", page({0, 1, 2, 3}), 4},
        {"a record keyed whole: the next record", page({0, 1, 2, 3, 4}), 5},
        {"a field left empty before the last keyed one is passed", page({0, 3}), 4},
        {"the field after the last keyed one not editable: the next editable", page({0, 1, 2, 3, 4}, false), 6},
        {"a marked field at the end of a page counts as keyed", page({0, 1, 2, 3, 4, 5, 6, 7}), 8},
        {"the last field keyed: stay on it", {{kHeader, 0, 1, true, true, true}, {kHeader, 0, 2, true, true, true}}, 1},
        {"nothing editable after the last keyed one: stay on it",
            {{kHeader, 0, 1, true, true, true}, {kHeader, 0, 2, false}}, 0},
        {"a page without fields resumes nowhere", {}, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VUKKeyboardEntry::resumeField(c.fields), c.expected) << c.fault;
}

// The function under test gets the key, the state of the grid and the cell the grid itself would
// move to. The decision says whether the waiting field is entered, whether the key then stops,
// goes on as usual or moves elsewhere, and for a move, to which cell.
TEST(VUKKeyboardEntry, WhatAKeyDoesWhereTheKeyboardWaitsAndOnTheRowHeader)
{
    const VUKGridKey tab{VUKGridKey::Tab};
    const VUKGridKey backtab{VUKGridKey::Backtab};
    const VUKGridKey enter{VUKGridKey::Return};
    const VUKGridKey down{VUKGridKey::Down};
    const VUKGridKey left{VUKGridKey::Left};
    const VUKGridKey right{VUKGridKey::Right};
    const VUKGridKey up{VUKGridKey::Up};
    const VUKGridKey erase{VUKGridKey::Delete};
    // A typed letter and a command share the same key value and differ only in the flags after it.
    const VUKGridKey letter{VUKGridKey::Other, true};
    const VUKGridKey command{VUKGridKey::Other, false, true};

    // A grid of four columns, column 0 its row header.
    const auto waitingAt = [](VUKGridCellIndex cell) { return VUKKeyboardEntry::Grid{cell, true, 0, 4}; };
    // Same grid, but the cell is already entered; only the second value differs from the waiting
    // grid.
    const auto currentAt = [](VUKGridCellIndex cell) { return VUKKeyboardEntry::Grid{cell, false, 0, 4}; };
    // Here column 0 is an ordinary column, so Left from column 1 may land on it.
    const VUKKeyboardEntry::Grid noRowHeader{{2, 1}, false, std::nullopt, 4};
    // The header is the only column, so there is no field beside it to be sent to and the grid's
    // rule stands.
    const VUKKeyboardEntry::Grid onlyRowHeader{{0, 0}, false, 0, 1};
    const Decision enterAndStop{true, Decision::Stop};
    // The default decision enters nothing and leaves the key to the grid.
    const Decision ordinary{};

    struct Case {
        const char *fault;
        VUKGridKey key;
        VUKKeyboardEntry::Grid grid;
        VUKGridCellIndex arrowTarget; // the grid's own rule
        Decision expected;
    };
    // An arrow whose target is the row header is sent to column 1 of the same target row: Down
    // from row 2 proposes {3, 0} and becomes {3, 1}, and Left from {2, 1} proposes {2, 0} and ends
    // where it began. Right from {0, 0} already proposes {0, 1}, so nothing is changed. Where the
    // keyboard waits, entering the field comes first: Left there stops in the field, even though
    // its target is the header.
    const Case cases[] = {
        // Where the keyboard waits, the first move enters the field.
        {"Tab where the keyboard waits passes that field and goes on", tab, waitingAt({0, 1}), {0, 2},
            {true, Decision::Ordinary}},
        {"Shift-Tab where it waits passes that field and goes back", backtab, waitingAt({0, 2}), {0, 1},
            {true, Decision::Ordinary}},
        {"Return where it waits enters that field", enter, waitingAt({0, 1}), {0, 1}, enterAndStop},
        {"an arrow where it waits enters that field", down, waitingAt({0, 1}), {1, 1}, enterAndStop},
        {"Left where it waits does not go to the row header", left, waitingAt({0, 1}), {0, 0}, enterAndStop},
        {"Delete where it waits clears that field", erase, waitingAt({0, 1}), {0, 1}, {true, Decision::Ordinary}},
        {"a letter where it waits edits that field", letter, waitingAt({0, 1}), {0, 1}, ordinary},
        {"a command where it waits goes on", command, waitingAt({0, 1}), {0, 1}, ordinary},
        // The row header holds no field.
        {"Right on the row header enters the row's first field", right, currentAt({0, 0}), {0, 1}, ordinary},
        {"Down on the row header enters the next row's first field", down, currentAt({2, 0}), {3, 0},
            {false, Decision::MoveTo, {3, 1}}},
        {"Up on the row header enters the row above", up, currentAt({2, 0}), {1, 0}, {false, Decision::MoveTo, {1, 1}}},
        {"Left on the row header enters the row's first field", left, currentAt({2, 0}), {2, 0},
            {false, Decision::MoveTo, {2, 1}}},
        {"Left from the first field stays in the cells", left, currentAt({2, 1}), {2, 0},
            {false, Decision::MoveTo, {2, 1}}},
        {"an arrow from nowhere does not start on the row header", right, currentAt(VUKGridCellIndex::none()), {0, 0},
            {false, Decision::MoveTo, {0, 1}}},
        {"Tab on the row header goes on as from any cell", tab, currentAt({2, 0}), {2, 1}, ordinary},
        {"Return on the row header goes on as from any cell", enter, currentAt({2, 0}), {2, 1}, ordinary},
        // Everything else keeps the grid's own rule.
        {"an arrow between fields is the grid's", right, currentAt({2, 1}), {2, 2}, ordinary},
        {"a grid without a row header keeps column 0", left, noRowHeader, {2, 0}, ordinary},
        {"a grid of the row header alone has nowhere to go", down, onlyRowHeader, {0, 0}, ordinary},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VUKKeyboardEntry::decisionForKey(c.key, c.grid, c.arrowTarget), c.expected) << c.fault;
}

} // namespace
