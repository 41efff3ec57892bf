/*
 * Chooses how each cell is painted: the index is mapped back to its item, the controller is asked
 * for a group cell, and cells without one get the standard drawing.
 */
#include "VUKOutlineViewCellDelegate.h"

#include "VUKOutlineView.h"
#include "VUKOutlineViewController.h"
#include "VUKOutlineViewModel.h"

#include <QPainter>

VUKOutlineViewCellDelegate::VUKOutlineViewCellDelegate(const VUKOutlineViewController *controller, QObject *parent)
    : QStyledItemDelegate(parent), m_controller(controller)
{
}

void VUKOutlineViewCellDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const VUKOutlineViewModel *>(index.model());
    const VUKOutlineViewItem *item = model ? model->itemForIndex(index) : nullptr;
    const auto *view = qobject_cast<const VUKOutlineView *>(option.widget);
    // A spanned group row is drawn through its first column, so column 0 alone needs the group
    // cell.
    if (item && view && index.column() == 0) {
        std::optional<VUKOutlineViewItemGroupCell> cell
            = m_controller->groupCellForItem(*item, view->rowOfIndex(index));
        if (cell) {
            cell->setSelected(option.state & QStyle::State_Selected);
            cell->drawWithFrame(*painter, option.rect, index.data().toString(), option.palette);
            return;
        }
    }
    QStyledItemDelegate::paint(painter, option, index);
}
