#pragma once

// Where a split view's divider may go: at least H × 175 / M from either end,
// H the window's height and M its minimum height, so both panes shrink in
// proportion as the window does. A minimum height of zero limits nothing.
namespace VUKSplitViewLimits {

struct Limits {
    double minimum = 0;
    double maximum = 0;
};

Limits limits(double windowHeight, double minimumWindowHeight, double splitViewHeight);

} // namespace VUKSplitViewLimits
