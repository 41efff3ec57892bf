#include "VUKDataSectionGridModel.h"

#include "VUKBundle.h"

#include <QBrush>

namespace {

QString localized(const char *key)
{
    return VUKBundle::mainBundle().localizedString(QString::fromLatin1(key), QString(), VUKBundle::MissingKey::Key);
}

// A column that is not editable is shown 15/256 darker; full intensity
// counts as 256/256, so white becomes (241, 241, 241).
int darker(int component)
{
    return std::max((component == 255 ? 256 : component) - 15, 0);
}

QColor darkened(const QColor &color)
{
    return QColor(darker(color.red()), darker(color.green()), darker(color.blue()), color.alpha());
}

} // namespace

const QString VUKDataSectionGridModel::HeaderColumnIdentifier = QStringLiteral("headerColumnIdentifier");

VUKDataSectionGridModel::VUKDataSectionGridModel(VUKDataSection &section, VUKDataSection::Grid grid, QObject *parent)
    : QAbstractTableModel(parent),
      m_section(section),
      m_grid(grid),
      m_rows(int(section.rowCount(grid))),
      m_columns(int(section.columnCount(grid)))
{
    connect(&section, &VUKDataSection::rowsChanged, this, &VUKDataSectionGridModel::rowsChanged);
    connect(
        &section, &VUKDataSection::rowsInserted, this, [this](VUKDataSection::Grid changed, qint64 first, qint64 last) {
            if (changed != m_grid)
                return;
            beginInsertRows({}, int(first), int(last));
            m_rows = int(m_section.rowCount(m_grid));
            endInsertRows();
        });
    connect(
        &section, &VUKDataSection::rowsRemoved, this, [this](VUKDataSection::Grid changed, qint64 first, qint64 last) {
            if (changed != m_grid)
                return;
            beginRemoveRows({}, int(first), int(last));
            m_rows = int(m_section.rowCount(m_grid));
            endRemoveRows();
        });
    connect(&section, &VUKDataSection::reloaded, this, &VUKDataSectionGridModel::reset);
}

void VUKDataSectionGridModel::reset()
{
    beginResetModel();
    m_rows = int(m_section.rowCount(m_grid));
    m_columns = int(m_section.columnCount(m_grid));
    endResetModel();
}

void VUKDataSectionGridModel::rowsChanged(VUKDataSection::Grid grid, qint64 firstRow, qint64 lastRow)
{
    if (grid != m_grid)
        return;
    if (m_rows != m_section.rowCount(m_grid) || m_columns != m_section.columnCount(m_grid)) {
        reset();
        return;
    }
    if (m_rows == 0 || m_columns == 0)
        return;
    const int first = int(std::clamp<qint64>(firstRow, 0, m_rows - 1));
    const int last = int(std::clamp<qint64>(lastRow, first, m_rows - 1));
    Q_EMIT dataChanged(index(first, 0), index(last, m_columns - 1));
}

int VUKDataSectionGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int VUKDataSectionGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QColor VUKDataSectionGridModel::cellColor(const VUKFieldEntry &entry, bool editable)
{
    QColor color = validColor();
    if (!entry.useValidationTextCue()) {
        if (entry.validationState() == VUKFieldEntry::Overridden)
            color = overriddenColor();
        else if (entry.validationState() == VUKFieldEntry::Invalid)
            color = invalidColor();
    }
    if (entry.validationState() != VUKFieldEntry::Invalid) {
        // A correction and a failure share one colour.
        if (entry.auditState() == VUKFieldEntry::AuditFail)
            color = failColor();
        else if (entry.auditState() == VUKFieldEntry::AuditPass)
            color = passColor();
    }
    return editable ? color : darkened(color);
}

QVariant VUKDataSectionGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_columns)
        return {};
    if (index.column() == 0) {
        if (role != Qt::DisplayRole)
            return {};
        if (m_grid == VUKDataSection::HeaderGrid)
            return headerRowTitle();
        return m_section.isNewRow(m_grid, index.row()) ? newRowTitle() : QString::number(index.row() + 1);
    }
    const VUKFieldEntry *entry = m_section.entry(m_grid, index.row(), index.column());
    if (!entry)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        if (entry->markedState() == VUKFieldEntry::MarkedIllegible)
            return illegibleText();
        if (entry->markedState() == VUKFieldEntry::MarkedBlank)
            return blankText();
        return entry->value();
    case Qt::EditRole: return entry->value();
    case Qt::ForegroundRole:
        if (entry->markedState() != VUKFieldEntry::NotMarked)
            return QBrush(Qt::blue);
        return {};
    case Qt::BackgroundRole: return cellColor(*entry, m_section.isEditable(m_grid, index.column()));
    case Qt::ToolTipRole: return entry->toolTip().isEmpty() ? QVariant() : QVariant(entry->toolTip());
    default: return {};
    }
}

QVariant VUKDataSectionGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role != Qt::DisplayRole || section < 0 || section >= m_rows)
            return {};
        if (m_grid == VUKDataSection::HeaderGrid)
            return headerRowTitle();
        return m_section.isNewRow(m_grid, section) ? newRowTitle() : QString::number(section + 1);
    }
    if (section < 0 || section >= m_columns)
        return {};
    if (role == IdentifierRole)
        return section == 0 ? HeaderColumnIdentifier : QString::number(section - 1);
    if (section == 0)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    const VUKDataSection::Column &column = m_section.columns(m_grid).at(section - 1);
    if (role == Qt::DisplayRole)
        return column.headerText;
    if (role == Qt::ToolTipRole && !column.toolTip.isEmpty())
        return column.toolTip;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

bool VUKDataSectionGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() == 0)
        return false;
    return m_section.setValue({m_grid, index.row(), index.column()}, value.toString());
}

Qt::ItemFlags VUKDataSectionGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() > 0 && m_section.isEditable(m_grid, index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

QString VUKDataSectionGridModel::headerRowTitle()
{
    return localized("HeaderGridHeaderTitle");
}

QString VUKDataSectionGridModel::newRowTitle()
{
    return localized("DetailGridNewRowTitle");
}

QString VUKDataSectionGridModel::illegibleText()
{
    return localized("Illegible");
}

QString VUKDataSectionGridModel::blankText()
{
    return localized("Blank");
}
