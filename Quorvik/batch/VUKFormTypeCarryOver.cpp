/*
 * Carries keyed data between two form types of one document, section by section. Header fields are
 * matched by name and overwritten in place, while detail lines are deleted and built again from
 * the previous table. What the current detail table held is therefore copied into plain values
 * first, since its records are gone by the time they are needed. In both paths a field is written
 * first, and its audit and keyer values are then attached through its fieldId. Listeners hear of
 * filled fields and inserted lines after the values are stored.
 */
#include "VUKFormTypeCarryOver.h"

#include "VUKAudit.h"
#include "VUKBatchConstants.h"
#include "VUKBatchNotifier.h"
#include "VUKDDataManager.h"
#include "VUKDataContext.h"
#include "VUKDocument.h"
#include "VUKExpectedColumn.h"
#include "VUKField.h"
#include "VUKKeyerValues.h"
#include "VUKLine.h"
#include "VUKSectionSync.h"
#include "VUKStringExtensions.h"
#include "VUKTable.h"

#include <QSet>

#include <algorithm>
#include <optional>
#include <utility>

// Stores references only, so the context, configuration and notifier must outlive this object.
VUKFormTypeCarryOver::VUKFormTypeCarryOver(
    VUKDataContext &context, VUKCConfigManager &config, VUKBatchNotifier &notifier)
    : m_context(context), m_config(config), m_notifier(notifier)
{
}

// The document must already have its new form type when this is called: the current type is read
// from the document, and the old one is known only from the argument.
void VUKFormTypeCarryOver::carryOver(const QString &previousType, qint64 docIndex)
{
    const VUKDocumentPtr document = m_context.documentWithDocIndex(docIndex);
    const QString currentType = document ? document->currentType() : QString();
    // With equal types both lookups would name the same tables, and carryDetails() would delete
    // the very lines it is about to read.
    if (previousType.isEmpty() || VUKStringExtensions::equalsIgnoringCase(previousType, currentType))
        return;
    const qint64 sections = m_context.countOfSectionsWithDocIndex(docIndex, previousType);
    // Sections are tried by number from 0, as many as there are distinct ones.
    for (qint64 section = 0; section < sections; ++section) {
        if (const VUKTablePtr header = m_context.tableForDocIndex(docIndex, previousType, kVUKSingleTableType, section))
            carryHeader(*header, docIndex, currentType, section);
        const VUKTablePtr previousDetails
            = m_context.tableForDocIndex(docIndex, previousType, kVUKDetailTableType, section);
        // Looked up after the header step, which may have run the section synchronisation. Details
        // are carried only when both form types have a detail table in this section.
        const VUKTablePtr currentDetails = previousDetails
            ? m_context.tableForDocIndex(docIndex, currentType, kVUKDetailTableType, section)
            : nullptr;
        if (currentDetails)
            carryDetails(*previousDetails, *currentDetails);
    }
}

// Overwrites matching fields and deletes no lines, so a current header field without a counterpart
// in the previous header keeps its value, mark and audit.
void VUKFormTypeCarryOver::carryHeader(
    const VUKTable &previousHeader, qint64 docIndex, const QString &currentType, qint64 section)
{
    // Keyer lines included: their value fields, named after the keyer names,
    // hold the keyer values to carry.
    const VUKFieldList previousFields = m_context.headerFieldListForTable(&previousHeader, true);
    std::optional<VUKFieldList> currentFields = m_context.headerFieldsWithDocIndex(docIndex, section);
    // Only a missing list leads to synchronisation; an existing but empty one does not. If there
    // is still no header afterwards, value_or() below supplies an empty list and nothing is
    // carried.
    if (!currentFields) {
        // The current form type has no header in that section yet.
        VUKSectionSync(m_context, m_config, m_notifier).syncDocument(docIndex, currentType, section);
        currentFields = m_context.headerFieldsWithDocIndex(docIndex, section);
    }

    // Keys are lower case so that names match regardless of case, as in "LastName" and "lastname".
    // The first field with a name is kept, and unnamed fields cannot be matched.
    QHash<QString, VUKFieldPtr> currentByName;
    for (const VUKFieldPtr &field : currentFields.value_or(VUKFieldList())) {
        const QString name = field->dataPropertyName().toLower();
        if (!name.isEmpty() && !currentByName.contains(name))
            currentByName.insert(name, field);
    }
    QHash<QString, VUKFieldPtr> previousByName;
    for (const VUKFieldPtr &field : previousFields) {
        const QString name = field->dataPropertyName().toLower();
        if (!name.isEmpty() && !previousByName.contains(name))
            previousByName.insert(name, field);
    }

    VUKFieldList filled;
    for (const VUKFieldPtr &field : previousFields) {
        const VUKLinePtr line = field->line();
        // Keyer lines are not carried as fields of their own; their values reach the target
        // through previousByName in copyValues() below.
        if (!line || line->lineOrder() == kVUKKeyerOrder)
            continue;
        const QString name = field->dataPropertyName();
        const VUKFieldPtr target = currentByName.value(name.toLower());
        if (!target)
            continue;
        target->setValue(field->value());
        target->setOverrideValidation(field->overrideValidation());
        target->setMarkedState(field->markedState());
        carryAudit(previousByName.value(name.toLower()).get(), target->fieldId());
        const VUKLinePtr targetLine = target->line();
        VUKKeyerValues(m_context).copyValues(
            previousByName, true, name, target->fieldId(), targetLine ? targetLine->tableId().value_or(0) : 0);
        // Two previous fields whose names differ only in case reach the same target, which must
        // still be listed once.
        if (!filled.contains(target))
            filled.append(target);
    }
    // Announced after the filling loop, so a listener that reads the header on the first signal
    // already finds the other values in place.
    for (const VUKFieldPtr &target : std::as_const(filled)) {
        if (const VUKLinePtr line = target->line())
            Q_EMIT m_notifier.fieldChanged(
                line->tableId().value_or(0), line->lineOrder(), m_context.columnIndexOfField(*target));
    }
}

// Holds copies, not record pointers, because the fields and audits they come from are deleted
// before the values are written back.
struct VUKFormTypeCarryOver::KeptField {
    QString value;
    qint32 markedState = 0;
    bool overrideValidation = false;
    std::optional<std::pair<bool, QString>> audit; // its first audit: accepted, old value
};

// The index in the returned list is the line order. Line orders 0 and 2 give three records, with
// an empty one at index 1.
QList<VUKFormTypeCarryOver::KeptRecord> VUKFormTypeCarryOver::keptRecords(qint64 tableId) const
{
    QList<KeptRecord> records;
    for (const VUKLinePtr &line : m_context.linesWithTableId(tableId)) {
        const qint64 order = line->lineOrder();
        // Keeps keyer lines out and makes the order usable as a list index; a negative one would
        // be out of range.
        if (order < 0 || order >= kVUKKeyerOrder)
            continue;
        // Grows the list but never shrinks it, so lines may arrive in any order: after order 4 the
        // size is 5, and order 1 then leaves it alone.
        if (records.size() <= order)
            records.resize(order + 1);
        KeptRecord &fields = records[order];
        for (const VUKFieldPtr &field : line->fields()) {
            const VUKExpectedColumnPtr column = field->expectedColumn();
            const QString name = column ? column->dataPropertyName() : QString();
            if (name.isEmpty() || fields.contains(name))
                continue;
            KeptField kept{field->value(), VUKField::markedStateFromString(field->markedState()),
                field->overrideValidation(), std::nullopt};
            const VUKAuditList audits = field->audits();
            if (!audits.isEmpty())
                kept.audit = std::pair(audits.constFirst()->accepted(), audits.constFirst()->oldValue());
            fields.insert(name, kept);
        }
    }
    return records;
}

// The order of steps matters: column names and kept values are read first, then the old lines are
// deleted, and only then are new ones added under the same table id.
void VUKFormTypeCarryOver::carryDetails(const VUKTable &previousDetails, const VUKTable &currentDetails)
{
    const qint64 tableId = currentDetails.tableId();
    const VUKExpectedColumnList columns = m_context.expectedColumnsWithTableId(tableId);
    // A column the previous form type lacks keeps what this table held in it
    // at the same line order (changing A to B and back loses nothing keyed
    // in A alone): what is kept is read before the records are replaced.
    QSet<QString> previousColumns;
    for (const VUKExpectedColumnPtr &column : m_context.expectedColumnsWithTableId(previousDetails.tableId()))
        previousColumns.insert(column->dataPropertyName());
    const QList<KeptRecord> kept = keptRecords(tableId);
    const VUKLineList replacedLines = m_context.linesWithTableId(tableId);
    // Counted before the deletion because the removal is announced as a range of rows: 3 lines
    // give rows 0 to 2. Keyer lines are not counted, and with no lines there is no range to
    // announce.
    const qint64 replaced = std::count_if(replacedLines.cbegin(), replacedLines.cend(),
        [](const VUKLinePtr &line) { return line->lineOrder() < kVUKKeyerOrder; });
    m_context.deleteLinesWithTableId(tableId);
    if (replaced > 0)
        Q_EMIT m_notifier.linesRemoved(tableId, 0, replaced - 1);

    const qint64 lineCount = m_context.linesWithTableId(previousDetails.tableId()).size();
    QHash<QString, VUKFieldPtr> previousByName;
    qint64 lastCarried = -1;
    for (qint64 order = 0; order < lineCount; ++order) {
        // The previous record's fields, keyer fields included, by column name:
        // only those it holds, so that no keyer value is made up for it.
        previousByName.clear();
        if (const VUKLinePtr previousLine = m_context.lineWithTableId(previousDetails.tableId(), order)) {
            for (const VUKFieldPtr &field : previousLine->fields()) {
                const VUKExpectedColumnPtr column = field->expectedColumn();
                const QString name = column ? column->dataPropertyName() : QString();
                if (!name.isEmpty() && !previousByName.contains(name))
                    previousByName.insert(name, field);
            }
        }
        // An order beyond the end of the list gives an empty record, so such a line has nothing
        // kept to restore.
        const KeptRecord keptFields = kept.value(order);
        const VUKLinePtr line = m_context.addLineWithTableId(tableId, order, false);
        const qint64 lineId = line ? line->lineId() : -1;
        if (line)
            lastCarried = order;
        for (qsizetype index = 0; index < columns.size(); ++index) {
            const QString name = columns.at(index)->dataPropertyName();
            // Suppose the previous type has Name and Age and the current one Name and City: Name
            // is taken from the previous record, City from the kept one. A column both types have
            // never falls back to the kept value, even when the previous record lacks that field.
            if (!name.isEmpty() && !previousColumns.contains(name) && keptFields.contains(name)) {
                keepField(keptFields, name, lineId, index, tableId);
                continue;
            }
            // Without a source the field is still written, with empty text, mark 0 and no
            // override.
            const VUKFieldPtr source = name.isEmpty() ? nullptr : previousByName.value(name);
            const VUKFieldPtr field = m_context.setFieldValueForLineId(lineId, index, tableId,
                source ? source->value() : QStringLiteral(""),
                source ? VUKField::markedStateFromString(source->markedState()) : 0,
                source && source->overrideValidation());
            if (!field)
                continue;
            const qint64 fieldId = field->fieldId();
            carryAudit(source.get(), fieldId);
            VUKKeyerValues(m_context).copyValues(previousByName, false, name, fieldId, tableId);
        }
    }
    // The range ends at the highest order for which a line was made, and is announced once those
    // lines have their fields. If none was made, nothing is announced.
    if (lastCarried >= 0)
        Q_EMIT m_notifier.linesInserted(tableId, 0, lastCarried);
}

void VUKFormTypeCarryOver::keepField(
    const KeptRecord &record, const QString &name, qint64 lineId, qsizetype index, qint64 tableId)
{
    // The caller has checked that the name is present; for an absent one, the const lookup would
    // return a default KeptField and blank the field.
    const KeptField &own = record[name];
    const VUKFieldPtr field
        = m_context.setFieldValueForLineId(lineId, index, tableId, own.value, own.markedState, own.overrideValidation);
    if (!field)
        return;
    const qint64 fieldId = field->fieldId();
    // Dropped even when no audit was kept, so that an audit already on the field does not stand in
    // for a kept state that had none.
    if (const VUKAuditPtr audit = m_context.auditWithFieldId(fieldId))
        m_context.auditManager()->deleteObject(audit);
    if (own.audit) {
        if (const VUKAuditPtr audit = VUKBatchRecord::as<VUKAudit>(m_context.auditManager()->createObject())) {
            audit->setFieldId(fieldId);
            audit->setAccepted(own.audit->first);
            audit->setOldValue(own.audit->second);
            m_context.auditManager()->addObject(audit);
        }
    }
    // Keyer values sit in the same record under names derived from the column name and role. A
    // role without an entry is skipped, so no empty keyer value is created for it.
    for (const QString &role : {QStringLiteral("A"), QStringLiteral("B")}) {
        const auto keyer = record.constFind(VUKKeyerValues::keyerName(name, role));
        if (keyer != record.cend()) {
            VUKKeyerValues(m_context).setValue(
                keyer->value, keyer->markedState, keyer->overrideValidation, fieldId, tableId, name, role);
        }
    }
}

// A null source counts as having no failed audit, yet the target's existing audit is still
// removed. A first audit that failed with old value "12" becomes a failed one with empty text, and
// an accepted one leaves nothing.
void VUKFormTypeCarryOver::carryAudit(const VUKField *source, qint64 fieldId)
{
    const VUKAuditList audits = source ? source->audits() : VUKAuditList();
    const bool failed = !audits.isEmpty() && !audits.constFirst()->accepted();
    if (const VUKAuditPtr audit = m_context.auditWithFieldId(fieldId))
        m_context.auditManager()->deleteObject(audit);
    if (!failed)
        return;
    const VUKAuditPtr audit = VUKBatchRecord::as<VUKAudit>(m_context.auditManager()->createObject());
    if (!audit)
        return;
    audit->setFieldId(fieldId);
    audit->setAccepted(false);
    audit->setOldValue(QStringLiteral(""));
    m_context.auditManager()->addObject(audit);
}
