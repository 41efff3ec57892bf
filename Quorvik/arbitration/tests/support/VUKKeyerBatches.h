#pragma once

#include "VUKBatchInfo.h"
#include "VUKCConfigManager.h"
#include "VUKDataManager.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Keyer A's and keyer B's batch files of one set, made through the batch data
// manager, the project configuration of their form type "Census" (header
// fields "Document Day/Month/Year/Place", record columns Surname, Given, Age
// unless others are given)
// and the open set's state on document 1, with the arbitrator's batch folder
// as its folder.
//
// A record is a list of values in column order; "#BLANK" and "#ILLEGIBLE"
// store an empty field marked blank or illegible. Shared by the tests and the
// benchmarks; ok() tells whether every file and record could be made.
class VUKKeyerBatches {
public:
    static const QString DocType; // "Census"
    static const QStringList DefaultColumns; // Surname, Given, Age

    explicit VUKKeyerBatches(const QStringList &columns = DefaultColumns);

    // Describes the form type "Census" with these record columns in an empty
    // configuration.
    static void describeFormType(VUKCConfigManager &config, const QStringList &columns = DefaultColumns);

    bool ok() const { return m_ok; }
    const QStringList &columns() const { return m_columns; }

    VUKDataManager &keyer(int which) { return which == 0 ? *m_a : *m_b; }
    VUKDataManager *keyerA() { return m_a.get(); }
    VUKDataManager *keyerB() { return m_b.get(); }
    VUKBatchInfo &batchInfo() { return m_batchInfo; }
    VUKCConfigManager *config() { return &m_config; }
    QString folder() const { return m_folder.path(); }

    // Adds a section to the keyer's document 1: a header table with these
    // values (none without `header`), and a detail table with the records.
    // Answers the detail line ids.
    QList<qint64> addSection(int which, qint64 section, const QList<QStringList> &records,
        const QMap<QString, QString> &header = {}, bool withHeader = true);

private:
    bool m_ok = true;
    QStringList m_columns;
    qint64 addTable(VUKDataManager &manager, const QString &tableType, qint64 section);
    void addColumn(VUKDataManager &manager, qint64 tableId, qint64 configRowId, qint64 order, const QString &name);

    QTemporaryDir m_folder;
    std::unique_ptr<VUKDataManager> m_a;
    std::unique_ptr<VUKDataManager> m_b;
    VUKCConfigManager m_config;
    VUKBatchInfo m_batchInfo;
};
