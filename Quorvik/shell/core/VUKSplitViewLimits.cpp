/*
 * Scales the divider's margin with the window, then applies it to whole-pixel pane sizes.
 */
#include "VUKSplitViewLimits.h"

#include <algorithm>
#include <cmath>

namespace VUKSplitViewLimits {

Limits limits(double windowHeight, double minimumWindowHeight, double splitViewHeight)
{
    if (minimumWindowHeight <= 0)
        return {0, splitViewHeight};
    // A window 600 high with minimum 400 gives 262.5; in a split view 600 high the divider may go
    // from 262.5 to 337.5.
    const double margin = windowHeight * 175 / minimumWindowHeight;
    return {margin, splitViewHeight - margin};
}

QList<int> constrainedSizes(const QList<int> &sizes, const Limits &limits)
{
    if (sizes.size() != 2)
        return sizes;
    const int total = sizes.at(0) + sizes.at(1);
    const int lowest = static_cast<int>(std::ceil(limits.minimum));
    const int highest = static_cast<int>(std::floor(limits.maximum));
    // std::clamp is undefined when its bounds are reversed, so that case is split off first.
    const int top = lowest > highest ? total / 2 : std::clamp(sizes.at(0), lowest, highest);
    return {top, total - top};
}

} // namespace VUKSplitViewLimits
