#include "VUKSectionSync.h"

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

constexpr qint32 kSyncLabelField = 0;

} // namespace

VUKSectionSync::VUKSectionSync(VUKDataContext &context, VUKCConfigManager &config)
    : m_context(context), m_config(config)
{
}

void VUKSectionSync::syncDocument(qint64 docIndex, const QString &documentType, qint64 section)
{
    const VUKDocumentTypePtr record = m_context.documentTypeForDocIndex(docIndex, documentType, true);
    if (!record)
        return;
    record->setPreviouslyLoaded(false);
    for (const QString &tableType : m_config.tableTypeListForDocType(documentType)) {
        const VUKCConfigTableTypes kind = VUKCConfigManager::configTableTypesFromString(tableType);
        const VUKCConfigRowList columnRows
            = m_config.configRowsForDocType(documentType, kind, VUKCConfigRowTypeColumn).value_or(VUKCConfigRowList());
        if (const VUKTablePtr table = m_context.tableForDocIndex(docIndex, documentType, tableType, section, false)) {
            syncExpectedColumns(*table);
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
        const qint64 order = m_config.integerConfigRowAttributeWithConfigRowId(row->oid(), QStringLiteral("order"), 0);
        const VUKLinePtr line = m_context.lineWithTableId(table.tableId(), order);
        const VUKFieldPtr label
            = line ? m_context.fieldWithLineIdConfigRowId(line->lineId(), kSyncLabelField) : nullptr;
        if (!label)
            continue;
        const QString headerText = headerTextOfRow(row->oid());
        if (headerText != label->value())
            label->setValue(headerText);
        const QString dataPropertyName = m_config.dataPropertyNameWithConfigRowId(row->oid());
        if (!VUKStringExtensions::equalsIgnoringCase(dataPropertyName, label->dataPropertyName()))
            label->setDataPropertyName(dataPropertyName);
    }
}

void VUKSectionSync::makeHeaderLines(const QString &documentType, const VUKTable &table)
{
    const VUKCConfigRowList lineRows
        = m_config.configRowsForDocType(documentType, VUKCConfigTableTypeSingle, VUKCConfigRowTypeLine)
              .value_or(VUKCConfigRowList());
    for (qsizetype position = 0; position < lineRows.size(); ++position) {
        const qint64 rowId = lineRows.at(position)->oid();
        const VUKLinePtr line = m_context.addLineWithTableId(table.tableId(), position, false);
        const VUKFieldPtr label = line
            ? m_context.setFieldValueForLineId(line->lineId(), 0, table.tableId(), headerTextOfRow(rowId), 0, false)
            : nullptr;
        if (label)
            label->setDataPropertyName(m_config.dataPropertyNameWithConfigRowId(rowId));
    }
}

QString VUKSectionSync::headerTextOfRow(qint64 configRowId)
{
    const QString text
        = m_config.configRowAttributeWithConfigRowId(configRowId, QStringLiteral("headerText"), QStringLiteral(""))
              .toString();
    return text.isNull() ? QStringLiteral("") : text;
}

void VUKSectionSync::addExpectedColumns(const VUKTable &table, const VUKCConfigRowList &configRows)
{
    for (const VUKCConfigRowPtr &row : configRows) {
        const VUKExpectedColumnPtr column
            = VUKBatchRecord::as<VUKExpectedColumn>(m_context.expectedColumnManager()->createObject());
        if (!column)
            return;
        setExpectedColumnValues(*column, row->oid());
        column->setRefConfigColumnId(row->oid());
        column->setTable(&table);
        m_context.expectedColumnManager()->addObject(column);
    }
}

void VUKSectionSync::setExpectedColumnValues(VUKExpectedColumn &column, qint64 configColumnId)
{
    column.setColumnOrder(
        m_config.integerConfigRowAttributeWithConfigRowId(configColumnId, QStringLiteral("order"), 1));
    column.setDataPropertyName(m_config.dataPropertyNameWithConfigRowId(configColumnId));
    column.setHeaderText(
        m_config.configRowAttributeWithConfigRowId(configColumnId, QStringLiteral("headerText"), QStringLiteral(""))
            .toString());
}

void VUKSectionSync::syncExpectedColumns(const VUKTable &table)
{
    for (const VUKExpectedColumnPtr &column : m_context.expectedColumnsWithTableId(table.tableId()))
        setExpectedColumnValues(*column, column->refConfigColumnId());
}
