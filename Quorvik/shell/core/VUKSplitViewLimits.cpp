#include "VUKSplitViewLimits.h"

namespace VUKSplitViewLimits {

Limits limits(double windowHeight, double minimumWindowHeight, double splitViewHeight)
{
    if (minimumWindowHeight <= 0)
        return {0, splitViewHeight};
    const double margin = windowHeight * 175 / minimumWindowHeight;
    return {margin, splitViewHeight - margin};
}

} // namespace VUKSplitViewLimits
