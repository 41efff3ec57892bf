// Where F6 and Shift+F6 take the keyboard in the enter-data mode: the
// decision alone, in a table of cases.
#include "VUKPaneFocus.h"

#include <gtest/gtest.h>

namespace {

using P = VUKPaneFocus::Pane;
using Stop = VUKPaneFocus::Stop;
constexpr auto Forward = VUKPaneFocus::Direction::Forward;
constexpr auto Backward = VUKPaneFocus::Direction::Backward;

TEST(VUKPaneFocus, F6GoesRoundThePanesAndShiftF6Back)
{
    // The mode's stops in Tab order: the selected grid, the page's tool strip
    // (zoom out, zoom in), the page controls (previous page, next page), the
    // section's commands (accept, blank).
    const QList<Stop> all{{P::Records}, {P::PageTools}, {P::PageTools}, {P::PageControls}, {P::PageControls},
        {P::SectionCommands}, {P::SectionCommands}};
    // The same with some stops that take no keyboard now.
    const auto without = [&all](const QList<qsizetype> &unavailable) {
        QList<Stop> stops = all;
        for (qsizetype at : unavailable)
            stops[at].available = false;
        return stops;
    };
    struct Case {
        const char *fault;
        QList<Stop> stops;
        std::optional<P> current;
        VUKPaneFocus::Direction direction;
        qsizetype expected;
    };
    const Case cases[] = {
        {"F6 from the records reaches the page's tools", all, P::Records, Forward, 1},
        {"F6 from the tools goes on to the page controls", all, P::PageTools, Forward, 3},
        {"F6 from the page controls goes on to the commands", all, P::PageControls, Forward, 5},
        {"F6 from the commands comes back to the records", all, P::SectionCommands, Forward, 0},
        {"Shift+F6 from the tools comes back to the records", all, P::PageTools, Backward, 0},
        {"Shift+F6 from the records goes to the commands", all, P::Records, Backward, 5},
        {"a pane is entered at its first stop that takes the keyboard", without({1}), P::Records, Forward, 2},
        {"a pane with no stop that takes the keyboard is passed over", without({1, 2}), P::Records, Forward, 3},
        {"passed over backwards too", without({5, 6}), P::Records, Backward, 3},
        {"from outside the panes F6 goes to the records", all, std::nullopt, Forward, 0},
        {"from outside the panes Shift+F6 goes to the records", all, std::nullopt, Backward, 0},
        {"no other pane takes the keyboard: it stays", without({1, 2, 3, 4, 5, 6}), P::Records, Forward, -1},
        {"no records to go to", without({0}), std::nullopt, Forward, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VUKPaneFocus::nextStop(c.stops, c.current, c.direction), c.expected) << c.fault;
}

} // namespace
