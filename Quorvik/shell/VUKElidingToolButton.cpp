#include "VUKElidingToolButton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

VUKElidingToolButton::VUKElidingToolButton(const QString &text, QWidget *parent) : QToolButton(parent)
{
    setText(text);
    setToolTip(text);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize VUKElidingToolButton::minimumSizeHint() const
{
    // Room for the first letters and the ellipsis.
    const QSize full = sizeHint();
    const int letters = fontMetrics().horizontalAdvance(QStringLiteral("Mm…"));
    return QSize(
        std::min(full.width(), letters + (full.width() - fontMetrics().horizontalAdvance(text()))), full.height());
}

QString VUKElidingToolButton::shownText() const
{
    const int padding = sizeHint().width() - fontMetrics().horizontalAdvance(text());
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, width() - padding));
}

void VUKElidingToolButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text = shownText();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}
