#pragma once

#include <QWidget>

class VUKGuideDraggingSessionDelegate;

// What the guide lines and the auto-guide band share: they are dragged with
// the left button, tell their session delegate when a drag of their own
// starts and ends, draw without their handles while any drag is under way,
// and drop their pointer marks when the pointer leaves them outside a press.
class VUKDraggableGuideView : public QWidget {
    Q_OBJECT

public:
    // A drag of some guide is under way: the handle is not drawn.
    void setDragging(bool dragging);
    bool isDragging() const { return m_dragging; }
    void setDraggingSessionDelegate(VUKGuideDraggingSessionDelegate *delegate) { m_sessionDelegate = delegate; }
    VUKGuideDraggingSessionDelegate *draggingSessionDelegate() const { return m_sessionDelegate; }

protected:
    explicit VUKDraggableGuideView(QWidget *parent);

    // A left-button press on this view starts.
    void notePress();
    bool isPressed() const { return m_pressed; }
    // A drag step of the current press; the first one starts the session.
    void noteDragStep();
    // The press ends; true when it was dragged (the session then ends).
    bool finishPress();
    // Clears the marks of the pointer being over parts of the view.
    virtual void clearPointerMarks() = 0;

    void leaveEvent(QEvent *event) override;

private:
    bool m_dragging = false;
    bool m_pressed = false;
    bool m_draggedThisPress = false;
    VUKGuideDraggingSessionDelegate *m_sessionDelegate = nullptr;
};
