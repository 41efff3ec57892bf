#include "VUKSplitViewLimits.h"

#include <gtest/gtest.h>

namespace {

TEST(VUKSplitViewLimits, DividerKeepsItsDistanceFromBothEnds)
{
    struct Case {
        const char *fault;
        double windowHeight;
        double minimumWindowHeight;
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

} // namespace
