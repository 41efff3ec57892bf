#pragma once

#include <QColor>
#include <QPointer>
#include <QPolygonF>
#include <QRectF>
#include <QWidget>

// The form-type picker's background: a pale yellow rounded box with a white
// rim and a soft shadow, and a pointer at its top (towards the form-type
// button above it). Clicks on the background do nothing.
class VUKFormTypesView : public QWidget {
    Q_OBJECT
public:
    explicit VUKFormTypesView(QWidget *parent = nullptr);

    QColor backgroundColor() const { return m_backgroundColor; }

    // The widget the pointer points at (the form-type button); none: the
    // pointer stands at DefaultPointerX.
    void setPointerTarget(QWidget *target) { m_pointerTarget = target; }
    // Where the pointer's tip stands across the view: under the target's
    // centre, kept over the box.
    double pointerX() const;
    static constexpr double DefaultPointerX = 162;

    // The box and the pointer (its tip at `tipX`) in a view of `size` (Qt's coordinates, y down).
    static QRectF bodyRect(const QSizeF &size);
    static QPolygonF pointer(const QSizeF &size, double tipX = DefaultPointerX);
    // The pointer's filling, two points lower, over the box's rim.
    static QPolygonF pointerFill(const QSizeF &size, double tipX = DefaultPointerX);
    // Room the content leaves above for the pointer.
    static constexpr int TopMargin = 26;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QColor m_backgroundColor;
    QPointer<QWidget> m_pointerTarget;
};
