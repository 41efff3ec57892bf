/*
 * Computes positions only: one step lays the buttons out in a row after an anchor, another places
 * the strip itself. The needed width from the first is meant as input for the second.
 */
#include "VUKToolStripLayout.h"

namespace VUKToolStripLayout {

Placement placeButtons(const QRectF &anchor, const QList<Button> &buttons)
{
    Placement placement;
    double x = anchor.right() + Gap;
    for (const Button &button : buttons) {
        const double width = button.contentWidth + (button.hasMenu ? MenuRoom : 0);
        placement.frames.append(QRectF(x, anchor.y(), width, ButtonHeight));
        x += width + Gap;
    }
    // Counted from x = 0 and including a last gap: an anchor ending at 100 and a button 30 wide
    // give 104 + 30 + 4 = 138.
    placement.neededWidth = x;
    return placement;
}

Placement placeButtons(const QRectF &anchor, const QList<Button> &buttons, double room)
{
    Placement titled = placeButtons(anchor, buttons);
    if (titled.neededWidth <= room)
        return titled;
    QList<Button> untitled = buttons;
    for (Button &button : untitled)
        button.contentWidth = button.untitledWidth.value_or(button.contentWidth);
    // This result is returned even if it still exceeds the room.
    Placement placement = placeButtons(anchor, untitled);
    placement.titled = false;
    return placement;
}

std::optional<QRectF> stripFrame(
    const QRectF &superviewBounds, double neededWidth, double leadingOffset, double trailingOffset, double anchorY)
{
    // With bounds 0 to 500, width 300 and offsets 50 and 60, left becomes 50, right 440 and the
    // frame starts at 140.
    double left = superviewBounds.left();
    double right = superviewBounds.right();
    if (leadingOffset < right - neededWidth - left)
        left += leadingOffset;
    if (trailingOffset < right - neededWidth - left)
        right -= trailingOffset;
    const QRectF frame = left < right - neededWidth ? QRectF(right - neededWidth, anchorY, neededWidth, ButtonHeight)
                                                    : QRectF(left, anchorY, right - left, ButtonHeight);
    if (frame.isEmpty())
        return std::nullopt;
    return frame;
}

} // namespace VUKToolStripLayout
