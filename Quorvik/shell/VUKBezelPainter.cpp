/*
 * Draws a bevelled rectangle with the caller's painter, border first and gradient second.
 */
#include "VUKBezelPainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace VUKBezelPainter {

void drawBezel(QPainter &painter, const QRectF &rect, const QColor &bottom, const QColor &top)
{
    // The pen and render hint changed below are put back by restore(), so the caller's painter
    // keeps its settings.
    painter.save();
    QPainterPath border;
    border.addRoundedRect(rect, 1, 1);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(1, 1, 1), 1));
    painter.drawPath(border);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The gradient starts at the lower edge, so stop 0 is the bottom colour.
    QLinearGradient gradient(rect.bottomLeft(), rect.topLeft());
    gradient.setColorAt(0, bottom);
    gradient.setColorAt(1, top);
    painter.fillRect(rect, gradient);
    painter.restore();
}

} // namespace VUKBezelPainter
