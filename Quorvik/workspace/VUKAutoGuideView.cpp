/*
 * Draws the guide band and turns pointer events into moves or resizes of it. A press picks the
 * mode from the areas VUKImageGuidesGeometry gives, each drag step computes a new frame from the
 * pointer's place in the parent, and the release posts one notification that fits the mode.
 * m_moving and m_resizing serve the hover as well as the drag, and the colour of the top line
 * follows m_moving.
 */
#include "VUKAutoGuideView.h"

#include "VUKImageGuidesGeometry.h"

#include "VUKNotificationCenter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

const QString VUKAutoGuideView::PositionDidChangeNotification
    = QStringLiteral("VUKAutoGuidePositionDidChangeNotification");
const QString VUKAutoGuideView::SizeDidChangeNotification = QStringLiteral("VUKAutoGuideSizeDidChangeNotification");

namespace {
const QColor MovingColor(0, 0, 255);
const QColor RestingColor(255, 128, 0);
const QColor ShadowColor = QColor::fromRgbF(1.0f / 3, 1.0f / 3, 1.0f / 3);
} // namespace

VUKAutoGuideView::VUKAutoGuideView(const QRectF &frame, double zoomScale, QWidget *parent)
    : VUKDraggableGuideView(parent), m_scaleFactor(zoomScale)
{
    setFrame(frame);
}

void VUKAutoGuideView::setFrame(const QRectF &frame)
{
    // The fractional frame is kept beside the rounded geometry, so later steps start from the
    // exact value: a top of 10.4 stays 10.4 here while the widget sits at 10.
    m_frame = frame;
    setGeometry(QRect(QPoint(int(std::lround(frame.x())), int(std::lround(frame.y()))),
        QSize(int(std::lround(frame.width())), int(std::lround(frame.height())))));
    update();
}

QColor VUKAutoGuideView::topLineColor() const
{
    return m_moving ? MovingColor : RestingColor;
}

double VUKAutoGuideView::overlayHeight() const
{
    return parentWidget() ? parentWidget()->height() : height();
}

void VUKAutoGuideView::updateHover(const QPointF &position)
{
    const QSizeF bandSize = m_frame.size();
    const QRectF move = VUKImageGuidesGeometry::bandMoveArea(bandSize);
    const QRectF top = VUKImageGuidesGeometry::bandTopLine(bandSize);
    const QRectF resize = VUKImageGuidesGeometry::bandResizeArea(bandSize);
    // Moving wins where the areas overlap, so the two flags are never both set.
    const bool moving = move.contains(position) || top.contains(position);
    const bool resizing = !moving && resize.contains(position);
    if (moving != m_moving || resizing != m_resizing) {
        m_moving = moving;
        m_resizing = resizing;
        update();
    }
    // The cursor goes by the areas, not by the flags: the top line moves the band yet shows the
    // vertical arrows, while a point only in the move area keeps the inherited cursor.
    if (resize.contains(position) || top.contains(position))
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
}

void VUKAutoGuideView::clearPointerMarks()
{
    m_moving = false;
    m_resizing = false;
}

void VUKAutoGuideView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QSizeF bandSize = m_frame.size();
    const QPointF position = event->position();
    // The mode is decided afresh at the press; mouseMoveEvent() leaves the hover alone while a
    // press is held, so it does not change under the drag.
    m_moving = VUKImageGuidesGeometry::bandMoveArea(bandSize).contains(position)
        || VUKImageGuidesGeometry::bandTopLine(bandSize).contains(position);
    m_resizing = !m_moving && VUKImageGuidesGeometry::bandResizeArea(bandSize).contains(position);
    if (m_moving)
        m_mouseOffsetFromOrigin = position;
    notePress();
    if (!m_moving && !m_resizing)
        event->ignore(); // the page under the band pans
    update();
}

void VUKAutoGuideView::mouseMoveEvent(QMouseEvent *event)
{
    if (!isPressed()) {
        updateHover(event->position());
        return;
    }
    if (!m_moving && !m_resizing) {
        event->ignore();
        return;
    }
    noteDragStep();
    // The widget moves or grows under the pointer during the drag, so the pointer is taken in the
    // parent's coordinates, the ones m_frame uses.
    const QPointF pointer = mapToParent(event->position());
    QRectF frame = m_frame;
    if (m_resizing)
        frame.setHeight(VUKImageGuidesGeometry::resizedBandHeight(pointer.y(), frame.y()));
    else
        frame.moveTop(VUKImageGuidesGeometry::movedBandY(pointer.y(), m_mouseOffsetFromOrigin.y(), overlayHeight()));
    setFrame(frame);
}

void VUKAutoGuideView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isPressed()) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    if (finishPress()) {
        // The flags tell a move from a resize, so the name is picked before they are cleared. They
        // are down before the post, so an observer finds the band at rest.
        const QString name = m_moving ? PositionDidChangeNotification : SizeDidChangeNotification;
        m_moving = false;
        m_resizing = false;
        update();
        VUKNotificationCenter::defaultCenter().postNotificationName(name, this);
        return;
    }
    m_moving = false;
    m_resizing = false;
    update();
}

void VUKAutoGuideView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QSizeF bandSize = m_frame.size();
    const QColor line = topLineColor();
    painter.fillRect(VUKImageGuidesGeometry::bandTopLine(bandSize), line);
    // While the band is held for a move or dragged, only its top line is painted, without the
    // handle.
    if ((m_moving && isPressed()) || isDragging())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shadow;
    shadow.addRoundedRect(VUKImageGuidesGeometry::bandHandleShadowRect(bandSize), 2, 2);
    painter.fillPath(shadow, ShadowColor);
    QPainterPath handle;
    handle.addRoundedRect(VUKImageGuidesGeometry::bandHandleRect(bandSize), 2, 2);
    painter.fillPath(handle, line);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (bandSize.height() <= 9)
        return;
    // Grip ticks on the handle: black ones with white ones one point below.
    const double limit = std::min(bandSize.height(), overlayHeight()) - 6;
    painter.setPen(QPen(Qt::black, 1));
    for (double y = 4.5; y < limit; y += 3) {
        // Ticks stand at 4.5, 7.5, 10.5 and so on, and each tenth is long: at 31.5 the test takes
        // 30 % 30, which is 0, while at 4.5 it takes 3.
        const bool longTick = static_cast<long long>(y - 1.5) % 30 == 0;
        painter.drawLine(QPointF(19, y), QPointF(longTick ? 12 : 14, y));
    }
    painter.setPen(QPen(Qt::white, 1));
    // Start, limit and long-tick test all shift by one point, so each white tick pairs with a
    // black one of the same length.
    for (double y = 5.5; y < limit + 1; y += 3) {
        const bool longTick = static_cast<long long>(y - 2.5) % 30 == 0;
        painter.drawLine(QPointF(20, y), QPointF(longTick ? 13 : 15, y));
    }
}
