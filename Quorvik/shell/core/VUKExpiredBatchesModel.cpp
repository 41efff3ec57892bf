/*
 * Keeps expired image sets as a list of maps and serves them to views as a flat two-column table.
 * Rows are appended singly and removed all together, each change enclosed in the begin and end
 * calls that keep attached views in step. Cells and headers choose their key by the same column
 * test, so they agree.
 */
#include "VUKExpiredBatchesModel.h"

#include "VUKBundle.h"

const QString VUKExpiredBatchesModel::ImageSetIdKey = QStringLiteral("ImageSetId");
const QString VUKExpiredBatchesModel::ProjectNameKey = QStringLiteral("ProjectName");

VUKExpiredBatchesModel::VUKExpiredBatchesModel(QObject *parent) : QAbstractTableModel(parent)
{
}

void VUKExpiredBatchesModel::addExpiredBatch(const QString &batchName, const QString &projectName)
{
    const int row = int(m_rows.size());
    beginInsertRows(QModelIndex(), row, row);
    m_rows.append({{ImageSetIdKey, batchName}, {ProjectNameKey, projectName}});
    endInsertRows();
}

void VUKExpiredBatchesModel::cleanExpiredBatches()
{
    // With no rows the last index below would be -1, and beginRemoveRows() needs a last row not
    // before the first.
    if (m_rows.isEmpty())
        return;
    beginRemoveRows(QModelIndex(), 0, int(m_rows.size()) - 1);
    m_rows.clear();
    endRemoveRows();
}

int VUKExpiredBatchesModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and the cells of a table have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int VUKExpiredBatchesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant VUKExpiredBatchesModel::data(const QModelIndex &index, int role) const
{
    // An index out of range or from another model gives an empty value, so at() below stays within
    // the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    const QVariantMap &row = m_rows.at(index.row());
    return row.value(index.column() == ImageSetIdColumn ? ImageSetIdKey : ProjectNameKey);
}

QVariant VUKExpiredBatchesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 1)
        return QVariant();
    const QString key = section == ImageSetIdColumn ? ImageSetIdKey : ProjectNameKey;
    return VUKBundle::text(key);
}
