#pragma once

#include "VUKBatchRecordPointers.h"
#include "VUKDDataContext.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class VUKDDataManager;

// The object-store context of one batch file: the twelve tables of the
// "VUKSchema" resource, the two root tables (Batch, then ArbitrationPair), and
// the queries over documents, form types, tables, columns, lines, fields,
// audits and rectangles on which VUKDataManager is built. The data manager
// owns one context per loaded file and is its only user on the main thread;
// a new batch file is made through a context of its own (VUKBatchFile).
//
// Identifiers: document, table, line, field and column ids are the 64-bit keys
// of the records; a document index counts documents from 1 in insertion
// order, which is file order; a section is a section number; a table type is
// "single" or "table"; a form type is a form type's name.
//
// Matching rules: keys compare as integers, a key that is none counting as 0;
// form type names compare ignoring case; table types compare exactly where one
// table is looked up or made (tableForDocIndex) and ignoring case in the list
// queries. "First" means first in insertion order.
//
// Queries answer none, an empty list or -1 for what is missing. Some make
// records: fieldListWithLineId() makes an empty field for every column a line
// lacks (and the header field queries, built on it, do too), the lookups with
// createNew make a form type or table when asked. Lists sorted by an order
// keep insertion order among equal orders.
//
// Lookups by key are answered from the managers' indexes, so a query costs
// about the size of its answer, not of the table.
class VUKDataContext : public VUKDDataContext {
public:
    // A context of the bundle's "VUKSchema" property list with its twelve
    // empty tables; null when the resource is missing or lacks a table.
    static std::unique_ptr<VUKDataContext> initToolContext();
    ~VUKDataContext() override;

    // Replaces every manager by an empty one.
    void loadManagers() override;
    // The Batch manager, then the ArbitrationPair manager.
    QList<VUKDDataManager *> rootManagers() const override;
    bool readsOnlyItsOwnRoot() const override { return true; }

    // The managers of the twelve tables (lent).
    VUKDDataManager *auditManager() const { return m_audit; }
    VUKDDataManager *lineManager() const { return m_line; }
    VUKDDataManager *coordsManager() const { return m_coords; }
    VUKDDataManager *batchManager() const { return m_batch; }
    VUKDDataManager *documentTypeManager() const { return m_documentType; }
    VUKDDataManager *keyingSessionManager() const { return m_keyingSession; }
    VUKDDataManager *arbitrationPairManager() const { return m_arbitrationPair; }
    VUKDDataManager *fieldManager() const { return m_field; }
    VUKDDataManager *documentManager() const { return m_document; }
    VUKDDataManager *expectedColumnManager() const { return m_expectedColumn; }
    VUKDDataManager *tableManager() const { return m_table; }
    VUKDDataManager *keyerManager() const { return m_keyer; }

    // ---- Single records by key ---------------------------------------------

    VUKDocumentPtr documentWithId(qint64 documentId) const;
    VUKTablePtr tableWithTableId(qint64 tableId) const;
    VUKLinePtr lineWithLineId(qint64 lineId) const;
    VUKFieldPtr fieldWithFieldId(qint64 fieldId) const;
    VUKCoordsPtr coordsWithFieldId(qint64 fieldId) const;
    VUKAuditPtr auditWithFieldId(qint64 fieldId) const;
    // The column whose oid is `columnId`; nothing is ever made.
    VUKExpectedColumnPtr expectedColumnWithId(qint64 columnId) const;
    VUKExpectedColumnPtr expectedColumnWithId(qint64 columnId, bool createNew) const;
    VUKLinePtr lineWithTableId(qint64 tableId, qint64 lineOrder) const;
    VUKFieldPtr fieldWithLineIdRefExpectedColumnId(qint64 lineId, qint64 columnId) const;
    VUKExpectedColumnPtr expectedColumnForTableId(qint64 tableId, qint64 configRowId) const;

    // ---- Lists ---------------------------------------------------------------

    // The table's configuration columns (refConfigColumnId below 999) by
    // ascending columnOrder.
    VUKExpectedColumnList expectedColumnsWithTableId(qint64 tableId) const;
    // Every column of the table, keyer columns included, by columnOrder.
    VUKExpectedColumnList expectedColumnsIncludingArbWithTableId(qint64 tableId) const;
    // The table's lines by ascending lineOrder.
    VUKLineList linesWithTableId(qint64 tableId) const;
    // None (not an empty list) when the document has no pair.
    std::optional<VUKArbitrationPairList> arbitrationPairsWithDocId(qint64 documentId) const;
    // The documents whose currentType is the form type; none when there are none.
    std::optional<VUKDocumentList> documentsWithDocType(const QString &documentType) const;
    // The tables of the document's record of that form type; empty when it has none.
    VUKTableList tablesForDocumentIndex(qint64 docIndex, const QString &type) const;
    // The lines of the document's current form type's tables of that type
    // (ignoring case) and section: each table's lines in insertion order,
    // tables in insertion order. Empty when the document or its current form
    // type record is missing.
    VUKLineList lineListWithDocId(qint64 documentId, const QString &tableType, qint64 section) const;
    VUKLineList lineListWithDocId(qint64 documentId, const QString &tableType) const;
    // Every field of the line, column by column (by columnOrder; keyer columns
    // only with `useArbFields`), each column's fields in insertion order. A
    // column the line has no field in gets a new empty field of keyer 0, which
    // is added: afterwards every column of the line has a field. Empty for a
    // missing line.
    VUKFieldList fieldListWithLineId(qint64 lineId, bool useArbFields);
    VUKFieldList fieldListWithLineId(qint64 lineId);
    // Per header line of the document's header tables of the section, its
    // value field: the line's last field outside the table's first column,
    // given the data property name of the line's label field (the last field
    // in that first column; "" without one). Keyer lines are passed over.
    // Makes missing fields (fieldListWithLineId).
    VUKFieldList headerFieldListWithDocId(qint64 documentId, qint64 tableId, qint64 section);
    VUKFieldList headerFieldListWithDocId(qint64 documentId, qint64 tableId);
    // The same over the lines of the given table; with `includingKeyerLines`
    // a keyer line gives its value field too, named after its label (the
    // keyer name), which is how the keyer values of a form type's header are
    // found when its values move to another form type.
    VUKFieldList headerFieldListForTable(const VUKTable *table);
    VUKFieldList headerFieldListForTable(const VUKTable *table, bool includingKeyerLines);
    // The label fields of the document's header lines (section 0): the fields
    // in the column made from configuration row 0 of the table. Keyer lines
    // are passed over.
    VUKFieldList headerNameListWithDocId(qint64 documentId, qint64 tableId);
    // The form type records named by the form type (ignoring case) of every
    // document whose current form type it is.
    VUKDocumentTypeList documentTypesForDocumentType(const QString &documentType) const;
    // The tables of those records whose type is the table type (ignoring
    // case); the section does not narrow the answer.
    VUKTableList tablesForDocumentType(const QString &documentType, const QString &tableType, qint64 section) const;
    // The lines of those tables that are set to be audited. Neither the flag
    // nor the section narrows the answer, so the two shorter forms answer the
    // same lines.
    VUKLineList linesBySpecifyingOnlyAuditsForDocumentType(
        const QString &documentType, const QString &tableType, bool auditsOnly, qint64 section) const;
    VUKLineList lineListWithDocumentType(const QString &documentType, const QString &tableType) const;
    VUKLineList auditLineListForDocumentType(const QString &documentType, const QString &tableType) const;

    // ---- Documents, form types and tables ------------------------------------

    // The document at that position (1 is the first); none below 1 or above
    // the number of documents.
    VUKDocumentPtr documentWithDocIndex(qint64 docIndex) const;
    // The document's record of its current form type; none when the document
    // or the record is missing.
    VUKDocumentTypePtr currentDocumentTypeForDocumentId(qint64 documentId) const;
    // The document's record of that form type; with `createNew` one is made
    // (not previously loaded) when there is none, the document exists and the
    // form type is not none.
    VUKDocumentTypePtr documentTypeForDocIndex(qint64 docIndex, const QString &documentType, bool createNew);
    VUKDocumentTypePtr documentTypeForDocIndex(qint64 docIndex, const QString &documentType) const;
    // A new form type record of the document (its documentId; none for none),
    // added.
    VUKDocumentTypePtr addedDocumentTypeWithDocType(
        const QString &documentType, bool previouslyLoaded, const VUKDocument *document);
    // The table of the document's record of that form type with exactly that
    // type and section; with `createNew` the record and the table are made
    // when missing.
    VUKTablePtr tableForDocIndex(
        qint64 docIndex, const QString &documentType, const QString &tableType, qint64 section, bool createNew);
    VUKTablePtr tableForDocIndex(
        qint64 docIndex, const QString &documentType, const QString &tableType, qint64 section) const;
    // A new table of the form type record, added.
    VUKTablePtr addTableByDocumentType(const VUKDocumentType *documentType, const QString &tableType, qint64 section);
    // Element `index` (from 0) of expectedColumnsWithTableId(); none beyond.
    VUKExpectedColumnPtr expectedColumnWithTableId(qint64 tableId, qint64 index) const;
    // The position of the field's column in expectedColumnsWithTableId() of
    // its line's table (its column index); -1 for a keyer column or a field
    // without its line or column.
    qint64 columnIndexOfField(const VUKField &field) const;
    // The column made from that configuration row in the document's table of
    // its current form type of that type and section.
    VUKExpectedColumnPtr expectedColumnWithDocIndex(
        qint64 docIndex, const QString &tableType, qint64 section, qint64 configColumnId) const;
    // The column's refConfigColumnId; -1 when there is no such column.
    qint64 configRowIdForExpectedColumnId(qint64 columnId) const;
    // The line's field in the column of its table made from that
    // configuration row.
    VUKFieldPtr fieldWithLineIdConfigRowId(qint64 lineId, qint64 configRowId) const;
    // The number of distinct section numbers among the document's tables of
    // form type `type`.
    qint64 countOfSectionsWithDocIndex(qint64 docIndex, const QString &type) const;
    // The header fields of the document's current form type in `section`;
    // nothing when the document or that header table does not exist.
    std::optional<VUKFieldList> headerFieldsWithDocIndex(qint64 docIndex, qint64 section);

    // ---- Additions -----------------------------------------------------------
    // The edits the batch data manager and its section and form-type helpers
    // share.

    // A new line of the table at `lineOrder`, added; none when the table does
    // not exist (a line without its table would be written nowhere).
    VUKLinePtr addLineWithTableId(qint64 tableId, qint64 lineOrder, bool inserted);
    // The line's field in column `columnIndex` of the table (made and added
    // when missing) given the value (a null value stored as ""), the marked
    // state and the override flag; none when the line or the column does not
    // exist.
    VUKFieldPtr setFieldValueForLineId(qint64 lineId, qint64 columnIndex, qint64 tableId, const QString &cellValue,
        qint32 markedState, bool overridden);

    // ---- Deletions -----------------------------------------------------------

    // Deletes every line of the table (and so their fields).
    void deleteLinesWithTableId(qint64 tableId);

    void deleteAuditRowWithFieldId(qint64 fieldId);
    // Deletes the rectangles of the fields of the document's header tables of
    // section 0 (the first rectangle of each field); detail tables keep theirs.
    void deleteAllCoordsByDocIndex(qint64 docIndex);

private:
    explicit VUKDataContext(std::shared_ptr<VUKDSchema> schema);
    void takeManagers();
    bool hasEveryTable() const;
    VUKExpectedColumnList columnsOfTable(qint64 tableId, bool includingKeyerColumns) const;
    // Per header line (keyer lines only when asked for) its value field,
    // named after its label field; `tableId` names the table whose first
    // column holds the labels.
    VUKFieldList headerValueFields(const VUKLineList &lines, qint64 tableId, bool includingKeyerLines);

    VUKDDataManager *m_audit = nullptr;
    VUKDDataManager *m_line = nullptr;
    VUKDDataManager *m_coords = nullptr;
    VUKDDataManager *m_batch = nullptr;
    VUKDDataManager *m_documentType = nullptr;
    VUKDDataManager *m_keyingSession = nullptr;
    VUKDDataManager *m_arbitrationPair = nullptr;
    VUKDDataManager *m_field = nullptr;
    VUKDDataManager *m_document = nullptr;
    VUKDDataManager *m_expectedColumn = nullptr;
    VUKDDataManager *m_table = nullptr;
    VUKDDataManager *m_keyer = nullptr;
};
