/*
 * Presents one grid of a section as a Qt table model. Cell contents are read from the section on
 * demand; the model itself keeps only the grid's size as its views were last told it, in m_rows
 * and m_columns. Signals from the batch notifier and the section become cell, row or header
 * signals, and changes that do not fit the kept size lead to a reset. Column 0 is the row-header
 * column, so data columns start at 1. Edits go back to the section through setData.
 */
#include "VUKDataSectionGridModel.h"

#include "VUKBatchNotifier.h"
#include "VUKBundle.h"
#include "VUKFieldCellColor.h"

#include <QBrush>

// Not a number, so it cannot equal a data column's identifier, which is a number as text.
const QString VUKDataSectionGridModel::HeaderColumnIdentifier = QStringLiteral("headerColumnIdentifier");

VUKDataSectionGridModel::VUKDataSectionGridModel(VUKDataSection &section, VUKDataSection::Grid grid, QObject *parent)
    : QAbstractTableModel(parent),
      m_section(section),
      m_grid(grid),
      m_rows(int(section.rowCount(grid))),
      m_columns(int(section.columnCount(grid)))
{
    VUKBatchNotifier &notifier = section.notifier();
    connect(&notifier, &VUKBatchNotifier::fieldChanged, this, &VUKDataSectionGridModel::fieldChanged);
    connect(&notifier, &VUKBatchNotifier::linesInserted, this, &VUKDataSectionGridModel::linesInserted);
    connect(&notifier, &VUKBatchNotifier::linesRemoved, this, &VUKDataSectionGridModel::linesRemoved);
    connect(&section, &VUKDataSection::entriesChanged, this, &VUKDataSectionGridModel::entriesChanged);
    connect(&section, &VUKDataSection::reloaded, this, &VUKDataSectionGridModel::reset);
}

void VUKDataSectionGridModel::reset()
{
    // The counts change between the begin and end calls because rowCount and columnCount answer
    // from them, and views read the new size once the reset ends.
    beginResetModel();
    m_rows = int(m_section.rowCount(m_grid));
    m_columns = int(m_section.columnCount(m_grid));
    endResetModel();
}

bool VUKDataSectionGridModel::isShownTable(qint64 tableId) const
{
    // An empty grid shows no table, so changes to lines and fields are ignored until a reset gives
    // it rows and columns.
    if (m_rows == 0 || m_columns == 0)
        return false;
    if (m_grid == VUKDataSection::HeaderGrid)
        return tableId == m_section.headerTableId();
    return m_grid == VUKDataSection::DetailsGrid && tableId == m_section.detailTableId();
}

void VUKDataSectionGridModel::fieldChanged(qint64 tableId, qint64 lineOrder, qint64 columnIndex)
{
    if (!isShownTable(tableId))
        return;
    // A header table's lines are the header grid's columns, each showing its
    // line's value, not its label.
    if (m_grid == VUKDataSection::HeaderGrid && columnIndex != VUKDataSection::HeaderValueColumn)
        return;
    const qint64 row = m_grid == VUKDataSection::HeaderGrid ? 0 : lineOrder;
    const qint64 column = m_grid == VUKDataSection::HeaderGrid ? lineOrder + 1 : columnIndex + 1;
    if (row < 0 || row >= m_rows || column < 1 || column >= m_columns)
        return;
    const QModelIndex cell = index(int(row), int(column));
    Q_EMIT dataChanged(cell, cell);
}

// Tells the callers whether they may announce the change row by row. False means there is nothing
// to do, or that a reset has already shown it. direction is 1 for inserted lines and -1 for
// removed ones.
bool VUKDataSectionGridModel::followsLines(qint64 tableId, qint64 firstLine, qint64 lastLine, int direction)
{
    const qint64 count = lastLine - firstLine + 1;
    if (m_grid != VUKDataSection::DetailsGrid || !isShownTable(tableId) || firstLine < 0 || count < 1)
        return false;
    // Lines the section does not show yet come with its next reload; rows
    // that changed otherwise, or the new row gone, are shown afresh.
    const qint64 rows = m_section.rowCount(m_grid);
    if (rows == m_rows)
        return false;
    // The section's count must differ from the kept one by exactly these lines. With m_rows 5 and
    // two lines inserted it must be 7. A removal that reaches the last row, the new row, is also
    // left to a reset.
    if (rows != m_rows + direction * count || (direction < 0 && lastLine >= m_rows - 1)) {
        reset();
        return false;
    }
    return true;
}

void VUKDataSectionGridModel::linesInserted(qint64 tableId, qint64 firstLine, qint64 lastLine)
{
    if (!followsLines(tableId, firstLine, lastLine, 1))
        return;
    const int count = int(lastLine - firstLine + 1);
    if (firstLine >= m_rows - 1) {
        const int edited = m_rows - 1;
        beginInsertRows({}, m_rows, m_rows + count - 1);
        m_rows += count;
        endInsertRows();
        Q_EMIT dataChanged(index(edited, 0), index(edited, m_columns - 1));
        Q_EMIT headerDataChanged(Qt::Vertical, edited, m_rows - 1);
        return;
    }
    beginInsertRows({}, int(firstLine), int(lastLine));
    m_rows += count;
    endInsertRows();
    // Row titles are numbers, so the rows after the inserted ones need new titles too.
    Q_EMIT headerDataChanged(Qt::Vertical, int(firstLine), m_rows - 1);
}

void VUKDataSectionGridModel::linesRemoved(qint64 tableId, qint64 firstLine, qint64 lastLine)
{
    if (!followsLines(tableId, firstLine, lastLine, -1))
        return;
    // followsLines has made sure that the new row stays, so at least one row is left and the
    // header range below is not empty.
    beginRemoveRows({}, int(firstLine), int(lastLine));
    m_rows -= int(lastLine - firstLine + 1);
    endRemoveRows();
    Q_EMIT headerDataChanged(Qt::Vertical, int(firstLine), m_rows - 1);
}

void VUKDataSectionGridModel::entriesChanged(VUKDataSection::Grid grid, qint64 firstRow, qint64 lastRow)
{
    if (grid != m_grid)
        return;
    // A changed size cannot be told through dataChanged, so it is compared before the cells are.
    if (m_rows != m_section.rowCount(m_grid) || m_columns != m_section.columnCount(m_grid)) {
        reset();
        return;
    }
    if (m_rows == 0 || m_columns == 0)
        return;
    // Limits the range to the rows shown, with last never before first. With 5 rows, 3 to 9
    // becomes 3 to 4.
    const int first = int(std::clamp<qint64>(firstRow, 0, m_rows - 1));
    const int last = int(std::clamp<qint64>(lastRow, first, m_rows - 1));
    Q_EMIT dataChanged(index(first, 0), index(last, m_columns - 1));
}

int VUKDataSectionGridModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent gives 0, as Qt expects of such models.
    return parent.isValid() ? 0 : m_rows;
}

int VUKDataSectionGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QColor VUKDataSectionGridModel::cellColor(const VUKFieldEntry &entry, bool editable)
{
    // Built at the first call and kept while the program runs, so the colour functions are not
    // asked again.
    static const VUKFieldCellColor::Palette palette{
        validColor(), invalidColor(), overriddenColor(), QColor(), passColor(), failColor()};
    return VUKFieldCellColor::color(entry, palette, editable);
}

QVariant VUKDataSectionGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_columns)
        return {};
    // The row-header column's title is the vertical header's.
    if (index.column() == 0)
        return {};
    const VUKFieldEntry *entry = m_section.entry(m_grid, index.row(), index.column());
    if (!entry)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // A mark hides the value on display only. EditRole still returns the value itself, so an
        // editor opens with that and not with the mark's text.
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
        // Titles count from 1: row 0 shows "1". The last row of the details grid has its own title
        // in place of a number.
        return m_section.isNewRow(m_grid, section) ? newRowTitle() : QString::number(section + 1);
    }
    if (section < 0 || section >= m_columns)
        return {};
    // Answered before the column 0 case below, since that column has an identifier too. Section 3
    // gives "2", the kind of number text that defaultPlacement sorts by.
    if (role == IdentifierRole)
        return section == 0 ? HeaderColumnIdentifier : QString::number(section - 1);
    if (section == 0)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    // Section 0 has returned above, so the index is not negative; section 1 reads column 0 of the
    // section's list.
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
    // Emits no dataChanged here; cells are redrawn by the slots connected in the constructor. The
    // result is the section's own.
    return m_section.setValue({m_grid, index.row(), index.column()}, value.toString());
}

Qt::ItemFlags VUKDataSectionGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Column 0 holds row titles and is never editable, whatever the section says of the others.
    if (index.column() > 0 && m_section.isEditable(m_grid, index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

QString VUKDataSectionGridModel::headerRowTitle()
{
    return VUKBundle::text("HeaderGridHeaderTitle");
}

QString VUKDataSectionGridModel::newRowTitle()
{
    return VUKBundle::text("DetailGridNewRowTitle");
}

QString VUKDataSectionGridModel::illegibleText()
{
    return VUKBundle::text("Illegible");
}

QString VUKDataSectionGridModel::blankText()
{
    // Stands in for the value of a field marked blank, so a marked field looks different from one
    // merely left empty.
    return VUKBundle::text("Blank");
}
