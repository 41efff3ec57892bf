#pragma once

#include "VUKBatchRecordPointers.h"
#include "VUKCRecordPointers.h"
#include "VUKLineData.h"
#include "VUKReviewVisits.h"

#include <QList>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <limits>
#include <memory>
#include <optional>
#include <unordered_set>

class VUKBatchInfo;
class VUKBatchNotifier;
class VUKCConfigManager;
class VUKDataContext;
class VUKError;
class VUKFieldDecision;

// The façade over one batch file ("Batch.xml") through which every mode of
// the application reads and changes the keyed data of an image set. It owns
// one batch context (VUKDataContext) and turns questions put in terms of a
// document index, a form type, a section number, a column index and a line id
// into queries and edits on the context's tables. The application holds three
// managers for its whole run; only the one of the open set is given a file.
//
// Conventions the manager relies on and keeps:
// - A document index is the 1-based position of a document in file order;
//   below 1 or above the count it names no document.
// - A document's form type is its currentType ("undefined" in a new file); it
//   has one form type record per form type it has been given, holding its
//   tables: per section number at most one table of each section kind, typed
//   "single" (the header section) or "table" (the detail grid). Section kinds
//   are also passed as the configuration's numbers (0 single, 1 table).
// - A table has one expected column per column row of its configuration
//   section (refConfigColumnId the row's id, columnOrder its order); a column
//   index is a position among them sorted by columnOrder, keyer columns
//   (order 999) left out.
// - A header table holds one line per header row of the configuration
//   (lineOrder 0, 1, 2 ...), each with a label field in column index 0 and,
//   once keyed, a value field in column index 1; the single-field lookups find
//   these two columns through configuration row ids 0 and 1. Detail lines are
//   numbered 0, 1, 2 ... without gaps, one field per column. Lines of order
//   999 are keyer lines, passed over where header fields are walked.
//
// Failures: no operation reports an error. A missing document, form type,
// table, line or field makes a setter do nothing and a query answer none, 0,
// -1, false, "" or an empty list, as each operation says.
//
// Changes: every write that changes what a grid shows is announced through
// the manager's notifier(), once each, after the change: the edits a user
// makes (decideField(), and the record operations addDetailForUser(),
// deleteDetailWithTableId(), saveLineWithDocumentIndex()), and the writes of
// the modes' own (setFieldValueForLineId() and addLineWithTableId() of the
// arbitrator's pre-fill, the section synchronisation, the form-type
// carry-over), each as the fields and lines it wrote. The other setters write
// what no grid shows and announce nothing: rectangles, guides, image facts,
// and what a mode reads when it lays a document out (the form type, which
// decides the document's sections and columns, and the completeness).
//
// The loading surface: the setters marked so below are called by no mode.
// They write parts of a batch as a file would hold them, for tests and
// tools that build a batch; they bypass decideField() and announce nothing.
// A mode that needs one makes it an announced operation first.
//
// Used on the main thread only; holds no lock and posts no process-wide
// notification.
class VUKDataManager {
public:
    // What documentIndexWithLineId() answers for a line whose document is not
    // among the documents.
    static constexpr qint64 NotFound = std::numeric_limits<qint64>::max();

    // Empty: no file name, no context.
    VUKDataManager();
    // A manager that loads `batchFileName` at once (setBatchFileName()).
    explicit VUKDataManager(const QString &batchFileName);
    ~VUKDataManager();
    VUKDataManager(const VUKDataManager &) = delete;
    VUKDataManager &operator=(const VUKDataManager &) = delete;

    // ---- File ----------------------------------------------------------------

    // Opens or closes the batch. A non-empty path other than the one held
    // replaces the context by a new one and reads the file into it (a missing
    // file leaves it empty); the path held already changes nothing. The empty
    // name (or none) empties the context and keeps it.
    //
    // An existing file that cannot be read leaves the context empty and is
    // remembered (lastReadFailed()): it is never written over, so whatever was
    // keyed into it can still be recovered.
    void setBatchFileName(const QString &path);
    // The path held; none before the first setBatchFileName().
    const QString &batchFileName() const { return m_batchFileName; }
    // Whether the file held exists but could not be read (or the batch schema
    // could not be loaded); the batch is then empty and saveBatch() refuses.
    bool lastReadFailed() const { return !m_unreadableFilePath.isNull(); }

    // The context (lent), made by setupBatchDC() when there is none yet; null
    // only when the batch schema cannot be loaded.
    VUKDataContext *batchDC();

    // What the user's edits of this batch change, announced as they happen.
    VUKBatchNotifier &notifier() { return *m_notifier; }

    // Writes the whole batch to the file held (saveBatchToFile()).
    bool saveBatch(VUKError *error = nullptr);
    // Writes the whole batch to `path` at once, and then the reviewer's
    // passes by visit beside it (passFieldByVisit()): a failed write leaves
    // the previous file as it was. False when the batch file's write fails,
    // and, without writing, when `path` is the file whose read failed;
    // `error` then names the file and says why, and the failure is logged.
    // Passes that cannot be kept do not fail the save: that is logged and
    // answered apart (reviewVisitsSaveFailure()).
    bool saveBatchToFile(const QString &path, VUKError *error = nullptr);
    // Whether the last save of the file held failed, so that the file lacks
    // what was changed since (until a save succeeds or another file is
    // held): nothing may hand that file on as the user's work without the
    // user knowing.
    bool lastSaveFailed() const { return m_lastSaveFailed; }
    // What kept the reviewer's passes by visit from their file at the last
    // save of the file held, which wrote the batch file all the same (the
    // passes' file and why); none when they were kept, or the batch file
    // was not written.
    const std::optional<VUKError> &reviewVisitsSaveFailure() const { return m_reviewVisitsSaveFailure; }

    // The status of the first Batch record ("" without one): empty while the
    // set is not rejected, else the name of its rejection type.
    QString status();
    // Sets it on the first Batch record; nothing without one.
    void setStatus(const QString &status);

    // ---- Documents -------------------------------------------------------------

    qint64 countOfDocumentsInBatch();
    // The documents whose form type it is (ignoring case); none when none.
    std::optional<VUKDocumentList> documentsWithDocType(const QString &docType);
    // The document's currentType; none when there is no such document.
    QString docTypeForDocIndex(qint64 docIndex);
    // Sets the document's currentType and makes sure it has a form type record
    // of it; nothing when there is no such document. Not announced: the mode
    // that changes a form type lays the document out again.
    void setDocType(const QString &docType, qint64 docIndex);
    // The layout of the document's record of that form type; 0 without one.
    qint64 layoutForDocWithIndex(qint64 docIndex, const QString &type);
    // Sets it on that record; nothing without one (none is made).
    void setLayout(qint64 layout, qint64 docIndex, const QString &type);
    // The file name of the document's page image: the stored name reduced to
    // its last path component, so that a name from the file can only name a
    // file in the set's image folder; none when there is no such document or
    // the name leaves no valid file name ("", ".", "..").
    QString imageFilenameForDocIndex(qint64 docIndex);
    QString imageQualityForDocIndex(qint64 docIndex);
    void setImageQuality(const QString &imageQuality, qint64 docIndex);
    // Loading surface. Stores the size in pixels as single-precision numbers.
    void setImageSize(const QSizeF &size, qint64 docIndex);
    // Loading surface. Stores points 1 to 3 (and 4 when given) as the
    // document's reference points, truncated toward zero; nothing for fewer
    // than three points.
    void setPoints(const QList<QPointF> &points, qint64 docIndex);
    // The four reference points; empty when there is no such document.
    QList<QPointF> pointsForDocumentAtIndex(qint64 docIndex);
    // Not announced: no grid shows it; the mode asks when it decides.
    void setDocumentCompleteForDocIndex(qint64 docIndex, bool complete);
    // False when there is no such document.
    bool isDocumentComplete(qint64 docIndex);
    // The document at which to resume, from 1 to the number of documents (1
    // for an empty batch). Arbitrating (review): the first document not
    // complete. Keying: the last document of the leading run of documents
    // that have a form type (not none, empty or "Undefined" in any case).
    qint64 highestViewedDocIndexUsingArbitrating(bool arbitrating);
    // The 0-based position of the document of the line's table; -1 when there
    // is no such line, NotFound when its document is not among the documents.
    qint64 documentIndexWithLineId(qint64 lineId);

    // ---- Sections and tables -----------------------------------------------------

    // The number of distinct section numbers among the document's tables of
    // that form type; 0 when the document has no record of it.
    qint64 countOfSectionsWithDocIndex(qint64 docIndex, const QString &type);
    // The document's table of that form type, section kind text (compared
    // exactly) and section; none is ever made.
    VUKTablePtr tableForDocIndex(
        qint64 docIndex, const QString &documentType, const QString &tableType, qint64 section);
    VUKTablePtr tableForDocIndex(qint64 docIndex, const QString &documentType, const QString &tableType);
    VUKTablePtr tableForLineId(qint64 lineId);
    void setSection(qint64 section, qint64 tableId);
    void setPage(qint64 page, qint64 tableId);
    // The table's configuration columns by columnOrder.
    VUKExpectedColumnList expectedColumnsForTableId(qint64 tableId);
    // Deletes the table with its columns, lines, fields, rectangles and
    // audits; nothing when there is no such table.
    void deleteSectionDataForTableId(qint64 tableId);
    // Loading surface. The same for every table of the document's record of
    // that form type; the record stays.
    void deleteDocumentDataByDocIndex(qint64 docIndex, const QString &type);

    // ---- Display lists -------------------------------------------------------------

    // The rows of a grid: the lines of the document's table of the current
    // form type, section kind (0 header, 1 detail) and section, one row per
    // line order 0 ... n-1 (n the number of the table's lines), one cell per
    // configuration column. A line order the table lacks gives a row of
    // empty cells whose line id is -(order + 1). When the auditing lines are
    // not empty, only their rows are made. `tableId`, when given, receives
    // the table's id (0 without a table). The review flag changes nothing.
    QList<VUKLineData> displayListForDocIndex(
        qint64 docIndex, qint32 configTableType, qint64 section, bool reviewMode, qint64 *tableId);
    QList<VUKLineData> displayListForDocIndex(qint64 docIndex, qint32 configTableType, qint64 *tableId);
    // The lines the display list is narrowed to (empty: every line).
    std::unordered_set<VUKLinePtr> &auditingLines() { return m_auditingLines; }
    // Loading surface. Adds the line to them and marks it to be audited.
    void addAuditingLine(const VUKLinePtr &line);
    // Marks the line to be audited or not; nothing for none.
    void setAudit(bool audit, VUKLine *line);

    // ---- Fields ----------------------------------------------------------------------

    // Stores one user's edit of one field (VUKFieldDecision): the value, mark
    // and override flag as setFieldValueForLineId() does; with a review, the
    // field's audit (setFieldReviewDataForAuditState()); with keyer values,
    // keyer A's and keyer B's stored values of the field replaced by those
    // (under the data name of the field's column, or of its header line's
    // label); the arbitration type; the edit counted in `batchInfo`. Then
    // announces the field (VUKBatchNotifier::fieldChanged()). Answers the
    // field's id; -1, storing and announcing nothing, when the line or the
    // column does not exist.
    qint64 decideField(const VUKFieldDecision &decision, VUKBatchInfo &batchInfo);
    // Stores one cell: the field of the line in the table's column at that
    // index, made when missing, gets the value (with the characters XML does
    // not allow removed; "" for none), the override flag and the mark
    // ("NONE", "BLANK", "ILLEGIBLE"), and announces the field. Answers the
    // field's id, or -1, storing and announcing nothing, when the line or the
    // column does not exist. The audit state is not stored here.
    qint64 setFieldValueForLineId(qint64 lineId, qint64 columnIndex, qint64 tableId, const QString &cellValue,
        qint32 markedState, bool overridden, qint32 auditState);
    // "" when there is no such field.
    QString fieldDataPropertyNameWithFieldId(qint64 fieldId);
    VUKFieldPtr fieldWithFieldId(qint64 fieldId);
    // "" when there is no such field.
    QString fieldValueWithFieldId(qint64 fieldId);
    // The id of the line's field in the table's column at that index; -1 when
    // there is none. Never makes a field.
    qint64 fieldIdForLineId(qint64 lineId, qint64 tableId, qint64 columnIndex);
    // The value of the field of the table's line of that order in the column
    // at that index; "" when the line or the field is missing.
    QString fieldValueWithColumnIndex(qint64 columnIndex, qint64 rowIndex, qint64 tableId);
    // The header field of a type (0 label, 1 value) on the line: its field in
    // the column made from configuration row 0 or 1; none for another type.
    VUKFieldPtr fieldWithLineId(qint64 lineId, qint32 singleFieldType);
    // The same for the table's line of that order, as an id; -1 when missing.
    qint64 singleFileIdForTableId(qint64 tableId, qint64 lineOrder, qint32 singleFieldType);
    // Kind 0: the line's value field (the row id is not used); kind 1: the
    // line's field in the column made from that configuration row; -1 for
    // another kind or when there is none.
    qint64 fieldIdWithLineId(qint64 lineId, qint64 configRowId, qint32 configTableType);
    // Every field of the line, one per column in column order (keyer columns
    // with `useArbFields`); a missing one is made empty and added.
    VUKFieldList detailFieldsWithLineId(qint64 lineId);
    VUKFieldList detailFieldsWithLineId(qint64 lineId, bool useArbFields);
    // Per header line of the document's header table of the section, its
    // value field, given the data property name of the line's label; none
    // when the current form type has no header table in that section.
    std::optional<VUKFieldList> headerFieldsWithDocIndex(qint64 docIndex, qint64 section);
    std::optional<VUKFieldList> headerFieldsWithDocIndex(qint64 docIndex);
    // The same over the lines of the table with that id (the index and the
    // section are not used); none when there is no such table.
    std::optional<VUKFieldList> headerFieldsWithDocIndex(qint64 docIndex, qint64 tableId, qint64 section);
    // The label fields of the document's header table of section 0.
    VUKFieldList headerNameWithDocIndex(qint64 docIndex);
    VUKFieldList headerNameWithDocIndex(qint64 docIndex, qint64 section);
    // The header text of the column made from that configuration row in
    // section 0 of the document's current form type; "" without one.
    QString headerTextWithDocIndex(qint64 docIndex, const QString &tableType, qint64 configId);

    // ---- Lines -----------------------------------------------------------------------

    // A new line of the table with that order and inserted flag, added and
    // announced; no other line moves. Answers its id, or -1, making nothing,
    // when there is no such table.
    qint64 addLineWithTableId(qint64 tableId, qint64 rowIndex, bool inserted);
    qint64 addLineWithTableId(qint64 tableId, qint64 rowIndex);
    // At the end: the order is the table's number of lines.
    qint64 addLineWithTableId(qint64 tableId);
    // Inserts a record at `rowIndex`: the lines from that order on move down
    // by one, the new line (inserted) gets one field and one rectangle per
    // entry of `dataFields` up to the number of columns, keyed by the keyer
    // whose userid is `user` ignoring case (keyer 0 when there is none).
    // Answers the new line's id (announced); -1, changing nothing, when there
    // is no such table.
    qint64 addDetailForUser(
        const QString &user, qint64 tableId, qint64 rowIndex, const QList<VUKFieldData> &dataFields);
    // Deletes the line with that id after moving every line of the table below
    // `lineOrder` up by one; announced when the line existed.
    void deleteDetailWithTableId(qint64 tableId, qint64 lineOrder, qint64 lineId);
    // Loading surface. Deletes every line of the table; nothing is renumbered.
    void deleteDetailsWithTableId(qint64 tableId);
    // Copies a detail line to the end of the detail table of another section
    // of the document's form type: its values, marks and override flags, and
    // keyer A's and keyer B's values, by column data name. The source line
    // stays, its first audit of each field set accepted; the copy has no
    // audits (announced as a line inserted there). Nothing when there is no
    // such table.
    void saveLineWithDocumentIndex(qint64 docIndex, const QString &documentType, qint64 lineId, qint64 section);
    VUKLinePtr lineWithLineId(qint64 lineId);
    // The lines of the document's current form type's detail (or header)
    // tables of the section, each table's lines in insertion order.
    VUKLineList detailLinesWithDocIndex(qint64 docIndex, qint64 section);
    VUKLineList detailLinesWithDocIndex(qint64 docIndex);
    VUKLineList headerLinesWithDocIndex(qint64 docIndex, qint64 section);
    VUKLineList headerLinesWithDocIndex(qint64 docIndex);
    // -1 when there is no such line (or field, or column).
    qint64 lineOrderWithLineId(qint64 lineId);
    qint64 lineOrderWithFieldId(qint64 fieldId);
    qint64 columnOrderWithFieldId(qint64 fieldId);
    // False when there is no such line.
    bool isLineInsertedWithLineId(qint64 lineId);
    // The number of the table's lines that carry an inserted flag, set or not.
    qint64 countInsertedLinesWithTableId(qint64 tableId);

    // ---- Counts (keying statistics) -----------------------------------------------------
    // Computed on each call by walking the batch (VUKBatchCounts); 0 for a
    // batch without what they count.

    // Detail lines of the documents' current form types, plus one per header
    // table of a current form type that has lines.
    qint64 totalRecordsCount();
    // The sum of totalCharsCountForDocumentIndex() over every document.
    qint64 totalCharsCount();
    // Characters keyed in the document's current form type (UTF-16 units);
    // 0 when there is no such document.
    qint64 totalCharsCountForDocumentIndex(qint64 docIndex);
    // Keyed fields of every form type: header values and detail fields;
    // without `usingBlanks` only those with a value or marked illegible, and
    // none marked blank.
    qint64 fieldsCountUsingBlanks(bool usingBlanks);
    // Fields with a value decided as "A", "B" or "C" (ignoring case).
    qint64 fieldsCountWithArbA();
    qint64 fieldsCountWithArbB();
    qint64 fieldsCountWithArbC();
    // Records (a header table, a detail line) with at least one decided field.
    qint64 arbitrateRecordCount();
    // Edit distance of keyer A's values to the current values.
    qint64 reviewDifferencesCount();
    // The edit distance of two values, ignoring letter case and the spaces and
    // tabs at both ends (VUKEditDistance).
    static qint64 changesAmountFromString(const QString &from, const QString &to);
    // Every field of the batch, in store order.
    VUKFieldList allFields();

    // ---- Focus rectangles -----------------------------------------------------------------

    // The field's first rectangle; the zero rectangle when the field or its
    // rectangle is missing.
    QRectF fieldRectangleWithFieldId(qint64 fieldId);
    // Stores the field's rectangle, each component truncated toward zero, in
    // its first rectangle record or a new one. Nothing for the zero rectangle
    // (so a rectangle cannot be cleared), for a field that does not exist and
    // for a keyer field.
    void setRectangleByFieldId(qint64 fieldId, const QRectF &rectangle);
    // Deletes the rectangles of the header fields of section 0 of the
    // document's current form type.
    void deleteAllCoordsByDocIndex(qint64 docIndex);

    // ---- Arbitration pairs ----------------------------------------------------------------

    // The document's pairs of keyer A's and keyer B's lines; none when it has
    // none.
    std::optional<VUKArbitrationPairList> arbitrationPairsWithDocIndex(qint64 docIndex);
    // Loading surface. Replaces the document's pairs by one per entry (keyer
    // A's line id to keyer B's), in key order. Nothing for a document that
    // does not exist.
    void setArbitrationPairs(const QMap<qint64, qint64> &pairs, qint64 docIndex);

    // ---- Lines by form type ----------------------------------------------------------------

    // The lines set to be audited of the tables of a section kind (0 header,
    // 1 detail) of every document whose current form type it is: the same
    // lines as linesWithAuditForDocType(), as the context answers both.
    VUKLineList linesWithDocumentType(const QString &documentType, qint32 configTableType);
    qint64 countLinesWithDocumentType(const QString &documentType, qint32 configTableType);
    // The lines of section 0 of that kind of the document's current form type.
    VUKLineList linesWithDocumentId(qint64 documentId, qint32 configTableType);

    // ---- Audits -------------------------------------------------------------------------------
    // Audit states: 0 passed, 1 failed, 2 not yet reviewed. A field has at
    // most one audit as these operations write them.

    // Loading surface (a reviewer's decision stores it through
    // decideField()). The field's audits are replaced by one of the state,
    // holding the value before the review (`oldValue`, or the field's value
    // when none); not yet reviewed leaves it without one. Nothing for a field
    // that does not exist.
    void setFieldReviewDataForAuditState(
        qint32 auditState, const QString &oldValue, qint64 fieldId, const QString &fieldValue);
    // Loading surface.
    void removeAuditDataWithFieldId(qint64 fieldId);
    // False when the field has no audit.
    bool isAcceptedAuditWithFieldId(qint64 fieldId);
    // Loading surface. Sets the field's audit passed or failed, made when
    // missing; nothing for field id 0, for not yet reviewed and for a field
    // that does not exist.
    void setFieldAuditStateByFieldId(qint64 fieldId, qint32 auditState);
    // The lines set to be audited of a section kind of every document whose
    // current form type it is.
    VUKLineList linesWithAuditForDocType(const QString &documentType, qint32 configTableType);
    // The fields of the line the reviewer audits: a header line's value field
    // (when it has exactly its label and value), a detail line's fields whose
    // configuration row is flagged "audit". Empty for a missing line.
    VUKFieldList fieldsWithAuditForLineId(qint64 lineId, VUKCConfigManager &config);
    // The id of the configuration row the field was made from; -1 when there
    // is no such field or row.
    qint64 configRowIdForFieldId(qint64 fieldId, VUKCConfigManager &config);
    // The same for a field of that line and table: a header field from the
    // line row at the line's order, a detail field from its column's row; -1
    // for no field.
    qint64 configRowIdForConfigManager(
        VUKCConfigManager &config, const VUKField *field, const VUKLine *line, const VUKTable *table);

    // A reviewer passed the field by visiting it (no Audit is stored for such
    // a pass). The display list shows a field so passed, and without an
    // Audit, as passed; the passes are kept beside the batch file whenever it
    // is saved (VUKReviewVisits) and read again with it, so that they outlive
    // a quit. Nothing for ids below 1. Announces nothing: the section that
    // passed the field shows it passed already.
    void passFieldByVisit(qint64 fieldId);

    // ---- Record guides ------------------------------------------------------------------

    // Stores the record guide (height and position) on the field's line;
    // nothing for a field that does not exist or a keyer field.
    void setRecordGuidDataByFieldId(qint64 fieldId, qint64 guideHeight, qint32 coordY);

    // ---- Section synchronisation and form-type change ----------------------------------
    // (VUKSectionSync, VUKFormTypeCarryOver)

    // Makes the document's tables of the section of that form type from the
    // configuration, or refreshes their columns and header labels (announced:
    // the header lines made, the labels and the cells of moved columns).
    void syncDocumentWithConfigForDocIndex(
        qint64 docIndex, const QString &documentType, qint64 section, VUKCConfigManager &config);
    // After the user changed the document's form type from `previousType`:
    // carries its values over to the tables of the current form type
    // (announced: the header fields filled, the records replaced).
    void loadIntoDocumentMappedField(const QString &previousType, qint64 docIndex, VUKCConfigManager &config);

private:
    // Replaces the context by a new, empty one and reads the file held into it.
    void setupBatchDC();
    // Empties every table of the context, when there is one.
    void cleanupBatchDC();
    VUKDocumentPtr document(qint64 docIndex);
    // setFieldValueForLineId() and addLineWithTableId() without announcing,
    // for the operations that announce their change as a whole.
    VUKFieldPtr storeFieldValue(qint64 lineId, qint64 columnIndex, qint64 tableId, const QString &cellValue,
        qint32 markedState, bool overridden);
    VUKLinePtr addLine(qint64 tableId, qint64 rowIndex, bool inserted);
    // The lines of the document's current form type's tables of that type and
    // section (none for a missing document).
    VUKLineList linesOfDocument(qint64 docIndex, const QString &tableType, qint64 section);

    std::unique_ptr<VUKBatchNotifier> m_notifier;
    std::unique_ptr<VUKDataContext> m_batchDC;
    QString m_batchFileName;
    // The file whose read failed, which nothing may write over; null when the
    // last read succeeded or there was nothing to read.
    QString m_unreadableFilePath;
    bool m_lastSaveFailed = false;
    std::optional<VUKError> m_reviewVisitsSaveFailure;
    // The reviewer's passes by visit of the file held.
    VUKReviewVisits m_reviewVisits;
    std::unordered_set<VUKLinePtr> m_auditingLines;
};
