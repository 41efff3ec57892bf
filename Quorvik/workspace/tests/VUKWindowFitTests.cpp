// What fills the room a window has: the image viewer's parts for its size
// and the enter-data mode's share between the page and the sections, in
// tables of cases.
#include "VUKImageViewerLayout.h"
#include "VUKKeyingSplit.h"

#include <gtest/gtest.h>

namespace {

TEST(VUKImageViewerLayout, ThePageFillsTheWindowAtAnySize)
{
    const QSize made(180, 26);
    struct Case {
        const char *fault;
        QSize window;
        QSize wanted;
        VUKImageViewerLayout::Frames expected;
    };
    const Case cases[] = {
        {"the size it was made at", {900, 700}, {150, 24}, {{0, 0, 900, 700}, {4, 0, 180, 26}, 184}},
        {"maximized at 1366 x 768, the page fills it", {1366, 740}, {150, 24},
            {{0, 0, 1366, 740}, {4, 0, 180, 26}, 184}},
        {"maximized at 1920 x 1080", {1920, 1052}, {150, 24}, {{0, 0, 1920, 1052}, {4, 0, 180, 26}, 184}},
        {"a long page name widens the pop-up", {900, 700}, {260, 28}, {{0, 0, 900, 700}, {4, 0, 260, 28}, 264}},
        {"a narrow window keeps half for the tool strip", {300, 400}, {150, 24},
            {{0, 0, 300, 400}, {4, 0, 146, 26}, 150}},
        {"no room at all", {0, 0}, {150, 24}, {{0, 0, 0, 0}, {4, 0, 0, 26}, 4}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VUKImageViewerLayout::frames(c.window, made, c.wanted), c.expected) << c.fault;
}

TEST(VUKKeyingSplit, ThePageTakesTheHeightTheRecordsDoNotNeed)
{
    // Tabs, the header grid, the column titles and the commands take 150;
    // a record row 24.
    const auto records = [](int rows) { return VUKKeyingSplit::Sections{150, 24, rows}; };
    struct Case {
        const char *fault;
        int length;
        VUKKeyingSplit::Sections sections;
        VUKKeyingSplit::Sizes expected;
    };
    const Case cases[] = {
        {"1920 x 1080, three rows: the page takes what the records leave", 960, records(3), {618, 342}},
        {"room for eight rows of records however few there are", 960, records(1), {618, 342}},
        {"more records, more room for them", 960, records(12), {522, 438}},
        {"1366 x 768: the page keeps a little over half", 650, records(12), {332, 318}},
        {"the page's half holds with many records", 960, records(40), {490, 470}},
        {"sections that need nothing", 800, {0, 0, 0}, {800, 0}},
        {"no height at all", 0, records(3), {0, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VUKKeyingSplit::sizes(c.length, c.sections), c.expected) << c.fault;
}

} // namespace
