#pragma once

#include "VUKBatchRecordPointers.h"
#include "VUKCRecordPointers.h"

#include <QString>

class VUKBatchNotifier;
class VUKCConfigManager;
class VUKDataContext;

// Keeps a document's section tables in step with the project configuration.
// A form type's section is made, once, as one table per configuration section
// kind, with one expected column per column row and, for the header section,
// one header line with its label per line row; afterwards a sync only
// refreshes what the configuration names: the columns' order, data names and
// header texts, and the header labels and their data names. Nothing is ever
// deleted, and rows added to the configuration later get no column or line.
//
// The form type record of the section's form type is marked as loaded
// (previouslyLoaded) once a sync of it has run to its end.
//
// What a grid could show of it is announced on the batch's notifier: the
// header lines made (as lines inserted, once per table), a label refreshed,
// and the cells of every line whose column a refreshed column order moved.
// A table made without lines, and a refresh that changes nothing, announce
// nothing.
class VUKSectionSync {
public:
    // Works on the open batch's context with the project's configuration,
    // announcing on the notifier of the data manager that holds the context.
    VUKSectionSync(VUKDataContext &context, VUKCConfigManager &config, VUKBatchNotifier &notifier);

    // Makes and refreshes section `section` of form type `documentType` of
    // the document. Nothing for a document that does not exist.
    void syncDocument(qint64 docIndex, const QString &documentType, qint64 section);
    // One new column per configuration row, in the given order, made from the
    // row and added to the table.
    void addExpectedColumns(const VUKTable &table, const VUKCConfigRowList &configRows);
    // Gives the column the order, data name and header text of the
    // configuration row (order 1 and neither name nor text for a row that does
    // not exist).
    void setExpectedColumnValues(VUKExpectedColumn &column, qint64 configColumnId);
    // Refreshes every configuration column of the table from its row; keyer
    // columns are left as they are.
    void syncExpectedColumns(const VUKTable &table);

private:
    void refreshHeaderLabels(const QString &documentType, const VUKTable &table);
    void makeHeaderLines(const QString &documentType, const VUKTable &table);
    QString headerTextOfRow(qint64 configRowId);

    VUKDataContext &m_context;
    VUKCConfigManager &m_config;
    VUKBatchNotifier &m_notifier;
};
