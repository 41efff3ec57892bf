#pragma once

#include <QStringList>
#include <QVariantMap>

// A small library as an object store, for tests and fuzzing: shelves (root)
// hold books (cascade) and tags (no cascade), books hold notes (cascade, no
// key column); a book also has a hidden column named like the Tag table.
// "Sample" (root) has a column of every type as attribute and as element;
// "Loose" has no record class.
class VUKDLibrarySchema {
public:
    static QVariantMap schema();
    // The tables with a record class (VUKDTestRecord::registerTables).
    static QStringList recordTables();
    // The root tables, in writing order.
    static QStringList rootTables();
};
