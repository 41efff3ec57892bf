/*
 * Turns a press into at most one drag session: notePress() resets the state, the first
 * noteDragStep() announces the start, and finishPress() announces the end only after such a step.
 */
#include "VUKDraggableGuideView.h"

#include "VUKGuideDraggingSessionDelegate.h"

VUKDraggableGuideView::VUKDraggableGuideView(QWidget *parent) : QWidget(parent)
{
    // Without tracking, Qt delivers mouse moves only while a button is held.
    setMouseTracking(true);
}

void VUKDraggableGuideView::setDragging(bool dragging)
{
    m_dragging = dragging;
    update();
}

void VUKDraggableGuideView::notePress()
{
    m_pressed = true;
    m_draggedThisPress = false;
}

void VUKDraggableGuideView::noteDragStep()
{
    if (m_draggedThisPress)
        return;
    m_draggedThisPress = true;
    if (m_sessionDelegate)
        m_sessionDelegate->guideDraggingSessionDidStart();
}

bool VUKDraggableGuideView::finishPress()
{
    // Copied before the reset, so the delegate is called with the press already over; a plain
    // click returns false.
    const bool dragged = m_draggedThisPress;
    m_pressed = false;
    m_draggedThisPress = false;
    if (dragged && m_sessionDelegate)
        m_sessionDelegate->guideDraggingSessionDidEnd();
    return dragged;
}

void VUKDraggableGuideView::leaveEvent(QEvent *event)
{
    // A drag can carry the pointer outside, so marks and cursor stay until the press ends.
    if (!m_pressed) {
        clearPointerMarks();
        unsetCursor();
        update();
    }
    QWidget::leaveEvent(event);
}
