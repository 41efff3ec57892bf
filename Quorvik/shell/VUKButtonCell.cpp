/*
 * Paints a push button whose background, border and title colour can each be replaced. The setters
 * store a value and schedule a repaint; paintEvent() then picks between the stock drawing and its
 * own. The title lives twice, as coloured runs and as the button's plain text, and
 * setAttributedTitle() writes both.
 */
#include "VUKButtonCell.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

VUKButtonCell::VUKButtonCell(QWidget *parent) : QPushButton(parent)
{
}

void VUKButtonCell::setDrawsBackground(bool draws)
{
    m_drawsBackground = draws;
    update();
}

void VUKButtonCell::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    update();
}

void VUKButtonCell::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void VUKButtonCell::setBordered(bool bordered)
{
    m_bordered = bordered;
    update();
}

void VUKButtonCell::setInsetButton(bool inset)
{
    m_inset = inset;
    update();
}

void VUKButtonCell::setAttributedTitle(const QList<TitleRun> &runs)
{
    m_runs = runs;
    QString title;
    for (const TitleRun &run : runs)
        title += run.text;
    // The plain text is what the style measures and draws. Calling setText() directly leaves
    // m_runs as they were.
    setText(title);
}

std::optional<QColor> VUKButtonCell::textColor() const
{
    // Neighbouring runs of the same colour make one run.
    QList<std::optional<QColor>> colorRuns;
    for (const TitleRun &run : m_runs) {
        // An empty run shows nothing, so it neither adds a colour nor separates two runs of the
        // same colour.
        if (run.text.isEmpty())
            continue;
        if (colorRuns.isEmpty() || colorRuns.last() != run.color)
            colorRuns.append(run.color);
    }
    std::optional<QColor> remembered;
    for (const std::optional<QColor> &color : colorRuns) {
        // Only a remembered real colour ends the search. Runs of none then red give red, while red
        // then none, or red then blue, give no single colour.
        if (remembered)
            return std::nullopt;
        remembered = color;
    }
    return remembered;
}

void VUKButtonCell::setTextColor(const std::optional<QColor> &color)
{
    // With no colour given, the palette's current one is stored in the run, so a non-empty title
    // still reports a colour afterwards.
    const QColor applied = color ? *color : palette().color(QPalette::ButtonText);
    setAttributedTitle({TitleRun{text(), applied}});
}

QColor VUKButtonCell::highlightColor() const
{
    return palette().color(QPalette::Inactive, QPalette::Highlight);
}

QRectF VUKButtonCell::backgroundRect() const
{
    const QRectF frame = rect();
    return m_inset ? frame.adjusted(1, 1, -1, -1) : frame;
}

void VUKButtonCell::paintEvent(QPaintEvent *event)
{
    // A flag alone is not enough: without a valid colour the part counts as not customised.
    const bool customBackground = m_drawsBackground && m_backgroundColor.isValid();
    const bool customBorder = m_bordered && m_borderColor.isValid();
    const std::optional<QColor> titleColor = textColor();
    // With nothing to replace, the style draws the whole button.
    if (!customBackground && !customBorder && !titleColor) {
        QPushButton::paintEvent(event);
        return;
    }

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    // This half point centres the one-point border on whole pixels and comes on top of the inset
    // from backgroundRect().
    rounded.addRoundedRect(backgroundRect().adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    if (customBackground) {
        painter.fillPath(rounded, m_backgroundColor);
        if (isDown()) {
            QColor light = highlightColor();
            // Half transparent, so the button's own colour still shows through while it is
            // pressed.
            light.setAlphaF(0.5);
            painter.fillPath(rounded, light);
        }
    }
    if (customBorder) {
        painter.setPen(QPen(m_borderColor, 1));
        painter.drawPath(rounded);
    } else if (!customBackground) {
        // The style's bevel appears only when just the title is coloured; a custom border or
        // background takes its place.
        QStyleOptionButton option;
        initStyleOption(&option);
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
    }
    QStyleOptionButton option;
    initStyleOption(&option);
    // The option holds its own copy of the palette, so the widget's palette is unchanged.
    if (titleColor)
        option.palette.setColor(QPalette::ButtonText, *titleColor);
    style()->drawControl(QStyle::CE_PushButtonLabel, &option, &painter, this);
}
