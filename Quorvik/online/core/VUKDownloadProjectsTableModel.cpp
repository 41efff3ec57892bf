/*
 * Shows one tab's list from the dialog model to a Qt table view and holds no rows itself. data(),
 * rowCount() and headerData() read the dialog model at each call, so a rebuilt list must be
 * announced through reload(), or the view would go on with row numbers of the old list.
 */
#include "VUKDownloadProjectsTableModel.h"

#include "VUKBundle.h"

#include <QIcon>

VUKDownloadProjectsTableModel::VUKDownloadProjectsTableModel(
    VUKDownloadImageSetDialogModel &model, VUKDownloadImageSetDialogModel::Tab tab, QObject *parent)
    : QAbstractTableModel(parent), m_model(model), m_tab(tab)
{
}

int VUKDownloadProjectsTableModel::columnOf(const QString &identifier)
{
    // indexOf() gives -1 for an unknown identifier, which is passed on as it is.
    return int(VUKDownloadImageSetDialogModel::columnIdentifiers().indexOf(identifier));
}

void VUKDownloadProjectsTableModel::reload()
{
    // The rebuild has to lie between the two reset calls, since the row count can change inside
    // buildList().
    beginResetModel();
    m_model.buildList(m_tab);
    endResetModel();
}

int VUKDownloadProjectsTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : int(m_model.rows(m_tab).size());
}

int VUKDownloadProjectsTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(VUKDownloadImageSetDialogModel::columnIdentifiers().size());
}

namespace {

QIcon markImage()
{
    // Made at first use and kept: every list of every dialog shows the same
    // mark. A vector image scales to any screen's pixel ratio.
    static const QIcon mark(
        VUKBundle::mainBundle().pathForResource(QStringLiteral("images/asterisk"), QStringLiteral("svg")));
    return mark;
}

} // namespace

QVariant VUKDownloadProjectsTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return QVariant();
    const QString column = VUKDownloadImageSetDialogModel::columnIdentifiers().at(index.column());
    const bool markColumn = column == QLatin1String("ImageSetType");
    // A project without the mark falls through to the second switch, where this column gets no
    // text but still gets the row's tip.
    if (markColumn && m_model.cellValue(m_tab, index.row(), column).toBool()) {
        // The mark is told to sight and to a screen reader alike.
        switch (role) {
        case Qt::DecorationRole: return markImage();
        case Qt::ToolTipRole:
        case Qt::AccessibleTextRole: return VUKBundle::text(QStringLiteral("DownloadProjectHasSetsToArbitrate"));
        default: return QVariant();
        }
    }
    switch (role) {
    case Qt::DisplayRole: return markColumn ? QVariant() : m_model.cellValue(m_tab, index.row(), column);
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
        // The identifier completes the key of the text: "ImageSets" is looked up as
        // "DownloadColumnImageSets".
        return VUKBundle::text(QStringLiteral("DownloadColumn") + columns.at(section));
    }
    return QVariant();
}
