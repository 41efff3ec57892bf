/*
 * Checks the arithmetic that keeps a split view's divider away from both ends. The first test
 * derives the limits from the heights of the window and the split view; the second applies given
 * limits to a list of pane sizes.
 */
#include "VUKSplitViewLimits.h"

#include <gtest/gtest.h>

namespace {

TEST(VUKSplitViewLimits, DividerKeepsItsDistanceFromBothEnds)
{
    struct Case {
        const char *fault;
        double windowHeight;
        double minimumWindowHeight;
        // The margin follows the window's height but is taken off the split view's. For the first
        // row it is 175 × 700 / 500 = 245, so the divider may stand between 245 and 680 - 245 =
        // 435.
        double splitViewHeight;
        double minimum;
        double maximum;
    };
    const Case cases[] = {
        {"margin not scaled by the window's height over its minimum", 700, 500, 680, 245, 435},
        {"margin at the minimum size is not 175", 500, 500, 480, 175, 305},
        {"a minimum height of zero divides by zero", 700, 0, 680, 0, 680},
        {"a negative minimum height gives a negative margin", 700, -10, 680, 0, 680},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        const auto limits = VUKSplitViewLimits::limits(c.windowHeight, c.minimumWindowHeight, c.splitViewHeight);
        EXPECT_DOUBLE_EQ(limits.minimum, c.minimum);
        EXPECT_DOUBLE_EQ(limits.maximum, c.maximum);
    }
}

TEST(VUKSplitViewLimits, TheDividerIsPutBackWithinTheLimits)
{
    struct Case {
        const char *fault;
        // The first size is the divider's position. Moving it keeps the sum: {100, 580} becomes
        // {245, 435}, still 680. A lower limit of 244.2 is rounded up to 245. In the row with
        // limits 245 and 55 the minimum exceeds the maximum, so the 300 are halved.
        QList<int> sizes;
        VUKSplitViewLimits::Limits limits;
        QList<int> kept;
    };
    const Case cases[] = {
        {"a divider within the limits is moved", {300, 380}, {245, 435}, {300, 380}},
        {"a divider above the top limit stays there", {100, 580}, {245, 435}, {245, 435}},
        {"a divider below the bottom limit stays there", {600, 80}, {245, 435}, {435, 245}},
        {"a fractional limit lets the divider come closer than the limit", {100, 580}, {244.2, 435.8}, {245, 435}},
        {"panes too short for both limits are not shared equally", {50, 250}, {245, 55}, {150, 150}},
        {"a view of one pane is changed", {680}, {245, 435}, {680}},
        {"a view of three panes is changed", {10, 300, 370}, {245, 435}, {10, 300, 370}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        EXPECT_EQ(VUKSplitViewLimits::constrainedSizes(c.sizes, c.limits), c.kept);
    }
}

} // namespace
