#pragma once

#include <QPainterPath>
#include <QRectF>

#include <cstdint>

// The shape of a getting-started tip: a balloon with cut corners, 20 inside
// the frame on every side so that an arrow (a triangle 40 wide and 20 deep)
// can point out of any side. Coordinates: origin at the top left, y downward.
namespace VUKTooltipBalloon {

// Where the arrow sits: on which side and at which position along it.
enum ArrowType : std::int32_t {
    NoArrow = 0,
    TopStart = 1,
    TopMiddle = 2,
    TopEnd = 3,
    RightStart = 4,
    RightMiddle = 5,
    RightEnd = 6,
    BottomStart = 7,
    BottomMiddle = 8,
    BottomEnd = 9,
    LeftStart = 10,
    LeftMiddle = 11,
    LeftEnd = 12,
};

// The view is the tip's content grown by this on every side; the content
// (title strip, separator, close button, text) sits at (Margin, Margin).
constexpr double Margin = 23;
constexpr double ArrowRoom = 20;
constexpr double TitleHeight = 20;
constexpr double SeparatorHeight = 3;
constexpr double CloseButtonSize = 20;

// The arrow's offset from the start of a side `length` long: 10 at the
// start, length / 2 − 20 (whole-number halving) in the middle, length − 50
// at the end.
double arrowOffset(std::int32_t arrowType, double length);

// The outline for a frame; values are cut to whole numbers first. Any arrow
// type outside 1 to 12 draws no arrow.
QPainterPath backgroundPathForFrameRect(const QRectF &frame, std::int32_t arrowType);

} // namespace VUKTooltipBalloon
