#include "VUKDownloadProjectsTableModel.h"

#include "VUKBundle.h"

VUKDownloadProjectsTableModel::VUKDownloadProjectsTableModel(
    VUKDownloadImageSetDialogModel &model, VUKDownloadImageSetDialogModel::Tab tab, QObject *parent)
    : QAbstractTableModel(parent), m_model(model), m_tab(tab)
{
}

int VUKDownloadProjectsTableModel::columnOf(const QString &identifier)
{
    return int(VUKDownloadImageSetDialogModel::columnIdentifiers().indexOf(identifier));
}

void VUKDownloadProjectsTableModel::reload()
{
    beginResetModel();
    m_model.buildList(m_tab);
    endResetModel();
}

int VUKDownloadProjectsTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_model.rows(m_tab).size());
}

int VUKDownloadProjectsTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(VUKDownloadImageSetDialogModel::columnIdentifiers().size());
}

QVariant VUKDownloadProjectsTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return QVariant();
    const QString column = VUKDownloadImageSetDialogModel::columnIdentifiers().at(index.column());
    const bool markColumn = column == QLatin1String("ImageSetType");
    switch (role) {
    case Qt::DisplayRole: return markColumn ? QVariant() : m_model.cellValue(m_tab, index.row(), column);
    case ArbitrationRole: return markColumn ? m_model.cellValue(m_tab, index.row(), column) : QVariant();
    case Qt::ToolTipRole: return m_model.rowToolTip(m_tab, index.row());
    default: return QVariant();
    }
}

QVariant VUKDownloadProjectsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const QStringList columns = VUKDownloadImageSetDialogModel::columnIdentifiers();
    if (orientation != Qt::Horizontal || section < 0 || section >= columns.size())
        return QVariant();
    if (role == ColumnIdentifierRole)
        return columns.at(section);
    if (role == Qt::DisplayRole) {
        return VUKBundle::text(QStringLiteral("DownloadColumn") + columns.at(section));
    }
    return QVariant();
}
