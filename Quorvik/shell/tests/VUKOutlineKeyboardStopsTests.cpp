/*
 * Checks, without any widget, which row a key press ends on when the list holds header rows that
 * cannot be selected. Each list is written as a string, and the rule gets the current row, the row
 * Qt would go to, the row count and a callback that tells which rows can be selected.
 */
#include "VUKOutlineKeyboardStops.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

// The image-set list's shape: "G" a group row, "s" a set.
int rowFor(const QString &rows, int current, int proposed)
{
    // The callback holds the string by reference, which is enough because it is only needed while
    // this call runs.
    return VUKOutlineKeyboardStops::rowFor(
        current, proposed, int(rows.size()), [&rows](int row) { return rows.at(row) == QLatin1Char('s'); });
}

TEST(VUKOutlineKeyboardStops, KeysStopOnlyOnRowsThatCanBeSelected)
{
    struct Case {
        const char *fault;
        const char *rows;
        int current;
        int proposed;
        int expected;
    };
    // The direction comes from comparing the two rows. In "GssGs", from 2 to 3 lands on a header
    // going down, so the search goes on to 4. In "GsGsG", from 1 to 4 finds nothing further down
    // and turns back to 3. With no set at all the answer is -1.
    const Case cases[] = {
        {"Down from a group's last set stops on the next group's header", "GssGs", 2, 3, 4},
        {"Up from a group's first set stops on its header", "GssGs", 4, 3, 2},
        {"Up from the first set stops on the list's first header", "GssGs", 1, 0, 1},
        {"Home stops on the first header", "GssGs", 4, 0, 1},
        {"End onto a set", "GssGs", 1, 4, 4},
        {"Page Down past headers onto the set below", "GsGsGs", 1, 4, 5},
        {"Page Down onto the last header, no set below: the set above it", "GsGsG", 1, 4, 3},
        {"Down onto a set", "GssGs", 1, 2, 2},
        {"no set at all: nowhere", "GG", -1, 0, -1},
        {"no current row: the first set", "Gs", -1, 0, 1},
        {"a proposal outside the list: the current row", "Gs", 1, 5, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        EXPECT_EQ(rowFor(QString::fromLatin1(c.rows), c.current, c.proposed), c.expected);
    }
}

} // namespace
