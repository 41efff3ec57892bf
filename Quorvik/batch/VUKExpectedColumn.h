#pragma once

#include "VUKBatchRecord.h"
#include "VUKBatchRecordPointers.h"

#include <QString>

#include <optional>

// One column of a section table, made from a configuration row; a keyer column
// (columnOrder and refConfigColumnId 999) holds keyer A's or keyer B's values
// of a configuration column.
class VUKExpectedColumn : public VUKBatchRecord {
public:
    QString tableName() const override;

    // The key that fields refer to.
    qint64 oid() const;
    void setOid(qint64 value);
    // Position of the column in its table; 999 for a keyer column.
    qint64 columnOrder() const;
    void setColumnOrder(qint64 value);
    // The configuration row the column was made from; 999 for a keyer column.
    qint64 refConfigColumnId() const;
    void setRefConfigColumnId(qint64 value);
    // Carried in the file; kept as the stored text so that the file keeps
    // whatever form the service gave them.
    std::optional<qint64> sticky() const;
    void setSticky(std::optional<qint64> value);
    std::optional<qint64> increment() const;
    void setIncrement(std::optional<qint64> value);
    std::optional<qint64> readOnly() const;
    void setReadOnly(std::optional<qint64> value);
    std::optional<qint64> frozen() const;
    void setFrozen(std::optional<qint64> value);
    QString dataType() const;
    void setDataType(const QString &value);
    std::optional<qint64> tableId() const;
    void setTableId(std::optional<qint64> value);
    QString headerText() const;
    void setHeaderText(const QString &value);
    // The data name of the column; "<data name>_Keyer<role>" for a keyer column.
    QString dataPropertyName() const;
    void setDataPropertyName(const QString &value);

    // Relations: the Table whose tableId is this one's (none at once when
    // this tableId is none), and the fields whose refExpectedColumnId is this
    // oid.
    VUKTablePtr table() const;
    // Stores the table's tableId (none for none).
    void setTable(const VUKTable *table);
    VUKFieldList fields() const;

    // For diagnostics: "<VUKExpectedColumn: 0x…> headerText:…, dataPropertyName
    // = …, columnOrder = …".
    QString debugDescription() const;
};
