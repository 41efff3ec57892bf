#pragma once

#include <QColor>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QWidget>

class VUKImageFocusedViewDelegete;
class VUKUserDefaults;

// The field highlight: a translucent rectangle in the highlight colour over
// the page view, with a 2-point frame, that the user can drag. The fill uses
// the colour at alpha 0.7 and the whole view is drawn at alpha 0.7 again, so
// the fill shows at about half strength and the frame at 70 %.
class VUKImageFocusedView : public QWidget {
    Q_OBJECT

public:
    static constexpr double Alpha = 0.699999988079071; // 0.7 as a 32-bit float

    // `defaults` (lent): where the highlight colour is kept.
    explicit VUKImageFocusedView(VUKUserDefaults &defaults, QWidget *parent = nullptr);

    VUKImageFocusedViewDelegete *delegate() const { return m_delegate; }
    void setDelegate(VUKImageFocusedViewDelegete *delegate) { m_delegate = delegate; }

    // The highlight's place in the page view (widget coordinates, in points;
    // the widget's geometry is this rounded to whole pixels).
    QRectF frame() const { return m_frame; }
    // An upright highlight filling `frame`.
    void setFrame(const QRectF &frame);
    // The highlight of a field on a turned page: the four corners in the page
    // view's widget coordinates; the frame is what encloses them.
    void setOutline(const QPolygonF &outline);

    QColor backGroundColor() const { return m_backGroundColor; }
    QColor borderColor() const { return m_borderColor; }
    bool isDragging() const { return m_isDragging; }

public Q_SLOTS:
    // Takes the highlight colour from the preferences when one is stored.
    void refreshColor();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setColors(const QColor &color);
    void placeAt(const QRectF &frame);

    VUKUserDefaults &m_defaults;
    VUKImageFocusedViewDelegete *m_delegate = nullptr;
    QColor m_backGroundColor;
    QColor m_borderColor;
    QRectF m_frame;
    // The corners relative to the frame's origin; empty while the highlight
    // is upright and fills its frame.
    QPolygonF m_outline;
    QPointF m_prevCursorPos;
    bool m_isDragging = false;
};
