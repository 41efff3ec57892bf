// Where the keyboard waits before a field is entered, and the row header
// that is no dead end: the decisions alone, in tables of cases.
#include "VUKKeyboardEntry.h"

#include <gtest/gtest.h>

namespace {

using Field = VUKKeyboardEntry::Field;
using Decision = VUKKeyboardEntry::Decision;
constexpr std::int32_t kHeader = 0;
constexpr std::int32_t kDetails = 1;

TEST(VUKKeyboardEntry, TheFieldTheKeyboardWaitsIn)
{
    // A header of two fields, a record of three (the first one not editable),
    // then the new row.
    const auto page = [](bool parish, bool year, bool surname, bool given) {
        return QList<Field>{{kHeader, 0, 1, true, parish}, {kHeader, 0, 2, true, year},
            {kDetails, 0, 1, false, surname}, {kDetails, 0, 2, true, given}, {kDetails, 1, 1, true, true}};
    };
    struct Case {
        const char *fault;
        QList<Field> fields;
        bool review;
        qsizetype expected;
    };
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
    for (const Case &c : cases)
        EXPECT_EQ(VUKKeyboardEntry::waitingField(c.fields, c.review), c.expected) << c.fault;
}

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
    const VUKGridKey letter{VUKGridKey::Other, true};
    const VUKGridKey command{VUKGridKey::Other, false, true};

    // A grid of four columns, column 0 its row header.
    const auto waitingAt = [](VUKGridCellIndex cell) { return VUKKeyboardEntry::Grid{cell, true, 0, 4}; };
    const auto currentAt = [](VUKGridCellIndex cell) { return VUKKeyboardEntry::Grid{cell, false, 0, 4}; };
    const VUKKeyboardEntry::Grid noRowHeader{{2, 1}, false, std::nullopt, 4};
    const VUKKeyboardEntry::Grid onlyRowHeader{{0, 0}, false, 0, 1};
    const Decision enterAndStop{true, Decision::Stop};
    const Decision ordinary{};

    struct Case {
        const char *fault;
        VUKGridKey key;
        VUKKeyboardEntry::Grid grid;
        VUKGridCellIndex arrowTarget; // the grid's own rule
        Decision expected;
    };
    const Case cases[] = {
        // Where the keyboard waits, the first move enters the field.
        {"Tab where the keyboard waits enters that field", tab, waitingAt({0, 1}), {0, 2}, enterAndStop},
        {"Shift-Tab where it waits enters that field", backtab, waitingAt({0, 2}), {0, 1}, enterAndStop},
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
