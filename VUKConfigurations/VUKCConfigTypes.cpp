/*
 * Holds the words for section and row kinds and turns a kind's number into its word. Known kinds
 * are answered by a switch, other values go to the lookup in the word arrays.
 */
#include "VUKCConfigTypes.h"

// The size 4 counts the end row as well as the three kinds. A new kind needs a larger array here
// and in the header's declaration, and a case in the matching switch below.
const VUKFEnumString VUKCConfigRowTypesStrings[4] = {
    {VUKCConfigRowTypeColumn, "column"},
    {VUKCConfigRowTypeLine, "line"},
    {VUKCConfigRowTypeNone, "none"},
    {0x7fffffff, nullptr},
};

const VUKFEnumString VUKCConfigTableTypesStrings[4] = {
    {VUKCConfigTableTypeSingle, "single"},
    {VUKCConfigTableTypeTable, "table"},
    {VUKCConfigTableTypeNone, "none"},
    {0x7fffffff, nullptr},
};

// The three kinds are asked for on every per-field query: answer them from
// static text instead of building the word anew each time.
QString VUKCConfigTableTypeName(qint64 tableType)
{
    switch (tableType) {
    case VUKCConfigTableTypeSingle: return QStringLiteral("single");
    case VUKCConfigTableTypeTable: return QStringLiteral("table");
    case VUKCConfigTableTypeNone: return QStringLiteral("none");
    // Reached only for values outside the three kinds, such as 3.
    default: return VUKFEnumUtils::stringWithEnumStrings(VUKCConfigTableTypesStrings, tableType);
    }
}

QString VUKCConfigRowTypeName(qint64 rowType)
{
    switch (rowType) {
    case VUKCConfigRowTypeColumn: return QStringLiteral("column");
    case VUKCConfigRowTypeLine: return QStringLiteral("line");
    case VUKCConfigRowTypeNone: return QStringLiteral("none");
    default: return VUKFEnumUtils::stringWithEnumStrings(VUKCConfigRowTypesStrings, rowType);
    }
}
