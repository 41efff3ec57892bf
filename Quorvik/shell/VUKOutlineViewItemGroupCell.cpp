/*
 * Paints a group row in layers: a flat background, a gradient over it, the bold title, then the
 * subitem names in plain type. The selected flag switches the colours, so it has to be set before
 * drawWithFrame is called.
 */
#include "VUKOutlineViewItemGroupCell.h"

#include "VUKControlSize.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <numbers>

VUKOutlineViewItemGroupCell::VUKOutlineViewItemGroupCell(
    bool textDrawingLocationTop, std::optional<QStringList> subitemsStrings)
    : m_textDrawingLocationTop(textDrawingLocationTop),
      m_subitemsStrings(std::move(subitemsStrings)),
      m_staringGradientColor(QColor::fromRgbF(0.729f, 0.773f, 0.831f)),
      m_endingGradientColor(Qt::white),
      m_selectedEndingGradientColor(Qt::white)
{
}

QColor VUKOutlineViewItemGroupCell::startingColor() const
{
    return m_selected ? m_selectedStaringGradientColor.value_or(QPalette().color(QPalette::Highlight))
                      : m_staringGradientColor;
}

QColor VUKOutlineViewItemGroupCell::endingColor() const
{
    return m_selected ? m_selectedEndingGradientColor : m_endingGradientColor;
}

QString VUKOutlineViewItemGroupCell::subitemsText() const
{
    if (!m_subitemsStrings || m_subitemsStrings->isEmpty())
        return {};
    return QStringLiteral("  ") + m_subitemsStrings->join(QStringLiteral(", "));
}

void VUKOutlineViewItemGroupCell::drawWithFrame(
    QPainter &painter, const QRectF &frame, const QString &title, const QPalette &palette) const
{
    // The painter is shared with other cells, so its pen and font are put back by the restore at
    // the end.
    painter.save();
    // The background reaches one unit past the frame on each side; the gradient then covers only
    // the frame.
    painter.fillRect(frame.adjusted(-1, -1, 1, 1), endingColor());
    // The gradient runs across the frame at the cell's angle (0: left to right).
    const double radians = m_gradientAngle * std::numbers::pi / 180.0;
    const QPointF centre = frame.center();
    // The sine is negated because y grows downwards: at 90 degrees `half` is (0, -height / 2), so
    // the gradient runs from the bottom edge to the top.
    const QPointF half(std::cos(radians) * frame.width() / 2, -std::sin(radians) * frame.height() / 2);
    QLinearGradient gradient(centre - half, centre + half);
    gradient.setColorAt(0, startingColor());
    gradient.setColorAt(1, endingColor());
    painter.fillRect(frame, gradient);

    const QColor textColor = m_selected ? palette.color(QPalette::HighlightedText) : QColor(Qt::black);
    const QFont bold = VUKSystemFont(kVUKSmallSystemFontSize, true);
    const QFont plain = VUKSystemFont(kVUKSmallSystemFontSize, false);
    painter.setPen(textColor);
    const QRectF textRect = frame.adjusted(10, 0, 0, 0);
    painter.setFont(bold);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, title);
    const QString rest = subitemsText();
    if (!rest.isEmpty()) {
        // Measured in the bold font the title was drawn with: a title 40 wide puts the rest 10 +
        // 40 = 50 from the frame's left edge.
        const double titleWidth = QFontMetricsF(bold).horizontalAdvance(title);
        painter.setFont(plain);
        painter.drawText(textRect.adjusted(titleWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, rest);
    }
    painter.restore();
}
