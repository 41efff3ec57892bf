/*
 * Lets columns be dragged into a new order and, while the first is fixed, blocks drags that start
 * on it and undoes moves that reach its place.
 */
#include "VUKGridHeaderView.h"

#include <QMouseEvent>

VUKGridHeaderView::VUKGridHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsMovable(true);
    connect(this, &QHeaderView::sectionMoved, this, &VUKGridHeaderView::sectionWasMoved);
}

void VUKGridHeaderView::mousePressEvent(QMouseEvent *event)
{
    // The fixed first column cannot be picked up.
    const int logical = logicalIndexAt(event->position().toPoint());
    if (m_firstColumnFixed && logical >= 0 && visualIndex(logical) == 0 && sectionsMovable()) {
        m_movableBeforePress = true;
        m_pressHeld = true;
        // The base class picks drag or no drag during the press, so this comes first.
        setSectionsMovable(false);
    }
    QHeaderView::mousePressEvent(event);
}

void VUKGridHeaderView::mouseReleaseEvent(QMouseEvent *event)
{
    QHeaderView::mouseReleaseEvent(event);
    if (m_pressHeld) {
        m_pressHeld = false;
        setSectionsMovable(m_movableBeforePress);
    }
}

void VUKGridHeaderView::sectionWasMoved(int logical, int from, int to)
{
    // The undo below emits sectionMoved again and re-enters here.
    if (m_reverting)
        return;
    if (m_firstColumnFixed && (from == 0 || to == 0)) {
        // Nothing goes before the first column: the move is undone.
        m_reverting = true;
        // After a move from 2 to 0, the section at 0 returns to 2, unannounced.
        moveSection(visualIndex(logical), from);
        m_reverting = false;
        return;
    }
    Q_EMIT columnMoved(from, to);
}
