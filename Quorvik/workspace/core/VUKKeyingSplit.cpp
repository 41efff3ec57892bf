/*
 * Splits a height between page and sections, rounding the page's minimum share up.
 */
#include "VUKKeyingSplit.h"

#include <algorithm>

VUKKeyingSplit::Sizes VUKKeyingSplit::sizes(int length, const Sections &sections)
{
    length = std::max(length, 0);
    const int wanted = sections.fixed + sections.rowHeight * std::max(sections.recordRows, MinimumRecordRows);
    // Rounds up: a length of 101 keeps 52 for the page, not 51.
    const int pageAtLeast = (length * PagePercent + 99) / 100;
    const int given = std::clamp(wanted, 0, length - pageAtLeast);
    return {length - given, given};
}
