#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

// A separator: a horizontal bar `thickness` high across the whole width,
// centred vertically.
class VUKBoxCell : public QWidget {
    Q_OBJECT

public:
    explicit VUKBoxCell(QWidget *parent = nullptr);

    double thickness() const { return m_thickness; }
    void setThickness(double thickness);
    // An invalid colour draws black.
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor &color);

    // The bar for a drawing rectangle given with its origin at the bottom left
    // and y upwards: as wide as the rectangle, its y rounded to whole points
    // (halves away from zero).
    static QRectF barRect(const QRectF &drawingRect, double thickness);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_thickness = 1;
    QColor m_fillColor = Qt::black;
};
