/*
 * Adds visual row numbers, filtered keyboard movement, delegate-driven context menus and header
 * sorting to a Qt tree view. Row numbers are not stored: they are counted by walking down from the
 * first index, so they can change whenever a branch opens or closes. A right click passes through
 * menuForEvent, which settles focus, menu and permission before it touches the selection. A header
 * click becomes a descriptor that setSortDescriptors stores before telling the delegate; the view
 * itself sorts nothing.
 */
#include "VUKOutlineView.h"

#include "VUKOutlineKeyboardStops.h"
#include "VUKOutlineViewDelegate.h"
#include "VUKOutlineViewModel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>

VUKOutlineView::VUKOutlineView(QWidget *parent) : QTreeView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    header()->setSectionsClickable(true);
    // A column without an identifier, or a view without a model, gives an empty key and leaves the
    // current descriptors as they were.
    connect(header(), &QHeaderView::sortIndicatorChanged, this, [this](int column, Qt::SortOrder order) {
        const QString key = model()
            ? model()->headerData(column, Qt::Horizontal, VUKOutlineViewModel::IdentifierRole).toString()
            : QString();
        if (!key.isEmpty())
            setSortDescriptors({VUKOutlineSortDescriptor(key, order == Qt::AscendingOrder)});
    });
}

void VUKOutlineView::setSortDescriptors(const QList<VUKOutlineSortDescriptor> &descriptors)
{
    m_sortDescriptors = descriptors;
    if (m_delegate)
        m_delegate->outlineViewSortDescriptorsDidChange(this);
}

int VUKOutlineView::rowCount() const
{
    int count = 0;
    // indexBelow passes over the children of collapsed branches: a group with five leaves counts
    // as 1 row when closed and 6 when open.
    for (QModelIndex index = model() ? model()->index(0, 0) : QModelIndex(); index.isValid(); index = indexBelow(index))
        ++count;
    return count;
}

QModelIndex VUKOutlineView::indexOfRow(int row) const
{
    if (row < 0 || !model())
        return {};
    // Asking beyond the last row ends the walk on an invalid index, which callers have to check.
    QModelIndex index = model()->index(0, 0);
    for (int i = 0; i < row && index.isValid(); ++i)
        index = indexBelow(index);
    return index;
}

int VUKOutlineView::rowOfIndex(const QModelIndex &index) const
{
    if (!index.isValid())
        return -1;
    // The walk below stays in column 0, so an index from another column is moved there to find its
    // match.
    const QModelIndex wanted = index.siblingAtColumn(0);
    int row = 0;
    for (QModelIndex current = model()->index(0, 0); current.isValid(); current = indexBelow(current), ++row) {
        if (current == wanted)
            return row;
    }
    return -1;
}

int VUKOutlineView::rowAtPoint(const QPoint &position) const
{
    return rowOfIndex(indexAt(position));
}

VUKOutlineViewItem *VUKOutlineView::itemAtRow(int row) const
{
    const auto *outlineModel = qobject_cast<const VUKOutlineViewModel *>(model());
    return outlineModel ? outlineModel->itemForIndex(indexOfRow(row)) : nullptr;
}

void VUKOutlineView::selectOnlyRow(int row)
{
    const QModelIndex index = indexOfRow(row);
    if (!index.isValid() || !(index.flags() & Qt::ItemIsSelectable))
        return;
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // NoUpdate moves the current index without touching the selection just made, so the arrow keys
    // carry on from this row.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

QList<int> VUKOutlineView::selectedRows() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows.append(rowOfIndex(index));
    std::sort(rows.begin(), rows.end());
    return rows;
}

QModelIndex VUKOutlineView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex proposed = QTreeView::moveCursor(cursorAction, modifiers);
    const int current = rowOfIndex(currentIndex());
    const int row = VUKOutlineKeyboardStops::rowFor(current, rowOfIndex(proposed), rowCount(),
        [this](int at) { return bool(indexOfRow(at).flags() & Qt::ItemIsSelectable); });
    if (row == rowOfIndex(proposed))
        return proposed;
    const QModelIndex stop = indexOfRow(row);
    // An invalid proposal has column -1, which is raised to 0; without a usable stop the current
    // index stays.
    return stop.isValid() ? stop.siblingAtColumn(std::max(proposed.column(), 0)) : currentIndex();
}

QString VUKOutlineView::columnIdentifierAt(const QPoint &position) const
{
    const int column = columnAt(position.x());
    if (column < 0 || !model())
        return {};
    return model()->headerData(column, Qt::Horizontal, VUKOutlineViewModel::IdentifierRole).toString();
}

bool VUKOutlineView::sheetIsAttached() const
{
    const QWidget *modal = QApplication::activeModalWidget();
    return modal && modal->windowModality() == Qt::WindowModal && modal->parentWidget()
        && modal->parentWidget()->window() == window();
}

QMenu *VUKOutlineView::menuForEvent(const QPoint &position)
{
    if (sheetIsAttached())
        return nullptr;
    const int row = rowAtPoint(position);
    const QString identifier = columnIdentifierAt(position);
    // The list takes the keyboard focus first; one that cannot shows no menu.
    if (focusPolicy() == Qt::NoFocus)
        return nullptr;
    setFocus(Qt::MouseFocusReason);
    // Taking the focus can run other handlers, and one may have opened a sheet, so the test is
    // repeated.
    if (sheetIsAttached())
        return nullptr;
    QMenu *menu = m_menu;
    if (m_delegate) {
        // An empty optional keeps the view's own menu, while an optional holding null replaces it
        // and so shows nothing.
        if (const std::optional<QMenu *> asked = m_delegate->contextMenuForOutlineView(this, row, identifier))
            menu = *asked;
    }
    if (!menu)
        return nullptr;
    if (m_delegate && row >= 0) {
        // A refusal returns before the selection changes; no opinion counts as consent.
        const std::optional<bool> selectable = m_delegate->outlineViewShouldSelectItem(this, itemAtRow(row));
        if (selectable && !*selectable)
            return nullptr;
    }
    if (row < 0) {
        // Qt's lists always allow an empty selection.
        if (selectionModel() && selectionModel()->hasSelection())
            selectionModel()->clearSelection();
        return menu;
    }
    // A click inside the selection keeps it; otherwise the clicked row replaces it.
    if (!selectedRows().contains(row))
        selectOnlyRow(row);
    return menu;
}

void VUKOutlineView::contextMenuEvent(QContextMenuEvent *event)
{
    // Mouse context-menu events come through the viewport, in its coordinates.
    QMenu *menu = menuForEvent(event->pos());
    if (menu)
        menu->popup(event->globalPos());
    // Accepted even without a menu, so the event does not travel on to the parent widget.
    event->accept();
}

void VUKOutlineView::keyPressEvent(QKeyEvent *event)
{
    // Forward delete only; backspace keeps its usual meaning.
    if (event->key() == Qt::Key_Delete && m_delegate && m_delegate->handleDeleteKeyInOutlineView(this)) {
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}
