/*
 * Shows one page picture inside a scroll area and keeps frame, scale and scroll position in step
 * while the file, zoom, angle or visible area changes. A new URL takes its size from the file
 * header and starts a decoding; pageDidLoad puts the picture in later. Changes of size, scale,
 * angle or filter go through reloadImage to setFrameSize, which may call setScaleFactorByZoomMode,
 * which comes back to reloadImage when the scale moved; m_frameNesting bounds that loop. Scroll
 * positions are handed out with y upwards from the bottom, while scroll bars and painter count
 * downwards.
 */
#include "VUKMediaImageView.h"

#include "VUKMediaImageViewDelegate.h"
#include "VUKPageImageLoader.h"
#include "VUKPageImageReader.h"
#include "VUKProgressIndicator.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QProgressBar>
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

// 612.004 becomes 612, 612.4 becomes 613. The clamp comes before the cast because a double beyond
// the range of int has no defined conversion.
int ceilSize(double length)
{
    // A sliver of a point left over by the scale arithmetic does not widen the
    // frame. Zoomed in far enough, the page outgrows what a widget can be: the
    // frame stops at the largest widget size.
    return int(std::clamp(std::ceil(length - 0.01), 0.0, double(QWIDGETSIZE_MAX)));
}

} // namespace

// The callback drops the file name it is given, so pageDidLoad cannot tell which file a picture
// belongs to; setMediaFileURL must cancel the old decoding before it starts another.
VUKMediaImageView::VUKMediaImageView(QWidget *parent)
    : QWidget(parent),
      m_loader(
          std::make_unique<VUKPageImageLoader>([this](const QString &, std::optional<VUKPageImage> page,
                                                   const VUKError &error) { pageDidLoad(std::move(page), error); }))
{
    // Qt does not erase the background for this widget, so paintEvent has to fill the exposed area
    // itself, with or without a picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::OpenHandCursor);
}

VUKMediaImageView::~VUKMediaImageView()
{
    // The loader goes first, while the page, the wait bar and the other members its callback
    // touches still exist.
    m_loader.reset();
    // The bar may be a child of the viewport instead of this view, so it would not go away with
    // the view by itself.
    delete m_waitIndicator.data();
    if (m_watchedViewport)
        m_watchedViewport->removeEventFilter(this);
    m_delegate = nullptr;
}

QScrollArea *VUKMediaImageView::enclosingScrollArea() const
{
    // QScrollArea makes the viewport the parent of its document, so the area is the grandparent.
    // Without such a grandparent the result is null and the view counts as its own visible area.
    QWidget *viewport = parentWidget();
    return viewport ? qobject_cast<QScrollArea *>(viewport->parentWidget()) : nullptr;
}

// Runs on every reloadImage, so a view moved into another scroll area changes its event filter at
// the next reload.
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
    if (watched == m_watchedViewport && event->type() == QEvent::Resize) {
        reloadImage();
        placeWaitIndicator();
    }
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
    // An empty page and an invalid header size make mediaImageSize return 0 by 0 until the new
    // header has been read.
    m_page.setPage(VUKPageImage());
    m_headerSize = QSizeF();
    m_loadError = VUKError();
    m_loader->cancel();
    if (!url.isEmpty() && !url.isLocalFile()) {
        m_loadError = VUKError::withDescription(VUKPageImageReader::ErrorDomain, VUKPageImageReader::FileNotReadable,
            QStringLiteral("Only page images on this computer can be shown."));
    } else if (!url.isEmpty()) {
        // The header alone is read here; the picture on a worker thread.
        VUKError error;
        if (const std::optional<QSizeF> size = VUKPageImageReader::unitSizeOfFile(url.toLocalFile(), &error)) {
            m_headerSize = *size;
            m_loader->load(url.toLocalFile());
        } else {
            // Without a readable header no decoding starts, so pageDidLoad and its pageLoaded
            // signal do not follow; the reason is in loadError() as soon as this method returns.
            m_loadError = error;
            qWarning(
                "%s %s", qUtf8Printable(error.localizedDescription()), qUtf8Printable(error.localizedFailureReason()));
        }
    }
    showWaitState(isLoading());
    reloadImage();
}

bool VUKMediaImageView::isLoading() const
{
    return m_loader->isLoading();
}

void VUKMediaImageView::pageDidLoad(std::optional<VUKPageImage> page, const VUKError &error)
{
    if (page) {
        m_page.setPage(std::move(*page));
    } else {
        m_loadError = error;
        qWarning("%s %s", qUtf8Printable(error.localizedDescription()), qUtf8Printable(error.localizedFailureReason()));
    }
    // Once decoding has ended the header's size must not stand in any longer: after a failure
    // mediaImageSize falls back to 0 by 0.
    m_headerSize = QSizeF();
    showWaitState(false);
    // The decoded size rules now (it only differs from the header's when the
    // page could not be read).
    if (m_zoomMode != VUKImageGeometry::TypedZoom)
        setScaleFactorByZoomMode();
    reloadImage();
    // Sent last, so that listeners find the final page size, scale and frame.
    Q_EMIT pageLoaded();
}

void VUKMediaImageView::showWaitState(bool waiting)
{
    if (!waiting) {
        delete m_waitIndicator.data();
        setCursor(m_panning ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
        return;
    }
    setCursor(Qt::BusyCursor);
    if (!m_waitIndicator) {
        QScrollArea *area = enclosingScrollArea();
        // As a child of the viewport the bar stays in place while the page scrolls beneath it.
        m_waitIndicator = new QProgressBar(area ? area->viewport() : this);
        m_waitIndicator->setObjectName(QStringLiteral("PageImageWaitIndicator"));
        m_waitIndicator->setTextVisible(false);
        VUKProgressIndicator::startAnimation(m_waitIndicator);
    }
    placeWaitIndicator();
    m_waitIndicator->show();
    m_waitIndicator->raise();
}

void VUKMediaImageView::placeWaitIndicator()
{
    if (!m_waitIndicator)
        return;
    const QWidget *host = m_waitIndicator->parentWidget();
    // Between 40 and 200 wide, with 20 free on either side where there is room: a host 800 wide
    // gives 200 at x 300, one of 150 gives 110 at x 20, one of 60 gives 40 at x 10.
    const int width = std::min(200, std::max(40, host->width() - 40));
    m_waitIndicator->setGeometry((host->width() - width) / 2, (host->height() - 16) / 2, width, 16);
}

QSizeF VUKMediaImageView::mediaImageSize()
{
    if (!m_page.page().isNull())
        return m_page.page().unitSize();
    return m_headerSize.isValid() ? m_headerSize : QSizeF(0, 0);
}

QImage VUKMediaImageView::displayedImage()
{
    return m_page.displayImage();
}

// The same mode again is not skipped, since the result also depends on the current scale and the
// visible size.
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
    // An unchanged scale ends the recursion through reloadImage and setFrameSize. A scale that is
    // not finite or not above zero is refused, so the last usable one stays. Nothing is redrawn on
    // this path; callers that need a redraw ask for it themselves.
    if (!scale || *scale == m_scaleFactor || !std::isfinite(*scale) || *scale <= 0)
        return;
    // Stored before the reload, because transformedSize reads it to work out the new frame.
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
    Q_EMIT rotationAngleChanged();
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
    // The two values are lost here: switching high contrast off again leaves them at 0.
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
    // The bar's value counts from the top, the result from the bottom: a view 1000 high, scrolled
    // to 100 in a viewport 400 high, gives y = 1000 - 100 - 400 = 500. scrollVisibleOriginTo turns
    // 500 back into 100.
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
    // QRectF calls the corner with the smaller y its top left; with y upwards that is the
    // bottom-left corner scrollVisibleOriginTo expects.
    scrollVisibleOriginTo(visibleRect().topLeft() + step);
}

void VUKMediaImageView::setFrameSize(QSizeF requested)
{
    if (m_frameNesting >= MaximumFrameNesting)
        return;
    ++m_frameNesting;
    // Visible part and size are taken before the resize, which changes both; originKeepingCentre
    // needs the old values to hold the centre.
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
    // Lowered before the signal, so that a listener that reloads the view is not counted as part
    // of this pass.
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
    const QImage &image = m_page.displayImage();
    if (image.isNull())
        return;
    const QSizeF units = m_page.page().unitSize();
    // Going through QRectF keeps the half point: a view 801 wide has its centre at 400.5, where
    // QRect would round it to a whole number.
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
    // The picture's pixels are mapped to image units first: 2000 pixels standing for 500 units at
    // scale 2 are drawn at 2 * 500 / 2000 = 0.5, which makes 1000 points.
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
    // Global positions are used because the view moves under the pointer as it scrolls; positions
    // within the view would shift with it and distort the next step.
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
