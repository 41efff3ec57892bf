#pragma once

#include "VUKMatchList.h"

#include <QAbstractItemModel>
#include <QString>
#include <QStringList>

class VUKBatchInfo;
class VUKCConfigManager;
class VUKDataManager;

// What a keyer view shows of one keyer's list of the record matching: one
// group row per section, titled by the text of "Section" with its number and
// header values, and under it one row per record with its label ("n" for a
// record of a stored section, "* n" in a section the arbitrator added, red
// when the record differs from the other keyer's) and one column per field of
// the document's record table.
//
// Columns: 0 the section title (empty on record rows), 1 the label (headed by
// the text of "LineNo"), from 2 on one per field, identified by its data
// property name and headed by the configuration's header text ("---" past the
// fields). Columns are added as documents with more fields come, never
// removed.
//
// Rows are addressed by their flat index as the matching counts them: one row
// for a section, then its records (VUKMatchRecordsModel::positionOfRow).
// The model never changes the list: setSections() replaces it whole.
class VUKKeyerListModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // A section's header values under "Document Day", "Document Month",
    // "Document Year" and "Document Place" that are not empty, in that order
    // (on column 0 of a section row).
    static constexpr int GroupFieldsRole = Qt::UserRole + 1;

    static const QStringList &fieldsKeys();

    explicit VUKKeyerListModel(QObject *parent = nullptr);

    // The open set's state, this keyer's data and the configuration (lent).
    void setSources(VUKBatchInfo *batchInfo, VUKDataManager *batchData, VUKCConfigManager *configData);
    // Shows `sections`, rebuilding columns, titles and labels.
    void setSections(const VUKMatchList &sections);
    const VUKMatchList &sections() const { return m_sections; }

    // The field identifiers of the columns from 2 on.
    const QStringList &identifiers() const { return m_identifiers; }
    QString titleOfSection(qsizetype section) const;
    QString labelOfRow(qsizetype section, qsizetype row) const;

    // Flat rows and indexes (column 0); NoRow (-1) for none.
    qint64 flatRow(const QModelIndex &index) const;
    QModelIndex indexOfFlatRow(qint64 row) const;

    // Whether the item at the flat row may be moved up, moved down or removed.
    bool isMoveUpPossible(qint64 row) const;
    bool isMoveDownPossible(qint64 row) const;
    bool isRemovePossible(qint64 row) const;

    // QAbstractItemModel.
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    // The internal id of a record row: its section + 1; 0 for a section row.
    static quintptr sectionTag(qsizetype section) { return quintptr(section) + 1; }
    void rebuildColumns();
    QVariant cellData(const VUKMatchCell &cell, int role) const;

    VUKBatchInfo *m_batchInfo = nullptr;
    VUKDataManager *m_batchData = nullptr;
    VUKCConfigManager *m_configData = nullptr;
    VUKMatchList m_sections;
    QStringList m_identifiers;
    QStringList m_headers;
    int m_columnCount = 2;
};
