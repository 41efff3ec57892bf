/*
 * Computes where rulers, guides and the band lie in the overlay, and how pointer positions move or
 * resize them, without keeping state. The band's position in image units is measured upwards from
 * the page's bottom, while overlay coordinates run downwards. bandToContent reads it for the
 * present scroll position; contentToBand goes the other way and first chooses a new scroll
 * position.
 */
#include "VUKImageGuidesGeometry.h"

#include <algorithm>
#include <cmath>

namespace VUKImageGuidesGeometry {

QRectF horizontalRulerRect(QSizeF bounds)
{
    return QRectF(RulerThickness, 0, bounds.width() - RulerThickness, RulerThickness);
}

QRectF verticalRulerRect(QSizeF bounds)
{
    return QRectF(0, RulerThickness, RulerThickness, bounds.height() - RulerThickness);
}

QRectF scrollViewRect(QSizeF bounds, bool guidesMode)
{
    if (!guidesMode)
        return QRectF(QPointF(0, 0), bounds);
    return QRectF(ScrollInset, ScrollInset, bounds.width() - ScrollInset, bounds.height() - ScrollInset);
}

QRectF verticalGuideFrame(double x, double overlayHeight)
{
    // A press at 100 gives a guide from 98 to 103, in which guideLineRect's line covers 101 to
    // 103.
    return QRectF(x - 2, 0, GuideThickness, overlayHeight);
}

QRectF horizontalGuideFrame(double y, double overlayWidth)
{
    return QRectF(0, y + 2, overlayWidth, GuideThickness);
}

QRectF guideHandleRect(bool vertical, QSizeF guideSize)
{
    return vertical ? QRectF(0, 0, guideSize.width(), 17) : QRectF(0, 0, 17, guideSize.height());
}

QRectF guideLineRect(bool vertical, QSizeF guideSize)
{
    // Starting at 17.5 with 32.5 taken off, the line stops 15 short of the guide's end.
    return vertical ? QRectF(3, RulerThickness, 2, guideSize.height() - 32.5)
                    : QRectF(RulerThickness, 3, guideSize.width() - 32.5, 2);
}

QPointF draggedGuideOrigin(bool vertical, const QPointF &pointer, const QPointF &origin)
{
    return vertical ? QPointF(pointer.x() - 2, origin.y()) : QPointF(origin.x(), pointer.y() - 2);
}

bool isOnRuler(bool vertical, const QPointF &origin)
{
    // Tests the guide's origin, not the pointer: with the drag offset of 2, a pointer at 19.5 is
    // just off the ruler.
    return (vertical ? origin.x() : origin.y()) < RulerThickness;
}

QList<Tick> rulerTicks(double length)
{
    QList<Tick> ticks;
    for (double position = TickStart; position < length; position += TickStep) {
        // Taking off 1.5 makes the positions whole multiples of 5 from 20 on, so the long ticks
        // fall at 51.5, 101.5 and so on.
        const bool longTick = static_cast<long long>(position - 1.5) % LongTickPeriod == 0;
        ticks.append(Tick{position, longTick ? 0.0 : ShortTickEnd});
    }
    return ticks;
}

QRectF defaultBandFrame(double overlayWidth)
{
    return QRectF(0, BandDefaultY, overlayWidth, BandDefaultHeight);
}

QRectF bandHandleRect(QSizeF bandSize)
{
    return QRectF(0, 0, BandHandleWidth, bandSize.height() - 1);
}

QRectF bandHandleShadowRect(QSizeF bandSize)
{
    return QRectF(1, 2, BandHandleWidth, bandSize.height() - 1);
}

QRectF bandMoveArea(QSizeF bandSize)
{
    return QRectF(0, 0, BandHandleWidth, bandSize.height() - 5);
}

QRectF bandTopLine(QSizeF bandSize)
{
    return QRectF(RulerThickness, 0, bandSize.width() - 32.5, 2);
}

QRectF bandResizeArea(QSizeF bandSize)
{
    // Takes the 5 points bandMoveArea leaves free: in a band 30 high, 0 to 25 moves and 25 to 30
    // resizes.
    return QRectF(0, std::max(0.0, bandSize.height() - 5), BandHandleWidth, 5);
}

double resizedBandHeight(double pointerY, double bandY)
{
    return std::max(float(BandMinimumHeight), float(pointerY) - float(bandY));
}

double movedBandY(double pointerY, double pressY, double overlayHeight)
{
    const double y = pointerY - pressY - 2;
    // The upper limit is applied first, so in an overlay less than 35 high the top limit of 17.5
    // wins.
    return std::max(RulerThickness, std::min(y, overlayHeight - RulerThickness));
}

QPointF bandToContent(double bandTop, double bandHeight, const QRectF &scrollFrame, double visibleBottom, double scale)
{
    if (scale == 0)
        return QPointF(0, MinimumContentHeight);
    // With the scroll frame's bottom at 618.5, bandTop 118.5, visibleBottom 200 and scale 2, this
    // is (500 + 200) ÷ 2 = 350.
    const double position = (scrollFrame.y() + scrollFrame.height() - bandTop + visibleBottom) / scale;
    const double height = std::max(MinimumContentHeight, bandHeight / scale);
    return QPointF(position, height);
}

BandPlacement contentToBand(
    const QPointF &content, const QRectF &scrollFrame, double documentHeight, double visibleHeight, double scale)
{
    const double y = scale * content.x();
    const double height = scale * content.y();
    const double highest = std::max(0.0, documentHeight - visibleHeight);
    const double constrained = std::clamp(y, 0.0, highest);
    double wanted;
    if (y < 0)
        wanted = 0;
    else if (y > documentHeight)
        wanted = documentHeight;
    else if (y - constrained < RulerThickness)
        wanted = constrained - visibleHeight / 2;
    else
        wanted = constrained;
    // Clamped again, since half a visible height less can fall below 0, and documentHeight can
    // exceed the highest origin.
    const double scrolled = std::clamp(wanted, 0.0, highest);
    return BandPlacement{scrolled, scrollFrame.y() + scrollFrame.height() - (y - scrolled), height};
}

} // namespace VUKImageGuidesGeometry
