#pragma once

#include <QObject>

// What changed in one batch file, announced once per change by the data
// manager that made it (VUKDataManager::notifier()), so that every view of the
// keyed data follows without asking: one signal per kind of change. Every
// write of the data manager that changes what a grid shows announces here,
// whoever makes it: a user's edit, the arbitrator's pre-fill, the section
// synchronisation, the form-type carry-over, a document's completeness.
//
// Places are named as the batch file names them: a table by its tableId, a
// line by its lineOrder in that table (0, 1, 2 ... for records; a header
// table's lines are its header rows), a field by its line and its column
// index. A record moved to another section shows as lines inserted there and
// removed here.
//
// Signals are emitted on the main thread, after the change, while the data
// manager is in its new state.
class VUKBatchNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    // The field in the column at `columnIndex` of the table's line of order
    // `lineOrder` was stored: its value, mark, acceptance, audit, keyer values
    // or arbitration type.
    void fieldChanged(qint64 tableId, qint64 lineOrder, qint64 columnIndex);
    // Lines now of orders `firstLine` ... `lastLine` are new; the lines that
    // held those orders before moved down by their number.
    void linesInserted(qint64 tableId, qint64 firstLine, qint64 lastLine);
    // The lines that were of orders `firstLine` ... `lastLine` are gone; the
    // later ones moved up by their number.
    void linesRemoved(qint64 tableId, qint64 firstLine, qint64 lastLine);
    // The document's form type is another one now (its tables are those of
    // that form type).
    void formTypeChanged(qint64 docIndex);
    // The document's tables of its form type were made or brought in step
    // with the configuration (their columns, header lines and labels), or
    // took the values of the form type it had before: what a view shows of
    // the document is to be read again.
    void tablesChanged(qint64 docIndex);
    // The document was marked complete, or no longer complete.
    void documentCompleteChanged(qint64 docIndex);
};
