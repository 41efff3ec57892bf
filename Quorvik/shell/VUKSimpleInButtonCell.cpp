/*
 * Paints a flat tool button in up to two layers: a shaded bezel while the pointer is inside, then
 * either the bare image or the style's label. enterEvent and leaveEvent flip m_highlighted and ask
 * for a repaint; paintEvent reads that flag together with imageOnlyDrawingRect() to choose what to
 * draw.
 */
#include "VUKSimpleInButtonCell.h"

#include "VUKBezelPainter.h"

#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

VUKSimpleInButtonCell::VUKSimpleInButtonCell(QWidget *parent) : QToolButton(parent)
{
    setAutoRaise(true);
}

void VUKSimpleInButtonCell::setControlSize(VUKControlSize size)
{
    m_controlSize = size;
    update();
}

std::optional<QRect> VUKSimpleInButtonCell::imageOnlyDrawingRect() const
{
    const bool imageOnly = !icon().isNull() && text().isEmpty();
    if (!imageOnly)
        return std::nullopt;
    if (m_controlSize == VUKControlSize::Regular)
        return QRect(1, 2, 20, 20);
    return QRect(2, 2, 16, 16);
}

QRectF VUKSimpleInButtonCell::bezelRect() const
{
    // The regular size loses 1 pixel at each side and the others 2, so a 24 by 24 button gives (1,
    // 1, 22, 22) or (2, 1, 20, 22).
    const double horizontal = m_controlSize == VUKControlSize::Regular ? 1 : 2;
    return QRectF(rect()).adjusted(horizontal, 1, -horizontal, -1);
}

void VUKSimpleInButtonCell::enterEvent(QEnterEvent *event)
{
    m_highlighted = true;
    update();
    QToolButton::enterEvent(event);
}

void VUKSimpleInButtonCell::leaveEvent(QEvent *event)
{
    m_highlighted = false;
    update();
    QToolButton::leaveEvent(event);
}

void VUKSimpleInButtonCell::paintEvent(QPaintEvent *event)
{
    const std::optional<QRect> imageRect = imageOnlyDrawingRect();
    if (!imageRect && !m_highlighted) {
        QToolButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    if (m_highlighted) {
        VUKBezelPainter::drawBezel(painter, bezelRect(), QColor(159, 159, 159), QColor(182, 182, 182));
    }
    if (imageRect) {
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        icon().paint(&painter, *imageRect, Qt::AlignCenter, mode);
        return;
    }
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The bezel is already painted, so the hover and raised states are taken out and just the
    // label is drawn over it.
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_Raised);
    option.state |= QStyle::State_AutoRaise;
    style()->drawControl(QStyle::CE_ToolButtonLabel, &option, &painter, this);
}
