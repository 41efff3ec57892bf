#pragma once

#include <QList>

#include <optional>

// Where F6 and Shift+F6 take the keyboard in the enter-data mode. Tab and
// Shift+Tab move between a grid's fields, so the mode's other controls are
// reached pane by pane: the records (the selected grid, or the form-type
// list while the picker is open), the page image's tool strip, the page
// controls above it, and the section's command strip; F6 goes round them in
// that order, Shift+F6 the other way, and from outside them F6 and Shift+F6
// go to the records. A pane is entered at its first control that takes the
// keyboard now; a pane without one is passed over.
class VUKPaneFocus {
public:
    enum Pane { Records, PageTools, PageControls, SectionCommands };
    static constexpr int PaneCount = 4;

    // A control of a pane, in the panes' Tab order: whether it takes the
    // keyboard now (shown and enabled).
    struct Stop {
        Pane pane = Records;
        bool available = true;
    };
    enum class Direction { Forward, Backward };

    // The stop to give the keyboard, as an index into `stops`, from the pane
    // that holds it now (none: outside the panes); -1 when no other pane has
    // a stop that takes it.
    static qsizetype nextStop(const QList<Stop> &stops, std::optional<Pane> current, Direction direction);
};
