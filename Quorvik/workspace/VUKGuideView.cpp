/*
 * Draws one guide line with its handle and turns the mouse events it gets into hover marks, moves
 * and a removal request. A press notes whether it began on the handle. Moves without a press only
 * refresh the hover marks, while moves during a press shift the widget inside its parent. The
 * release then decides between a drop and a click, and both ways to removal end in postRemoval().
 */
#include "VUKGuideView.h"

#include "VUKImageGuidesGeometry.h"

#include "VUKNotificationCenter.h"

#include <QMouseEvent>
#include <QPainter>

const QString VUKGuideView::RemoveGuideNotification = QStringLiteral("RemoveGuideNotification");

namespace {
const QColor HoverColor(153, 102, 51); // brown
const QColor PlainColor(0, 0, 255);
} // namespace

VUKGuideView::VUKGuideView(const QRect &frame, bool vertical, QWidget *parent)
    : VUKDraggableGuideView(parent), m_vertical(vertical)
{
    setGeometry(frame);
}

QColor VUKGuideView::lineColor() const
{
    // Hover marks are not refreshed during a press, so a drag ignores them and uses the plain
    // colour.
    return (m_executiveRectActive || m_separatorRectActive) && !isDragging() ? HoverColor : PlainColor;
}

void VUKGuideView::updateHover(const QPointF &position)
{
    const QRectF handle = VUKImageGuidesGeometry::guideHandleRect(m_vertical, size());
    const QRectF line = VUKImageGuidesGeometry::guideLineRect(m_vertical, size());
    // The line is thin: the pointer counts as on it across the guide's width.
    const QRectF lineArea
        = m_vertical ? QRectF(0, line.y(), width(), line.height()) : QRectF(line.x(), 0, line.width(), height());
    // The handle wins where the two areas overlap, so at most one of the two marks is ever set.
    const bool onHandle = handle.contains(position);
    const bool onLine = !onHandle && lineArea.contains(position);
    if (onHandle != m_executiveRectActive || onLine != m_separatorRectActive) {
        m_executiveRectActive = onHandle;
        m_separatorRectActive = onLine;
        update();
    }
    if (onLine)
        setCursor(m_vertical ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    else
        unsetCursor();
}

// Asks for no repaint itself; mouseReleaseEvent() calls update() right after it.
void VUKGuideView::clearPointerMarks()
{
    m_executiveRectActive = false;
    m_separatorRectActive = false;
}

void VUKGuideView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor color = lineColor();
    if (!isDragging())
        painter.fillRect(VUKImageGuidesGeometry::guideHandleRect(m_vertical, size()), color);
    painter.fillRect(VUKImageGuidesGeometry::guideLineRect(m_vertical, size()), color);
}

void VUKGuideView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_removing = VUKImageGuidesGeometry::guideHandleRect(m_vertical, size()).contains(event->position());
    notePress();
}

void VUKGuideView::mouseMoveEvent(QMouseEvent *event)
{
    if (!isPressed()) {
        updateHover(event->position());
        return;
    }
    noteDragStep();
    // The event's position is relative to the guide, which itself moves; geometry() and pos() are
    // in the parent's coordinates.
    const QPointF pointer = mapToParent(event->position());
    // The line follows the pointer once the pointer has left the guide.
    if (!QRectF(geometry()).contains(pointer))
        move(VUKImageGuidesGeometry::draggedGuideOrigin(m_vertical, pointer, pos()).toPoint());
}

void VUKGuideView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const bool removing = m_removing;
    m_removing = false;
    // A drag that began on the handle leaves through this branch, so it removes the guide only
    // when dropped on the ruler, not as a click.
    if (finishPress()) {
        clearPointerMarks();
        update();
        if (VUKImageGuidesGeometry::isOnRuler(m_vertical, pos()))
            postRemoval();
        return;
    }
    if (removing)
        postRemoval();
}

void VUKGuideView::postRemoval()
{
    // Only announces the wish: the guide neither hides nor deletes itself here.
    VUKNotificationCenter::defaultCenter().postNotificationName(RemoveGuideNotification, this);
}
