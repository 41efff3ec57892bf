/*
 * Presents one keyer's matched sections as a two-level tree whose field columns follow the current
 * document. setSources() lends the objects the columns are derived from; setSections() then copies
 * the list, has rebuildColumns() work out identifiers and headers, and resets the views. After
 * that, titles, labels and cells are computed from the copy on request. Callers address items by
 * flat row, which VUKMatchRecordsModel translates to and from section and record positions, and
 * ask here whether a move or removal is possible.
 */
#include "VUKKeyerListModel.h"

#include "VUKBatchConstants.h"
#include "VUKBatchInfo.h"
#include "VUKBundle.h"
#include "VUKCConfigManager.h"
#include "VUKCConfigRow.h"
#include "VUKDataManager.h"
#include "VUKExpectedColumn.h"
#include "VUKMatchRecordsModel.h"
#include "VUKTable.h"

#include <QBrush>
#include <QColor>

namespace {

const QColor DifferenceColor(Qt::red);
const QColor PlaceholderColor(Qt::darkGray);
const QColor MarkColor(Qt::blue);

} // namespace

const QStringList &VUKKeyerListModel::fieldsKeys()
{
    static const QStringList keys = {QStringLiteral("Document Day"), QStringLiteral("Document Month"),
        QStringLiteral("Document Year"), QStringLiteral("Document Place")};
    return keys;
}

VUKKeyerListModel::VUKKeyerListModel(QObject *parent) : QAbstractItemModel(parent)
{
}

// Stores the pointers without telling views: the columns stay as they are until the next
// setSections(). The objects must still exist at that call, since rebuildColumns() uses them.
void VUKKeyerListModel::setSources(VUKBatchInfo *batchInfo, VUKDataManager *batchData, VUKCConfigManager *configData)
{
    m_batchInfo = batchInfo;
    m_batchData = batchData;
    m_configData = configData;
}

// Fills m_identifiers and m_headers side by side, one entry per expected column. It alters what
// data() and headerData() answer, so it has to run inside the model reset of setSections().
void VUKKeyerListModel::rebuildColumns()
{
    m_identifiers.clear();
    m_headers.clear();
    if (m_batchInfo && m_batchData) {
        const qint64 docIndex = m_batchInfo->currentDocIndex();
        const QString docType = m_batchData->docTypeForDocIndex(docIndex);
        const VUKTablePtr table = m_batchData->tableForDocIndex(docIndex, docType, kVUKDetailTableType);
        std::optional<VUKCConfigRowList> rows;
        if (m_configData)
            rows = m_configData->configRowsForDocType(docType, VUKCConfigTableTypeTable, VUKCConfigRowTypeColumn);
        const VUKExpectedColumnList columns
            = table ? m_batchData->expectedColumnsForTableId(table->tableId()) : VUKExpectedColumnList();
        for (const VUKExpectedColumnPtr &column : columns) {
            const QString name = column->dataPropertyName();
            QString header = column->headerText();
            // The column's own header text stands unless the configuration has a row of the same
            // property name; the first such row wins. Without a configuration, or without rows for
            // the document type, nothing is replaced.
            for (const VUKCConfigRowPtr &row : rows.value_or(VUKCConfigRowList())) {
                if (row->dataPropertyName() == name) {
                    header = row->headerText();
                    break;
                }
            }
            m_identifiers.append(name);
            m_headers.append(header);
        }
    }
    // Keeps at least one field column when there is no document table or it has no columns.
    // m_headers gets no matching entry, so this column is headed "---".
    if (m_identifiers.isEmpty())
        m_identifiers.append(QStringLiteral("placeholder"));
}

void VUKKeyerListModel::setSections(const VUKMatchList &sections)
{
    beginResetModel();
    m_sections = sections;
    rebuildColumns();
    // Two more for the title and the label. A document with 5 fields makes 7 columns; a following
    // one with 3 fields keeps 7, and columns 5 and 6 are then empty under "---".
    m_columnCount = std::max(m_columnCount, int(m_identifiers.size()) + 2);
    endResetModel();
}

QString VUKKeyerListModel::titleOfSection(qsizetype section) const
{
    // The text of "Section" holds "%d" for the number; it is replaced as
    // text, never used as a format.
    QString title = VUKBundle::text("Section");
    title.replace(QStringLiteral("%d"), QString::number(section + 1));
    QString summary;
    bool first = true;
    // Both strings go into one arg() call, which replaces the markers in a single pass, so a "%1"
    // within a keyed value stays as text.
    for (const auto &[label, cell] : m_sections.at(section).fields) {
        Q_UNUSED(label)
        summary = first ? QStringLiteral("%1 %2").arg(summary, cell.text)
                        : QStringLiteral("%1, %2").arg(summary, cell.text);
        first = false;
    }
    if (!summary.isEmpty())
        title = QStringLiteral("%1 (%2)").arg(title, summary);
    return title;
}

QString VUKKeyerListModel::labelOfRow(qsizetype section, qsizetype row) const
{
    // Numbers start again at 1 in each section, unlike flat rows.
    const QString number = QString::number(row + 1);
    return m_sections.at(section).sectionId ? number : QStringLiteral("* ") + number;
}

qint64 VUKKeyerListModel::flatRow(const QModelIndex &index) const
{
    // The index of another model, such as a proxy over this one, gives NoRow; it has to be mapped
    // to this model first.
    if (!index.isValid() || index.model() != this)
        return VUKMatchRecordsModel::NoRow;
    // The column plays no part. With sections of 2 and 3 records the section rows are 0 and 3, so
    // record row 1 of the second section, internal id 2, is flat row 5.
    if (index.internalId() == 0)
        return VUKMatchRecordsModel::rowOfPosition(m_sections, index.row());
    return VUKMatchRecordsModel::rowOfPosition(m_sections, qsizetype(index.internalId() - 1), index.row());
}

QModelIndex VUKKeyerListModel::indexOfFlatRow(qint64 row) const
{
    // The position comes from the same list that rowCount() counts, so the indexes are created
    // without a further range check; a row that is neither section nor record gives an invalid
    // index.
    const VUKMatchPosition at = VUKMatchRecordsModel::positionOfRow(m_sections, row);
    if (at.isSection())
        return createIndex(int(at.section), 0, quintptr(0));
    if (at.isRow())
        return createIndex(int(at.row), 0, sectionTag(at.section));
    return {};
}

bool VUKKeyerListModel::isRemovePossible(qint64 row) const
{
    const VUKMatchPosition at = VUKMatchRecordsModel::positionOfRow(m_sections, row);
    // Any record may go, but the first section has to stay.
    return at.isRow() || (at.isSection() && at.section > 0);
}

bool VUKKeyerListModel::isMoveUpPossible(qint64 row) const
{
    const VUKMatchPosition at = VUKMatchRecordsModel::positionOfRow(m_sections, row);
    if (at.isSection())
        return at.section > 0;
    // Of the records, just the very first in the list is held back; the first record of a later
    // section may move up, past its section's start.
    if (at.isRow())
        return !(at.section == 0 && at.row == 0);
    return false;
}

bool VUKKeyerListModel::isMoveDownPossible(qint64 row) const
{
    const VUKMatchPosition at = VUKMatchRecordsModel::positionOfRow(m_sections, row);
    const qsizetype last = m_sections.size() - 1;
    if (at.isSection()) {
        const bool hasRows = !m_sections.at(at.section).rows.isEmpty();
        // A section is held back if it is the first and has records, or the last and has none.
        // With sections of 2, 0 and 1 records, the first may not move down while the second and
        // third may.
        return !((at.section == 0 && hasRows) || (at.section == last && !hasRows));
    }
    // Just the last record of the last section is held back; the last record of an earlier one may
    // move on past its section's end.
    if (at.isRow())
        return !(at.section == last && at.row == m_sections.at(at.section).rows.size() - 1);
    return false;
}

QModelIndex VUKKeyerListModel::index(int row, int column, const QModelIndex &parent) const
{
    // Relies on rowCount() being 0 for record rows and for section columns other than 0, so
    // children are refused there.
    if (!hasIndex(row, column, parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, quintptr(0));
    return createIndex(row, column, sectionTag(parent.row()));
}

QModelIndex VUKKeyerListModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    // The reverse of sectionTag(): id 2 belongs to section row 1.
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int VUKKeyerListModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_sections.size());
    if (parent.column() != 0 || parent.internalId() != 0)
        return 0;
    return int(m_sections.at(parent.row()).rows.size());
}

int VUKKeyerListModel::columnCount(const QModelIndex &parent) const
{
    // The same for section rows and record rows, so a section row has indexes in the other columns
    // too; data() leaves those empty.
    Q_UNUSED(parent)
    return m_columnCount;
}

QVariant VUKKeyerListModel::cellData(const VUKMatchCell &cell, int role) const
{
    if (role == Qt::DisplayRole)
        return cell.text;
    if (role == Qt::ForegroundRole) {
        // The text is shown whatever the kind; a keyed value leaves the switch without a brush and
        // keeps the view's own colour.
        switch (cell.kind) {
        case VUKMatchCell::Kind::NoEntry:
        case VUKMatchCell::Kind::UserAdded: return QBrush(PlaceholderColor);
        case VUKMatchCell::Kind::Blank:
        case VUKMatchCell::Kind::Illegible: return QBrush(MarkColor);
        case VUKMatchCell::Kind::Keyed: break;
        }
    }
    return {};
}

QVariant VUKKeyerListModel::data(const QModelIndex &index, int role) const
{
    // Rejects indexes of other models and rows outside the list, so the at() calls below stay in
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (index.internalId() == 0) {
        if (index.column() != 0)
            return {};
        if (role == Qt::DisplayRole)
            return titleOfSection(index.row());
        if (role == GroupFieldsRole) {
            QStringList values;
            const auto &fields = m_sections.at(index.row()).fields;
            // The outer loop over the keys sets the order, whatever the order of the section's
            // fields. Empty values leave no gap: an empty day with month "4" and year "1890" gives
            // two entries, so a position does not tell which field it is.
            for (const QString &key : fieldsKeys()) {
                for (const auto &[label, cell] : fields) {
                    if (label == key && !cell.text.isEmpty())
                        values.append(cell.text);
                }
            }
            return values;
        }
        return {};
    }
    const qsizetype section = qsizetype(index.internalId() - 1);
    const VUKMatchRow &row = m_sections.at(section).rows.at(index.row());
    if (index.column() == 1) {
        if (role == Qt::DisplayRole)
            return labelOfRow(section, index.row());
        if (role == Qt::ForegroundRole && !row.differences.isEmpty())
            return QBrush(DifferenceColor);
        return {};
    }
    // Column 0 of a record row gives -1 and is empty, as are columns kept from a document with
    // more fields.
    const int field = index.column() - 2;
    if (field < 0 || field >= m_identifiers.size())
        return {};
    // A record without a cell for the field answers each role with an invalid variant; constFind()
    // looks it up without adding one.
    const auto cell = row.cells.constFind(m_identifiers.at(field));
    return cell == row.cells.cend() ? QVariant() : cellData(*cell, role);
}

QVariant VUKKeyerListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_columnCount)
        return {};
    if (section == 0)
        return QString();
    if (section == 1)
        return VUKBundle::text("LineNo");
    const int field = section - 2;
    // Measured against m_headers rather than m_identifiers, because the placeholder column has an
    // identifier but no header.
    return field < m_headers.size() ? m_headers.at(field) : QStringLiteral("---");
}

Qt::ItemFlags VUKKeyerListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Section rows can be selected like records, in keeping with the move and remove checks, which
    // answer for both.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
