#pragma once

#include "VUKFieldEntry.h"
#include "VUKMatchRecordPair.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

class VUKBatchInfo;
class VUKBatchNotifier;
class VUKCConfigManager;
class VUKDataManager;
class VUKDictionaryKeyProvider;
class VUKValidator;

// One record of the arbitration list: a pair of keyer A's and keyer B's
// records (or the section's header pair) and what the arbitrator has made of
// it so far.
struct VUKArbitrationRecordItem {
    enum Status { Attention = 0, Arbitrated = 1, Editing = 2 };

    VUKMatchRecordPairPtr pair;
    // "…" for the header pair, "001", "002", …, "0010" for the records.
    QString title;
    // Key of the status text: "MatchingStatus", "AttentionStatus",
    // "ArbitratedStatus" or "EditingStatus".
    QString statusKey;
    // None until the record is first selected.
    std::optional<Status> arbitrateStatus;

    // Red text and the conflict image for "AttentionStatus".
    bool isAttention() const { return statusKey == QStringLiteral("AttentionStatus"); }
};

struct VUKArbitrationSectionItem {
    QString title; // "Section n"
    QList<VUKArbitrationRecordItem> records;
};

// A character range [start, start + length) drawn in red.
struct VUKArbitrationRange {
    qint64 start = 0;
    qint64 length = 0;
    friend bool operator==(const VUKArbitrationRange &, const VUKArbitrationRange &) = default;
};

// One field of the selected pair: the label, both keyers' values and the
// arbitrator's entry (the only one with a field id).
struct VUKArbitrationGridRow {
    enum Column { Label = 0, KeyerA = 1, KeyerB = 2, Arbitrator = 3 };

    VUKFieldEntry label;
    VUKFieldEntry keyerA;
    VUKFieldEntry keyerB;
    VUKFieldEntry arbitrator;
    QString dataName;
    // The keyers disagree on the value or the mark, or one lacks the field:
    // the label is red and the arbitrator's value is required.
    bool keyersDisagree = false;
    // The keyers' characters that differ (case counts here).
    QList<VUKArbitrationRange> redA;
    QList<VUKArbitrationRange> redB;

    VUKFieldEntry &entry(int column);
    const VUKFieldEntry &entry(int column) const;
};

// The field editor's settings of an arbitrator's cell, from the field's
// configuration properties.
struct VUKArbitrationEditorSettings {
    QString dictionary;
    bool multiWord = false;
    bool dropDownList = false;
    qint64 maxLength = 32000;
    qint64 maxItems = 10;
    qint64 maxMruWords = 10;
    bool useMru = false;
    bool useQuickKeys = false;
    bool noSpacesMode = false;
    // 0 as typed, 1 upper, 2 lower, 3 automatic.
    int casing = 0;
};

// The arbitrate records step without widgets: the list of matched sections
// and their record pairs with statuses, the pre-fill of the arbitrator's
// fields from both keyers, the grid of the selected pair, every decision the
// arbitrator takes (one field decision stored in the arbitrator's batch data,
// VUKDataManager::decideField(): the value with the keyers' values that were
// not taken and the field's arbitration type), the validation of the
// arbitrator's values, the navigation to what still needs attention and the
// end of a document and of the set.
//
// Its views follow it without asking: whatever it stores in the arbitrator's
// batch data (a decision, the pre-fill) is announced by that data's notifier
// (batchNotifier(); rowOfField() names the grid row of a stored field), what
// the batch file does not hold (the list, the shown record, the selected
// cell, an entry not stored) by the signals below; an entry changes before
// its decision is stored.
//
// The list is built on the main thread in slices (`beginReload`,
// `reloadStep` once per record pair, `finishReload`): the batch data
// managers are main-thread objects, and a slice is short enough for the
// window to stay responsive between them.
//
// The session objects are lent and must outlive the model.
class VUKArbitrateRecordsModel : public QObject {
    Q_OBJECT
public:
    // `keyProvider` (lent): the key of the shipped dictionaries the validator
    // reads; none: they are read as they are.
    VUKArbitrateRecordsModel(VUKBatchInfo &batchInfo, VUKDataManager &batchData, VUKDataManager &batchDataA,
        VUKDataManager &batchDataB, VUKCConfigManager &configData,
        const VUKDictionaryKeyProvider *keyProvider = nullptr, QObject *parent = nullptr);
    ~VUKArbitrateRecordsModel() override;
    VUKArbitrateRecordsModel(const VUKArbitrateRecordsModel &) = delete;
    VUKArbitrateRecordsModel &operator=(const VUKArbitrateRecordsModel &) = delete;

    // The preference "isReviewMatchingFields": lead through every record and
    // field, not only through differences and invalid values.
    void setReviewMatchingFields(bool on) { m_reviewMatchingFields = on; }
    bool reviewMatchingFields() const { return m_reviewMatchingFields; }

    // ---- Building the list ----------------------------------------------------------

    // Drops the list and the grid, deletes the document's focus coordinates
    // when its reference points changed since the last build, and answers
    // the number of detail pairs to build (the progress maximum).
    qint64 beginReload();
    // Builds the next piece (a section's start with its header pair, or one
    // detail pair with its pre-fill); false when nothing is left.
    bool reloadStep();
    // Detail pairs built so far in the current section (the progress value).
    qint64 reloadProgress() const { return m_buildProgress; }
    // Selects the first record and, unless every field is reviewed, moves to
    // the first field needing attention.
    void finishReload();
    // All three at once.
    void reload();
    // Empties the list and the grid (leaving the step).
    void clear();

    const QList<VUKArbitrationSectionItem> &sections() const { return m_sections; }
    qint64 recordCount() const;
    // The record at a flat index over all sections; none outside.
    const VUKArbitrationRecordItem *record(qint64 flatIndex) const;
    // Row of a record in a list that shows one group row before each section.
    qint64 listRowForRecord(qint64 flatIndex) const;

    // ---- Selection -------------------------------------------------------------------

    // Leaves the shown record (attention when its grid has invalid values,
    // arbitrated otherwise), marks the new one as being edited and builds its
    // grid. False, changing nothing, outside the list.
    bool selectRecord(qint64 flatIndex);
    qint64 currentSection() const { return m_currentSection; }
    qint64 currentRecord() const { return m_currentRecord; }
    // No record selected yet.
    bool hasSelection() const { return m_selected; }
    bool isHeaderRecord() const { return m_isHeaderRecord; }
    // The list is empty, or the last record is selected.
    bool isLastSelectedRecord() const;

    // ---- The grid ----------------------------------------------------------------------

    const QList<VUKArbitrationGridRow> &rows() const { return m_rows; }
    qint64 selectedRow() const { return m_selectedRow; }
    int selectedColumn() const { return m_selectedColumn; }
    // Selects a cell; the label column gives way to keyer A's cell.
    void selectCell(qint64 row, int column);
    bool hasGridInvalidData() const;
    // The context help of the selected row's label; none without one.
    QString contextHelpForSelectedCell() const;
    // Keyer A's and keyer B's focus rectangles of the selected row's field.
    std::pair<QRectF, QRectF> focusRectsForSelectedRow() const;
    // The arbitrator's field rectangles by field id, refilled by every build.
    const QMap<qint64, std::pair<QRectF, QRectF>> &rectangles() const { return m_rectangles; }

    // The grid row whose arbitrator's field is the field in the column at
    // `columnIndex` of the line of order `lineOrder` of the arbitrator's table
    // `tableId` (as VUKBatchNotifier names a stored field); none when the
    // shown record has no such field.
    std::optional<qint64> rowOfField(qint64 tableId, qint64 lineOrder, qint64 columnIndex) const;

    // Line index of a grid row in the arbitrator's section: the field index
    // for a header record, the record's number − 1 for a detail record; -1
    // when the record does not exist.
    qint64 lineIndexForFieldIndex(qint64 fieldIndex, qint64 recordIndex, bool header) const;

    // ---- Decisions ---------------------------------------------------------------------

    // What follows a typed value.
    enum class EditOutcome { Stored, AskToKeepInvalid, Ignored };
    // A value for the selected row's arbitrator cell: validated, stored with
    // the keyers' differing values and counted. A typed value that comes out
    // invalid asks whether to keep it (`keepInvalidValue`).
    EditOutcome setArbitratorValue(qint64 row, const QString &value, bool manualEdit);
    // The answer to that question: keeping it overrides the entry.
    void keepInvalidValue(qint64 row, bool keep);
    // Switches an entry between overridden and validated and stores it.
    void toggleOverride(qint64 row);
    // Accepts the selected value as it stands (override), then moves on.
    void acceptField();
    // Takes keyer A's (side 1) or B's (side 2) value into the selected row.
    // `byClick` is a click on the keyer's cell: the keyer's mark is always
    // taken then, with its original value.
    void acceptKeyer(int side, bool byClick = false);
    // Toggles the selected arbitrator field's mark (1 blank, 2 illegible),
    // then moves on.
    void markCell(qint32 mark);
    // Edit commands on the selected cell of the arbitrator's column, stored
    // like typed values; `cut`/`copy` answer the text for the clipboard.
    QString copySelected() const;
    QString cutSelected();
    void pasteIntoSelected(const QString &text);
    void clearField();
    void clearRecord();
    // The editor opens on a row's arbitrator cell: the entry shows no mark
    // while it is edited (the stored mark stays until a value is taken).
    void beginEditing(qint64 row);
    // The reviewer's revert: offered only to a reviewer (keyer type 2) on an
    // arbitrator's entry that holds an original value. The value goes back
    // to it, stored like an accepted value; an invalid original is accepted
    // as it stands (overridden).
    bool canRevertToOriginalValue() const;
    void revertToOriginalValue();

    // ---- Completeness, end of document and set -------------------------------------

    struct Incomplete {
        qint64 record = -1;
        QString explanationKey; // "UnvisitedDiffsExplanation" or "InvalidFieldsExplanation"
    };
    // The first record that still needs the arbitrator; none when all are
    // settled.
    std::optional<Incomplete> completenessFailure() const;
    // The check as the records view runs it: on a failure the failing record
    // is selected (and, unless every field is reviewed, the view moves to
    // its first field needing attention).
    std::optional<Incomplete> checkAllValid();

    enum class NextStep {
        SelectedRecord, // a further record was selected
        DocumentIncomplete, // the completeness check failed (see lastIncomplete())
        NextDocument, // the document was marked complete; show the next one
        AskToSubmit, // the last document is complete; ask whether to submit
        Submitted, // the set was marked complete and to submit
    };
    // "Submit without asking" preference ("ARSubmitClose").
    void setSubmitWithoutAsking(bool on) { m_submitWithoutAsking = on; }
    NextStep navigateNext();
    const std::optional<Incomplete> &lastIncomplete() const { return m_lastIncomplete; }
    // Marks the set complete and to submit.
    void autosubmit();

    // ---- Navigation to fields needing attention ---------------------------------------

    struct NavigationResult {
        bool moved = false;
        QString noticeKey; // "ReachedEnd", "ReachedBeginning" or empty
        bool recordChanged = false; // show "ChangedRecords" unless suppressed
    };
    // 1 forward, -1 backward, 0 forward from the selected cell itself.
    NavigationResult navigateToInvalidCell(int direction);
    // The move that ended the last decision (accepting, taking a keyer's
    // value, a mark), taken once: its notice is the view's to show.
    std::optional<NavigationResult> takeNavigation() { return std::exchange(m_pendingNavigation, std::nullopt); }
    bool rowNeedsAttention(qint64 row) const;

    // Tab, Return and back-Tab in the grid.
    enum class KeyMove { Moved, NavigateNext, LeaveGrid };
    KeyMove tabForward();
    KeyMove returnDown();
    KeyMove tabBackward();

    // ---- Presentation -------------------------------------------------------------------

    // The background of a cell (editable or not), given the grid's own
    // label-column colour.
    QColor cellBackground(qint64 row, int column, bool editable, const QColor &headerColumnColor) const;
    static QColor validColor();
    static QColor invalidColor();
    static QColor overriddenColor();
    static QColor selectedHeaderCellColor();
    static QColor selectedRowColor();
    // The editor settings of a row's field (the header record reads the
    // header field's configuration).
    VUKArbitrationEditorSettings editorSettings(qint64 row) const;

    // ---- Rules exposed for their own sake -------------------------------------------

    // Of two values that agree once compared, the one to pre-fill: more
    // capitals win, then fewer dots, then less white space; A's on a tie.
    static QString chooseAgreedValue(const QString &a, const QString &b);
    // Both keyers' values compare equal (";" as "A", case, punctuation and
    // surrounding space ignored).
    static bool keyersAgree(const QString &a, const QString &b);

    // The arbitrator's entry validated as the records view does.
    void validateEntry(VUKFieldEntry &entry) const;

    VUKValidator &validator();

    // What the arbitrator's batch data announces (its stored decisions).
    VUKBatchNotifier &batchNotifier() const;

Q_SIGNALS:
    // The list of sections and records was built anew, or emptied.
    void listChanged();
    // A record's status changed.
    void recordStatusChanged(qint64 record);
    // The grid's rows were made anew: another record's fields, or none.
    void shownRecordChanged();
    // The grid's selected cell moved.
    void selectedCellMoved();
    // The row's arbitrator's entry changed without a stored decision (an
    // edit begins, a decision that could not be stored).
    void arbitratorEntryChanged(qint64 row);

private:
    // What a decision stores besides the entry's value, mark, acceptance and
    // audit: the keyers' values not taken with the arbitration type, and the
    // edit counted in the keying statistics.
    enum class Decision { EntryOnly, WithKeyerValues, Counted };
    struct KeyerField;
    struct KeyerFields;

    VUKArbitrationRecordItem *mutableRecord(qint64 flatIndex);
    void setRecordStatus(qint64 flatIndex, const QString &statusKey, VUKArbitrationRecordItem::Status status);
    void startSection(qint64 section);
    void prefillPair(VUKArbitrationRecordItem &item, qint64 lineNumber, qint64 tableId);
    KeyerFields keyerFields(VUKDataManager &manager, const std::optional<qint64> &lineId,
        const std::optional<qint64> &headerTableId, bool header, qint64 section) const;
    // Keyer A's and keyer B's fields of the pair (the current document's
    // form type becomes the open set's current one).
    std::pair<KeyerFields, KeyerFields> pairFields(const VUKMatchRecordPair &pair);
    QStringList columnNames(bool header);
    qint64 syncLineId(qint64 lineIndex, qint64 section, bool header) const;
    qint64 arbitratorFieldId(qint64 lineId, qint64 columnIndex, qint64 tableId, bool *created);
    void buildRows();
    void moveSelection(qint64 row, int column);
    // Stores the row's arbitrator entry as one field decision.
    void decide(qint64 row, Decision kind);
    std::optional<qint64> rowForSelection() const;
    void moveOnAfterDecision();

    VUKBatchInfo &m_batchInfo;
    VUKDataManager &m_batchData;
    VUKDataManager &m_batchDataA;
    VUKDataManager &m_batchDataB;
    VUKCConfigManager &m_config;
    const VUKDictionaryKeyProvider *m_keyProvider;
    std::unique_ptr<VUKValidator> m_validator;

    QList<VUKArbitrationSectionItem> m_sections;
    QList<VUKArbitrationGridRow> m_rows;
    QMap<qint64, std::pair<QRectF, QRectF>> m_rectangles;
    QMap<QString, QString> m_headerNames;
    QList<QPointF> m_actualPoints;

    qint64 m_currentSection = 0;
    qint64 m_currentRecord = 0;
    bool m_selected = false;
    bool m_isHeaderRecord = false;
    bool m_reviewMatchingFields = false;
    bool m_submitWithoutAsking = false;
    qint64 m_selectedRow = -1;
    int m_selectedColumn = VUKArbitrationGridRow::Arbitrator;
    std::optional<Incomplete> m_lastIncomplete;
    std::optional<NavigationResult> m_pendingNavigation;

    // The build in slices: the section being built (-1 before the first) and
    // the next detail pair of it.
    qint64 m_buildSection = -1;
    qint64 m_buildPair = 0;
    qint64 m_buildProgress = 0;
    qint64 m_buildDetailTable = -1;
    bool m_building = false;
};
