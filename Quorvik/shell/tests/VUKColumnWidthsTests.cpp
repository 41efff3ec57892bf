/*
 * Checks how a list's columns share the width of their view. Each column is given as the width it
 * asks for and its least width, and one column may be named as the filling one. The filling column
 * takes spare room and is the first to shrink, down to its least width; then the others shrink
 * towards theirs, and below those nothing shrinks.
 */
#include "VUKColumnWidths.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using Column = VUKColumnWidths::Column;

// The download dialog's list (title, mark, sets, difficulty, language,
// location, progress) as its titles and cells ask, the title filling; 716 is
// its view's width in a window 760 wide.
const QList<Column> demonstration{{201, 72}, {26, 26}, {99, 99}, {100, 100}, {106, 106}, {97, 97}, {84, 84}};
// A shorter title, and a location naming several places, wider than its title.
const QList<Column> severalPlaces{{100, 72}, {26, 26}, {99, 99}, {100, 100}, {106, 106}, {201, 97}, {84, 84}};

TEST(VUKColumnWidths, EachColumnWholeAndTheFillingColumnTakesTheRest)
{
    struct Case {
        // Says what the user would see if the row failed, and is printed with the failure.
        const char *fault;
        QList<Column> columns;
        int filling;
        int available;
        QList<int> widths;
    };
    // The demonstration's other columns ask for 512 together, so the title gets 716 - 512 = 204.
    // With several places at 600 the title drops to 72 and the others must fit in 528 instead of
    // 616, so the location, the one with room to give, goes from 201 to 113. In the rounding row
    // 30 are missing and are shared by the room above the least widths, 50 to 30, which gives
    // 81.25 and 58.75 and then 81 and 59.
    const Case cases[] = {
        {"the demonstration's title cut off at 760", demonstration, 0, 716, {204, 26, 99, 100, 106, 97, 84}},
        {"a wide window leaves a gap at the end", demonstration, 0, 1000, {488, 26, 99, 100, 106, 97, 84}},
        {"the title elided, or another column cut, while there is room for all", severalPlaces, 0, 716,
            {100, 26, 99, 100, 106, 201, 84}},
        {"another column cut before the title gives way", demonstration, 0, 650, {138, 26, 99, 100, 106, 97, 84}},
        {"the title below its least width before the others give way", severalPlaces, 0, 600,
            {72, 26, 99, 100, 106, 113, 84}},
        {"a column below its title, or the list wider than its view, when the titles fit", demonstration, 0, 584,
            {72, 26, 99, 100, 106, 97, 84}},
        {"columns shrunk below their titles when even those do not fit", demonstration, 0, 400,
            {72, 26, 99, 100, 106, 97, 84}},
        {"the rounding leaves the list a pixel wider than its view", {{60, 60}, {100, 50}, {70, 40}}, 0, 200,
            {60, 81, 59}},
        {"without a filling column a column is widened", {{100, 50}, {80, 80}}, -1, 300, {100, 80}},
        {"a least width above the asked one widens a column", {{50, 90}, {80, 80}}, 1, 100, {50, 80}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        const QList<int> widths = VUKColumnWidths::fit(c.columns, c.filling, c.available);
        EXPECT_EQ(widths, c.widths);
    }
}

TEST(VUKColumnWidths, TheMinimumWidthHoldsEveryTitle)
{
    EXPECT_EQ(VUKColumnWidths::minimumWidth(demonstration), 584);
    // A least width above the asked one counts as the asked one: 50 + 80 = 130, not 170.
    EXPECT_EQ(VUKColumnWidths::minimumWidth({{50, 90}, {80, 80}}), 130) << "a least width above the asked one counted";
    EXPECT_EQ(VUKColumnWidths::fit(demonstration, 0, VUKColumnWidths::minimumWidth(demonstration)).last(), 84)
        << "the last column cut in the minimum width";
}

} // namespace
