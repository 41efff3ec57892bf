/*
 * Builds the tables of one batch file from the schema and answers the queries over them. A lookup
 * goes from a key through a table's manager to typed records by way of the local helpers first(),
 * all() and firstWith(); larger queries chain these from document to form type, table, line and
 * field. The manager pointers are shared by all queries and must be taken again after
 * loadManagers(). Some queries also write: fieldListWithLineId() fills gaps with empty fields, and
 * the header queries and deleteAllCoordsByDocIndex() go through it.
 */
#include "VUKDataContext.h"

#include "VUKArbitrationPair.h"
#include "VUKAudit.h"
#include "VUKBatch.h"
#include "VUKBatchColumns.h"
#include "VUKBatchConstants.h"
#include "VUKBundle.h"
#include "VUKCoords.h"
#include "VUKDDataManager.h"
#include "VUKDObjectClassRegistry.h"
#include "VUKDocument.h"
#include "VUKDocumentType.h"
#include "VUKExpectedColumn.h"
#include "VUKField.h"
#include "VUKKeyer.h"
#include "VUKKeyingSession.h"
#include "VUKLine.h"
#include "VUKStringExtensions.h"
#include "VUKTable.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using VUKStringExtensions::equalsIgnoringCase;

namespace {

// The schema names record classes; they must be known before it loads.
void registerDataRecordClasses()
{
    // Initialising a static local runs the registrations once per process, however many contexts
    // are made; a second thread arriving meanwhile waits for the first to finish.
    static const bool registered = [] {
        VUKDObjectClassRegistry::registerClass<VUKArbitrationPair>(QStringLiteral("VUKArbitrationPair"));
        VUKDObjectClassRegistry::registerClass<VUKAudit>(QStringLiteral("VUKAudit"));
        VUKDObjectClassRegistry::registerClass<VUKBatch>(QStringLiteral("VUKBatch"));
        VUKDObjectClassRegistry::registerClass<VUKCoords>(QStringLiteral("VUKCoords"));
        VUKDObjectClassRegistry::registerClass<VUKDocument>(QStringLiteral("VUKDocument"));
        VUKDObjectClassRegistry::registerClass<VUKDocumentType>(QStringLiteral("VUKDocumentType"));
        VUKDObjectClassRegistry::registerClass<VUKExpectedColumn>(QStringLiteral("VUKExpectedColumn"));
        VUKDObjectClassRegistry::registerClass<VUKField>(QStringLiteral("VUKField"));
        VUKDObjectClassRegistry::registerClass<VUKKeyer>(QStringLiteral("VUKKeyer"));
        VUKDObjectClassRegistry::registerClass<VUKKeyingSession>(QStringLiteral("VUKKeyingSession"));
        VUKDObjectClassRegistry::registerClass<VUKLine>(QStringLiteral("VUKLine"));
        VUKDObjectClassRegistry::registerClass<VUKTable>(QStringLiteral("VUKTable"));
        return true;
    }();
    // The variable exists only for the sake of its initialiser, so this silences the unused
    // warning.
    Q_UNUSED(registered);
}

template<class Record> std::shared_ptr<Record> first(const VUKDDataManager *manager, const QString &key, qint64 value)
{
    // The key lookup itself is untyped, so the caller must name the record class that the
    // manager's table holds.
    return VUKBatchRecord::as<Record>(VUKBatchRecord::firstRecordWithKey(manager, key, value));
}

template<class Record>
QList<std::shared_ptr<Record>> all(const VUKDDataManager *manager, const QString &key, qint64 value)
{
    return VUKBatchRecord::as<Record>(VUKBatchRecord::recordsWithKey(manager, key, value));
}

// The first record whose key is `value` and that passes `test`: among the few
// records of one key (a table's lines, a line's fields), from the index.
template<class Record, class Test>
std::shared_ptr<Record> firstWith(const VUKDDataManager *manager, const QString &key, qint64 value, Test test)
{
    // The loop keeps the temporary list alive, and returning copies the shared pointer, so the
    // record found outlives the list.
    for (const std::shared_ptr<Record> &record : all<Record>(manager, key, value)) {
        if (test(*record))
            return record;
    }
    return nullptr;
}

// Sorts ascending by an order; records of equal order keep their order.
template<class Record, class Order> void sortByOrder(QList<std::shared_ptr<Record>> &records, Order order)
{
    // std::sort could swap records of equal order. With orders 2, 1, 2 the result is the second
    // record, then the first, then the third.
    std::stable_sort(records.begin(), records.end(),
        [&order](const std::shared_ptr<Record> &a, const std::shared_ptr<Record> &b) { return order(*a) < order(*b); });
}

} // namespace

std::unique_ptr<VUKDataContext> VUKDataContext::initToolContext()
{
    registerDataRecordClasses();
    const QString path = VUKBundle::mainBundle().pathForResource(QStringLiteral("VUKSchema"), QStringLiteral("plist"));
    if (path.isEmpty())
        return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<VUKDataContext> context(new VUKDataContext(std::make_shared<VUKDSchema>(path)));
    // A schema that leaves out a table, or a table without its record class, is refused here. The
    // queries below rely on this and use the manager pointers without null checks.
    if (!context->hasEveryTable())
        return nullptr;
    return context;
}

// While the base constructor runs, a virtual call to loadManagers() would reach the base version
// and not the override here, so the pointers have to be taken in this body.
VUKDataContext::VUKDataContext(std::shared_ptr<VUKDSchema> schema) : VUKDDataContext(std::move(schema))
{
    // The base constructor made the managers; find ours among them.
    takeManagers();
}

VUKDataContext::~VUKDataContext() = default;

void VUKDataContext::loadManagers()
{
    VUKDDataContext::loadManagers();
    // This must follow the base call, which replaces the managers; pointers taken before it would
    // still refer to the old ones.
    takeManagers();
}

// Only fetches the pointers. A missing manager is noticed in hasEveryTable(), so a further table
// needs an entry in both places.
void VUKDataContext::takeManagers()
{
    m_audit = managerForTable(kVUKAuditTableName);
    m_line = managerForTable(kVUKLineTableName);
    m_coords = managerForTable(kVUKCoordsTableName);
    m_batch = managerForTable(kVUKBatchTableName);
    m_documentType = managerForTable(kVUKDocumentTypeTableName);
    m_keyingSession = managerForTable(kVUKKeyingSessionTableName);
    m_arbitrationPair = managerForTable(kVUKArbitrationPairTableName);
    m_field = managerForTable(kVUKFieldTableName);
    m_document = managerForTable(kVUKDocumentTableName);
    m_expectedColumn = managerForTable(kVUKExpectedColumnTableName);
    m_table = managerForTable(kVUKTableTableName);
    m_keyer = managerForTable(kVUKKeyerTableName);
}

bool VUKDataContext::hasEveryTable() const
{
    for (const VUKDDataManager *manager : {m_audit, m_line, m_coords, m_batch, m_documentType, m_keyingSession,
             m_arbitrationPair, m_field, m_document, m_expectedColumn, m_table, m_keyer}) {
        if (!manager || !manager->objectsClass())
            return false;
    }
    return true;
}

QList<VUKDDataManager *> VUKDataContext::rootManagers() const
{
    return {m_batch, m_arbitrationPair};
}

// ---- Single records by key ----------------------------------------------------

VUKDocumentPtr VUKDataContext::documentWithId(qint64 documentId) const
{
    return first<VUKDocument>(m_document, VUKBatchColumns::Document::documentId(), documentId);
}

VUKTablePtr VUKDataContext::tableWithTableId(qint64 tableId) const
{
    return first<VUKTable>(m_table, VUKBatchColumns::Table::tableId(), tableId);
}

VUKLinePtr VUKDataContext::lineWithLineId(qint64 lineId) const
{
    return first<VUKLine>(m_line, VUKBatchColumns::Line::lineId(), lineId);
}

VUKFieldPtr VUKDataContext::fieldWithFieldId(qint64 fieldId) const
{
    return first<VUKField>(m_field, VUKBatchColumns::Field::fieldId(), fieldId);
}

VUKCoordsPtr VUKDataContext::coordsWithFieldId(qint64 fieldId) const
{
    return first<VUKCoords>(m_coords, VUKBatchColumns::Coords::fieldId(), fieldId);
}

VUKAuditPtr VUKDataContext::auditWithFieldId(qint64 fieldId) const
{
    return first<VUKAudit>(m_audit, VUKBatchColumns::Audit::fieldId(), fieldId);
}

VUKExpectedColumnPtr VUKDataContext::expectedColumnWithId(qint64 columnId) const
{
    return first<VUKExpectedColumn>(m_expectedColumn, VUKBatchColumns::ExpectedColumn::oid(), columnId);
}

VUKExpectedColumnPtr VUKDataContext::expectedColumnWithId(qint64 columnId, bool) const
{
    return expectedColumnWithId(columnId);
}

VUKLinePtr VUKDataContext::lineWithTableId(qint64 tableId, qint64 lineOrder) const
{
    // Only the lines of this table are tested, so an equal lineOrder in another table cannot
    // match.
    return firstWith<VUKLine>(m_line, VUKBatchColumns::Line::tableId(), tableId,
        [lineOrder](const VUKLine &line) { return line.lineOrder() == lineOrder; });
}

VUKFieldPtr VUKDataContext::fieldWithLineIdRefExpectedColumnId(qint64 lineId, qint64 columnId) const
{
    // The line is the key and the column the test, because a line has few fields while a column
    // can have one in each line of its table.
    return firstWith<VUKField>(m_field, VUKBatchColumns::Field::lineId(), lineId,
        [columnId](const VUKField &field) { return field.refExpectedColumnId() == columnId; });
}

VUKExpectedColumnPtr VUKDataContext::expectedColumnForTableId(qint64 tableId, qint64 configRowId) const
{
    // The test is on refConfigColumnId, the configuration row the column was made from, and not on
    // the column's own oid. Passing an oid here would find the wrong column or none.
    return firstWith<VUKExpectedColumn>(m_expectedColumn, VUKBatchColumns::ExpectedColumn::tableId(), tableId,
        [configRowId](const VUKExpectedColumn &column) { return column.refConfigColumnId() == configRowId; });
}

// ---- Lists --------------------------------------------------------------------

VUKExpectedColumnList VUKDataContext::columnsOfTable(qint64 tableId, bool includingKeyerColumns) const
{
    VUKExpectedColumnList columns
        = all<VUKExpectedColumn>(m_expectedColumn, VUKBatchColumns::ExpectedColumn::tableId(), tableId);
    if (!includingKeyerColumns) {
        // Keyer columns are recognised by their configuration number alone. With the limit at 999,
        // a column of 998 stays while 999 and 1000 are dropped.
        columns.removeIf(
            [](const VUKExpectedColumnPtr &column) { return column->refConfigColumnId() >= kVUKKeyerOrder; });
    }
    sortByOrder(columns, [](const VUKExpectedColumn &column) { return column.columnOrder(); });
    return columns;
}

VUKExpectedColumnList VUKDataContext::expectedColumnsWithTableId(qint64 tableId) const
{
    return columnsOfTable(tableId, false);
}

VUKExpectedColumnList VUKDataContext::expectedColumnsIncludingArbWithTableId(qint64 tableId) const
{
    return columnsOfTable(tableId, true);
}

VUKLineList VUKDataContext::linesWithTableId(qint64 tableId) const
{
    VUKLineList lines = all<VUKLine>(m_line, VUKBatchColumns::Line::tableId(), tableId);
    sortByOrder(lines, [](const VUKLine &line) { return line.lineOrder(); });
    return lines;
}

std::optional<VUKArbitrationPairList> VUKDataContext::arbitrationPairsWithDocId(qint64 documentId) const
{
    VUKArbitrationPairList pairs
        = all<VUKArbitrationPair>(m_arbitrationPair, VUKBatchColumns::ArbitrationPair::documentId(), documentId);
    // Callers can test the optional alone: a list that is present has at least one pair.
    if (pairs.isEmpty())
        return std::nullopt;
    return pairs;
}

std::optional<VUKDocumentList> VUKDataContext::documentsWithDocType(const QString &documentType) const
{
    // This runs a test over the document records instead of a key lookup, so its cost grows with
    // the number of documents and not with the size of the answer.
    VUKDocumentList documents = VUKBatchRecord::as<VUKDocument>(
        m_document->allObjectsUsingFilter([&documentType](const VUKDDataObject &record) {
            return equalsIgnoringCase(
                record.valueForKey(VUKBatchColumns::Document::currentType()).toString(), documentType);
        }));
    if (documents.isEmpty())
        return std::nullopt;
    return documents;
}

VUKTableList VUKDataContext::tablesForDocumentIndex(qint64 docIndex, const QString &type) const
{
    // The form type need not be the document's current one, unlike in lineListWithDocId().
    const VUKDocumentTypePtr documentType = documentTypeForDocIndex(docIndex, type);
    return documentType ? documentType->tables() : VUKTableList();
}

VUKLineList VUKDataContext::lineListWithDocId(qint64 documentId, const QString &tableType, qint64 section) const
{
    const VUKDocumentTypePtr documentType = currentDocumentTypeForDocumentId(documentId);
    if (!documentType)
        return {};
    VUKLineList lines;
    // The loop does not stop at the first match, so several tables of the same type and section
    // all contribute their lines. The result is not sorted by lineOrder, as it is in
    // linesWithTableId().
    for (const VUKTablePtr &table : documentType->tables()) {
        if (equalsIgnoringCase(table->type(), tableType) && table->section() == section)
            lines.append(table->lines());
    }
    return lines;
}

VUKLineList VUKDataContext::lineListWithDocId(qint64 documentId, const QString &tableType) const
{
    return lineListWithDocId(documentId, tableType, 0);
}

VUKFieldList VUKDataContext::fieldListWithLineId(qint64 lineId, bool useArbFields)
{
    const VUKLinePtr line = lineWithLineId(lineId);
    if (!line)
        return {};
    // The flag decides not only which fields are returned but also which are made: without it,
    // missing fields in keyer columns are not added.
    const VUKExpectedColumnList columns = columnsOfTable(line->tableId().value_or(0), useArbFields);
    // Grouping the fields by column first lets the loop below emit them in column order with one
    // lookup per column. Fields of a column that was not asked for stay behind in the hash and are
    // left out of the answer.
    QHash<qint64, VUKFieldList> fieldsByColumn;
    for (const VUKFieldPtr &field : line->fields())
        fieldsByColumn[field->refExpectedColumnId()].append(field);

    VUKFieldList fields;
    // As an example, take columns 10, 11 and 12 and a line with two fields in column 10 and one in
    // column 12. The answer has four fields: both of column 10, a new empty one for column 11, and
    // the one of column 12.
    for (const VUKExpectedColumnPtr &column : columns) {
        const auto found = fieldsByColumn.constFind(column->oid());
        if (found != fieldsByColumn.cend()) {
            fields.append(found.value());
            continue;
        }
        const VUKFieldPtr field = VUKBatchRecord::as<VUKField>(m_field->createObject());
        if (!field)
            continue;
        // The links and default values are set before the field is added, so the table does not
        // receive a half-filled record.
        field->setExpectedColumn(column.get());
        field->setLine(line.get());
        field->setRefKeyerId(0);
        field->setValue(QStringLiteral(""));
        field->setOverrideValidation(false);
        // Without this the field would live only in the returned list, and the next call for the
        // same line would make another one.
        m_field->addObject(field);
        fields.append(field);
    }
    return fields;
}

VUKFieldList VUKDataContext::fieldListWithLineId(qint64 lineId)
{
    return fieldListWithLineId(lineId, false);
}

VUKFieldList VUKDataContext::headerFieldListWithDocId(qint64 documentId, qint64 tableId, qint64 section)
{
    // The lines are chosen by document and section; tableId serves only to find the column that
    // holds the labels.
    return headerValueFields(lineListWithDocId(documentId, kVUKSingleTableType, section), tableId, false);
}

VUKFieldList VUKDataContext::headerFieldListWithDocId(qint64 documentId, qint64 tableId)
{
    return headerFieldListWithDocId(documentId, tableId, 0);
}

VUKFieldList VUKDataContext::headerFieldListForTable(const VUKTable *table)
{
    return headerFieldListForTable(table, false);
}

VUKFieldList VUKDataContext::headerFieldListForTable(const VUKTable *table, bool includingKeyerLines)
{
    if (!table)
        return {};
    // Works on the table's own lines, so the table may belong to a form type that is not the
    // document's current one.
    return headerValueFields(table->lines(), table->tableId(), includingKeyerLines);
}

VUKFieldList VUKDataContext::headerValueFields(const VUKLineList &lines, qint64 tableId, bool includingKeyerLines)
{
    // The label column is taken by position, the first by columnOrder, whereas
    // headerNameListWithDocId() takes it by configuration row 0.
    const VUKExpectedColumnPtr labelColumn = expectedColumnWithTableId(tableId, 0);
    const qint64 labelColumnId = labelColumn ? labelColumn->oid() : 0;
    VUKFieldList valueFields;
    for (const VUKLinePtr &line : lines) {
        // A keyer line has exactly this lineOrder. For columns, by contrast, columnsOfTable()
        // counts the value and everything above it as keyer.
        if (line->lineOrder() == kVUKKeyerOrder && !includingKeyerLines)
            continue;
        QString labelName = QStringLiteral("");
        VUKFieldPtr valueField;
        // Fields arrive in column order and later ones overwrite earlier ones: a line with a
        // label, then values A and B, yields B. Since missing fields are made on the way, a line
        // that had no value yet still yields an empty value field when the table has a value
        // column.
        for (const VUKFieldPtr &field : fieldListWithLineId(line->lineId())) {
            if (field->refExpectedColumnId() == labelColumnId)
                labelName = field->dataPropertyName();
            else
                valueField = field;
        }
        // A line whose table has no column besides the label column has no value field and is left
        // out.
        if (valueField) {
            // The name is written to the shared record and not to a copy, so it stays on the field
            // after this call.
            valueField->setDataPropertyName(labelName);
            valueFields.append(valueField);
        }
    }
    return valueFields;
}

VUKFieldList VUKDataContext::headerNameListWithDocId(qint64 documentId, qint64 tableId)
{
    const VUKExpectedColumnPtr labelColumn = expectedColumnForTableId(tableId, 0);
    const qint64 labelColumnId = labelColumn ? labelColumn->oid() : 0;
    VUKFieldList labels;
    for (const VUKLinePtr &line : lineListWithDocId(documentId, kVUKSingleTableType)) {
        if (line->lineOrder() == kVUKKeyerOrder)
            continue;
        // Asking for the labels can add records too, since this call makes the fields a line
        // lacks; the method is not const for that reason.
        for (const VUKFieldPtr &field : fieldListWithLineId(line->lineId())) {
            if (field->refExpectedColumnId() == labelColumnId)
                labels.append(field);
        }
    }
    return labels;
}

VUKDocumentTypeList VUKDataContext::documentTypesForDocumentType(const QString &documentType) const
{
    VUKDocumentTypeList documentTypes;
    // value_or() turns none into an empty list, so the loop simply does not run. It returns the
    // list by value, which keeps it alive for the whole loop although the optional is a temporary.
    for (const VUKDocumentPtr &document : documentsWithDocType(documentType).value_or(VUKDocumentList())) {
        for (const VUKDocumentTypePtr &record : document->documentTypes()) {
            // Each matching record is taken, so a document with two records of that name
            // contributes both; currentDocumentTypeForDocumentId() stops at the first.
            if (equalsIgnoringCase(record->name(), document->currentType()))
                documentTypes.append(record);
        }
    }
    return documentTypes;
}

VUKTableList VUKDataContext::tablesForDocumentType(const QString &documentType, const QString &tableType, qint64) const
{
    VUKTableList tables;
    for (const VUKDocumentTypePtr &record : documentTypesForDocumentType(documentType)) {
        for (const VUKTablePtr &table : record->tables()) {
            if (equalsIgnoringCase(table->type(), tableType))
                tables.append(table);
        }
    }
    return tables;
}

VUKLineList VUKDataContext::linesBySpecifyingOnlyAuditsForDocumentType(
    const QString &documentType, const QString &tableType, bool, qint64 section) const
{
    VUKLineList lines;
    for (const VUKTablePtr &table : tablesForDocumentType(documentType, tableType, section)) {
        for (const VUKLinePtr &line : table->lines()) {
            // An audit setting that is none counts as not audited.
            if (line->audit().value_or(false))
                lines.append(line);
        }
    }
    return lines;
}

VUKLineList VUKDataContext::lineListWithDocumentType(const QString &documentType, const QString &tableType) const
{
    return linesBySpecifyingOnlyAuditsForDocumentType(documentType, tableType, false, 0);
}

VUKLineList VUKDataContext::auditLineListForDocumentType(const QString &documentType, const QString &tableType) const
{
    return linesBySpecifyingOnlyAuditsForDocumentType(documentType, tableType, true, 0);
}

// ---- Documents, form types and tables -------------------------------------------

VUKDocumentPtr VUKDataContext::documentWithDocIndex(qint64 docIndex) const
{
    // The test for values below 1 comes first, so the cast to unsigned does not see a negative
    // number. With three documents, 1 to 3 pass and read elements 0 to 2, while 0 and 4 answer
    // none.
    if (docIndex < 1 || quint64(docIndex) > m_document->allObjectsCount())
        return nullptr;
    return VUKBatchRecord::as<VUKDocument>(m_document->allObjects().at(docIndex - 1));
}

VUKDocumentTypePtr VUKDataContext::currentDocumentTypeForDocumentId(qint64 documentId) const
{
    const VUKDocumentPtr document = documentWithId(documentId);
    if (!document)
        return nullptr;
    const QString currentType = document->currentType();
    // A document can have records of several form types, for instance after
    // documentTypeForDocIndex() made one; its currentType says which of them counts.
    for (const VUKDocumentTypePtr &record : document->documentTypes()) {
        if (equalsIgnoringCase(record->name(), currentType))
            return record;
    }
    return nullptr;
}

VUKDocumentTypePtr VUKDataContext::documentTypeForDocIndex(qint64 docIndex, const QString &documentType) const
{
    const VUKDocumentPtr document = documentWithDocIndex(docIndex);
    for (const VUKDocumentTypePtr &record : all<VUKDocumentType>(
             m_documentType, VUKBatchColumns::DocumentType::documentId(), document ? document->documentId() : 0)) {
        if (equalsIgnoringCase(record->name(), documentType))
            return record;
    }
    return nullptr;
}

VUKDocumentTypePtr VUKDataContext::documentTypeForDocIndex(qint64 docIndex, const QString &documentType, bool createNew)
{
    // Looking first makes repeated calls return the same record instead of adding a second one of
    // the same name.
    if (VUKDocumentTypePtr record = std::as_const(*this).documentTypeForDocIndex(docIndex, documentType))
        return record;
    // Only a null form type is refused; an empty text that is not null passes this test.
    if (!createNew || documentType.isNull())
        return nullptr;
    // A form type record is only made for a document that exists: one
    // without a document would be reachable from no element of the file.
    const VUKDocumentPtr document = documentWithDocIndex(docIndex);
    return document ? addedDocumentTypeWithDocType(documentType, false, document.get()) : nullptr;
}

// Does not look for an existing record. A caller that wants one record per form type must search
// first, as documentTypeForDocIndex() does.
VUKDocumentTypePtr VUKDataContext::addedDocumentTypeWithDocType(
    const QString &documentType, bool previouslyLoaded, const VUKDocument *document)
{
    const VUKDocumentTypePtr record = VUKBatchRecord::as<VUKDocumentType>(m_documentType->createObject());
    if (!record)
        return nullptr;
    record->setName(documentType);
    record->setPreviouslyLoaded(previouslyLoaded);
    record->setDocument(document);
    m_documentType->addObject(record);
    return record;
}

VUKTablePtr VUKDataContext::tableForDocIndex(
    qint64 docIndex, const QString &documentType, const QString &tableType, qint64 section) const
{
    const VUKDocumentTypePtr record = documentTypeForDocIndex(docIndex, documentType);
    if (!record || tableType.isNull())
        return nullptr;
    for (const VUKTablePtr &table : record->tables()) {
        // The type must match in case here, unlike in lineListWithDocId(): "Table" does not find a
        // table of type "table".
        if (table->type() == tableType && table->section() == section)
            return table;
    }
    return nullptr;
}

VUKTablePtr VUKDataContext::tableForDocIndex(
    qint64 docIndex, const QString &documentType, const QString &tableType, qint64 section, bool createNew)
{
    // A null table type also takes this path, where the lookup answers none, so no form type
    // record is made for a table that cannot be.
    if (!createNew || tableType.isNull())
        return std::as_const(*this).tableForDocIndex(docIndex, documentType, tableType, section);
    // The form type record has to exist before the table, which is attached to it. If making the
    // table then fails, the new form type record stays.
    const VUKDocumentTypePtr record = documentTypeForDocIndex(docIndex, documentType, true);
    if (!record)
        return nullptr;
    if (VUKTablePtr table = std::as_const(*this).tableForDocIndex(docIndex, documentType, tableType, section))
        return table;
    return addTableByDocumentType(record.get(), tableType, section);
}

// Adds a table without checking for one of the same type and section; tableForDocIndex() makes
// that check before it calls this.
VUKTablePtr VUKDataContext::addTableByDocumentType(
    const VUKDocumentType *documentType, const QString &tableType, qint64 section)
{
    const VUKTablePtr table = VUKBatchRecord::as<VUKTable>(m_table->createObject());
    if (!table)
        return nullptr;
    table->setDocumentType(documentType);
    table->setType(tableType);
    table->setSection(section);
    m_table->addObject(table);
    return table;
}

VUKExpectedColumnPtr VUKDataContext::expectedColumnWithTableId(qint64 tableId, qint64 index) const
{
    // The index is a position in the sorted list without keyer columns, not a columnOrder value:
    // with orders 1, 3 and 7, index 1 is the column of order 3.
    const VUKExpectedColumnList columns = expectedColumnsWithTableId(tableId);
    if (index < 0 || index >= columns.size())
        return nullptr;
    return columns.at(index);
}

qint64 VUKDataContext::columnIndexOfField(const VUKField &field) const
{
    const VUKLinePtr line = field.line();
    // The reverse of expectedColumnWithTableId(). Both must count over the same list, or an index
    // obtained here would lead to another column there. With orders 1, 3 and 7, a field in the
    // last column gives 2.
    const VUKExpectedColumnList columns
        = line ? expectedColumnsWithTableId(line->tableId().value_or(0)) : VUKExpectedColumnList();
    const auto found = std::find_if(columns.cbegin(), columns.cend(),
        [&field](const VUKExpectedColumnPtr &column) { return column->oid() == field.refExpectedColumnId(); });
    return found == columns.cend() ? -1 : qint64(found - columns.cbegin());
}

VUKExpectedColumnPtr VUKDataContext::expectedColumnWithDocIndex(
    qint64 docIndex, const QString &tableType, qint64 section, qint64 configColumnId) const
{
    const VUKDocumentPtr document = documentWithDocIndex(docIndex);
    if (!document)
        return nullptr;
    const VUKTablePtr table = tableForDocIndex(docIndex, document->currentType(), tableType, section);
    return table ? expectedColumnForTableId(table->tableId(), configColumnId) : nullptr;
}

qint64 VUKDataContext::configRowIdForExpectedColumnId(qint64 columnId) const
{
    const VUKExpectedColumnPtr column = expectedColumnWithId(columnId);
    // The answer for a missing column is -1 because 0 is a real configuration row, the one that
    // headerNameListWithDocId() uses for labels.
    return column ? column->refConfigColumnId() : -1;
}

VUKFieldPtr VUKDataContext::fieldWithLineIdConfigRowId(qint64 lineId, qint64 configRowId) const
{
    const VUKLinePtr line = lineWithLineId(lineId);
    if (!line)
        return nullptr;
    // A field refers to its column by oid and does not hold the configuration row, so the column
    // of the line's table has to be found first.
    const VUKExpectedColumnPtr column = expectedColumnForTableId(line->tableId().value_or(0), configRowId);
    return column ? fieldWithLineIdRefExpectedColumnId(line->lineId(), column->oid()) : nullptr;
}

// ---- Deletions ------------------------------------------------------------------

void VUKDataContext::deleteAuditRowWithFieldId(qint64 fieldId)
{
    // Goes over all audits of the field, since auditWithFieldId() would give only the first.
    for (const VUKDDataObjectPtr &audit :
        VUKBatchRecord::recordsWithKey(m_audit, VUKBatchColumns::Audit::fieldId(), fieldId))
        m_audit->deleteObject(audit);
}

qint64 VUKDataContext::countOfSectionsWithDocIndex(qint64 docIndex, const QString &type) const
{
    // The set drops repeated numbers: tables of sections 0, 0 and 1 count as 2.
    QSet<qint64> sections;
    for (const VUKTablePtr &table : tablesForDocumentIndex(docIndex, type))
        sections.insert(table->section());
    return sections.size();
}

std::optional<VUKFieldList> VUKDataContext::headerFieldsWithDocIndex(qint64 docIndex, qint64 section)
{
    const VUKDocumentPtr document = documentWithDocIndex(docIndex);
    const VUKTablePtr table
        = document ? tableForDocIndex(docIndex, document->currentType(), kVUKSingleTableType, section) : nullptr;
    // None means that there is no such header table, while an empty list means that the table
    // exists but gave no value fields.
    if (!table)
        return std::nullopt;
    return headerFieldListWithDocId(document->documentId(), table->tableId(), section);
}

VUKLinePtr VUKDataContext::addLineWithTableId(qint64 tableId, qint64 lineOrder, bool inserted)
{
    const VUKTablePtr table = tableWithTableId(tableId);
    if (!table)
        return nullptr;
    const VUKLinePtr line = VUKBatchRecord::as<VUKLine>(m_line->createObject());
    if (!line)
        return nullptr;
    line->setTable(table.get());
    // The order is stored as given. Existing lines are neither moved nor checked for the same
    // lineOrder, so the caller has to make room before inserting between lines.
    line->setLineOrder(lineOrder);
    line->setInserted(inserted);
    m_line->addObject(line);
    return line;
}

VUKFieldPtr VUKDataContext::setFieldValueForLineId(
    qint64 lineId, qint64 columnIndex, qint64 tableId, const QString &cellValue, qint32 markedState, bool overridden)
{
    const VUKLinePtr line = lineWithLineId(lineId);
    // The column comes from tableId and not from the line, so the caller must pass the line's own
    // table; otherwise the field would be tied to a column of another table.
    const VUKExpectedColumnPtr column = expectedColumnWithTableId(tableId, columnIndex);
    // A field without its line or column would be written nowhere.
    if (!line || !column)
        return nullptr;
    VUKFieldPtr field = fieldWithLineIdRefExpectedColumnId(line->lineId(), column->oid());
    // An existing field keeps its line, column and keyer; only the value, override flag and marked
    // state below are replaced. Should the column hold several fields, the first is the one
    // changed.
    const bool isNew = !field;
    if (isNew) {
        field = VUKBatchRecord::as<VUKField>(m_field->createObject());
        if (!field)
            return nullptr;
        field->setExpectedColumn(column.get());
        field->setRefKeyerId(0);
        field->setLine(line.get());
    }
    field->setValue(cellValue.isNull() ? QStringLiteral("") : cellValue);
    field->setOverrideValidation(overridden);
    field->setMarkedState(VUKField::stringValueForMarkedState(markedState));
    // A field that was found is already in the table. A new one is added only now, when its values
    // are set.
    if (isNew)
        m_field->addObject(field);
    return field;
}

void VUKDataContext::deleteLinesWithTableId(qint64 tableId)
{
    // linesWithTableId() returns a list of its own, so deleting from the table does not disturb
    // the loop.
    for (const VUKLinePtr &line : linesWithTableId(tableId))
        m_line->deleteObject(line);
}

void VUKDataContext::deleteAllCoordsByDocIndex(qint64 docIndex)
{
    const VUKDocumentPtr document = documentWithDocIndex(docIndex);
    if (!document)
        return;
    for (const VUKLinePtr &line : lineListWithDocId(document->documentId(), kVUKSingleTableType)) {
        // Only configuration columns are visited, so rectangles of fields in keyer columns stay.
        // As this call makes missing fields, clearing rectangles can also leave new empty fields
        // on the header lines.
        for (const VUKFieldPtr &field : fieldListWithLineId(line->lineId())) {
            if (const VUKCoordsPtr coords = coordsWithFieldId(field->fieldId()))
                m_coords->deleteObject(coords);
        }
    }
}
