/*
 * Brings the tables of one document section in line with the configuration. `syncDocument` goes
 * through the configured table types: a table already there has its columns, and for the single
 * kind its header labels, refreshed, while a missing one is made with its columns and header
 * lines. Records are read and changed through the shared data context, and changes a grid could
 * show are emitted on the notifier after the records hold the new values.
 */
#include "VUKSectionSync.h"

#include "VUKBatchConstants.h"
#include "VUKBatchNotifier.h"
#include "VUKCConfigManager.h"
#include "VUKCConfigRow.h"
#include "VUKDDataManager.h"
#include "VUKDataContext.h"
#include "VUKDocumentType.h"
#include "VUKExpectedColumn.h"
#include "VUKField.h"
#include "VUKLine.h"
#include "VUKStringExtensions.h"
#include "VUKTable.h"

namespace {

// The config row id under which `refreshHeaderLabels` looks for a header line's label.
constexpr qint32 kSyncLabelField = 0;

} // namespace

VUKSectionSync::VUKSectionSync(VUKDataContext &context, VUKCConfigManager &config, VUKBatchNotifier &notifier)
    : m_context(context), m_config(config), m_notifier(notifier)
{
}

void VUKSectionSync::syncDocument(qint64 docIndex, const QString &documentType, qint64 section)
{
    const VUKDocumentTypePtr record = m_context.documentTypeForDocIndex(docIndex, documentType, true);
    if (!record)
        return;
    // Cleared before the work and set again after the loop, so a sync that does not reach its end
    // leaves the form type marked as not loaded.
    record->setPreviouslyLoaded(false);
    for (const QString &tableType : m_config.tableTypeListForDocType(documentType)) {
        const VUKCConfigTableTypes kind = VUKCConfigManager::configTableTypesFromString(tableType);
        // Without column rows this is an empty list, and a new table is then made with no columns.
        // A table already there does not use the list at all: its columns are refreshed from the
        // config row ids they carry.
        const VUKCConfigRowList columnRows
            = m_config.configRowsForDocType(documentType, kind, VUKCConfigRowTypeColumn).value_or(VUKCConfigRowList());
        if (const VUKTablePtr table = m_context.tableForDocIndex(docIndex, documentType, tableType, section, false)) {
            syncExpectedColumns(*table);
            // Header lines belong to the single kind alone; other tables have their columns synced
            // and nothing more.
            if (kind == VUKCConfigTableTypeSingle)
                refreshHeaderLabels(documentType, *table);
            continue;
        }
        const VUKTablePtr table = m_context.addTableByDocumentType(record.get(), tableType, section);
        if (!table)
            continue;
        addExpectedColumns(*table, columnRows);
        if (kind == VUKCConfigTableTypeSingle)
            makeHeaderLines(documentType, *table);
    }
    record->setPreviouslyLoaded(true);
}

void VUKSectionSync::refreshHeaderLabels(const QString &documentType, const VUKTable &table)
{
    const VUKCConfigRowList lineRows
        = m_config.configRowsForDocType(documentType, VUKCConfigTableTypeSingle, VUKCConfigRowTypeLine)
              .value_or(VUKCConfigRowList());
    for (const VUKCConfigRowPtr &row : lineRows) {
        // Rows are matched to lines by their "order" attribute, taken as 0 when absent, and not by
        // their place in the list.
        const qint64 order = m_config.integerConfigRowAttributeWithConfigRowId(row->oid(), QStringLiteral("order"), 0);
        const VUKLinePtr line = m_context.lineWithTableId(table.tableId(), order);
        const VUKFieldPtr label
            = line ? m_context.fieldWithLineIdConfigRowId(line->lineId(), kSyncLabelField) : nullptr;
        // A row without a line, or a line without a label, is passed over; a refresh makes
        // neither.
        if (!label)
            continue;
        const QString headerText = headerTextOfRow(row->oid());
        // Comparing first keeps a repeated sync quiet: an equal text is neither stored again nor
        // announced.
        if (headerText != label->value()) {
            label->setValue(headerText);
            Q_EMIT m_notifier.fieldChanged(table.tableId(), order, m_context.columnIndexOfField(*label));
        }
        const QString dataPropertyName = m_config.dataPropertyNameWithConfigRowId(row->oid());
        // Names that differ only in case count as equal, so the stored spelling stays. A new data
        // name is stored without a signal.
        if (!VUKStringExtensions::equalsIgnoringCase(dataPropertyName, label->dataPropertyName()))
            label->setDataPropertyName(dataPropertyName);
    }
}

void VUKSectionSync::makeHeaderLines(const QString &documentType, const VUKTable &table)
{
    const VUKCConfigRowList lineRows
        = m_config.configRowsForDocType(documentType, VUKCConfigTableTypeSingle, VUKCConfigRowTypeLine)
              .value_or(VUKCConfigRowList());
    // The position of the last line made; -1 means none, and then nothing is announced.
    qint64 last = -1;
    for (qsizetype position = 0; position < lineRows.size(); ++position) {
        const qint64 rowId = lineRows.at(position)->oid();
        const VUKLinePtr line = m_context.addLineWithTableId(table.tableId(), position, false);
        if (!line)
            continue;
        last = position;
        if (const VUKFieldPtr label
            = m_context.setFieldValueForLineId(line->lineId(), 0, table.tableId(), headerTextOfRow(rowId), 0, false))
            label->setDataPropertyName(m_config.dataPropertyNameWithConfigRowId(rowId));
    }
    // Emitted once, after the loop, so a listener that reads the lines at once finds their labels
    // and data names set. Three lines made are announced as 0 to 2.
    if (last >= 0)
        Q_EMIT m_notifier.linesInserted(table.tableId(), 0, last);
}

QString VUKSectionSync::headerTextOfRow(qint64 configRowId)
{
    const QString text
        = m_config.configRowAttributeWithConfigRowId(configRowId, QStringLiteral("headerText"), QStringLiteral(""))
              .toString();
    // A null string becomes an empty one, so callers get a non-null text for a row without a
    // header.
    return text.isNull() ? QStringLiteral("") : text;
}

void VUKSectionSync::addExpectedColumns(const VUKTable &table, const VUKCConfigRowList &configRows)
{
    for (const VUKCConfigRowPtr &row : configRows) {
        // The column is filled completely before it is added to the manager, so whoever sees it
        // there finds its order, names and table in place.
        const VUKExpectedColumnPtr column
            = VUKBatchRecord::as<VUKExpectedColumn>(m_context.expectedColumnManager()->createObject());
        if (!column)
            return;
        setExpectedColumnValues(*column, row->oid());
        // `syncExpectedColumns` later finds the column's configuration row through this id;
        // without it a refresh could not tell which row to read.
        column->setRefConfigColumnId(row->oid());
        column->setTable(&table);
        m_context.expectedColumnManager()->addObject(column);
    }
}

void VUKSectionSync::setExpectedColumnValues(VUKExpectedColumn &column, qint64 configColumnId)
{
    // Shared by creation and refresh, so both use the same defaults: order 1 and an empty header
    // text when the attributes are absent.
    column.setColumnOrder(
        m_config.integerConfigRowAttributeWithConfigRowId(configColumnId, QStringLiteral("order"), 1));
    column.setDataPropertyName(m_config.dataPropertyNameWithConfigRowId(configColumnId));
    column.setHeaderText(
        m_config.configRowAttributeWithConfigRowId(configColumnId, QStringLiteral("headerText"), QStringLiteral(""))
            .toString());
}

void VUKSectionSync::syncExpectedColumns(const VUKTable &table)
{
    // The sequence is taken before the refresh, because setting the values can change the column
    // orders and so the sequence returned by the second query.
    const VUKExpectedColumnList before = m_context.expectedColumnsWithTableId(table.tableId());
    for (const VUKExpectedColumnPtr &column : before)
        setExpectedColumnValues(*column, column->refConfigColumnId());
    // A column order of an earlier configuration: each line shows other
    // fields in the columns that moved.
    const VUKExpectedColumnList after = m_context.expectedColumnsWithTableId(table.tableId());
    QList<qint64> moved;
    for (qsizetype index = 0; index < after.size(); ++index) {
        // The same place is compared in both lists. If columns A, B, C come back as A, C, B,
        // indexes 1 and 2 are noted and index 0 is not.
        if (index >= before.size() || before.at(index) != after.at(index))
            moved.append(index);
    }
    // New header texts or data names alone move no column, so they end here without a signal.
    if (moved.isEmpty())
        return;
    for (const VUKLinePtr &line : m_context.linesWithTableId(table.tableId())) {
        // Lines with the keyer order get no signal; for the others one is sent per moved index, so
        // two moved columns and ten such lines make twenty signals.
        if (line->lineOrder() == kVUKKeyerOrder)
            continue;
        for (const qint64 index : std::as_const(moved))
            Q_EMIT m_notifier.fieldChanged(table.tableId(), line->lineOrder(), index);
    }
}
