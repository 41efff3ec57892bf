/*
 * A click opens a colour dialog, and the chosen colour comes back through setColor(), which stores
 * it, repaints and emits the signal.
 */
#include "PreferencesColorWell.h"

#include <QColorDialog>
#include <QPainter>
#include <QPainterPath>

PreferencesColorWell::PreferencesColorWell(QWidget *parent) : QAbstractButton(parent)
{
    connect(this, &QAbstractButton::clicked, this, &PreferencesColorWell::chooseColor);
}

void PreferencesColorWell::setColor(const QColor &color)
{
    // An equal colour emits nothing, so two wells connected to each other do not signal in
    // circles.
    if (color == m_color)
        return;
    m_color = color;
    update();
    Q_EMIT colorChanged(m_color);
}

QSize PreferencesColorWell::sizeHint() const
{
    return QSize(44, 23);
}

void PreferencesColorWell::chooseColor()
{
    auto *dialog = new QColorDialog(m_color, this);
    // open() returns at once, so the dialog outlives this method and deletes itself when it
    // closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QColorDialog::colorSelected, this, &PreferencesColorWell::setColor);
    dialog->open();
}

void PreferencesColorWell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath swatch;
    // Half a point inward, the one-point outline falls on whole pixels.
    swatch.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter.fillPath(swatch, m_color);
    painter.setPen(QPen(palette().color(QPalette::Shadow), 1));
    painter.drawPath(swatch);
}
