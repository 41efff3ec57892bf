/*
 * Works out the figures of an open set: records, characters, fields, arbitrated records and the
 * differences from keyer A. Each call reads the managers of the context afresh and stores no
 * result. Character counts and review differences reach their lines through forEachSyncedSection,
 * while the other counts start from the tables, lines or fields themselves. Keyer values are
 * recognised by the order kVUKKeyerOrder on their column or line. Several counts first collect
 * sets of fields by column or mark, then test each field against them, which saves a column lookup
 * per field.
 */
#include "VUKBatchCounts.h"

#include "VUKBatchColumns.h"
#include "VUKBatchConstants.h"
#include "VUKDDataManager.h"
#include "VUKDataContext.h"
#include "VUKDocument.h"
#include "VUKDocumentType.h"
#include "VUKEditDistance.h"
#include "VUKExpectedColumn.h"
#include "VUKField.h"
#include "VUKLine.h"
#include "VUKStringExtensions.h"
#include "VUKTable.h"

#include <QSet>

#include <utility>

using VUKStringExtensions::equalsIgnoringCase;

namespace {

// The data name of a header table's label column.
const QString kLabelDataName = QStringLiteral("FieldName");
// Ends the name of a value taken from keyer A: "Surname_KeyerA" belongs to the current value
// "Surname".
const QString kKeyerASuffix = QStringLiteral("_KeyerA");
const QString kIllegible = QStringLiteral("ILLEGIBLE");
const QString kBlank = QStringLiteral("BLANK");
// The decisions between two keyers a field can carry.
const QString kArbTypes[] = {QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("b"),
    QStringLiteral("C"), QStringLiteral("c")};

qint64 keyOf(const VUKDDataObject &record, const QString &key)
{
    return VUKBatchRecord::keyOf(record, key);
}

// Counts UTF-16 units, as QString::size() does, so a character outside the basic plane counts as
// 2. A field without a value gives 0.
qsizetype valueLength(const VUKDDataObject &field)
{
    return field.valueForKey(VUKBatchColumns::Field::value()).toString().size();
}

// The sum of the distances between keyer A's values and the current values of
// the same names.
qint64 keyerADifferences(const QHash<QString, QString> &keyerValues, const QHash<QString, QString> &currentValues)
{
    qint64 total = 0;
    for (auto it = keyerValues.cbegin(); it != keyerValues.cend(); ++it) {
        // Keyer B's names keep their suffix and find no current value.
        const auto current = currentValues.constFind(QString(it.key()).remove(kKeyerASuffix));
        // With keyer A's "Age_KeyerA" = "34" and the current "Age" = "35", the distance between
        // "34" and "35" is added. A name without a current partner adds nothing.
        if (current != currentValues.cend())
            total += VUKEditDistance::changesAmount(it.value(), current.value());
    }
    return total;
}

// Turns a null value into an empty one, so a field never filled in and a field emptied later
// compare alike.
QString valueOrEmpty(const VUKField &field)
{
    const QString value = field.value();
    return value.isNull() ? QStringLiteral("") : value;
}

} // namespace

VUKBatchCounts::VUKBatchCounts(const VUKDataContext &context) : m_context(context)
{
}

// Calls visit once for each pair of table type and section in the document's previously loaded
// form types. The pairs are remembered for this one call, so another document with the same
// section numbers is visited in full.
template<class Visitor> void VUKBatchCounts::forEachSyncedSection(const VUKDocument &document, Visitor &&visit) const
{
    QSet<std::pair<QString, qint64>> visited;
    for (const VUKDocumentTypePtr &record : document.documentTypes()) {
        if (!record->previouslyLoaded())
            continue;
        for (const VUKTablePtr &table : record->tables()) {
            std::pair<QString, qint64> section(table->type(), table->section());
            // Two form type records of a document can both have, say, a "table" in section 2.
            // Visitors fetch lines by document, type and section, without the form type, so a
            // second visit would count the same lines twice.
            if (visited.contains(section))
                continue;
            visited.insert(section);
            visit(document.documentId(), section.first, section.second);
        }
    }
}

// ---- Store access ----------------------------------------------------------------------------

VUKDObjectList VUKBatchCounts::fieldsOfLine(qint64 lineId) const
{
    return VUKBatchRecord::recordsWithKey(m_context.fieldManager(), VUKBatchColumns::Field::lineId(), lineId);
}

// The set holds plain pointers to the manager's records and does not own them. Use it while those
// records stay in the store; membership means the same record object, not an equal value.
VUKBatchCounts::FieldSet VUKBatchCounts::fieldsOfColumns(const VUKDObjectList &columns) const
{
    FieldSet fields;
    for (const VUKDDataObjectPtr &column : columns) {
        for (const VUKDDataObjectPtr &field : VUKBatchRecord::recordsWithKey(m_context.fieldManager(),
                 VUKBatchColumns::Field::refExpectedColumnId(), keyOf(*column, VUKBatchColumns::ExpectedColumn::oid())))
            fields.insert(field.get());
    }
    return fields;
}

VUKBatchCounts::FieldSet VUKBatchCounts::fieldsOfColumnsWithOrder(qint64 columnOrder) const
{
    return fieldsOfColumns(m_context.expectedColumnManager()->allObjectsWithValue(
        VUKBatchColumns::ExpectedColumn::columnOrder(), columnOrder));
}

VUKBatchCounts::FieldSet VUKBatchCounts::fieldsOfLabelColumns() const
{
    return fieldsOfColumns(m_context.expectedColumnManager()->allObjectsUsingFilter([](const VUKDDataObject &column) {
        return equalsIgnoringCase(
            column.valueForKey(VUKBatchColumns::ExpectedColumn::dataPropertyName()).toString(), kLabelDataName);
    }));
}

VUKBatchCounts::FieldSet VUKBatchCounts::fieldsWithMark(const QString &mark) const
{
    FieldSet fields;
    for (const VUKDDataObjectPtr &field :
        m_context.fieldManager()->allObjectsWithValue(VUKBatchColumns::Field::markedState(), mark))
        fields.insert(field.get());
    return fields;
}

// Finds the fields with a decision by looking up the six usual texts, then checks by number
// whether that caught them all.
VUKDObjectList VUKBatchCounts::decidedFields() const
{
    const VUKDDataManager *fields = m_context.fieldManager();
    VUKDObjectList decided;
    for (const QString &arbType : kArbTypes)
        decided.append(fields->allObjectsWithValue(VUKBatchColumns::Field::arbType(), arbType));
    // Any other decision text, rare as it is, is found by looking at every field.
    const quint64 undecided = fields->countObjectsWithValue(VUKBatchColumns::Field::arbType(), QVariant());
    // Example: of 100 fields, 10 have a usual text and 90 have none, so the sum fits and the list
    // stands. If one of the 90 held "X", the sum would be 99 and the full scan would run.
    if (quint64(decided.size()) + undecided != fields->allObjectsCount()) {
        // Replaces the list instead of adding to it, since the scan finds the usual texts again.
        decided = fields->allObjectsUsingFilter([](const VUKDDataObject &field) {
            return !field.valueForKey(VUKBatchColumns::Field::arbType()).toString().isNull();
        });
    }
    return decided;
}

// ---- Records and characters ---------------------------------------------------------

qint64 VUKBatchCounts::totalRecordsCount() const
{
    // Counts each line of a detail table as a record, and a header table as one record however
    // many lines it has. A header table with 4 lines and a detail table with 12 give 1 + 12 = 13.
    // A header table without lines adds nothing.
    const VUKDDataManager *lines = m_context.lineManager();
    qint64 count = 0;
    for (const VUKDocumentPtr &document : VUKBatchRecord::as<VUKDocument>(m_context.documentManager()->allObjects())) {
        const QString currentType = document->currentType();
        for (const VUKDocumentTypePtr &record : document->documentTypes()) {
            // Tables of a form type other than the document's current one do not count.
            if (!equalsIgnoringCase(record->name(), currentType))
                continue;
            for (const VUKTablePtr &table : record->tables()) {
                // The lookup by key needs a table id; a table whose id is 0 is asked for its lines
                // instead.
                const qint64 lineCount = table->tableId() != 0
                    ? qint64(lines->countObjectsWithValue(VUKBatchColumns::Line::tableId(), table->tableId()))
                    : table->lines().size();
                if (equalsIgnoringCase(table->type(), kVUKDetailTableType))
                    count += lineCount;
                else if (equalsIgnoringCase(table->type(), kVUKSingleTableType) && lineCount > 0)
                    ++count;
            }
        }
    }
    return count;
}

// Gathers the lines of all documents first, so that one pass over the fields serves the whole set.
// For a single document, totalCharsCountForDocument looks up the fields line by line instead.
qint64 VUKBatchCounts::totalCharsCount() const
{
    CountedLines lines;
    for (const VUKDocumentPtr &document : VUKBatchRecord::as<VUKDocument>(m_context.documentManager()->allObjects()))
        addCountedLines(*document, lines);
    return charsOfLines(lines, true);
}

qint64 VUKBatchCounts::totalCharsCountForDocument(const VUKDocument &document) const
{
    CountedLines lines;
    addCountedLines(document, lines);
    return charsOfLines(lines, false);
}

// Adds the document's lines to the map, each under its line id with a flag for header lines. Being
// keyed by id, a line added twice is still counted once.
void VUKBatchCounts::addCountedLines(const VUKDocument &document, CountedLines &lines) const
{
    forEachSyncedSection(document, [&](qint64 documentId, const QString &tableType, qint64 section) {
        const bool isHeader = tableType == kVUKSingleTableType;
        if (!isHeader && tableType != kVUKDetailTableType)
            return;
        for (const VUKLinePtr &line : m_context.lineListWithDocId(documentId, tableType, section)) {
            // In a header section keyer values sit on lines of their own, so the line is dropped
            // here. In a detail section they share the line with the keyed values, so the line
            // stays and charsOfLines drops the fields by their column.
            if (!isHeader || line->lineOrder() != kVUKKeyerOrder)
                lines.insert(line->lineId(), isHeader);
        }
    });
}

qint64 VUKBatchCounts::charsOfLines(const CountedLines &lines, bool walkAllFields) const
{
    if (lines.isEmpty())
        return 0;
    // Header labels and keyer values are not keyed characters.
    const FieldSet labels = fieldsOfLabelColumns();
    const FieldSet keyerFields = fieldsOfColumnsWithOrder(kVUKKeyerOrder);
    qint64 count = 0;
    const auto countField = [&](const VUKDDataObject &field, bool isHeader) {
        // A header line leaves out its label field, a detail line its keyer columns. The test is
        // by address, so the field must be the manager's own record, not a copy.
        if (!(isHeader ? labels : keyerFields).contains(&field))
            count += valueLength(field);
    };
    if (walkAllFields) {
        // The filter serves as a plain walk over the fields: it returns false each time, and the
        // real sum is kept in count.
        m_context.fieldManager()->countObjectsUsingFilter([&](const VUKDDataObject &field) {
            const auto line = lines.constFind(keyOf(field, VUKBatchColumns::Field::lineId()));
            if (line != lines.cend())
                countField(field, line.value());
            return false;
        });
        return count;
    }
    for (auto line = lines.cbegin(); line != lines.cend(); ++line) {
        for (const VUKDDataObjectPtr &field : fieldsOfLine(line.key()))
            countField(*field, line.value());
    }
    return count;
}

// ---- Fields -----------------------------------------------------------------------------

qint64 VUKBatchCounts::fieldsCountUsingBlanks(bool usingBlanks) const
{
    // Table types are collected up front, so each line finds its type by id without a search for
    // its table.
    QHash<qint64, QString> tableTypes;
    for (const VUKDDataObjectPtr &table : m_context.tableManager()->allObjects())
        tableTypes.insert(keyOf(*table, VUKBatchColumns::Table::tableId()),
            table->valueForKey(VUKBatchColumns::Table::type()).toString());
    // The lines whose fields may count (keyer lines never do), each with
    // whether it is a header line.
    QHash<qint64, bool> lines;
    for (const VUKLinePtr &line : VUKBatchRecord::as<VUKLine>(m_context.lineManager()->allObjects())) {
        const std::optional<qint64> tableId = line->tableId();
        // A line without a table, or with an unknown table id, gets an empty type and is left out
        // below.
        const QString type = tableId ? tableTypes.value(*tableId) : QString();
        if (line->lineOrder() != kVUKKeyerOrder && (type == kVUKSingleTableType || type == kVUKDetailTableType))
            lines.insert(line->lineId(), type == kVUKSingleTableType);
    }
    const FieldSet keyerFields = fieldsOfColumnsWithOrder(kVUKKeyerOrder);
    // On a header line the value is the field in the column of order 1; its other fields, such as
    // the label, are not counted.
    const FieldSet valueColumnFields = fieldsOfColumnsWithOrder(1);
    const FieldSet blank = usingBlanks ? FieldSet() : fieldsWithMark(kBlank);
    const FieldSet illegible = usingBlanks ? FieldSet() : fieldsWithMark(kIllegible);

    qint64 count = 0;
    m_context.fieldManager()->countObjectsUsingFilter([&](const VUKDDataObject &field) {
        const auto line = lines.constFind(keyOf(field, VUKBatchColumns::Field::lineId()));
        if (line == lines.cend() || keyerFields.contains(&field)
            || (line.value() && !valueColumnFields.contains(&field)))
            return false;
        // Example with four fields: "Smith", an empty one marked ILLEGIBLE, an empty one marked
        // BLANK and an empty one without a mark. With usingBlanks all 4 count; without it 2 do,
        // "Smith" and the illegible one. A BLANK mark rules a field out even if it holds text.
        if (!usingBlanks && (blank.contains(&field) || (!illegible.contains(&field) && valueLength(field) == 0)))
            return false;
        ++count;
        return false;
    });
    return count;
}

qint64 VUKBatchCounts::fieldsCountWithArbType(QChar arbType) const
{
    const QString upper(arbType.toUpper());
    const QString lower(arbType.toLower());
    qint64 count = 0;
    // Both spellings are looked up, so 'a' and 'A' give the same count. A character without case
    // has equal forms and is looked up once, or its fields would count double.
    for (const QString &text : upper == lower ? QStringList{upper} : QStringList{upper, lower}) {
        for (const VUKDDataObjectPtr &field :
            m_context.fieldManager()->allObjectsWithValue(VUKBatchColumns::Field::arbType(), text))
            count += valueLength(*field) > 0 ? 1 : 0;
    }
    return count;
}

qint64 VUKBatchCounts::arbitrateRecordCount() const
{
    // Header tables and detail lines are told apart, so that a table and a
    // line that happen to share a number count as two records. A header
    // table is known by its key: the tables the application makes carry no
    // record number (oid), which would make every header table one record.
    QSet<qint64> headerTables;
    QSet<qint64> detailLines;
    for (const VUKDDataObjectPtr &field : decidedFields()) {
        const VUKLinePtr line = m_context.lineWithLineId(keyOf(*field, VUKBatchColumns::Field::lineId()));
        if (!line) {
            // All fields without a line share this entry, so together they make one record.
            detailLines.insert(0); // a missing line's values are all 0
            continue;
        }
        // A line without a table falls through to the detail lines and counts by its own id.
        const VUKTablePtr table = line->table();
        if (table && table->type() == kVUKSingleTableType)
            headerTables.insert(table->tableId());
        else
            detailLines.insert(line->lineId());
    }
    return headerTables.size() + detailLines.size();
}

// ---- Review differences ------------------------------------------------------------------

qint64 VUKBatchCounts::reviewDifferencesCount() const
{
    // Only lines holding a keyer value, and header sections holding a keyer
    // line, can differ from keyer A.
    QSet<qint64> linesWithKeyerValues;
    for (const VUKDDataObject *field : fieldsOfColumnsWithOrder(kVUKKeyerOrder))
        linesWithKeyerValues.insert(keyOf(*field, VUKBatchColumns::Field::lineId()));
    const bool hasKeyerLines
        = m_context.lineManager()->countObjectsWithValue(VUKBatchColumns::Line::lineOrder(), kVUKKeyerOrder) > 0;
    // With neither keyer values nor keyer lines there is nothing to compare, so the walk over the
    // documents is spared.
    if (linesWithKeyerValues.isEmpty() && !hasKeyerLines)
        return 0;

    qint64 total = 0;
    for (const VUKDocumentPtr &document : VUKBatchRecord::as<VUKDocument>(m_context.documentManager()->allObjects())) {
        forEachSyncedSection(*document, [&](qint64 documentId, const QString &tableType, qint64 section) {
            if (tableType == kVUKDetailTableType && !linesWithKeyerValues.isEmpty()) {
                for (const VUKLinePtr &line : m_context.lineListWithDocId(documentId, tableType, section)) {
                    if (linesWithKeyerValues.contains(line->lineId()))
                        total += differencesOfDetailLine(*line);
                }
            } else if (tableType == kVUKSingleTableType && hasKeyerLines) {
                total += differencesOfHeaderSection(m_context.lineListWithDocId(documentId, tableType, section));
            }
        });
    }
    return total;
}

// Splits the fields of one line by column order and compares the two halves by name. If two fields
// of a half share a name, the later one replaces the earlier.
qint64 VUKBatchCounts::differencesOfDetailLine(const VUKLine &line) const
{
    QHash<QString, QString> keyerValues;
    QHash<QString, QString> currentValues;
    for (const VUKFieldPtr &field : line.fields()) {
        const VUKExpectedColumnPtr column = field->expectedColumn();
        const bool isKeyerValue = column && column->columnOrder() == kVUKKeyerOrder;
        (isKeyerValue ? keyerValues : currentValues)
            .insert(column ? column->dataPropertyName() : QString(), valueOrEmpty(*field));
    }
    return keyerADifferences(keyerValues, currentValues);
}

// Takes the lines of a single section. Lines of several sections must not be mixed, because equal
// field names would overwrite each other in the maps.
qint64 VUKBatchCounts::differencesOfHeaderSection(const VUKLineList &lines) const
{
    // Keyer A's value of a header field lies on a keyer line of its own, so
    // the values are gathered over the whole section before they are compared.
    QHash<QString, QString> keyerValues;
    QHash<QString, QString> currentValues;
    for (const VUKLinePtr &line : lines) {
        const VUKFieldList fields = line->fields();
        VUKFieldPtr label;
        for (const VUKFieldPtr &field : fields) {
            const VUKExpectedColumnPtr column = field->expectedColumn();
            if (column && equalsIgnoringCase(column->dataPropertyName(), kLabelDataName)) {
                label = field;
                break;
            }
        }
        // The name comes from the label field, not from its column: the column's data name is
        // "FieldName" on every such line and could not tell the lines apart.
        const QString name = label ? label->dataPropertyName() : QString();
        // Without a name a value cannot be paired, so the line is left out.
        if (name.isEmpty())
            continue;
        QHash<QString, QString> &values = line->lineOrder() == kVUKKeyerOrder ? keyerValues : currentValues;
        for (const VUKFieldPtr &field : fields) {
            // The label supplies the name and is not itself a value to compare.
            if (field != label)
                values.insert(name, valueOrEmpty(*field));
        }
    }
    return keyerADifferences(keyerValues, currentValues);
}
