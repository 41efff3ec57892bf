/*
 * Compares each bar's index with the reported step: step 1 gives a full bar, a running one and an
 * empty one.
 */
#include "VUKProjectsProgressStates.h"

std::optional<VUKProjectsProgressStates::Bars> VUKProjectsProgressStates::barsForState(std::int64_t state)
{
    if (state < ProjectFiles || state > Dictionaries)
        return std::nullopt;
    Bars bars;
    for (int bar = ProjectFiles; bar <= Dictionaries; ++bar) {
        bars[bar].running = bar == state;
        bars[bar].value = bar < state ? 100 : 0;
    }
    return bars;
}
