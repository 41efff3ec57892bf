#include "VUKMediaImageView.h"

#include "VUKMediaImageViewDelegate.h"
#include "VUKPageImageReader.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// Resizing the frame can make scroll bars come and go, which resizes the
// visible area and asks for the frame again; beyond this depth the frame is
// left as it is so that the two cannot chase each other.
constexpr int MaximumFrameNesting = 3;

const QColor CornerColor = QColor::fromRgbF(1.0f / 3, 1.0f / 3, 1.0f / 3);

int ceilSize(double length)
{
    // A sliver of a point left over by the scale arithmetic does not widen the
    // frame. Zoomed in far enough, the page outgrows what a widget can be: the
    // frame stops at the largest widget size.
    return int(std::clamp(std::ceil(length - 0.01), 0.0, double(QWIDGETSIZE_MAX)));
}

} // namespace

VUKMediaImageView::VUKMediaImageView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::OpenHandCursor);
}

VUKMediaImageView::~VUKMediaImageView()
{
    if (m_watchedViewport)
        m_watchedViewport->removeEventFilter(this);
    m_delegate = nullptr;
}

QScrollArea *VUKMediaImageView::enclosingScrollArea() const
{
    QWidget *viewport = parentWidget();
    return viewport ? qobject_cast<QScrollArea *>(viewport->parentWidget()) : nullptr;
}

void VUKMediaImageView::watchViewport()
{
    QScrollArea *area = enclosingScrollArea();
    QWidget *viewport = area ? area->viewport() : nullptr;
    if (viewport == m_watchedViewport)
        return;
    if (m_watchedViewport)
        m_watchedViewport->removeEventFilter(this);
    m_watchedViewport = viewport;
    if (viewport)
        viewport->installEventFilter(this);
}

bool VUKMediaImageView::eventFilter(QObject *watched, QEvent *event)
{
    // The visible area changed size: fit the frame to it again.
    if (watched == m_watchedViewport && event->type() == QEvent::Resize)
        reloadImage();
    return QWidget::eventFilter(watched, event);
}

void VUKMediaImageView::setMediaFileURL(const QUrl &url)
{
    if (url == m_mediaFileURL)
        return;
    m_mediaFileURL = url;
    if (QScrollArea *area = enclosingScrollArea()) {
        area->horizontalScrollBar()->setValue(0);
        area->verticalScrollBar()->setValue(0);
    }
    m_page.setPage(VUKPageImage());
    m_loadAttempted = false;
    m_loadError = VUKError();
    reloadImage();
}

void VUKMediaImageView::ensureLoaded()
{
    if (m_loadAttempted)
        return;
    m_loadAttempted = true;
    if (m_mediaFileURL.isEmpty())
        return;
    if (!m_mediaFileURL.isLocalFile()) {
        m_loadError = VUKError::withDescription(VUKPageImageReader::ErrorDomain, VUKPageImageReader::FileNotReadable,
            QStringLiteral("Only page images on this computer can be shown."));
        return;
    }
    VUKError error;
    std::optional<VUKPageImage> page = VUKPageImageReader::read(m_mediaFileURL.toLocalFile(), &error);
    if (!page) {
        m_loadError = error;
        qWarning("%s %s", qUtf8Printable(error.localizedDescription()), qUtf8Printable(error.localizedFailureReason()));
        return;
    }
    m_page.setPage(std::move(*page));
}

QSizeF VUKMediaImageView::mediaImageSize()
{
    ensureLoaded();
    return m_page.page().isNull() ? QSizeF(0, 0) : m_page.page().unitSize();
}

QImage VUKMediaImageView::displayedImage()
{
    ensureLoaded();
    return m_page.displayImage();
}

void VUKMediaImageView::setZoomMode(std::int32_t mode)
{
    m_zoomMode = mode;
    setScaleFactorByZoomMode();
}

void VUKMediaImageView::setScaleFactorByZoomMode()
{
    if (m_zoomMode == VUKImageGeometry::TypedZoom) {
        // The typed scale was stored already: fit the frame to it.
        reloadImage();
        if (m_delegate)
            m_delegate->scaleFactorDidChange(m_scaleFactor);
        return;
    }
    const std::optional<double> scale = VUKImageGeometry::scaleForZoomMode(
        m_zoomMode, m_scaleFactor, contentSize(), VUKImageGeometry::turnedSize(mediaImageSize(), m_rotationAngle));
    if (!scale || *scale == m_scaleFactor || !std::isfinite(*scale) || *scale <= 0)
        return;
    m_scaleFactor = *scale;
    reloadImage();
    if (m_delegate)
        m_delegate->scaleFactorDidChange(m_scaleFactor);
}

void VUKMediaImageView::setRotationAngle(double degrees)
{
    const double folded = VUKImageGeometry::foldAngle(degrees);
    if (folded == m_rotationAngle)
        return;
    m_rotationAngle = folded;
    reloadImage();
}

void VUKMediaImageView::setBrightness(std::int64_t brightness)
{
    if (brightness == m_page.brightness())
        return;
    m_page.setBrightness(brightness);
    reloadImage();
}

void VUKMediaImageView::setContrast(std::int64_t contrast)
{
    if (contrast == m_page.contrast())
        return;
    m_page.setContrast(contrast);
    reloadImage();
}

void VUKMediaImageView::setHighContrast(bool on)
{
    if (on == m_page.isHighContrast())
        return;
    m_page.setHighContrast(on);
    if (on) {
        m_page.setBrightness(0);
        m_page.setContrast(0);
    }
    reloadImage();
}

void VUKMediaImageView::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    update();
}

void VUKMediaImageView::reloadFilteredImage()
{
    // The filtered picture follows the settings by itself; a redraw picks it up.
    update();
}

QSizeF VUKMediaImageView::contentSize() const
{
    if (QScrollArea *area = enclosingScrollArea())
        return area->viewport()->size();
    return size();
}

QSizeF VUKMediaImageView::transformedSize()
{
    return VUKImageGeometry::transformedSize(mediaImageSize(), m_scaleFactor, m_rotationAngle);
}

void VUKMediaImageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Outside a scroll area (a preview) the view is its own visible area: a
    // size given by its layout is fitted again.
    if (!enclosingScrollArea() && m_frameNesting == 0)
        reloadImage();
}

void VUKMediaImageView::reloadImage()
{
    watchViewport();
    setFrameSize(contentSize());
    update();
}

QRectF VUKMediaImageView::visibleRect() const
{
    QScrollArea *area = enclosingScrollArea();
    if (!area)
        return QRectF(0, 0, width(), height());
    const QSize viewport = area->viewport()->size();
    const double top = area->verticalScrollBar()->value();
    return QRectF(
        area->horizontalScrollBar()->value(), height() - top - viewport.height(), viewport.width(), viewport.height());
}

void VUKMediaImageView::scrollVisibleOriginTo(const QPointF &origin)
{
    QScrollArea *area = enclosingScrollArea();
    if (!area)
        return;
    const double viewportHeight = area->viewport()->height();
    area->horizontalScrollBar()->setValue(int(std::lround(origin.x())));
    area->verticalScrollBar()->setValue(int(std::lround(height() - origin.y() - viewportHeight)));
}

void VUKMediaImageView::scrollBy(const QPointF &step)
{
    scrollVisibleOriginTo(visibleRect().topLeft() + step);
}

void VUKMediaImageView::setFrameSize(QSizeF requested)
{
    if (m_frameNesting >= MaximumFrameNesting)
        return;
    ++m_frameNesting;
    const QRectF visibleBefore = visibleRect();
    const QSizeF documentBefore = size();
    const QSizeF clip = contentSize();
    const QSizeF adjusted = VUKImageGeometry::frameSize(m_zoomMode, requested, transformedSize(), clip, clip);
    const QSize target(std::max(0, ceilSize(adjusted.width())), std::max(0, ceilSize(adjusted.height())));
    const bool resized = target != size();
    if (resized)
        resize(target);
    if (VUKImageGeometry::frameResizeRecomputesScale(m_zoomMode))
        setScaleFactorByZoomMode();
    if (resized)
        scrollVisibleOriginTo(VUKImageGeometry::originKeepingCentre(visibleBefore, documentBefore, size()));
    --m_frameNesting;
    if (resized)
        Q_EMIT frameSizeChanged();
}

QRectF VUKMediaImageView::imageRectToWidget(const QRectF &imageRect)
{
    return VUKImageGeometry::imageRectToWidget(imageRect, size(), m_scaleFactor, mediaImageSize());
}

QPointF VUKMediaImageView::widgetPointToImage(const QPointF &widgetPoint)
{
    return VUKImageGeometry::widgetPointToImage(widgetPoint, size(), m_scaleFactor, mediaImageSize());
}

void VUKMediaImageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), m_backgroundColor);
    ensureLoaded();
    const QImage &image = m_page.displayImage();
    if (image.isNull())
        return;
    const QSizeF units = m_page.page().unitSize();
    const QPointF centre = QRectF(rect()).center();
    if (VUKImageGeometry::drawsCornerBox(m_rotationAngle)) {
        const QSizeF turned = transformedSize();
        painter.fillRect(QRectF(centre - QPointF(turned.width() / 2, turned.height() / 2), turned), CornerColor);
    }
    // While panning the picture follows the pointer at once; it is drawn
    // smoothly again when the pan ends.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !m_panning);
    painter.translate(centre);
    painter.rotate(m_rotationAngle);
    painter.scale(m_scaleFactor * units.width() / image.width(), m_scaleFactor * units.height() / image.height());
    painter.drawImage(QPointF(-image.width() / 2.0, -image.height() / 2.0), image);
}

void VUKMediaImageView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_panning = true;
    m_lastPanPoint = event->globalPosition();
    setCursor(Qt::ClosedHandCursor);
}

void VUKMediaImageView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_panning)
        return;
    const QPointF delta = event->globalPosition() - m_lastPanPoint;
    m_lastPanPoint = event->globalPosition();
    if (QScrollArea *area = enclosingScrollArea()) {
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->value() - int(std::lround(delta.x())));
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() - int(std::lround(delta.y())));
    }
}

void VUKMediaImageView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_panning) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_panning = false;
    setCursor(Qt::OpenHandCursor);
    update();
}
