/*
 * Paints the field highlight and lets the left button drag it. Both ways of placing it, upright or
 * as a turned outline, end in placeAt(), which keeps the exact frame beside the rounded widget
 * geometry. A drag changes only that frame; the delegate hears of the result once, on release.
 */
#include "VUKImageFocusedView.h"

#include "VUKImageFocusedViewDelegete.h"

#include "VUKHighlightColor.h"
#include "VUKUserDefaults.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

VUKImageFocusedView::VUKImageFocusedView(VUKUserDefaults &defaults, QWidget *parent)
    : QWidget(parent), m_defaults(defaults)
{
    setColors(VUKHighlightColor::color(m_defaults));
    setCursor(Qt::SizeAllCursor);
}

void VUKImageFocusedView::setFrame(const QRectF &frame)
{
    m_outline.clear();
    placeAt(frame);
}

void VUKImageFocusedView::setOutline(const QPolygonF &outline)
{
    const QRectF bounds = outline.boundingRect();
    const auto near = [](double a, double b) { return std::abs(a - b) < 1e-6; };
    // At quarter turns the corners are the frame's: drawn as an upright one.
    const bool upright = std::all_of(outline.begin(), outline.end(), [&](const QPointF &p) {
        // A field of 40 x 10 turned by 90 degrees has its corners on those of its 10 x 40 bounds
        // and passes; turned by 30 degrees, each corner touches just one side and the test fails.
        return (near(p.x(), bounds.left()) || near(p.x(), bounds.right()))
            && (near(p.y(), bounds.top()) || near(p.y(), bounds.bottom()));
    });
    // Kept relative to the bounds, so a drag can move m_frame without touching the outline.
    m_outline = upright ? QPolygonF() : outline.translated(-bounds.topLeft());
    placeAt(bounds);
}

void VUKImageFocusedView::placeAt(const QRectF &frame)
{
    m_frame = frame;
    setGeometry(frame.toRect());
    update();
}

void VUKImageFocusedView::setColors(const QColor &color)
{
    m_borderColor = color;
    m_backGroundColor = color;
    m_backGroundColor.setAlphaF(float(Alpha));
    update();
}

void VUKImageFocusedView::refreshColor()
{
    const QColor stored = VUKHighlightColor::storedColor(m_defaults);
    if (stored.isValid())
        setColors(stored);
}

void VUKImageFocusedView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(Alpha);
    if (!m_outline.isEmpty()) {
        painter.setRenderHint(QPainter::Antialiasing);
        // Restores the fraction lost by rounding the geometry: with the frame at x 10.4 the widget
        // sits at 10 and the drawing shifts by 0.4.
        painter.translate(m_frame.topLeft() - QPointF(pos()));
        painter.setBrush(m_backGroundColor);
        painter.setPen(QPen(m_borderColor, 2));
        painter.drawPolygon(m_outline);
        return;
    }
    painter.fillRect(rect(), m_backGroundColor);
    painter.setPen(QPen(m_borderColor, 2));
    // Inset by half the pen's width, otherwise the outer half of the frame would be clipped.
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void VUKImageFocusedView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_isDragging) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_prevCursorPos = event->position();
    m_isDragging = true;
}

// Moves go in whole pixels, so the frame keeps its fraction: a pointer offset of 3.3 takes x from
// 10.4 to 13.4.
void VUKImageFocusedView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_isDragging)
        return;
    // The view moves with the pointer, so the press point stays under it.
    placeAt(m_frame.translated((event->position() - m_prevCursorPos).toPoint()));
}

void VUKImageFocusedView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_isDragging) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Cleared before the delegate is called, so isDragging() is already false there. A press and
    // release without a move is reported too.
    m_isDragging = false;
    if (m_delegate) {
        // The delegate works with the origin at the bottom left, y upwards.
        const double parentHeight = parentWidget() ? parentWidget()->height() : 0;
        // With a parent 800 high, a frame at y 100 and 50 high is reported at y 650.
        m_delegate->focucedViewDidFinishedMove(QPointF(m_frame.x(), parentHeight - m_frame.y() - m_frame.height()));
    }
}
