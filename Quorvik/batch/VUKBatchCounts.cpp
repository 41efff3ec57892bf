#include "VUKBatchCounts.h"

#include "VUKBatchConstants.h"
#include "VUKDDataManager.h"
#include "VUKDataContext.h"
#include "VUKDocument.h"
#include "VUKDocumentType.h"
#include "VUKEditDistance.h"
#include "VUKExpectedColumn.h"
#include "VUKField.h"
#include "VUKLine.h"
#include "VUKTable.h"

#include <QSet>

#include <utility>

namespace {

// The data name of a header table's label column.
const QString kLabelDataName = QStringLiteral("FieldName");
const QString kKeyerASuffix = QStringLiteral("_KeyerA");
const QString kIllegible = QStringLiteral("ILLEGIBLE");
const QString kBlank = QStringLiteral("BLANK");

bool equalsIgnoringCase(const QString &text, const QString &other)
{
    return VUKBatchRecord::equalsIgnoringCase(text, other);
}

// The sum of the distances between keyer A's values and the current values of
// the same names.
qint64 keyerADifferences(const QHash<QString, QString> &keyerValues, const QHash<QString, QString> &currentValues)
{
    qint64 total = 0;
    for (auto it = keyerValues.cbegin(); it != keyerValues.cend(); ++it) {
        // Keyer B's names keep their suffix and find no current value.
        const auto current = currentValues.constFind(QString(it.key()).remove(kKeyerASuffix));
        if (current != currentValues.cend())
            total += VUKEditDistance::changesAmount(it.value(), current.value());
    }
    return total;
}

} // namespace

VUKBatchCounts::VUKBatchCounts(const VUKDataContext &context) : m_context(context)
{
    for (const VUKExpectedColumnPtr &column :
        VUKBatchRecord::as<VUKExpectedColumn>(context.expectedColumnManager()->allObjects()))
        m_columns.insert(column->oid(), {column->columnOrder(), column->dataPropertyName()});
    for (const VUKLinePtr &line : VUKBatchRecord::as<VUKLine>(context.lineManager()->allObjects()))
        m_lines.insert(line->lineId(), {line->lineOrder(), line->tableId().value_or(0)});
    for (const VUKTablePtr &table : VUKBatchRecord::as<VUKTable>(context.tableManager()->allObjects())) {
        // A line whose tableId is none finds no table.
        if (table->tableId() != 0)
            m_tables.insert(table->tableId(), {table->oid(), table->type()});
    }
}

const VUKBatchCounts::Column &VUKBatchCounts::columnOf(const VUKField &field) const
{
    static const Column none;
    const auto found = m_columns.constFind(field.refExpectedColumnId());
    return found != m_columns.cend() ? found.value() : none;
}

const VUKBatchCounts::Line &VUKBatchCounts::lineOf(const VUKField &field) const
{
    static const Line none;
    const std::optional<qint64> lineId = field.lineId();
    const auto found = lineId ? m_lines.constFind(*lineId) : m_lines.cend();
    return found != m_lines.cend() ? found.value() : none;
}

const VUKBatchCounts::Table &VUKBatchCounts::tableOf(const Line &line) const
{
    static const Table none;
    const auto found = m_tables.constFind(line.tableId);
    return found != m_tables.cend() ? found.value() : none;
}

template<class Visitor> void VUKBatchCounts::forEachSyncedSection(const VUKDocument &document, Visitor &&visit) const
{
    QSet<std::pair<QString, qint64>> visited;
    for (const VUKDocumentTypePtr &record : document.documentTypes()) {
        if (!record->previouslyLoaded())
            continue;
        for (const VUKTablePtr &table : record->tables()) {
            std::pair<QString, qint64> section(table->type(), table->section());
            if (visited.contains(section))
                continue;
            visited.insert(section);
            visit(document.documentId(), section.first, section.second);
        }
    }
}

// ---- Records and characters ---------------------------------------------------------

qint64 VUKBatchCounts::totalRecordsCount() const
{
    qint64 count = 0;
    for (const VUKDocumentPtr &document : VUKBatchRecord::as<VUKDocument>(m_context.documentManager()->allObjects())) {
        const QString currentType = document->currentType();
        for (const VUKDocumentTypePtr &record : document->documentTypes()) {
            if (!equalsIgnoringCase(record->name(), currentType))
                continue;
            for (const VUKTablePtr &table : record->tables()) {
                if (equalsIgnoringCase(table->type(), kVUKDetailTableType))
                    count += table->lines().size();
                else if (equalsIgnoringCase(table->type(), kVUKSingleTableType) && !table->lines().isEmpty())
                    ++count;
            }
        }
    }
    return count;
}

qint64 VUKBatchCounts::totalCharsCount() const
{
    qint64 count = 0;
    for (const VUKDocumentPtr &document : VUKBatchRecord::as<VUKDocument>(m_context.documentManager()->allObjects()))
        count += totalCharsCountForDocument(*document);
    return count;
}

qint64 VUKBatchCounts::totalCharsCountForDocument(const VUKDocument &document) const
{
    qint64 count = 0;
    forEachSyncedSection(document, [&](qint64 documentId, const QString &tableType, qint64 section) {
        count += charsOfSection(documentId, tableType, section);
    });
    return count;
}

qint64 VUKBatchCounts::charsOfSection(qint64 documentId, const QString &tableType, qint64 section) const
{
    const bool isHeader = tableType == kVUKSingleTableType;
    if (!isHeader && tableType != kVUKDetailTableType)
        return 0;
    qint64 count = 0;
    for (const VUKLinePtr &line : m_context.lineListWithDocId(documentId, tableType, section)) {
        if (isHeader && line->lineOrder() == kVUKKeyerOrder)
            continue;
        for (const VUKFieldPtr &field : line->fields()) {
            const Column &column = columnOf(*field);
            const bool counts = isHeader ? !equalsIgnoringCase(column.dataPropertyName, kLabelDataName)
                                         : column.order != kVUKKeyerOrder;
            if (counts)
                count += field->value().size();
        }
    }
    return count;
}

// ---- Fields -----------------------------------------------------------------------------

qint64 VUKBatchCounts::fieldsCountUsingBlanks(bool usingBlanks) const
{
    qint64 count = 0;
    for (const VUKFieldPtr &field : VUKBatchRecord::as<VUKField>(m_context.fieldManager()->allObjects())) {
        if (!usingBlanks) {
            const QString mark = field->markedState();
            if ((mark != kIllegible && field->value().isEmpty()) || mark == kBlank)
                continue;
        }
        const Line &line = lineOf(*field);
        const Column &column = columnOf(*field);
        if (line.order == kVUKKeyerOrder || column.order == kVUKKeyerOrder)
            continue;
        const QString &type = tableOf(line).type;
        if ((type == kVUKSingleTableType && column.order == 1) || type == kVUKDetailTableType)
            ++count;
    }
    return count;
}

qint64 VUKBatchCounts::fieldsCountWithArbType(const QString &arbType) const
{
    qint64 count = 0;
    for (const VUKFieldPtr &field : VUKBatchRecord::as<VUKField>(m_context.fieldManager()->allObjects())) {
        if (equalsIgnoringCase(field->arbType(), arbType) && !field->value().isEmpty())
            ++count;
    }
    return count;
}

qint64 VUKBatchCounts::arbitrateRecordCount() const
{
    // Header tables and detail lines are told apart, so that a table and a
    // line that happen to share a number count as two records.
    QSet<qint64> headerTables;
    QSet<qint64> detailLines;
    for (const VUKFieldPtr &field : VUKBatchRecord::as<VUKField>(m_context.fieldManager()->allObjects())) {
        if (field->arbType().isNull())
            continue;
        const qint64 lineId = field->lineId().value_or(0);
        const auto line = m_lines.constFind(lineId);
        if (line == m_lines.cend()) {
            detailLines.insert(0); // a missing line's values are all 0
            continue;
        }
        const Table &table = tableOf(line.value());
        if (table.type == kVUKSingleTableType)
            headerTables.insert(table.oid);
        else
            detailLines.insert(lineId);
    }
    return headerTables.size() + detailLines.size();
}

// ---- Review differences ------------------------------------------------------------------

qint64 VUKBatchCounts::reviewDifferencesCount() const
{
    qint64 total = 0;
    for (const VUKDocumentPtr &document : VUKBatchRecord::as<VUKDocument>(m_context.documentManager()->allObjects())) {
        forEachSyncedSection(*document, [&](qint64 documentId, const QString &tableType, qint64 section) {
            if (tableType == kVUKDetailTableType)
                total += differencesOfDetailSection(documentId, section);
            else if (tableType == kVUKSingleTableType)
                total += differencesOfHeaderSection(documentId, section);
        });
    }
    return total;
}

qint64 VUKBatchCounts::differencesOfDetailSection(qint64 documentId, qint64 section) const
{
    qint64 total = 0;
    QHash<QString, QString> keyerValues;
    QHash<QString, QString> currentValues;
    for (const VUKLinePtr &line : m_context.lineListWithDocId(documentId, kVUKDetailTableType, section)) {
        keyerValues.clear();
        currentValues.clear();
        for (const VUKFieldPtr &field : line->fields()) {
            const Column &column = columnOf(*field);
            QHash<QString, QString> &values = column.order == kVUKKeyerOrder ? keyerValues : currentValues;
            const QString value = field->value();
            values.insert(column.dataPropertyName, value.isNull() ? QStringLiteral("") : value);
        }
        total += keyerADifferences(keyerValues, currentValues);
    }
    return total;
}

qint64 VUKBatchCounts::differencesOfHeaderSection(qint64 documentId, qint64 section) const
{
    // Keyer A's value of a header field lies on a keyer line of its own, so
    // the values are gathered over the whole section before they are compared.
    QHash<QString, QString> keyerValues;
    QHash<QString, QString> currentValues;
    for (const VUKLinePtr &line : m_context.lineListWithDocId(documentId, kVUKSingleTableType, section)) {
        const VUKFieldList fields = line->fields();
        VUKFieldPtr label;
        for (const VUKFieldPtr &field : fields) {
            if (equalsIgnoringCase(columnOf(*field).dataPropertyName, kLabelDataName)) {
                label = field;
                break;
            }
        }
        const QString name = label ? label->dataPropertyName() : QString();
        if (name.isEmpty())
            continue;
        QHash<QString, QString> &values = line->lineOrder() == kVUKKeyerOrder ? keyerValues : currentValues;
        for (const VUKFieldPtr &field : fields) {
            if (field == label)
                continue;
            const QString value = field->value();
            values.insert(name, value.isNull() ? QStringLiteral("") : value);
        }
    }
    return keyerADifferences(keyerValues, currentValues);
}
