#pragma once

#include "VUKBatchRecordPointers.h"
#include "VUKError.h"
#include "VUKMatchList.h"
#include "VUKMatchedSection.h"

#include <QObject>
#include <QString>

#include <optional>

class VUKBatchInfo;
class VUKCConfigManager;
class VUKDataManager;

// The record matching of one document: keyer A's and keyer B's sections and
// records side by side, paired by position, compared field by field with
// VUKDiff, and kept as matched sections in the open set's state and in the
// document's "MatchedSection<n>.archive".
//
// displayContent() shows the current document: from its archive when there is
// a readable one (the pairs are refreshed in memory only), otherwise from the
// keyers' data with a full rebuild that writes the archive. Every edit works
// on the row selected in a keyer's list (a flat index: one row per section,
// then its records), re-pairs, recompares and rewrites the archive, and
// leaves selectedRow() on the new, moved or next item. Lists always have the
// same shape after an update: the same number of sections, and the same
// number of rows in each pair of sections.
//
// Main thread only.
class VUKMatchRecordsModel : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 NoRow = -1;
    // Above this change ratio a row pair looks mismatched.
    static constexpr float MismatchThreshold = 0.25F;

    // The texts of the place-holder and marked cells.
    struct Texts {
        QString noEntry; // "<" + the text of "NoEntry" + ">"
        QString userAdded; // "<" + the text of "UserAdded" + ">"
        QString blank; // the text of "Blank"
        QString illegible; // the text of "Illegible"
        QString noEntryWord; // the text of "NoEntry"
    };
    static Texts defaultTexts();

    explicit VUKMatchRecordsModel(QObject *parent = nullptr);

    // The open set's state, keyer A's and keyer B's data and the project
    // configuration (lent; they must outlive the model).
    void setSources(
        VUKBatchInfo *batchInfo, VUKDataManager *batchDataA, VUKDataManager *batchDataB, VUKCConfigManager *configData);

    // Shows the current document (see above).
    void displayContent();
    // Forgets the saved matching of the current document and rebuilds it from
    // the keyers' data.
    void reset();

    const VUKMatchList &list(VUKKeyerSide keyer) const { return m_lists[index(keyer)]; }
    // The flat row to select after the last update; NoRow for none.
    qint64 selectedRow() const { return m_selectedRow; }
    // Whether some row pair's change ratio is above MismatchThreshold.
    bool shouldShowMismatchWarning() const;
    // The data property name of the keyer's first detail column ("placeholder"
    // without one).
    QString headColumnIdentifierForKeyer(VUKKeyerSide keyer) const;

    // Edits; `selectedRow` is the flat row selected in that keyer's list.
    void addSection(VUKKeyerSide keyer, qint64 selectedRow);
    void addRecord(VUKKeyerSide keyer, qint64 selectedRow);
    void remove(VUKKeyerSide keyer, qint64 selectedRow);
    void moveUp(VUKKeyerSide keyer, qint64 selectedRow);
    void moveDown(VUKKeyerSide keyer, qint64 selectedRow);

    // Why the archive of the current document was not read by the last
    // displayContent() (a damaged file: the matching was rebuilt from the
    // keyers' data), or not written by the last full rebuild; null when it was.
    const VUKError &lastReadError() const { return m_lastReadError; }
    const VUKError &lastWriteError() const { return m_lastWriteError; }

    // Flat row helpers.
    static VUKMatchPosition positionOfRow(const VUKMatchList &list, qint64 row);
    static qint64 rowOfPosition(const VUKMatchList &list, qsizetype section, qsizetype row = -1);

Q_SIGNALS:
    // Both lists were rebuilt; selectedRow() names the row to select.
    void listsChanged();

private:
    static int index(VUKKeyerSide keyer) { return keyer == VUKKeyerSide::A ? 0 : 1; }
    VUKDataManager *data(VUKKeyerSide keyer) const;
    QString keyerDocType(VUKKeyerSide keyer) const;

    void loadRecordLists();
    void loadSectionsForKeyer(VUKKeyerSide keyer);
    void loadSavedSection(const VUKMatchedSection &section, VUKKeyerSide keyer);
    QList<QPair<QString, VUKMatchCell>> headerFields(const VUKLineList &lines) const;
    VUKMatchRow rowForLine(const VUKLinePtr &line) const;
    std::optional<VUKMatchCell> cellForField(const VUKFieldPtr &field) const;
    VUKMatchRow noEntryRow(VUKKeyerSide keyer) const;
    VUKMatchRow userAddedRow(VUKKeyerSide keyer) const;
    VUKMatchSectionItem userCreatedSection() const;

    void normalizeDataRecords();
    void removeBlankRecords();
    QStringList comparedColumns() const;
    bool isRowDifferent(VUKMatchRow *rowA, VUKMatchRow *rowB, const QStringList &columns) const;
    void buildDifferencesAndSave(bool rebuild);
    void updateDataSourcesAndSaveDifferences(bool rebuild);

    // The same edit on the other keyer's list at the same flat row.
    static VUKKeyerSide other(VUKKeyerSide keyer)
    {
        return keyer == VUKKeyerSide::A ? VUKKeyerSide::B : VUKKeyerSide::A;
    }
    qint64 addSectionTo(VUKMatchList &list, qint64 row) const;
    qint64 removeFrom(VUKMatchList &list, qint64 row) const;
    qint64 moveUpIn(VUKMatchList &list, qint64 row) const;
    qint64 moveDownIn(VUKMatchList &list, qint64 row) const;
    using Edit = qint64 (VUKMatchRecordsModel::*)(VUKMatchList &, qint64) const;
    void edit(VUKKeyerSide keyer, qint64 selectedRow, Edit edit);

    VUKBatchInfo *m_batchInfo = nullptr;
    VUKDataManager *m_data[2] = {nullptr, nullptr};
    VUKCConfigManager *m_config = nullptr;
    Texts m_texts;
    VUKMatchList m_lists[2];
    qint64 m_selectedRow = NoRow;
    VUKError m_lastReadError;
    VUKError m_lastWriteError;
};
