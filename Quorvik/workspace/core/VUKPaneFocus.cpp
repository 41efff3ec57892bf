/*
 * Walks the panes as a ring from the current one and takes the first with an available stop.
 */
#include "VUKPaneFocus.h"

qsizetype VUKPaneFocus::nextStop(const QList<Stop> &stops, std::optional<Pane> current, Direction direction)
{
    const auto firstOf = [&stops](int pane) -> qsizetype {
        for (qsizetype n = 0; n < stops.size(); ++n) {
            if (stops.at(n).pane == pane && stops.at(n).available)
                return n;
        }
        return -1;
    };
    if (!current)
        return firstOf(Records);
    // Going back adds PaneCount - 1, so the sum stays positive: from Records, (0 + 3) % 4 gives
    // SectionCommands.
    const int step = direction == Direction::Forward ? 1 : PaneCount - 1;
    for (int pane = (*current + step) % PaneCount; pane != *current; pane = (pane + step) % PaneCount) {
        if (const qsizetype stop = firstOf(pane); stop >= 0)
            return stop;
    }
    return -1;
}
