/*
 * Lets the base class fill the style option, then replaces its text and sets HasDisplay, as the
 * cell's own data may be empty.
 */
#include "VUKGridRowHeaderCell.h"

void VUKGridRowHeaderCell::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!index.isValid())
        return;
    option->text = index.model()->headerData(index.row(), Qt::Vertical).toString();
    option->features |= QStyleOptionViewItem::HasDisplay;
    option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
}
