#include "VUKFormTypesView.h"

#include <QMouseEvent>

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

// The shape is laid out from the bottom edge up (the pointer sits 7 points
// below the top edge, the box 18 points lower); these turn such heights into
// Qt's downward y.
QPolygonF triangle(const QSizeF &size, double tipX, double baseAboveTop, double tipAboveTop)
{
    const double h = size.height() - 7; // the pointer's reference height, from the bottom
    const auto y = [&](double fromBottom) { return size.height() - fromBottom; };
    return QPolygonF{{tipX - 12, y(h - baseAboveTop)}, {tipX, y(h + tipAboveTop)}, {tipX + 12, y(h - baseAboveTop)}};
}

} // namespace

VUKFormTypesView::VUKFormTypesView(QWidget *parent)
    : QWidget(parent), m_backgroundColor(QColor::fromRgbF(252 / 255.0, 253 / 255.0, 195 / 255.0))
{
    setContentsMargins(8, TopMargin, 8, 8);
}

QRectF VUKFormTypesView::bodyRect(const QSizeF &size)
{
    return QRectF(0, 18, size.width(), size.height() - 18).adjusted(3.5, 3.5, -3.5, -3.5);
}

QPolygonF VUKFormTypesView::pointer(const QSizeF &size, double tipX)
{
    return triangle(size, tipX, 17, 1);
}

QPolygonF VUKFormTypesView::pointerFill(const QSizeF &size, double tipX)
{
    return triangle(size, tipX, 19, -1);
}

double VUKFormTypesView::pointerX() const
{
    if (!m_pointerTarget)
        return DefaultPointerX;
    const QWidget *top = window();
    const double x = m_pointerTarget->mapTo(top, m_pointerTarget->rect().center()).x() - mapTo(top, QPoint()).x();
    // The pointer's base stays over the box, clear of its rounded corners.
    const QRectF body = bodyRect(size());
    return std::clamp(x, body.left() + 24, std::max(body.left() + 24, body.right() - 24));
}

void VUKFormTypesView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF s = size();
    QPainterPath shape;
    shape.addRoundedRect(bodyRect(s), 10, 10);
    QPainterPath tip;
    const double tipX = pointerX();
    tip.addPolygon(pointer(s, tipX));
    tip.closeSubpath();

    // A soft shadow: the outline stroked wider and fainter a few times.
    for (int blur = 5; blur >= 1; --blur) {
        painter.setPen(QPen(QColor(0, 0, 0, 12), 3 + 2 * blur, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(shape);
        painter.drawPath(tip);
    }
    painter.setPen(QPen(Qt::white, 3));
    painter.drawPath(tip);
    painter.fillPath(shape, m_backgroundColor);
    painter.drawPath(shape);
    // The pointer's inside, over the box's rim: no seam between them.
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_backgroundColor);
    painter.drawPolygon(pointerFill(s, tipX));
}

void VUKFormTypesView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}
