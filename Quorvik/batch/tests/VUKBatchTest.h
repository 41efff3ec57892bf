#pragma once

#include "VUKBatchRecordPointers.h"
#include "VUKCConfigManager.h"
#include "VUKDataManager.h"
#include "VUKTestFiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using VUKTestFiles::contentsOf;

class VUKDataContext;
class VUKKeyerValues;

// A test with a private batch folder and a batch data manager, and helpers
// that build the parts of a batch the configuration would otherwise give
// (form types, section tables, columns, lines).
class VUKBatchTest : public testing::Test {
protected:
    QString pathOf(const QString &name) const { return m_folder.filePath(name); }
    QString batchPath() const;
    QString write(const QString &name, const QByteArray &contents) const;

    // Writes a new batch file of set 42 "Parish 1850" with these images and
    // loads it into the manager.
    void openNewBatch(const QStringList &imageNames);
    // Saves the manager's batch and loads it into a fresh manager, which
    // replaces the current one.
    void reopen();
    // A project configuration of two form types, written beside the batch:
    // "Census" lists its header section first (lines Parish and Year), then
    // its records (columns Surname and Age, configuration rows 10 and 11);
    // "Baptism" its records first (Surname, Child, age), then its header
    // (Church, parish). Header column rows 0 and 1 (30 and 31) make the label
    // and value columns the header lookups rely on.
    std::unique_ptr<VUKCConfigManager> loadCensusAndBaptismConfiguration() const;

    VUKDataManager &manager() { return *m_manager; }
    VUKDataContext &context();
    // Keyer A's and keyer B's values kept beside the fields of the batch.
    VUKKeyerValues keyerValues();

    // The document's table of its current form type, made when missing.
    qint64 addTable(qint64 docIndex, const QString &tableType, qint64 section = 0);
    // A column of the table made from a configuration row.
    qint64 addColumn(qint64 tableId, qint64 configRowId, qint64 columnOrder, const QString &dataPropertyName,
        const QString &headerText = QString());
    VUKLinePtr line(qint64 lineId);
    VUKFieldPtr field(qint64 fieldId);
    // A header table of two columns (configuration rows 0 "FieldName" and 1
    // "Value") with one line per label: label fields hold the label as value
    // and as data name.
    qint64 addHeader(qint64 docIndex, const QStringList &labels, qint64 section = 0);

private:
    QTemporaryDir m_folder;
    std::unique_ptr<VUKDataManager> m_manager = std::make_unique<VUKDataManager>();
};
