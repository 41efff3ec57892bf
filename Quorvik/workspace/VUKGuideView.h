#pragma once

#include "VUKDraggableGuideView.h"

#include <QString>

// One user guide of the guides overlay: a line across the page with a handle
// on its ruler. Dragged, its line follows the pointer; dropped on its ruler,
// or clicked on its handle, it asks to be removed by posting
// RemoveGuideNotification (object: the guide) through the default
// notification center.
class VUKGuideView : public VUKDraggableGuideView {
    Q_OBJECT

public:
    static const QString RemoveGuideNotification; // "RemoveGuideNotification"

    VUKGuideView(const QRect &frame, bool vertical, QWidget *parent);

    bool isVertical() const { return m_vertical; }

    // The pointer is over the handle or over the line.
    bool isHandleActive() const { return m_executiveRectActive; }
    bool isLineActive() const { return m_separatorRectActive; }
    // The colour the line is drawn in now.
    QColor lineColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void clearPointerMarks() override;

private:
    void updateHover(const QPointF &position);
    void postRemoval();

    bool m_vertical;
    bool m_executiveRectActive = false;
    bool m_separatorRectActive = false;
    bool m_removing = false;
};
