#pragma once

#include "VUKFEnumUtils.h"

#include <QString>
#include <QtGlobal>

// Section kinds: the type of a configuration table. A single section holds the
// header fields of a form (one record, its rows are line rows); a table section
// holds the grid of records (its rows are column rows). Stored in files as the
// words of VUKCConfigTableTypesStrings, compared ignoring case.
enum VUKCConfigTableTypes : qint64 {
    VUKCConfigTableTypeSingle = 0,
    VUKCConfigTableTypeTable = 1,
    VUKCConfigTableTypeNone = 2,
};

// Row kinds: the type of a configuration row. Stored as the words of
// VUKCConfigRowTypesStrings, compared ignoring case.
enum VUKCConfigRowTypes : qint64 {
    VUKCConfigRowTypeColumn = 0,
    VUKCConfigRowTypeLine = 1,
    VUKCConfigRowTypeNone = 2,
};

// {value, word} rows for VUKFEnumUtils, each ended by the row {0x7fffffff, null}.
extern const VUKFEnumString VUKCConfigRowTypesStrings[4]; // column, line, none
extern const VUKFEnumString VUKCConfigTableTypesStrings[4]; // single, table, none

// The type text a section of a kind is stored with ("single", "table",
// "none"); a null string for a value that names no kind.
QString VUKCConfigTableTypeName(qint64 tableType);
// The type text a row of a kind is stored with ("column", "line", "none"); a
// null string for a value that names no kind.
QString VUKCConfigRowTypeName(qint64 rowType);
