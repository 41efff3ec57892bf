// Where the section's thirteen commands go under the records: every title
// whole wherever the width allows it.
#include "VUKCommandStripPlan.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using VUKCommandStripPlan::Button;

// Thirteen buttons 100 wide, five of them 70 with their shorter title; a
// leading line 200 wide; 5 apart. Full titles on one row need 200 + 13 × 105
// = 1565, the shorter titles 1565 − 150 = 1415.
QList<Button> commands()
{
    QList<Button> buttons;
    for (int i = 0; i < 13; ++i)
        buttons.append({100, i % 3 == 0 ? 70 : 100});
    return buttons;
}

struct Case {
    const char *fault;
    int available;
    int rows;
    bool shortTitles;
    bool fits;
};

const Case kCases[] = {
    {"full titles cut with room to spare (1920)", 1900, 1, false, true},
    {"full titles cut although they fit exactly", 1565, 1, false, true},
    {"a second row taken while the shorter titles fit one", 1500, 1, true, true},
    {"the shorter titles cut where they fit one row exactly", 1415, 1, true, true},
    {"titles cut at 1024 where two rows hold them whole", 1000, 2, false, true},
    {"titles cut where two rows hold the shorter ones", 800, 2, true, true},
    {"more rows taken than the line may have", 500, 2, true, false},
};

} // namespace

TEST(VUKCommandStripPlan, EveryTitleShowsWholeWhereTheWidthAllows)
{
    const QList<Button> buttons = commands();
    for (const Case &c : kCases) {
        const VUKCommandStripPlan::Plan plan = VUKCommandStripPlan::plan(c.available, 200, 5, buttons, 2);
        EXPECT_EQ(plan.rows, c.rows) << c.fault;
        EXPECT_EQ(plan.fits, c.fits) << c.fault;
        ASSERT_EQ(plan.row.size(), buttons.size()) << c.fault;
        ASSERT_EQ(plan.shortTitle.size(), buttons.size()) << c.fault;
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            // Only a button that has a shorter title shows one.
            EXPECT_EQ(plan.shortTitle.at(i), c.shortTitles && buttons.at(i).shortWidth < buttons.at(i).fullWidth)
                << c.fault << ": button " << i;
            if (i > 0) {
                EXPECT_GE(plan.row.at(i), plan.row.at(i - 1)) << c.fault << ": the commands out of order";
            }
        }
        if (!c.fits)
            continue;
        // Each row fits the width given (the first after the leading line).
        for (int row = 0; row < plan.rows; ++row) {
            int used = row == 0 ? 200 + 5 : 0;
            for (qsizetype i = 0; i < buttons.size(); ++i)
                if (plan.row.at(i) == row)
                    used += (plan.shortTitle.at(i) ? buttons.at(i).shortWidth : buttons.at(i).fullWidth) + 5;
            EXPECT_LE(used - 5, c.available) << c.fault << ": row " << row;
        }
    }
}

TEST(VUKCommandStripPlan, ALineOfOneRowMayNotGrow)
{
    const VUKCommandStripPlan::Plan plan = VUKCommandStripPlan::plan(1000, 200, 5, commands(), 1);
    EXPECT_EQ(plan.rows, 1);
    EXPECT_FALSE(plan.fits);
}
