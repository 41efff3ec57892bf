#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

// The measures of the guides overlay, in view points with the origin at the
// top left and y downwards: rulers, guides, the auto-guide band and the
// conversions between the band and image units.
namespace VUKImageGuidesGeometry {

constexpr double RulerThickness = 17.5;
constexpr double ScrollInset = 18.5;
constexpr int MaximumGuidesPerDirection = 50;
constexpr double GuideThickness = 5;
constexpr double TickStart = 21.5;
constexpr double TickStep = 5;
constexpr double ShortTickEnd = 12.5;
constexpr int LongTickPeriod = 50;
constexpr double BandDefaultY = 53;
constexpr double BandDefaultHeight = 30;
constexpr double BandMinimumHeight = 6;
constexpr double BandHandleWidth = 20;
// The least height the band reports, in image units.
constexpr double MinimumContentHeight = 5;

QRectF horizontalRulerRect(QSizeF bounds);
QRectF verticalRulerRect(QSizeF bounds);
// The scroll view's frame: inset for the rulers in guides mode, else the whole overlay.
QRectF scrollViewRect(QSizeF bounds, bool guidesMode);

// A new vertical guide for a press at x, and a new horizontal one for a press at y.
QRectF verticalGuideFrame(double x, double overlayHeight);
QRectF horizontalGuideFrame(double y, double overlayWidth);
// A guide's handle and line in its own coordinates.
QRectF guideHandleRect(bool vertical, QSizeF guideSize);
QRectF guideLineRect(bool vertical, QSizeF guideSize);
// A guide's origin while dragged: its line follows the pointer (overlay coordinates).
QPointF draggedGuideOrigin(bool vertical, const QPointF &pointer, const QPointF &origin);
// Whether a guide dropped at `origin` lies on its ruler and goes.
bool isOnRuler(bool vertical, const QPointF &origin);

// One tick of a ruler: its position along the ruler and where it ends across
// it (12.5 for a short tick, 0 for a long one that crosses the whole ruler).
struct Tick {
    double position;
    double end;
};
QList<Tick> rulerTicks(double length);

QRectF defaultBandFrame(double overlayWidth);
QRectF bandHandleRect(QSizeF bandSize);
QRectF bandHandleShadowRect(QSizeF bandSize);
QRectF bandMoveArea(QSizeF bandSize);
QRectF bandTopLine(QSizeF bandSize);
QRectF bandResizeArea(QSizeF bandSize);
// The band's height while resized: max(6, pointer y − band y), as 32-bit floats.
double resizedBandHeight(double pointerY, double bandY);
// The band's y while moved, kept between 17.5 and the overlay's height − 17.5.
double movedBandY(double pointerY, double pressY, double overlayHeight);

// The band (top y `bandTop`, `bandHeight` high, overlay coordinates) in image
// units: x is the height of its top edge above the bottom edge of the page
// view, y its height (at least 5). `scrollFrame` is where the page's visible
// area lies in the overlay, `visibleBottom` how far the visible area's bottom
// edge lies above the page view's bottom edge.
QPointF bandToContent(double bandTop, double bandHeight, const QRectF &scrollFrame, double visibleBottom, double scale);

// Placing the band for a coordinate in image units. The page is scrolled so
// the band shows: `scrollBottom` is the visible area's new bottom edge above
// the page view's bottom, `bandTop` and `bandHeight` the band in the overlay.
struct BandPlacement {
    double scrollBottom;
    double bandTop;
    double bandHeight;
};
BandPlacement contentToBand(
    const QPointF &content, const QRectF &scrollFrame, double documentHeight, double visibleHeight, double scale);

} // namespace VUKImageGuidesGeometry
