/*
 * Computes scales, sizes, positions and scroll steps for the page view from the arguments alone,
 * with no state kept between calls. Turning goes through one rotation helper, which the bounding
 * box and the angle-taking conversions share through the same sine and cosine. The conversions
 * without an angle are worked out with y upwards, and their widget forms only flip the result or
 * the input. Those with an angle work about the centres of picture and frame instead, and at 0
 * degrees both ways agree.
 */
#include "VUKImageGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace VUKImageGeometry {

namespace {

// Indexed by mode − Zoom25, so the order must follow ZoomMode from Zoom25 to Zoom400.
constexpr double FixedScales[] = {0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0};

// Sine and cosine that are exact at multiples of 90 degrees, so that a page
// turned a quarter keeps whole sizes.
void sineCosine(double degrees, double &sine, double &cosine)
{
    const double quarter = degrees / 90.0;
    if (quarter == std::floor(quarter)) {
        // The fmod brings the value into int's range before the cast, and adding 4 lifts negative
        // turns: −90 gives quarter −1, so q = 3, sine −1 and cosine 0.
        const int q = ((int(std::fmod(quarter, 4.0)) % 4) + 4) % 4;
        static const double sines[] = {0, 1, 0, -1};
        static const double cosines[] = {1, 0, -1, 0};
        sine = sines[q];
        cosine = cosines[q];
        return;
    }
    const double radians = degrees * std::numbers::pi / 180.0;
    sine = std::sin(radians);
    cosine = std::cos(radians);
}

// `vector` turned by `degrees`, clockwise on a screen whose y runs downwards.
QPointF turned(const QPointF &vector, double degrees)
{
    double sine = 0, cosine = 1;
    sineCosine(degrees, sine, cosine);
    // With y downwards this formula turns clockwise: (1, 0) at 90 degrees becomes (0, 1), so right
    // becomes down.
    return QPointF(vector.x() * cosine - vector.y() * sine, vector.x() * sine + vector.y() * cosine);
}

QPointF centreOf(QSizeF size)
{
    return QPointF(size.width() / 2, size.height() / 2);
}

} // namespace

std::optional<double> scaleForZoomMode(std::int32_t mode, double currentScale, QSizeF contentSize, QSizeF turnedSize)
{
    const double tw = turnedSize.width();
    const double th = turnedSize.height();
    const double cw = contentSize.width();
    const double ch = contentSize.height();
    switch (mode) {
    case FitImage:
        if (tw <= 0 || th <= 0 || cw <= 0 || ch <= 0)
            return std::nullopt;
        // The relatively wider side limits the scale: 2000 × 1000 in 800 × 600 compares 2 with
        // 1.33 and gives 800 ÷ 2000 = 0.4. Ratios equal as 32-bit floats take the height.
        if (float(tw / th) > float(cw / ch))
            return cw / tw;
        return ch / th;
    case FitWidth:
        if (tw <= 0 || cw <= 0)
            return std::nullopt;
        return cw / tw;
    case FitHeight:
        if (th <= 0 || ch <= 0)
            return std::nullopt;
        return ch / th;
    case TypedZoom: return currentScale;
    // Steps are relative to the current scale, so in and out do not cancel: 1 becomes about 1.1,
    // then about 0.99.
    case ZoomIn: return currentScale + currentScale * ZoomStep;
    case ZoomOut: return currentScale - currentScale * ZoomStep;
    default:
        // Value 11 belongs to no mode and ends as nothing, like other unknown values.
        if (mode >= Zoom25 && mode <= Zoom400)
            return FixedScales[mode - Zoom25];
        return std::nullopt;
    }
}

double foldAngle(double degrees)
{
    if (degrees >= 360)
        return degrees - 360;
    if (degrees <= -360)
        return degrees + 360;
    return degrees;
}

QSizeF turnedSize(QSizeF size, double degrees)
{
    double sine = 0, cosine = 1;
    sineCosine(degrees, sine, cosine);
    const double w = size.width();
    const double h = size.height();
    // A 200 × 100 picture gives exactly 100 × 200 at 90 degrees; at 45 degrees both sides are
    // about 212.1.
    return QSizeF(std::abs(w * cosine) + std::abs(h * sine), std::abs(w * sine) + std::abs(h * cosine));
}

QSizeF transformedSize(QSizeF size, double scale, double degrees)
{
    return turnedSize(size * scale, degrees);
}

bool drawsCornerBox(double degrees)
{
    return std::fmod(std::round(degrees), 90.0) != 0;
}

QSizeF frameSize(std::int32_t mode, QSizeF requested, QSizeF transformed, QSizeF clipBounds, QSizeF clipFrame)
{
    if (mode == FitImage)
        return clipFrame;
    if (mode == FitWidth)
        return QSizeF(requested.width(), std::max(transformed.height(), clipBounds.height()));
    if (mode == FitHeight)
        return QSizeF(std::max(transformed.width(), clipBounds.width()), requested.height());
    // Typed zoom and the zoom steps are in this range too; the frame never gets smaller than the
    // visible area, whatever was requested.
    if (mode >= Zoom25 && mode <= ZoomOut)
        return QSizeF(
            std::max(transformed.width(), clipBounds.width()), std::max(transformed.height(), clipBounds.height()));
    return requested;
}

bool frameResizeRecomputesScale(std::int32_t mode)
{
    // A zoom step is taken from the current scale, so recomputing it at each resize would zoom
    // again.
    return mode != TypedZoom && mode != ZoomIn && mode != ZoomOut;
}

QPointF originKeepingCentre(const QRectF &visibleBefore, QSizeF documentBefore, QSizeF newSize)
{
    const QPointF centre = visibleBefore.center();
    QPointF origin = visibleBefore.topLeft();
    // Each axis is guarded against division by zero on its own. For 100 to 300 visible of 1000,
    // now 2000, the centre 200 moves to 400 and the origin to 300.
    if (documentBefore.width() > 0)
        origin.setX(std::max(0.0, centre.x() / documentBefore.width() * newSize.width() - visibleBefore.width() / 2));
    if (documentBefore.height() > 0)
        origin.setY(
            std::max(0.0, centre.y() / documentBefore.height() * newSize.height() - visibleBefore.height() / 2));
    return origin;
}

QRectF imageRectToView(const QRectF &imageRect, QSizeF frame, double scale, QSizeF pictureSize)
{
    const double x0 = frame.width() / 2 - pictureSize.width() * scale / 2;
    const double y0 = frame.height() / 2 + pictureSize.height() * scale / 2;
    // With y upwards a rectangle's origin is its lower edge, hence y + height. For frame 400 ×
    // 400, picture 200 × 100 and scale 2, y0 is 300 and the image rectangle (10, 20, 30, 40)
    // becomes (20, 180, 60, 80).
    return QRectF(x0 + scale * imageRect.x(), y0 - scale * (imageRect.y() + imageRect.height()),
        scale * imageRect.width(), scale * imageRect.height());
}

QPointF viewPointToImage(const QPointF &viewPoint, QSizeF frame, double scale, QSizeF pictureSize)
{
    if (scale == 0)
        return QPointF(0, 0);
    const double x0 = frame.width() / 2 - pictureSize.width() * scale / 2;
    const double y0 = frame.height() / 2 + pictureSize.height() * scale / 2;
    return QPointF((viewPoint.x() - x0) / scale, (y0 - viewPoint.y()) / scale);
}

QPointF imagePointToWidget(const QPointF &imagePoint, QSizeF frame, double scale, QSizeF pictureSize, double degrees)
{
    // Scaled about the picture's centre, turned, then moved to the frame's centre; the turn must
    // come before the move, or it would go round the widget's corner.
    return centreOf(frame) + turned((imagePoint - centreOf(pictureSize)) * scale, degrees);
}

QPointF widgetPointToImage(const QPointF &widgetPoint, QSizeF frame, double scale, QSizeF pictureSize, double degrees)
{
    if (scale == 0)
        return QPointF(0, 0);
    // Undoes imagePointToWidget; the division may follow the turn because the scale is the same on
    // both axes.
    return centreOf(pictureSize) + turned(widgetPoint - centreOf(frame), -degrees) / scale;
}

QPolygonF turnedImageRectToWidget(
    const QRectF &imageRect, QSizeF frame, double scale, QSizeF pictureSize, double degrees)
{
    QPolygonF corners;
    for (const QPointF &corner :
        {imageRect.topLeft(), imageRect.topRight(), imageRect.bottomRight(), imageRect.bottomLeft()})
        corners.append(imagePointToWidget(corner, frame, scale, pictureSize, degrees));
    return corners;
}

QPointF pageOffsetForScreenOffset(const QPointF &offset, double degrees)
{
    // At 90 degrees a step right on the screen, (1, 0), becomes (0, −1), a step up the page.
    return turned(offset, -degrees);
}

double panStep(double scale)
{
    if (scale == 0)
        return 1;
    // Scale 0.25 gives 20 and scale 2 gives 3, as 2.5 rounds away from zero; at large scales the
    // quotient rounds to 0 and the minimum keeps the pan moving.
    return std::max(1.0, double(std::round(float(5.0 / scale))));
}

double pagePanStep(double visibleExtent)
{
    return 0.875 * visibleExtent;
}

double highlightStep(double scale)
{
    const double step = 10.0 / (scale / 5.0);
    // Scale 2 gives 25 image units. A scale of 0 makes the quotient infinite and a negative one
    // makes it negative; both fall back to 1.
    return step > 0 && std::isfinite(step) ? step : 1.0;
}

QPointF constrainedScrollOrigin(const QPointF &wanted, QSizeF document, QSizeF visible)
{
    // Limits are held at 0 or more because std::clamp needs its lower bound not above its upper
    // one.
    const double maxX = std::max(0.0, document.width() - visible.width());
    const double maxY = std::max(0.0, document.height() - visible.height());
    return QPointF(std::clamp(wanted.x(), 0.0, maxX), std::clamp(wanted.y(), 0.0, maxY));
}

QRectF flipped(const QRectF &rect, double height)
{
    return QRectF(rect.x(), height - rect.y() - rect.height(), rect.width(), rect.height());
}

QRectF imageRectToWidget(const QRectF &imageRect, QSizeF frame, double scale, QSizeF pictureSize)
{
    return flipped(imageRectToView(imageRect, frame, scale, pictureSize), frame.height());
}

QPointF widgetPointToImage(const QPointF &widgetPoint, QSizeF frame, double scale, QSizeF pictureSize)
{
    return viewPointToImage(QPointF(widgetPoint.x(), frame.height() - widgetPoint.y()), frame, scale, pictureSize);
}

} // namespace VUKImageGeometry
