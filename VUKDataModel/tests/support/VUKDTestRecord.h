#pragma once

#include "VUKDDataObject.h"

#include <QString>

// A record class for tests, benchmarks and fuzzing: it answers the table it
// was made for, and a Children navigation by an indexed query on the child
// table, matching the child's `inverseKeyColumnMapping` against this record's
// `keyColumnMapping` (as the system's record classes do by hand).
class VUKDTestRecord : public VUKDDataObject {
public:
    explicit VUKDTestRecord(QString tableName);

    QString tableName() const override { return m_tableName; }
    VUKDObjectList objectsForNavigation(const QString &navigationName) const override;

    // Registers the record class "<table>Record" for each table name.
    static void registerTables(const QStringList &tableNames);

private:
    QString m_tableName;
};
