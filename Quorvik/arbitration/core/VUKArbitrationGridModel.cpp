/*
 * Serves the field grid by reading the records model's rows at each data() call, so no cell
 * content is kept here. What is kept is the shape last announced to the views (selection, record,
 * row count) and the selected row; rowCount() answers from it, and it changes inside a reset.
 * Typed values travel the other way: setData() passes them on, and the repaint comes back through
 * the slots connected in setRecordsModel().
 */
#include "VUKArbitrationGridModel.h"

#include "VUKArbitrateRecordsModel.h"
#include "VUKBatchNotifier.h"
#include "VUKBundle.h"

#include <QBrush>
#include <QPoint>

#include <optional>
#include <utility>

namespace {

using Row = VUKArbitrationGridRow;

// The point's x carries the start and y the length, so a range of start 3 and length 2 becomes
// QPoint(3, 2) and covers characters 3 and 4.
QVariantList redRanges(const QList<VUKArbitrationRange> &ranges)
{
    QVariantList list;
    for (const VUKArbitrationRange &range : ranges)
        list.append(QPoint(int(range.start), int(range.length)));
    return list;
}

} // namespace

VUKArbitrationGridModel::VUKArbitrationGridModel(QObject *parent) : QAbstractTableModel(parent)
{
}

// Works from the stored handles because the connections have two senders, the records model and
// its batch notifier. Connections made elsewhere to either of them stay.
void VUKArbitrationGridModel::disconnectRecords()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
}

void VUKArbitrationGridModel::setRecordsModel(VUKArbitrateRecordsModel *records)
{
    // Cut first, so that a replaced model no longer drives this grid and setting the same model
    // twice does not deliver its signals twice.
    disconnectRecords();
    beginResetModel();
    m_records = records;
    m_selected = records && records->hasSelection();
    m_record = records ? records->currentRecord() : -1;
    m_rowCount = records ? int(records->rows().size()) : 0;
    m_selectedRow = records ? records->selectedRow() : -1;
    endResetModel();
    if (!records)
        return;
    m_connections = {
        connect(records, &VUKArbitrateRecordsModel::shownRecordChanged, this, &VUKArbitrationGridModel::showRecord),
        connect(
            records, &VUKArbitrateRecordsModel::selectedCellMoved, this, &VUKArbitrationGridModel::selectedCellMoved),
        connect(records, &VUKArbitrateRecordsModel::arbitratorEntryChanged, this,
            &VUKArbitrationGridModel::arbitratorEntryChanged),
        connect(
            &records->batchNotifier(), &VUKBatchNotifier::fieldChanged, this, &VUKArbitrationGridModel::fieldChanged),
        // A records model that goes first leaves an empty grid.
        connect(records, &QObject::destroyed, this,
            [this] {
                // The batch notifier can outlive the records model, so its connection has to be
                // cut by hand. This lambda's own connection is cut too; Qt keeps the functor alive
                // until the call returns.
                disconnectRecords();
                beginResetModel();
                m_records = nullptr;
                m_selected = false;
                m_record = -1;
                m_rowCount = 0;
                m_selectedRow = -1;
                endResetModel();
            }),
    };
}

void VUKArbitrationGridModel::showRecord()
{
    if (!m_records)
        return;
    const bool selected = m_records->hasSelection();
    const qint64 record = m_records->currentRecord();
    const int rows = int(m_records->rows().size());
    // Taken over before either branch, since both refresh the whole grid; the next
    // selectedCellMoved() then compares with the row already shown.
    m_selectedRow = m_records->selectedRow();
    // The row count alone would not do: going from record 4 to record 5 with 12 fields each still
    // needs a reset, as editors and indexes belong to the old record.
    if (selected != m_selected || record != m_record || rows != m_rowCount) {
        beginResetModel();
        m_selected = selected;
        m_record = record;
        m_rowCount = rows;
        endResetModel();
        return;
    }
    // The same record's fields read again: any cell may show otherwise.
    if (rows > 0)
        Q_EMIT dataChanged(index(0, 0), index(rows - 1, Row::Arbitrator));
}

// Rows outside the announced shape are dropped here, so callers may pass -1 for "no row selected"
// without a test of their own.
void VUKArbitrationGridModel::rowChanged(qint64 row, int firstColumn, int lastColumn)
{
    if (row >= 0 && row < m_rowCount)
        Q_EMIT dataChanged(index(int(row), firstColumn), index(int(row), lastColumn));
}

void VUKArbitrationGridModel::fieldChanged(qint64 tableId, qint64 lineOrder, qint64 columnIndex)
{
    // Fields stored while another record's rows are being made (before the
    // grid is reset to them) are not this grid's.
    if (!m_records || !m_selected || m_records->currentRecord() != m_record)
        return;
    // A stored field changes the arbitrator's entry only: the label and the
    // keyers' values are as the record was built.
    if (const std::optional<qint64> row = m_records->rowOfField(tableId, lineOrder, columnIndex))
        rowChanged(*row, Row::Arbitrator, Row::Arbitrator);
}

void VUKArbitrationGridModel::selectedCellMoved()
{
    // A cell's look depends on its row being the selected one, not on the
    // column selected in it.
    const qint64 now = m_records ? m_records->selectedRow() : -1;
    if (now == m_selectedRow)
        return;
    // A move from row 2 to row 5 repaints both rows; the first selection, from -1 to 0, repaints
    // row 0 only.
    const qint64 before = std::exchange(m_selectedRow, now);
    rowChanged(before, Row::Label, Row::Arbitrator);
    rowChanged(now, Row::Label, Row::Arbitrator);
}

void VUKArbitrationGridModel::arbitratorEntryChanged(qint64 row)
{
    rowChanged(row, Row::Arbitrator, Row::Arbitrator);
}

VUKEntryControlSettings VUKArbitrationGridModel::entryControlSettings(const VUKArbitrationEditorSettings &settings)
{
    VUKEntryControlSettings control;
    // An unnamed dictionary adds nothing, which keeps the list empty rather than holding one empty
    // name.
    if (!settings.dictionary.isEmpty())
        control.dictionaries.append(settings.dictionary);
    control.multiwordPicklist = settings.multiWord;
    control.dropDownList = settings.dropDownList;
    control.maxTextLen = settings.maxLength;
    control.maxListItems = settings.maxItems;
    control.maxMruWords = settings.maxMruWords;
    control.useMRU = settings.useMru;
    control.useQuickKeys = settings.useQuickKeys;
    control.noSpaces = settings.noSpacesMode;
    // Has no counterpart in the field's settings, so it is on for every field.
    control.showMore = true;
    control.controlCase = settings.casing;
    return control;
}

int VUKArbitrationGridModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children; a valid parent must answer zero, or views would take the table for a
    // tree.
    return parent.isValid() ? 0 : m_rowCount;
}

int VUKArbitrationGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant VUKArbitrationGridModel::data(const QModelIndex &index, int role) const
{
    // checkIndex() tests against the announced row count, while the rows may already be those of
    // another record. With 12 rows announced and 8 present, row 9 passes the first test and is
    // stopped by the last one.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || !m_records || index.row() >= m_records->rows().size())
        return {};
    const int column = index.column();
    const Row &row = m_records->rows().at(index.row());
    const VUKFieldEntry &entry = row.entry(column);
    switch (role) {
    case Qt::DisplayRole:
        if (entry.markedState() == VUKFieldEntry::MarkedIllegible)
            return VUKBundle::text("Illegible");
        if (entry.markedState() == VUKFieldEntry::MarkedBlank)
            return VUKBundle::text("Blank");
        return entry.value();
    case Qt::EditRole: return entry.value();
    case Qt::BackgroundRole:
        return QBrush(m_records->cellBackground(index.row(), column, column == Row::Arbitrator, m_headerColor));
    case Qt::ForegroundRole:
        // The mark is tested before the disagreement, so blue wins over red wherever both apply.
        // An invalid answer leaves the text in the view's own colour.
        if (entry.markedState() != 0)
            return QBrush(QColor(Qt::blue));
        if (column == Row::Label && row.keyersDisagree)
            return QBrush(QColor(Qt::red));
        return {};
    case Qt::ToolTipRole:
        return column == Row::Arbitrator && !entry.toolTip().isEmpty() ? QVariant(entry.toolTip()) : QVariant();
    case RedRangesRole: {
        const QVariantList red = column == Row::KeyerA ? redRanges(row.redA)
            : column == Row::KeyerB                    ? redRanges(row.redB)
                                                       : QVariantList();
        // An empty list is answered as an invalid value, so a delegate can tell from validity
        // alone that there is nothing to draw in red.
        return red.isEmpty() ? QVariant() : QVariant(red);
    }
    default: return {};
    }
}

QVariant VUKArbitrationGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Both arrays are indexed by section and must keep the order of VUKArbitrationGridRow::Column.
    static const char *const identifiers[]
        = {"headerColumnIdentifier", "leftColumnIdentifier", "rightColumnIdentifier", "arbitratorColumnIdentifier"};
    static const char *const titles[] = {"", "MatchKeyerA", "MatchKeyerB", "Arbitrator"};
    // Also guards the array accesses below; the vertical header gets the base class's row numbers.
    if (orientation != Qt::Horizontal || section < 0 || section >= 4)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == IdentifierRole)
        return QString::fromLatin1(identifiers[section]);
    if (role == Qt::DisplayRole)
        return section == 0 ? QString() : VUKBundle::text(titles[section]);
    return {};
}

bool VUKArbitrationGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_records || role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid)
        || index.column() != Row::Arbitrator)
        return false;
    // The records model takes a value for its selected row, and an edit can be committed on a row
    // that is not selected, so the selection moves there first.
    m_records->selectCell(index.row(), Row::Arbitrator);
    const auto outcome = m_records->setArbitratorValue(index.row(), value.toString(), true);
    if (outcome == VUKArbitrateRecordsModel::EditOutcome::AskToKeepInvalid)
        Q_EMIT invalidValueTyped(index.row());
    // A value awaiting the answer about keeping it counts as taken; only Ignored reports failure
    // to the view. No dataChanged is emitted here, as the records model and the notifier announce
    // the change.
    return outcome != VUKArbitrateRecordsModel::EditOutcome::Ignored;
}

Qt::ItemFlags VUKArbitrationGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // The label and keyer cells stay selectable though read-only; only the arbitrator's column
    // opens an editor.
    return index.column() == Row::Arbitrator ? flags | Qt::ItemIsEditable : flags;
}
