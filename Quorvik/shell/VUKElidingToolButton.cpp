/*
 * Draws a text-only tool button whose caption is cut to the width it is given, while text() itself
 * stays whole. widthForText() asks the style how wide a caption needs the button to be,
 * shownText() compares that with the present width, and paintEvent() puts the result into the
 * style option for that drawing only.
 */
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
    // Full width less text width is the style's padding: a full width of 100 with 80 of text and
    // 25 for the letters gives 25 + 20 = 45.
    return QSize(
        std::min(full.width(), letters + (full.width() - fontMetrics().horizontalAdvance(text()))), full.height());
}

int VUKElidingToolButton::widthForText(const QString &title) const
{
    // As the tool button measures its own text, for any title.
    QStyleOptionToolButton option;
    initStyleOption(&option);
    QSize content = fontMetrics().size(Qt::TextShowMnemonic, title);
    content.setWidth(content.width() + 2 * fontMetrics().horizontalAdvance(u' '));
    option.rect.setSize(content);
    return style()->sizeFromContents(QStyle::CT_ToolButton, &option, content, this).width();
}

QString VUKElidingToolButton::shownText() const
{
    const int whole = widthForText(text());
    if (width() >= whole)
        return text();
    // The padding can exceed the button's width, hence the floor of 0 below.
    const int padding = whole - fontMetrics().horizontalAdvance(text());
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
