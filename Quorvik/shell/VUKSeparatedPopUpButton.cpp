/*
 * Paints and runs a button split into a title area and an arrow strip. A left press in the strip
 * opens the menu, and other presses go to QPushButton, which produces clicked. The strip for
 * presses is measured from the widget's right edge, but the drawn parts from the narrower bezel,
 * so a change to one set of widths needs a check of the other.
 */
#include "VUKSeparatedPopUpButton.h"

#include "VUKBezelPainter.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

VUKSeparatedPopUpButton::VUKSeparatedPopUpButton(QWidget *parent) : QPushButton(parent)
{
}

void VUKSeparatedPopUpButton::setPopUpMenu(QMenu *menu)
{
    m_menu = menu;
}

void VUKSeparatedPopUpButton::setControlSize(VUKControlSize size)
{
    m_controlSize = size;
    update();
}

int VUKSeparatedPopUpButton::imageWidth(VUKControlSize size)
{
    return size == VUKControlSize::Regular ? 18 : 16;
}

bool VUKSeparatedPopUpButton::shouldShowPopUp(
    const QPointF &position, const QSizeF &size, VUKControlSize controlSize, bool enabled)
{
    if (!enabled)
        return true;
    // A regular button 100 wide opens the menu from x = 82 on, since 100 - 18 = 82.
    return position.x() >= size.width() - imageWidth(controlSize);
}

QRectF VUKSeparatedPopUpButton::bezelRect(const QRectF &frame, VUKControlSize controlSize)
{
    const double inset = controlSize == VUKControlSize::Regular ? 3 : 1;
    QRectF rect = frame.adjusted(inset, inset, -inset, -inset);
    // The right side gives up 2 more than the left: a regular frame 100 wide has its bezel from x
    // = 3 to x = 95.
    rect.setWidth(rect.width() - 2);
    return rect;
}

void VUKSeparatedPopUpButton::showPopUp()
{
    // The QPointer becomes null when the menu is deleted elsewhere, so a press then shows nothing,
    // as before a menu was set.
    if (m_menu)
        m_menu->popup(mapToGlobal(QPoint(0, height())));
}

void VUKSeparatedPopUpButton::mousePressEvent(QMouseEvent *event)
{
    // Qt delivers no mouse events to a disabled widget, so the disabled case
    // of shouldShowPopUp() never reaches this point.
    if (event->button() == Qt::LeftButton && shouldShowPopUp(event->position(), size(), m_controlSize, isEnabled())) {
        // The base class never sees this press, so the button does not go down and no clicked
        // follows on release.
        showPopUp();
        event->accept();
        return;
    }
    QPushButton::mousePressEvent(event);
}

void VUKSeparatedPopUpButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF bezel = bezelRect(rect(), m_controlSize);
    const bool highlighted = isDown();

    VUKBezelPainter::drawBezel(painter, bezel, highlighted ? QColor(109, 109, 109) : QColor(159, 159, 159),
        highlighted ? QColor(132, 132, 132) : QColor(182, 182, 182));

    // The extra half puts the one-wide line on pixel centres. With the bezel from 3 to 95 it
    // stands at x = 80.5.
    const double lineX = bezel.x() + bezel.width() - 15 + 0.5;
    painter.setPen(QPen(highlighted ? QColor(5, 5, 5) : QColor(112, 112, 112), 1));
    painter.drawLine(QPointF(lineX, bezel.bottom()), QPointF(lineX, bezel.top()));

    // In the same button the title runs from x = 7 to x = 75, so it ends before the separator
    // line.
    QRectF titleRect = bezel.adjusted(4, 0, -imageWidth(m_controlSize), 0);
    titleRect.setWidth(titleRect.width() - 2);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft, text());

    // The arrow strip's down arrow.
    const QPointF centre(bezel.right() - 7, bezel.center().y());
    QPainterPath arrow;
    arrow.moveTo(centre + QPointF(-3, -1.5));
    arrow.lineTo(centre + QPointF(3, -1.5));
    arrow.lineTo(centre + QPointF(0, 2));
    arrow.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(arrow, palette().color(QPalette::ButtonText));
}
