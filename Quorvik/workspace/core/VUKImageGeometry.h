#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <optional>

// The arithmetic of the page view: zoom modes and their scale factors,
// rotation, the view's frame size, and the conversions between image
// coordinates (origin at the top left of the unturned page, y downwards, in
// image units) and view coordinates (origin at the bottom left of the view,
// y upwards, in points). The conversions that take no angle ignore the
// rotation; those that take one follow the page as the page view draws it.
namespace VUKImageGeometry {

enum ZoomMode : std::int32_t {
    FitImage = 0,
    FitWidth = 1,
    FitHeight = 2,
    Zoom25 = 3,
    Zoom50 = 4,
    Zoom75 = 5,
    Zoom100 = 6,
    Zoom150 = 7,
    Zoom200 = 8,
    Zoom300 = 9,
    Zoom400 = 10,
    TypedZoom = 12,
    ZoomIn = 13,
    ZoomOut = 14,
};

// The number of modes the zoom list offers (0 to 10).
constexpr int ZoomListCount = 11;
// The zoom step: 0.1 as a 32-bit float.
constexpr double ZoomStep = 0.10000000149011612;

// The scale for `mode` given the current scale, the visible content area and
// the turned picture size; nothing when the mode leaves the scale unchanged
// (or a fit mode has nothing to fit).
std::optional<double> scaleForZoomMode(std::int32_t mode, double currentScale, QSizeF contentSize, QSizeF turnedSize);

// An angle folded once towards the range (-360, 360): 360 or more loses 360,
// -360 or less gains 360 (800 becomes 440).
double foldAngle(double degrees);

// The bounding box of a picture of `size` turned by `degrees`, unscaled.
QSizeF turnedSize(QSizeF size, double degrees);
// The same, scaled.
QSizeF transformedSize(QSizeF size, double scale, double degrees);

// Whether the turned page leaves corners to be shown dark grey: the angle,
// rounded to a whole number, is not a multiple of 90.
bool drawsCornerBox(double degrees);

// The view's frame size for `mode` when `requested` is asked: `transformed`
// is the turned picture's scaled size, `clipBounds` the visible area's size
// and `clipFrame` the scroll view's content frame size.
QSizeF frameSize(std::int32_t mode, QSizeF requested, QSizeF transformed, QSizeF clipBounds, QSizeF clipFrame);

// Whether resizing the frame recomputes the scale for the mode (all but the
// typed zoom and the zoom steps).
bool frameResizeRecomputesScale(std::int32_t mode);

// The visible area's new origin after the view was resized, keeping the
// visible centre on the same relative place: `visibleBefore` is the visible
// rectangle (in view coordinates, y upwards), `documentBefore` the view's size
// before. The origin is kept when the old size is empty.
QPointF originKeepingCentre(const QRectF &visibleBefore, QSizeF documentBefore, QSizeF newSize);

// An image rectangle in view coordinates (y upwards): with frame F, scale s
// and picture size (Iw, Ih), the image's left edge is at F.w/2 − Iw·s/2 and
// its top edge at F.h/2 + Ih·s/2.
QRectF imageRectToView(const QRectF &imageRect, QSizeF frame, double scale, QSizeF pictureSize);
// A view point (y upwards) as an image point; the origin with scale 0.
QPointF viewPointToImage(const QPointF &viewPoint, QSizeF frame, double scale, QSizeF pictureSize);

// The same conversions for Qt's widget coordinates (origin at the top left,
// y downwards).
QRectF imageRectToWidget(const QRectF &imageRect, QSizeF frame, double scale, QSizeF pictureSize);
QPointF widgetPointToImage(const QPointF &widgetPoint, QSizeF frame, double scale, QSizeF pictureSize);

// Where the page view draws an image point when the page is turned by
// `degrees` about the view's centre (positive angles turn clockwise on the
// screen), in widget coordinates (y downwards).
QPointF imagePointToWidget(const QPointF &imagePoint, QSizeF frame, double scale, QSizeF pictureSize, double degrees);
// The image point drawn at a widget point of the turned page; the origin with
// scale 0.
QPointF widgetPointToImage(const QPointF &widgetPoint, QSizeF frame, double scale, QSizeF pictureSize, double degrees);
// The corners of an image rectangle on the turned page, in widget
// coordinates: the rectangle's top left, top right, bottom right and bottom
// left corners. Upright again at quarter turns.
QPolygonF turnedImageRectToWidget(
    const QRectF &imageRect, QSizeF frame, double scale, QSizeF pictureSize, double degrees);
// A step along the screen's axes as the step on the turned page that shows
// as it: the step turned back by the angle.
QPointF pageOffsetForScreenOffset(const QPointF &offset, double degrees);

// The scroll step of the pan actions: max(1, round(5 ÷ scale)) points, the
// quotient taken as a 32-bit float; 1 for a scale of 0.
double panStep(double scale);
// The scroll step of the page-pan actions: 0.875 of the visible extent.
double pagePanStep(double visibleExtent);
// The step of the highlight's arrow actions in image units: 10 ÷ (scale ÷ 5),
// that is 50 view points at any scale; 1 when that is not greater than 0.
double highlightStep(double scale);

// A scroll origin kept where the document lets the visible area go: between
// 0 and the document's size less the visible size (0 when that is negative).
QPointF constrainedScrollOrigin(const QPointF &wanted, QSizeF document, QSizeF visible);

// A rectangle given with y upwards in a view of `height` given with y
// downwards, and back (the same formula).
QRectF flipped(const QRectF &rect, double height);

} // namespace VUKImageGeometry
