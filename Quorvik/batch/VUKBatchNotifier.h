#pragma once

#include <QObject>

// What changed in one batch file, announced once per change by the data
// manager that made it (VUKDataManager::notifier()), so that every grid of
// the keyed data follows without asking: one signal per kind of change a grid
// shows, a field or lines. Every write of the data manager that changes what
// a grid shows announces here, whoever makes it: a user's edit, the
// arbitrator's pre-fill, the section synchronisation (the header lines it
// makes, the labels it refreshes, the cells a changed column order moves),
// the form-type carry-over (the header fields it fills, the records it
// replaces). Nothing else has a signal: what no grid shows (a document's form
// type, its completeness, rectangles) is read by the mode that shows it when
// it lays the document out.
//
// Places are named as the batch file names them: a table by its tableId, a
// line by its lineOrder in that table (0, 1, 2 ... for records; a header
// table's lines are its header rows), a field by its line and its column
// index (a header line's label is column 0, its value column 1). A record
// moved to another section shows as lines inserted there and removed here.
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
    // or arbitration type; or another field of the line now sits in that
    // column.
    void fieldChanged(qint64 tableId, qint64 lineOrder, qint64 columnIndex);
    // Lines now of orders `firstLine` ... `lastLine` are new, with their
    // fields; the lines that held those orders before moved down by their
    // number.
    void linesInserted(qint64 tableId, qint64 firstLine, qint64 lastLine);
    // The lines that were of orders `firstLine` ... `lastLine` are gone; the
    // later ones moved up by their number.
    void linesRemoved(qint64 tableId, qint64 firstLine, qint64 lastLine);
};
