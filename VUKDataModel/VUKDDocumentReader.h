#pragma once

#include <QString>

class QIODevice;
class VUKDDataContext;

// Reads an object-store document into a context's managers, streaming: the
// document is parsed event by event and never held whole in memory. The walk
// goes through the elements below the root in document order:
//
//  - an element named like a column of the open record's table sets that
//    column to its text content (whatever the column's mapping type), and the
//    walk goes on inside it;
//  - otherwise an element named like a table opens a new record of that table
//    (made by the table's manager), whose attributes named like columns set
//    those columns;
//  - any other element is skipped with everything inside it, as is the element
//    of a table whose manager makes no records.
//
// An open record closes when the walk reaches an element that is not deeper
// than it (or the end). A closing record gets its parent's key through the
// last navigation (by name) of its table to the parent's table, and is added
// to the manager of its own table after the whole document has been read, in
// the order the records closed (children before parents). When the document
// turns out not to be well-formed nothing is added and the managers'
// autoincrement counters are put back: the context is left as it was.
//
// With a required root name, a document whose root element bears another
// name is refused the same way: a well-formed file of another kind is not an
// empty one of this kind.
class VUKDDocumentReader {
public:
    explicit VUKDDocumentReader(VUKDDataContext &context, const QString &requiredRootName = QString());

    // False when the device cannot be read or does not hold a well-formed
    // document without a document type declaration (whose root bears the
    // required name, when there is one).
    bool read(QIODevice &device);

private:
    VUKDDataContext &m_context;
    QString m_requiredRootName;
};
