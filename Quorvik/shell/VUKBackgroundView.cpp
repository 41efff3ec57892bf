/*
 * Paints a window backdrop in layers: the flat base first, then the top line and the shaded band
 * over it. A change of the window's activation schedules a repaint through redrawView().
 */
#include "VUKBackgroundView.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>

namespace {
const QColor BaseColor = QColor::fromRgbF(0.737f, 0.780f, 0.812f);
const QColor TopLineColor = QColor::fromRgbF(0.478f, 0.514f, 0.541f);
const QColor BandTopColor = QColor::fromRgbF(0.647f, 0.690f, 0.722f);
constexpr int BandHeight = 48;
} // namespace

VUKBackgroundView::VUKBackgroundView(QWidget *parent) : QWidget(parent)
{
    // Qt no longer clears the widget before painting, so paintEvent() has to cover every pixel;
    // the base fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void VUKBackgroundView::redrawView()
{
    update();
}

void VUKBackgroundView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        redrawView();
}

void VUKBackgroundView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect bounds = rect();
    painter.fillRect(bounds, BaseColor);

    const QRect topLine(bounds.x(), bounds.y(), bounds.width(), 1);
    if (event->rect().intersects(topLine))
        painter.fillRect(topLine, TopLineColor);

    const QRect band(bounds.x(), bounds.y() + 1, bounds.width(), BandHeight);
    if (event->rect().intersects(band)) {
        // QRect's bottom is its last row, here 48 for a band from 1 to 48; the extra point ends
        // the gradient at the true edge, 49.
        QLinearGradient gradient(band.topLeft(), band.bottomLeft() + QPoint(0, 1));
        gradient.setColorAt(0, BandTopColor);
        gradient.setColorAt(1, BaseColor);
        painter.fillRect(band, gradient);
    }
}
