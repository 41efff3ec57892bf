#include "VUKSectionSync.h"

#include "VUKCConfigManager.h"
#include "VUKCConfigRow.h"
#include "VUKDDataManager.h"
#include "VUKDataContext.h"
#include "VUKDataManager.h"
#include "VUKDocumentType.h"
#include "VUKExpectedColumn.h"
#include "VUKField.h"
#include "VUKStringExtensions.h"
#include "VUKTable.h"

namespace {

constexpr qint32 kLabelField = 0;
constexpr qint32 kNotReviewed = 2;

} // namespace

VUKSectionSync::VUKSectionSync(VUKDataManager &manager, VUKCConfigManager &config)
    : m_manager(manager), m_config(config)
{
}

void VUKSectionSync::syncDocument(qint64 docIndex, const QString &documentType, qint64 section)
{
    VUKDataContext *context = m_manager.batchDC();
    const VUKDocumentTypePtr record
        = context ? context->documentTypeForDocIndex(docIndex, documentType, true) : nullptr;
    if (!record)
        return;
    record->setPreviouslyLoaded(false);
    for (const QString &tableType : m_config.tableTypeListForDocType(documentType)) {
        const VUKCConfigTableTypes kind = VUKCConfigManager::configTableTypesFromString(tableType);
        const VUKCConfigRowList columnRows
            = m_config.configRowsForDocType(documentType, kind, VUKCConfigRowTypeColumn).value_or(VUKCConfigRowList());
        if (const VUKTablePtr table = context->tableForDocIndex(docIndex, documentType, tableType, section, false)) {
            syncExpectedColumns(*table);
            if (kind == VUKCConfigTableTypeSingle)
                refreshHeaderLabels(documentType, *table);
            continue;
        }
        const VUKTablePtr table = context->addTableByDocumentType(record.get(), tableType, section);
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
        const qint64 labelId = m_manager.singleFileIdForTableId(table.tableId(), order, kLabelField);
        const VUKFieldPtr label = m_manager.fieldWithFieldId(labelId);
        const QString headerText = headerTextOfRow(row->oid());
        if (headerText != (label ? label->value() : QString()))
            m_manager.setFieldValue(headerText, labelId);
        const QString dataPropertyName = m_config.dataPropertyNameWithConfigRowId(row->oid());
        if (!VUKStringExtensions::equalsIgnoringCase(dataPropertyName, label ? label->dataPropertyName() : QString()))
            m_manager.setFieldDataPropertyName(dataPropertyName, labelId);
    }
}

void VUKSectionSync::makeHeaderLines(const QString &documentType, const VUKTable &table)
{
    const VUKCConfigRowList lineRows
        = m_config.configRowsForDocType(documentType, VUKCConfigTableTypeSingle, VUKCConfigRowTypeLine)
              .value_or(VUKCConfigRowList());
    for (qsizetype position = 0; position < lineRows.size(); ++position) {
        const qint64 rowId = lineRows.at(position)->oid();
        const qint64 lineId = m_manager.addLineWithTableId(table.tableId(), position);
        const qint64 labelId = m_manager.setFieldValueForLineId(
            lineId, 0, table.tableId(), headerTextOfRow(rowId), 0, false, kNotReviewed);
        m_manager.setFieldDataPropertyName(m_config.dataPropertyNameWithConfigRowId(rowId), labelId);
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
    VUKDataContext *context = m_manager.batchDC();
    if (!context)
        return;
    for (const VUKCConfigRowPtr &row : configRows) {
        const VUKExpectedColumnPtr column
            = VUKBatchRecord::as<VUKExpectedColumn>(context->expectedColumnManager()->createObject());
        if (!column)
            return;
        setExpectedColumnValues(*column, row->oid());
        column->setRefConfigColumnId(row->oid());
        column->setTable(&table);
        context->expectedColumnManager()->addObject(column);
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
    VUKDataContext *context = m_manager.batchDC();
    if (!context)
        return;
    for (const VUKExpectedColumnPtr &column : context->expectedColumnsWithTableId(table.tableId()))
        setExpectedColumnValues(*column, column->refConfigColumnId());
}
