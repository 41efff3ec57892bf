/*
 * Lays a page's scroll area, rulers, guide lines and one movable band over each other and keeps
 * the band tied to a place on the page. A press on a ruler creates a guide, which stays listed
 * here until its own notification or clearAllGuides() removes it. The band's place is held in
 * image units in m_coordinate, so it survives scrolling and zooming. Control runs both ways: a
 * moved band is converted to a coordinate and reported to the delegate, while a coordinate set
 * from outside scrolls the page and moves the band. Observers and dragging delegates are attached
 * when a guide or the band is shown and detached when it is hidden.
 */
#include "VUKImageGuidesView.h"

#include "VUKAutoGuideView.h"
#include "VUKAutoGuideViewDelegate.h"
#include "VUKGuideView.h"
#include "VUKImageGuidesGeometry.h"
#include "VUKMediaImageView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

#include <cmath>

using namespace VUKImageGuidesGeometry;

namespace {

// A rectangle of fractional points as whole pixels lying inside it.
QRect pixelsInside(const QRectF &rect)
{
    // The near edges round up and the far edges down, so the result never sticks out of the
    // rectangle: edges at 20.5 and 99.5 become 21 and 99, a width of 78. A rectangle too thin to
    // hold a whole pixel gets size 0, not a negative one.
    const int left = int(std::ceil(rect.left()));
    const int top = int(std::ceil(rect.top()));
    const int right = int(std::floor(rect.right()));
    const int bottom = int(std::floor(rect.bottom()));
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

} // namespace

VUKImageGuidesView::VUKImageGuidesView(QWidget *parent) : QWidget(parent), m_scrollView(new QScrollArea(this))
{
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setWidgetResizable(false);
    layoutChildren();
}

VUKImageGuidesView::~VUKImageGuidesView()
{
    // The band is a child widget, deleted only later by the QWidget destructor, so it can still be
    // used here.
    hideAutoGuide();
    VUKNotificationCenter::defaultCenter().removeObserver(this);
    // The page may have been given another delegate since; only a link to this overlay is cut.
    if (m_imageView && m_imageView->delegate() == this)
        m_imageView->setDelegate(nullptr);
}

void VUKImageGuidesView::setImageView(VUKMediaImageView *view)
{
    if (m_imageView && m_imageView->delegate() == this)
        m_imageView->setDelegate(nullptr);
    // The pointer changes before setWidget(), which deletes the page the scroll area held before.
    // With null, the scroll area keeps its widget and only the pointer is dropped.
    m_imageView = view;
    if (view)
        m_scrollView->setWidget(view);
}

void VUKImageGuidesView::layoutChildren()
{
    m_scrollView->setGeometry(pixelsInside(scrollViewRect(size(), m_guidesMode)));
    // Each guide keeps its thickness and position and is stretched to the overlay's full length in
    // its own direction.
    for (VUKGuideView *guide : std::as_const(m_guideViews)) {
        if (guide->isVertical())
            guide->resize(guide->width(), height());
        else
            guide->resize(width(), guide->height());
    }
    if (m_autoGuideView) {
        QRectF band = m_autoGuideView->frame();
        band.setWidth(width());
        m_autoGuideView->setFrame(band);
    }
}

void VUKImageGuidesView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void VUKImageGuidesView::setGuidesMode(bool on)
{
    m_guidesMode = on;
    // The scroll area's rectangle depends on m_guidesMode, so the layout has to follow the new
    // value.
    layoutChildren();
    for (VUKGuideView *guide : std::as_const(m_guideViews)) {
        if (on)
            showGuide(guide);
        else
            hideGuide(guide);
    }
    if (m_autoGuideActive) {
        if (on)
            showAutoGuide();
        else
            hideAutoGuide();
    }
    update();
}

void VUKImageGuidesView::paintEvent(QPaintEvent *)
{
    // Outside guides mode there are no rulers to draw.
    if (!m_guidesMode)
        return;
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    const double w = width();
    const double h = height();
    painter.drawLine(QPointF(RulerThickness, h), QPointF(RulerThickness, RulerThickness));
    painter.drawLine(QPointF(RulerThickness, RulerThickness), QPointF(w + RulerThickness, RulerThickness));
    for (const Tick &tick : rulerTicks(w))
        painter.drawLine(QPointF(tick.position, RulerThickness), QPointF(tick.position, tick.end));
    for (const Tick &tick : rulerTicks(h))
        painter.drawLine(QPointF(RulerThickness, tick.position), QPointF(tick.end, tick.position));
}

void VUKImageGuidesView::mousePressEvent(QMouseEvent *event)
{
    if (!m_guidesMode || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPointF position = event->position();
    // The ruler along the top drops vertical guides and the one at the left horizontal ones. The
    // top ruler is tested first, so it wins wherever both rectangles hold the point. The position
    // is rounded to a whole pixel, 120.4 to 120, before the frame is made.
    if (horizontalRulerRect(size()).contains(position))
        addGuideWithFrame(verticalGuideFrame(std::round(position.x()), height()).toRect(), true);
    else if (verticalRulerRect(size()).contains(position))
        addGuideWithFrame(horizontalGuideFrame(std::round(position.y()), width()).toRect(), false);
}

bool VUKImageGuidesView::addGuideWithFrame(const QRect &frame, bool vertical)
{
    // The reference picks the counter for this direction, so the limit test and the increment
    // below work on the same one. Vertical and horizontal guides do not use up each other's
    // allowance.
    std::int64_t &count = vertical ? m_verticalGuidesCount : m_horizontalGuidesCount;
    if (count >= MaximumGuidesPerDirection)
        return false;
    auto *guide = new VUKGuideView(frame, vertical, this);
    ++count;
    m_guideViews.append(guide);
    showGuide(guide);
    return true;
}

void VUKImageGuidesView::showGuide(VUKGuideView *guide)
{
    // The observer captures the bare guide pointer, so hideGuide() has to run before the guide is
    // deleted.
    VUKNotificationCenter::defaultCenter().addObserver(this, VUKGuideView::RemoveGuideNotification, guide,
        [this, guide](const VUKNotification &) { removeGuide(guide); });
    guide->setDraggingSessionDelegate(this);
    guide->show();
    guide->raise();
    // The guide was just raised above its siblings; raising the band again keeps it on top of the
    // guides.
    if (m_autoGuideView)
        m_autoGuideView->raise();
}

void VUKImageGuidesView::hideGuide(VUKGuideView *guide)
{
    VUKNotificationCenter::defaultCenter().removeObserver(this, VUKGuideView::RemoveGuideNotification, guide);
    guide->setDraggingSessionDelegate(nullptr);
    guide->hide();
}

void VUKImageGuidesView::removeGuide(VUKGuideView *guide)
{
    // A guide already taken out of the list is ignored, so a repeated request cannot lower the
    // counter twice.
    if (!m_guideViews.contains(guide))
        return;
    --(guide->isVertical() ? m_verticalGuidesCount : m_horizontalGuidesCount);
    hideGuide(guide);
    m_guideViews.removeOne(guide);
    // The guide asked for this from its own event handler.
    guide->deleteLater();
}

void VUKImageGuidesView::clearAllGuides()
{
    for (VUKGuideView *guide : std::as_const(m_guideViews)) {
        hideGuide(guide);
        guide->deleteLater();
    }
    m_guideViews.clear();
    m_verticalGuidesCount = 0;
    m_horizontalGuidesCount = 0;
}

void VUKImageGuidesView::guideDraggingSessionDidStart()
{
    // Whichever guide or band reports the drag, all of them are switched together.
    for (VUKGuideView *guide : std::as_const(m_guideViews))
        guide->setDragging(true);
    if (m_autoGuideView)
        m_autoGuideView->setDragging(true);
}

void VUKImageGuidesView::guideDraggingSessionDidEnd()
{
    for (VUKGuideView *guide : std::as_const(m_guideViews))
        guide->setDragging(false);
    if (m_autoGuideView)
        m_autoGuideView->setDragging(false);
}

void VUKImageGuidesView::setAutoGuide(bool on)
{
    m_autoGuideActive = on;
    if (on)
        showAutoGuide();
    else
        hideAutoGuide();
}

void VUKImageGuidesView::showAutoGuide()
{
    // The band is made on first use and kept when hidden, so a later show finds it at its last
    // position.
    if (!m_autoGuideView) {
        const double scale = m_imageView ? m_imageView->scaleFactor() : 1.0;
        m_autoGuideView = new VUKAutoGuideView(defaultBandFrame(width()), scale, this);
    }
    QRectF band = m_autoGuideView->frame();
    band.setWidth(width());
    m_autoGuideView->setFrame(band);
    m_autoGuideView->setDraggingSessionDelegate(this);
    m_autoGuideView->show();
    m_autoGuideView->raise();
    // A zero point means that no place has been stored yet: the band's own place becomes the first
    // coordinate and the delegate hears of it.
    if (m_coordinate.isNull()) {
        m_coordinate = convertToContentPoint(band.y(), band.height());
        if (m_delegate)
            m_delegate->autoGuidePositionDidSet(m_coordinate);
    }
    // Observing starts last, so on a first show the frame set above cannot come back through
    // autoGuideDidChange().
    m_positionObservation = VUKObserverToken(VUKAutoGuideView::PositionDidChangeNotification, m_autoGuideView,
        [this](const VUKNotification &) { autoGuideDidChange(); });
    m_sizeObservation = VUKObserverToken(VUKAutoGuideView::SizeDidChangeNotification, m_autoGuideView,
        [this](const VUKNotification &) { autoGuideDidChange(); });
}

void VUKImageGuidesView::hideAutoGuide()
{
    if (!m_autoGuideView)
        return;
    m_autoGuideView->hide();
    m_autoGuideView->setDraggingSessionDelegate(nullptr);
    m_positionObservation.reset();
    m_sizeObservation.reset();
}

void VUKImageGuidesView::autoGuideDidChange()
{
    const QRectF band = m_autoGuideView->frame();
    // Storing the coordinate can place the band again and so lead back here; the equality test in
    // setCoordinate() ends that loop once the converted value no longer changes.
    setCoordinate(convertToContentPoint(band.y(), band.height()));
    if (m_delegate)
        m_delegate->autoGuidePositionDidSet(m_coordinate);
}

QRectF VUKImageGuidesView::visibleAreaFrame() const
{
    // The viewport is the scroll area's visible part; its corner is mapped because band frames are
    // in the overlay's coordinates.
    const QWidget *viewport = m_scrollView->viewport();
    return QRectF(viewport->mapTo(this, QPoint(0, 0)), viewport->size());
}

double VUKImageGuidesView::visibleBottom() const
{
    return m_imageView ? m_imageView->visibleRect().y() : 0.0;
}

QPointF VUKImageGuidesView::convertToContentPoint(double top, double height) const
{
    const double scale = m_imageView ? m_imageView->scaleFactor() : 0.0;
    return bandToContent(top, height, visibleAreaFrame(), visibleBottom(), scale);
}

void VUKImageGuidesView::setCoordinate(const QPointF &coordinate)
{
    if (coordinate == m_coordinate)
        return;
    QPointF value = coordinate;
    // For the zero point the value is worked out from the band, with the top taken one band height
    // higher: a band at 60 that is 30 high starts from 30. Without a band there is nothing to work
    // from and the stored value stays.
    if (value.isNull()) {
        if (!m_autoGuideView)
            return;
        const QRectF band = m_autoGuideView->frame();
        double top = band.y() - band.height();
        if (top < y() - RulerThickness)
            top = RulerThickness;
        value = convertToContentPoint(top, band.height());
    }
    // The value is stored even while the band is off or guides mode is left; only the placing
    // depends on both.
    m_coordinate = value;
    if (m_guidesMode && m_autoGuideActive)
        placeAutoGuide();
}

void VUKImageGuidesView::placeAutoGuide()
{
    if (!m_autoGuideView || !m_imageView)
        return;
    const QRectF visible = m_imageView->visibleRect();
    const BandPlacement placement = contentToBand(
        m_coordinate, visibleAreaFrame(), m_imageView->height(), visible.height(), m_imageView->scaleFactor());
    // Only the vertical scroll position changes; the horizontal one is passed back as it was.
    m_imageView->scrollVisibleOriginTo(QPointF(visible.x(), placement.scrollBottom));
    // Scrolling goes by whole pixels: place the band where the page now lies.
    const QRectF frame = visibleAreaFrame();
    // m_coordinate.x() is the height of the band's top above the page's bottom in image units,
    // while the overlay's y runs downwards. With scale 2, x 300, a visible bottom of 100 and a
    // viewport at 20 that is 600 high, the top is 20 + 600 - (600 - 100) = 120.
    const double top = frame.y() + frame.height() - (m_imageView->scaleFactor() * m_coordinate.x() - visibleBottom());
    const QRectF band = m_autoGuideView->frame();
    m_autoGuideView->setFrame(QRectF(band.x(), top, band.width(), placement.bandHeight));
}

void VUKImageGuidesView::scaleFactorDidChange(double scale)
{
    // The stored coordinate stays in image units: the band follows the zoom
    // so that it covers the same part of the page.
    if (m_autoGuideView && m_autoGuideActive && m_guidesMode)
        placeAutoGuide();
    // placeAutoGuide() reads the factor from the page view, not from the argument, so the view
    // must already hold the new factor when it calls. A hidden band is given the new scale too.
    if (m_autoGuideView)
        m_autoGuideView->setScaleFactor(scale);
}
