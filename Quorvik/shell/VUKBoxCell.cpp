/*
 * Paints a separator bar whose place is computed in upward coordinates by barRect() and turned
 * over in paintEvent().
 */
#include "VUKBoxCell.h"

#include <QPainter>

#include <cmath>

VUKBoxCell::VUKBoxCell(QWidget *parent) : QWidget(parent)
{
}

void VUKBoxCell::setThickness(double thickness)
{
    m_thickness = thickness;
    update();
}

void VUKBoxCell::setFillColor(const QColor &color)
{
    m_fillColor = color;
    update();
}

QRectF VUKBoxCell::barRect(const QRectF &drawingRect, double thickness)
{
    // For height 10 and thickness 1 this is 5 - 0.5 = 4.5, rounded to 5; paintEvent() then draws
    // the bar at 10 - 5 - 1 = 4 from the top.
    const float y = std::round(static_cast<float>(drawingRect.y() + drawingRect.height() / 2 - thickness / 2));
    return QRectF(drawingRect.x(), y, drawingRect.width(), thickness);
}

void VUKBoxCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF bar = barRect(QRectF(0, 0, width(), height()), m_thickness);
    // The bar was placed with y upwards; the widget counts from the top.
    const QRectF flipped(bar.x(), height() - bar.y() - bar.height(), bar.width(), bar.height());
    painter.fillRect(flipped, m_fillColor.isValid() ? m_fillColor : QColor(Qt::black));
}
