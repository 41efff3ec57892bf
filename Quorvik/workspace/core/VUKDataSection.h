#pragma once

#include "VUKFieldEntry.h"
#include "VUKFieldValidation.h"
#include "VUKKeyboardEntry.h"
#include "VUKPickListLogic.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <memory>

class VUKBatchInfo;
class VUKBatchNotifier;
class VUKCConfigManager;
class VUKDataManager;
class VUKFieldAjuster;
class VUKFieldData;
class VUKFieldDecision;
class VUKValidator;

// One section of a document as the keyer sees it: the header fields (one
// row) and the records (rows, the last one the empty new row), each cell a
// VUKFieldEntry. It loads them from the batch file through the batch data
// manager, holds every rule of keying (what a typed value, a mark, an
// acceptance, a copy or a record move does), validates the entries and stores
// every change at once, one field decision per edited field
// (VUKDataManager::decideField()). It knows no widget: VUKDataSectionController
// shows it in two grids (VUKDataSectionGridModel), which follow what the data
// manager's notifier announces; an entry changes before its store is
// announced.
//
// Addressing: a cell is (grid, row, column) where column 0 is the grid's
// row-header column, which holds no entry, and column k + 1 holds the
// entry of data column k (the field's position among its configuration
// rows, the entry's imageColumn). The header grid has one row. Record rows
// are 0 ... recordCount() - 1; the new row is the last row of the details
// grid and is never stored until it becomes a record.
//
// Failures: a cell whose line can neither be found nor made is not stored;
// the value stays in the entry, the failure is logged and storeFailed() is
// emitted once per load of the section. Main thread only; the data manager,
// configuration, batch information, field adjuster and validator are lent
// and must outlive the section.
class VUKDataSection : public QObject, private VUKFieldValidation::Fields {
    Q_OBJECT
public:
    enum Grid : std::int32_t { NoGrid = -1, HeaderGrid = 0, DetailsGrid = 1 };

    struct Cell {
        Grid grid = NoGrid;
        qint64 row = -1;
        qint64 column = -1;
        friend bool operator==(const Cell &, const Cell &) = default;
    };

    // What a data column shows and how its editor behaves.
    struct Column {
        qint64 configRowId = -1; // the configuration row's oid
        QString headerText;
        QString toolTip;
        QString contextHelp;
        QString dataType;
        bool editable = true; // false for a "fieldName" column
        bool sticky = false;
        bool autoIncrement = false;
        VUKEntryControlSettings settings;
    };

    // The batch information's keyer types.
    static constexpr qint32 KeyerType = 1;
    static constexpr qint32 ReviewerType = 2;
    // The column index a header field is stored in on its header line (the
    // line's label is column 0).
    static constexpr qint64 HeaderValueColumn = 1;

    VUKDataSection(VUKDataManager &dataManager, VUKCConfigManager &config, VUKBatchInfo &batchInfo,
        VUKFieldAjuster *fieldAjuster, qint64 sectionIndex, QPointF offset, QObject *parent = nullptr);
    ~VUKDataSection() override;

    // ---- Set-up --------------------------------------------------------------
    qint64 sectionIndex() const { return m_sectionIndex; }
    // Renumbers the section's stored tables to the new index first.
    void setSectionIndex(qint64 sectionIndex);
    bool isReviewMode() const { return m_reviewMode; }
    void setReviewMode(bool reviewMode) { m_reviewMode = reviewMode; }
    VUKValidator *validator() const { return m_validator; }
    void setValidator(VUKValidator *validator);
    QPointF offset() const { return m_offset; }
    // The open batch's information (project, form type, keyer type).
    const VUKBatchInfo &batchInfo() const { return m_batchInfo; }
    // What the data manager the section stores into announces.
    VUKBatchNotifier &notifier() const;

    // Brings the document's section tables in step with the configuration,
    // reads the columns and loads both grids (sticky and auto-increment values
    // filled in, every entry validated). Emits reloaded().
    void reload();

    // ---- Shape -----------------------------------------------------------------
    bool hasHeaderFields() const { return !m_headerColumns.isEmpty(); }
    bool hasDetailsFields() const { return !m_detailColumns.isEmpty(); }
    const QList<Column> &columns(Grid grid) const;
    // Rows and columns of a grid, the row-header column included; 0 for a
    // grid the section lacks.
    qint64 rowCount(Grid grid) const;
    qint64 columnCount(Grid grid) const;
    // Records (the details grid's rows without the new row).
    qint64 recordCount() const { return m_detailRows.isEmpty() ? 0 : m_detailRows.size() - 1; }
    bool isNewRow(Grid grid, qint64 row) const;
    bool isEditable(Grid grid, qint64 column) const;
    // The entry of a cell; null for the row-header column and outside.
    const VUKFieldEntry *entry(Grid grid, qint64 row, qint64 column) const;
    // The number of invalid entries (the new row not counted).
    qint64 validationErrorsCount() const { return m_validationErrorsCount; }
    qint64 headerTableId();
    qint64 detailTableId();

    // ---- Selection -------------------------------------------------------------
    // The grid the keyer works in, its current cell and selected cells.
    Cell currentCell() const { return m_current; }
    Grid selectedGrid() const { return m_current.grid; }
    // Set by the view when the keyer selects; the section's own moves set it
    // too and emit currentCellMoved(). `selected` empty: the current cell.
    // A details cell that becomes selected takes its sticky value.
    void setSelection(Cell current, const QList<Cell> &selected = {});
    const QList<Cell> &selectedCells() const { return m_selected; }
    // Makes the cell current as the section's own moves do (emits
    // currentCellMoved()); nothing for a cell outside the grid.
    void selectCell(Cell cell);
    // Selects the first field the keyer types into: the header's first
    // editable field when the section has header fields, else the first
    // record's. Nothing without fields.
    void selectFirstField();
    // Selects the first editable field of the record (a details row).
    void selectFirstFieldOfRecord(qint64 row);
    // Selects the field where the keyer stopped on this page (its set opened
    // again): the one after the last field the batch file holds a value or
    // a mark for (VUKKeyboardEntry::resumeField()). Nothing without fields.
    void selectResumeField();
    // The field the keyboard waits in before the keyer enters one
    // (VUKKeyboardEntry): for a reviewer the first field not yet reviewed;
    // with `grid` only that grid's fields count. Grid none: nowhere.
    Cell waitingCell(Grid grid = NoGrid) const;
    // The keyboard waits in the cell: it becomes the current and only
    // selected cell, so that the commands act on it, but it is not visited
    // (a reviewer's field stays not reviewed; no sticky value comes in).
    void waitIn(Cell cell);
    // waitIn() the waitingCell() and emit keyboardWaits(); nothing without
    // a field.
    void waitForKeyboard();
    const VUKFieldEntry *selectedEntry() const { return entry(m_current.grid, m_current.row, m_current.column); }
    // The configured help text of the current cell's column; null outside a
    // data column.
    QString contextHelpForSelectedCell() const;

    // ---- Keying ----------------------------------------------------------------
    // The keyer begins editing a cell: in the new row it turns into a record
    // first; a mark or an acceptance of the cell is withdrawn.
    void beginEditing(Cell cell);
    // The keyer's value for a cell: stored, then validated. False when the
    // cell has no entry. A value typed into the new row makes it a record.
    bool setValue(Cell cell, const QString &value);
    // Clears the selected cells (value, mark and acceptance).
    void clearSelectedFields();
    // Clears every field of the current record.
    void clearCurrentRecord();
    // Copies the field above into the current cell of the details grid.
    void copyFieldAbove();
    // Marks the selected cells (or the whole current record) blank (1) or
    // illegible (2); all already marked so are unmarked instead.
    void markCurrentField(qint32 kind, bool wholeRecord);
    // Accepts (overrides) the current field, or withdraws its acceptance.
    // Emits acceptSameValueOffered() when other records hold the same invalid
    // value in that column.
    void toggleOverrideCurrentField();
    // The keyer said yes to accepting `value` everywhere in the data column.
    void acceptSameValue(const QString &value, qint64 dataColumn);
    // A reviewer takes keyer A's value back into the current field.
    void revertToOriginalValue();

    // ---- Records ---------------------------------------------------------------
    void addDetailRow();
    void insertDetailRowAtIndex(qint64 index);
    void deleteDetailRowAtIndex(qint64 index);
    void exchangeDetailRows(qint64 first, qint64 second);
    // Copies the records from `firstRow` on to the end of section `target`'s
    // records; this section's rows stay.
    void moveDetailsFromRow(qint64 firstRow, qint64 target);

    // ---- Clipboard and sections ------------------------------------------------
    // The current field's value; empty without one.
    QString currentFieldValue() const;
    // Empties the current field (mark and acceptance withdrawn) and answers
    // its former value. The new row stays the new row.
    QString cutCurrentField();
    // Puts pasted text into the current field, cut at the field's maximum
    // length, mark and acceptance withdrawn; a paste into the new row makes
    // it a record. False without an editable current field.
    bool pasteIntoCurrentField(const QString &text);
    // A section is added after this one (wantsNewSection()); with
    // `takeRecords` the current record and all later ones move into it and
    // leave this section (didChangeSection()).
    void addSection(bool takeRecords);
    // Moves every record into the previous section, deletes this section's
    // tables from the batch file and emits wantsDeleteSection(). Nothing for
    // the first section.
    void deleteSection();

    // ---- Rectangles on the page ------------------------------------------------
    // Every field's rectangle moves; the records' rectangles are stored, the
    // header's are not.
    void moveAllEntriesByPointOffset(QPointF offset);
    // The current field and those right of it (`displayOrder`: the grid's
    // columns as shown; empty: in their own order) move and are stored.
    void moveCurrentFieldEntryByOffset(QPointF offset, const QList<qint64> &displayOrder = {});
    // The union of every field's rectangle (the new row's included).
    QRectF headerDetailsBounds() const;
    // The rectangle enclosing the fields of one details row; empty outside.
    QRectF recordBoundsForRow(qint64 row) const;
    // How far the next column's rectangle lies from the current field; (0, 0)
    // without a current field (or, in the header, without records).
    QPointF offsetPointForNextColumn() const;
    // Record guides from the current record down: position p for it, p - h
    // for the next, and so on (the new row included). Nothing without a
    // current details row.
    void storeCurrentAutoGuidePosition(double position, double height);
    // The guides view set a guide (x: position, y: height); (0, 0) is none.
    void autoGuidePositionDidSet(QPointF guide);

    // ---- Moving between fields -------------------------------------------------
    void navigateToNextField();
    void navigateToPrevField();
    void navigateToNextRow();
    // Each answers whether it found (and selected) an invalid field; the
    // next and previous searches ask for another section when they find none.
    bool navigateToNextInvalidField();
    bool navigateToPrevInvalidField();
    bool navigateToFirstInvalidField();
    bool navigateToLastInvalidField();
    void goToNextInvalidField();
    void goToPrevInvalidField();

    // ---- Documents -------------------------------------------------------------
    // Keeps the values of sticky and auto-increment fields for the next
    // document.
    void saveCaches();
    // Whether the reviewer has looked at every field.
    bool isReviewComplete() const;

Q_SIGNALS:
    // The grids are to be shown afresh: after reload(), and after a record
    // was added or removed that the batch file does not hold.
    void reloaded();
    // Entries of these rows of the grid changed where the batch file does
    // not hold the change (its notifier announces the others): the new row,
    // what a reviewer has looked at, a value that could not be stored.
    void entriesChanged(VUKDataSection::Grid grid, qint64 firstRow, qint64 lastRow);
    void currentCellMoved(VUKDataSection::Cell cell);
    // The keyboard is to wait in the cell without entering it (waitForKeyboard()).
    void keyboardWaits(VUKDataSection::Cell cell);
    void validationErrorsCountChanged(qint64 count);
    // The keyer is asked whether `value` is to be accepted in the other
    // records of the data column that hold it; acceptSameValue() on yes.
    void acceptSameValueOffered(const QString &value, qint64 dataColumn);
    void wantsNextSection();
    void wantsPrevSection();
    // A keyed value could not be stored (see the class comment).
    void storeFailed();
    // A section is to be added after this one.
    void wantsNewSection();
    // Records of this section moved into section `target`.
    void didChangeSection(qint64 target);
    // The keyer confirmed deleting this section; its tables are gone.
    void wantsDeleteSection();

private:
    using Row = QList<VUKFieldEntry>;

    // VUKFieldValidation::Fields
    QList<const VUKFieldEntry *> headerEntries() const override;
    qsizetype detailRowCount() const override;
    std::optional<QString> detailValue(qsizetype row, const QString &title) const override;

    bool visitedByReviewer();
    static VUKFieldEntry entryFromFieldData(const VUKFieldData &data, qint64 column, bool passVisited);
    QList<Column> readColumns(qint32 tableType, qint32 rowType) const;
    void reloadHeaderData();
    void reloadDetailsData();
    Row emptyDetailRow() const;
    // The fields in reading order as the keyboard's rules see them; with
    // `only` that grid's alone.
    QList<VUKKeyboardEntry::Field> keyboardFields(Grid only) const;
    // The place of a record's field when none is stored: one record distance
    // below the same column of `rowAbove`, or the configured place (with the
    // section's offset) for the first record.
    QRectF detailRect(qint64 column, const Row *rowAbove) const;
    void fillHeaderStickyValues();
    void updateDetailFieldAtRow(qint64 row, qint64 dataColumn);

    VUKFieldEntry *mutableEntry(Grid grid, qint64 row, qint64 column);
    void validate(VUKFieldEntry &entry, Grid grid, qint64 row, bool usingOthers = false);
    void reloadValidationErrors();

    qint64 lineIdForLineOrder(qint64 order, Grid grid);
    // Stores the entry's cell; false when its line is missing and cannot be
    // made. Counts the edit and records review differences when asked.
    bool storeEntry(VUKFieldEntry &entry, Grid grid, qint64 row, bool countAndReview = true);
    void storeFailedAt(Grid grid, qint64 row);
    // A reviewer's value against keyer A's: the entry's audit state and the
    // decision's keyer value, arbitration type and audit.
    void decideReview(VUKFieldEntry &entry, VUKFieldDecision &decision) const;
    // Moves the new row's rectangles and guides one record on and answers a
    // fresh record's entries and their field data.
    Row takeRecordFromNewRow(bool keepValues);
    // Whether section `section` of the document has a records table, made
    // from the configuration when missing; storeFailed() when it cannot be.
    bool ensureDetailTable(qint64 section);
    void insertRecord(qint64 index, const Row &record);

    void select(Grid grid, qint64 row, qint64 column);
    qint64 firstEditableColumn(Grid grid) const;
    qint64 lastEditableColumn(Grid grid) const;
    Grid otherGrid(Grid grid) const;
    bool invalidAt(Grid grid, qint64 row, qint64 column) const;
    bool invalidHeaderNext(qint64 column, bool inclusive);
    bool invalidHeaderPrev(qint64 column, bool inclusive);
    bool invalidDetailNext(qint64 row, qint64 column, bool inclusive);
    bool invalidDetailPrev(qint64 row, qint64 column, bool inclusive);

    VUKDataManager &m_data;
    VUKCConfigManager &m_config;
    VUKBatchInfo &m_batchInfo;
    VUKFieldAjuster *m_fieldAjuster;
    VUKValidator *m_validator = nullptr;
    std::unique_ptr<VUKFieldValidation> m_validation;
    qint64 m_sectionIndex = -1;
    QPointF m_offset;
    bool m_reviewMode = false;
    QString m_docType;
    qint64 m_docIndex = 0;

    QList<Column> m_headerColumns;
    QList<Column> m_detailColumns;
    Row m_headerRow;
    QList<Row> m_detailRows;
    qint64 m_headerTableId = -1;
    qint64 m_detailTableId = -1;
    qint64 m_validationErrorsCount = 0;
    bool m_storeFailureShown = false;

    Cell m_current;
    QList<Cell> m_selected;
};

Q_DECLARE_METATYPE(VUKDataSection::Cell)
