#pragma once

#include <QList>
#include <QRectF>

#include <optional>

// Where the image pane's tool strip puts the buttons of its mode and where the
// strip itself goes.
namespace VUKToolStripLayout {

constexpr double ButtonHeight = 26;
constexpr double Gap = 4;
// Extra width of a button that carries a menu.
constexpr double MenuRoom = 16;

// One mode button: its content width and whether it carries a menu; with
// `untitledWidth`, its content width when it shows its icon alone.
struct Button {
    double contentWidth = 0;
    bool hasMenu = false;
    std::optional<double> untitledWidth = std::nullopt;
};

struct Placement {
    QList<QRectF> frames; // one per button, in order
    double neededWidth = 0; // the strip's needed width: the x after the last button
    bool titled = true; // the buttons that may go without their titles keep them
};

// The buttons follow the anchor (the rotate-dialog button, or the zoom box
// when the rotate buttons are hidden) from its right edge + 4, 4 apart, at
// the anchor's y, each 26 high.
Placement placeButtons(const QRectF &anchor, const QList<Button> &buttons);

// The same within `room` (the width the strip may take): when the buttons
// with their titles need more, those that can show their icons alone do, so
// that no title is cut off at the strip's end.
Placement placeButtons(const QRectF &anchor, const QList<Button> &buttons, double room);

// The strip's frame in its superview's bounds, right-aligned and kept clear
// of the leading and trailing offsets when there is room; nothing when the
// frame would be empty.
std::optional<QRectF> stripFrame(
    const QRectF &superviewBounds, double neededWidth, double leadingOffset, double trailingOffset, double anchorY);

} // namespace VUKToolStripLayout
