#pragma once

#include <QColor>
#include <QPalette>
#include <QRectF>
#include <QStringList>

#include <optional>

class QPainter;

// Draws a group row of an outline list: a light blue-grey gradient to white
// behind the group's title in the small bold font, indented by 10 points,
// followed by its subitems' names in the plain font when it has any.
class VUKOutlineViewItemGroupCell {
public:
    explicit VUKOutlineViewItemGroupCell(
        bool textDrawingLocationTop, std::optional<QStringList> subitemsStrings = std::nullopt);

    bool textDrawingLocationTop() const { return m_textDrawingLocationTop; }
    std::optional<QStringList> subitemsStrings() const { return m_subitemsStrings; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    double gradientAngle() const { return m_gradientAngle; }

    QColor startingColor() const;
    QColor endingColor() const;

    // The plain text drawn after the title: "  " and the subitems joined by
    // ", "; empty without subitems.
    QString subitemsText() const;

    void drawWithFrame(QPainter &painter, const QRectF &frame, const QString &title, const QPalette &palette) const;

private:
    bool m_textDrawingLocationTop;
    std::optional<QStringList> m_subitemsStrings;
    QColor m_staringGradientColor;
    QColor m_endingGradientColor;
    std::optional<QColor> m_selectedStaringGradientColor; // none: the palette's highlight
    QColor m_selectedEndingGradientColor;
    double m_gradientAngle = 0;
    bool m_selected = false;
};
