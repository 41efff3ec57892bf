#pragma once

#include <QList>

// Where a split view's divider may go: at least H × 175 / M from either end,
// H the window's height and M its minimum height, so both panes shrink in
// proportion as the window does. A minimum height of zero limits nothing.
namespace VUKSplitViewLimits {

struct Limits {
    double minimum = 0;
    double maximum = 0;
};

Limits limits(double windowHeight, double minimumWindowHeight, double splitViewHeight);

// The sizes of a two-pane split view's panes (top, bottom) with the divider
// moved within the limits, measured from the top of the panes: when both
// cannot hold, the divider goes to the middle. The total stays the same;
// sizes of any other number of panes come back unchanged.
QList<int> constrainedSizes(const QList<int> &sizes, const Limits &limits);

} // namespace VUKSplitViewLimits
