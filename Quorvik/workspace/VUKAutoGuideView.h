#pragma once

#include "VUKDraggableGuideView.h"

#include <QPointF>
#include <QRectF>
#include <QString>

// The auto-guide band: a horizontal band across the page that marks the
// current record's line. Its handle moves it (its top line too), the foot of
// the handle resizes it. When a move or a resize ends it posts
// PositionDidChangeNotification or SizeDidChangeNotification (object: the
// band) through the default notification center.
class VUKAutoGuideView : public VUKDraggableGuideView {
    Q_OBJECT

public:
    static const QString PositionDidChangeNotification; // "VUKAutoGuidePositionDidChangeNotification"
    static const QString SizeDidChangeNotification; // "VUKAutoGuideSizeDidChangeNotification"

    VUKAutoGuideView(const QRectF &frame, double zoomScale, QWidget *parent);

    // The band's place in the overlay, in points (the widget's geometry is
    // this rounded to whole pixels).
    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF &frame);

    double scaleFactor() const { return m_scaleFactor; }
    void setScaleFactor(double scale) { m_scaleFactor = scale; }
    bool isMoving() const { return m_moving; }
    bool isResizing() const { return m_resizing; }
    // The colour of the top line now: blue while moving, orange otherwise.
    QColor topLineColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void clearPointerMarks() override;

private:
    void updateHover(const QPointF &position);
    double overlayHeight() const;

    QRectF m_frame;
    double m_scaleFactor;
    bool m_moving = false;
    bool m_resizing = false;
    QPointF m_mouseOffsetFromOrigin;
};
