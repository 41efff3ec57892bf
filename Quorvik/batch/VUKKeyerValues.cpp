/*
 * Stores, copies and removes the values of keyers A and B beside the field they belong to. The
 * table's type picks one of two layouts, a keyer column or a keyer line. setValue() finds or makes
 * the keyer field through the helper for that layout, fills it and adds it if new; copyValues()
 * goes through setValue() for each role. The records are reached through the shared data context,
 * and lookups go by the keyer name.
 */
#include "VUKKeyerValues.h"

#include "VUKBatchConstants.h"
#include "VUKDDataManager.h"
#include "VUKDataContext.h"
#include "VUKExpectedColumn.h"
#include "VUKField.h"
#include "VUKKeyer.h"
#include "VUKLine.h"
#include "VUKStringExtensions.h"
#include "VUKTable.h"

using VUKStringExtensions::equalsIgnoringCase;

namespace {

// A table of any other type is handled as a detail table.
bool isHeaderTable(const VUKTable &table)
{
    return equalsIgnoringCase(table.type(), kVUKSingleTableType);
}

// The first of the line's fields whose column has that data name.
VUKFieldPtr fieldInColumnNamed(const VUKLine &line, const QString &name)
{
    for (const VUKFieldPtr &field : line.fields()) {
        const VUKExpectedColumnPtr column = field->expectedColumn();
        // A field may have no column; it is passed over here.
        if (column && equalsIgnoringCase(column->dataPropertyName(), name))
            return field;
    }
    return nullptr;
}

} // namespace

VUKKeyerValues::VUKKeyerValues(VUKDataContext &context) : m_context(context)
{
}

QString VUKKeyerValues::keyerName(const QString &dataPropertyName, const QString &role)
{
    // Data name "Amount" and role "A" give "Amount_KeyerA".
    return dataPropertyName + QStringLiteral("_Keyer") + role;
}

void VUKKeyerValues::setValue(const QString &value, qint32 markedState, bool overrideValidation, qint64 fieldId,
    qint64 tableId, const QString &dataPropertyName, const QString &role)
{
    const VUKFieldPtr field = m_context.fieldWithFieldId(fieldId);
    const VUKTablePtr table = m_context.tableWithTableId(tableId);
    const VUKLinePtr line = field ? field->line() : nullptr;
    // A keyer field without its line would be written nowhere.
    if (!field || !table || !line)
        return;
    const QString name = keyerName(dataPropertyName, role);
    bool isNew = false;
    // Both helpers return either a stored field or a new one that is not yet added, and set isNew
    // only for the latter.
    const VUKFieldPtr keyerField = isHeaderTable(*table)
        ? headerKeyerField(*field, *line, *table, name, markedState, overrideValidation, &isNew)
        : detailKeyerField(*field, *line, tableId, name, &isNew);
    if (!keyerField)
        return;
    // From here a found field and a new one are treated alike, so a second call for the same role
    // overwrites the value, mark, override flag and keyer of the first.
    keyerField->setKeyer(field->keyer().get());
    keyerField->setOverrideValidation(overrideValidation);
    keyerField->setMarkedState(VUKField::stringValueForMarkedState(markedState));
    keyerField->setValue(value);
    // A new field is added last, when its links and values are set. A found one is already stored
    // and must not be added again.
    if (isNew)
        m_context.fieldManager()->addObject(keyerField);
}

VUKFieldPtr VUKKeyerValues::detailKeyerField(
    const VUKField &field, const VUKLine &line, qint64 tableId, const QString &name, bool *isNew)
{
    // Returns with isNew still false, so setValue() only changes the field.
    if (VUKFieldPtr existing = fieldInColumnNamed(line, name))
        return existing;

    VUKExpectedColumnPtr column;
    // The keyer column belongs to the table, not to the line: the first line that needs
    // "Amount_KeyerA" makes it, and later lines find it here and add only a field.
    for (const VUKExpectedColumnPtr &candidate : m_context.expectedColumnsIncludingArbWithTableId(tableId)) {
        if (equalsIgnoringCase(candidate->dataPropertyName(), name)) {
            column = candidate;
            break;
        }
    }
    if (!column) {
        column = VUKBatchRecord::as<VUKExpectedColumn>(m_context.expectedColumnManager()->createObject());
        if (!column)
            return nullptr;
        const VUKExpectedColumnPtr ownColumn = field.expectedColumn();
        column->setDataPropertyName(name);
        column->setColumnOrder(kVUKKeyerOrder);
        column->setRefConfigColumnId(kVUKKeyerOrder);
        column->setHeaderText(ownColumn ? ownColumn->headerText() : QString());
        column->setTableId(tableId);
        // The column is added here because setValue() adds only the keyer field.
        m_context.expectedColumnManager()->addObject(column);
    }
    *isNew = true;
    return newField(column.get(), line);
}

VUKFieldPtr VUKKeyerValues::headerKeyerField(const VUKField &field, const VUKLine &line, const VUKTable &table,
    const QString &name, qint32 markedState, bool overrideValidation, bool *isNew)
{
    const VUKExpectedColumnPtr ownColumn = field.expectedColumn();
    for (const VUKLinePtr &candidate : m_context.linesWithTableId(table.tableId())) {
        const VUKFieldList fields = candidate->fields();
        // A keyer line is known by its shape: exactly two fields, the first with the keyer name as
        // its own data name. The last is then the keyer's value, so a third field on the line
        // would hide it from this search.
        if (fields.size() == 2 && equalsIgnoringCase(fields.first()->dataPropertyName(), name)) {
            // The value is linked again to the column of the field being stored, whatever column
            // it had before.
            fields.last()->setExpectedColumn(ownColumn.get());
            return fields.last();
        }
    }

    const VUKLinePtr keyerLine = VUKBatchRecord::as<VUKLine>(m_context.lineManager()->createObject());
    const VUKFieldPtr label = VUKBatchRecord::as<VUKField>(m_context.fieldManager()->createObject());
    // Both records are checked before either is added, so a failure here leaves no half-made keyer
    // line in the batch.
    if (!keyerLine || !label)
        return nullptr;
    keyerLine->setLineOrder(kVUKKeyerOrder);
    // Links the line to the table, through which the search above finds it next time.
    keyerLine->setTable(&table);

    const VUKFieldList ownLineFields = line.fields();
    label->setDataPropertyName(name);
    label->setLine(keyerLine.get());
    label->setExpectedColumn(m_context.expectedColumnWithTableId(table.tableId(), 0).get());
    // The label text is taken from the first field of the field's own line, and is a null string
    // if that line has no fields.
    label->setValue(ownLineFields.isEmpty() ? QString() : ownLineFields.first()->value());
    label->setKeyer(field.keyer().get());
    label->setOverrideValidation(overrideValidation);
    label->setMarkedState(VUKField::stringValueForMarkedState(markedState));
    m_context.lineManager()->addObject(keyerLine);
    // The label must be added before the value field, which setValue() adds later: a line lists
    // its fields in insertion order, and the search above takes the first as label and the last as
    // value.
    m_context.fieldManager()->addObject(label);

    *isNew = true;
    return newField(ownColumn.get(), *keyerLine);
}

VUKFieldPtr VUKKeyerValues::newField(const VUKExpectedColumn *column, const VUKLine &line)
{
    const VUKFieldPtr field = VUKBatchRecord::as<VUKField>(m_context.fieldManager()->createObject());
    if (!field)
        return nullptr;
    // Only links the field to its column and line; filling and adding it is left to setValue().
    field->setExpectedColumn(column);
    field->setLine(&line);
    return field;
}

void VUKKeyerValues::copyValues(const QHash<QString, VUKFieldPtr> &fieldsByName, bool lowerCasedNames,
    const QString &dataPropertyName, qint64 fieldId, qint64 tableId)
{
    for (const QString &role : {QStringLiteral("A"), QStringLiteral("B")}) {
        const QString name = keyerName(dataPropertyName, role);
        // Hash keys are compared with case, so a lower-cased hash must be asked for
        // "amount_keyera" and not "Amount_KeyerA".
        const VUKFieldPtr source = fieldsByName.value(lowerCasedNames ? name.toLower() : name);
        // A role without a source is skipped, which leaves a value already stored for that role at
        // the target as it was.
        if (!source)
            continue;
        // The source's keyer is not passed on: setValue() takes the keyer of the target field.
        setValue(source->value(), VUKField::markedStateFromString(source->markedState()), source->overrideValidation(),
            fieldId, tableId, dataPropertyName, role);
    }
}

void VUKKeyerValues::remove(qint64 tableId, qint64 fieldId, const QString &dataPropertyName, const QString &role)
{
    const QString name = keyerName(dataPropertyName, role);
    const VUKTablePtr table = m_context.tableWithTableId(tableId);
    if (!table)
        return;
    if (isHeaderTable(*table)) {
        // In a header table the keyer name alone finds the line; fieldId is not used.
        for (const VUKLinePtr &line : m_context.linesWithTableId(tableId)) {
            for (const VUKFieldPtr &field : line->fields()) {
                if (equalsIgnoringCase(field->dataPropertyName(), name)) {
                    m_context.lineManager()->deleteObject(line); // its fields go with it
                    // Leaves both loops at once, since the line being walked has just been
                    // deleted.
                    return;
                }
            }
        }
        // A header table ends here even without a match, so the detail search below is not tried
        // on it.
        return;
    }
    const VUKFieldPtr field = m_context.fieldWithFieldId(fieldId);
    const VUKLinePtr line = field ? field->line() : nullptr;
    if (const VUKFieldPtr keyerField = line ? fieldInColumnNamed(*line, name) : nullptr)
        m_context.fieldManager()->deleteObject(keyerField);
}
