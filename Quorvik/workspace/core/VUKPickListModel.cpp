/*
 * Serves the pick list to a view as a flat two-column table whose titles are stored and whose
 * quick-key labels are worked out on request.
 */
#include "VUKPickListModel.h"

void VUKPickListModel::setItems(const QStringList &items, const VUKEntryControlSettings &settings)
{
    // Items and settings change inside one reset, so a view never pairs new items with labels made
    // from old settings.
    beginResetModel();
    m_items = items;
    m_settings = settings;
    endResetModel();
}

void VUKPickListModel::removeAllItems()
{
    // An already empty list causes no reset, which spares attached views a needless refresh.
    if (m_items.isEmpty())
        return;
    beginResetModel();
    m_items.clear();
    endResetModel();
}

QString VUKPickListModel::columnIdentifier(int column)
{
    return column == IndexColumn ? QStringLiteral("Index") : QStringLiteral("Title");
}

int VUKPickListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

int VUKPickListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant VUKPickListModel::data(const QModelIndex &index, int role) const
{
    // The check rejects foreign or outdated indexes, so the row is within m_items below.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)
        || role != Qt::DisplayRole)
        return {};
    if (index.column() == IndexColumn)
        return VUKPickListLogic::quickKeyLabel(m_settings, index.row(), m_items.size());
    return m_items.at(index.row());
}

QVariant VUKPickListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return columnIdentifier(section);
    return {};
}
