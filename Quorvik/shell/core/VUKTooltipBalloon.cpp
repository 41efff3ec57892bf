/*
 * Builds a balloon outline clockwise from the top left, adding the arrow's three points while
 * passing the side it belongs to.
 */
#include "VUKTooltipBalloon.h"

#include <cmath>

namespace VUKTooltipBalloon {

namespace {
// 0 none, 1 top, 2 right, 3 bottom, 4 left.
int sideOf(std::int32_t arrowType)
{
    // Types run in threes per side: 5 gives (5 - 1) / 3 + 1 = 2, the right.
    return arrowType >= TopStart && arrowType <= LeftEnd ? (arrowType - 1) / 3 + 1 : 0;
}
} // namespace

double arrowOffset(std::int32_t arrowType, double length)
{
    if (sideOf(arrowType) == 0)
        return 0;
    switch ((arrowType - 1) % 3) {
    case 0: return 10;
    // Backs up half the arrow's width of 40 to centre it: length 101 gives 50 - 20 = 30.
    case 1: return double(std::int64_t(length) / 2) - 20;
    // Leaves 10 after the arrow, matching the start position.
    default: return length - 50;
    }
}

QPainterPath backgroundPathForFrameRect(const QRectF &frame, std::int32_t arrowType)
{
    const double x = std::trunc(frame.x());
    const double y = std::trunc(frame.y());
    const double w = std::trunc(frame.width());
    const double h = std::trunc(frame.height());
    const double l = x + ArrowRoom;
    const double t = y + ArrowRoom;
    const double r = x + w - ArrowRoom;
    const double b = y + h - ArrowRoom;
    const int side = sideOf(arrowType);
    // The offset is measured along the balloon's own side, without the arrow room.
    const double k = arrowOffset(arrowType, side == 1 || side == 3 ? r - l : b - t);

    QPainterPath path;
    path.moveTo(l, t + 3);
    path.lineTo(l + 3, t);
    if (side == 1) {
        path.lineTo(l + k, t);
        path.lineTo(l + k + 20, t - 20);
        path.lineTo(l + k + 40, t);
    }
    path.lineTo(r - 3, t);
    path.lineTo(r, t + 3);
    if (side == 2) {
        path.lineTo(r, t + k);
        path.lineTo(r + 20, t + k + 20);
        path.lineTo(r, t + k + 40);
    }
    path.lineTo(r, b - 3);
    path.lineTo(r - 3, b);
    if (side == 3) {
        // This side is drawn right to left, so the arrow's far end comes first; k still counts
        // from the left.
        path.lineTo(l + k + 40, b);
        path.lineTo(l + k + 20, b + 20);
        path.lineTo(l + k, b);
    }
    path.lineTo(l + 3, b);
    path.lineTo(l, b - 3);
    if (side == 4) {
        path.lineTo(l, t + k + 40);
        path.lineTo(l - 20, t + k + 20);
        path.lineTo(l, t + k);
    }
    path.closeSubpath();
    return path;
}

} // namespace VUKTooltipBalloon
