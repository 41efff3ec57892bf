/*
 * Gives typed access to the columns of a record that describes one column of a section table, and
 * links it upwards to that table and downwards to its fields. Values live in the base record and
 * are reached by column name, so nothing is cached here. The two links use different keys: the
 * table is found through tableId, the fields through this record's oid.
 */
#include "VUKExpectedColumn.h"

#include "VUKBatchColumns.h"
#include "VUKBatchConstants.h"
#include "VUKField.h"
#include "VUKTable.h"

namespace ExpectedColumnColumn = VUKBatchColumns::ExpectedColumn;

QString VUKExpectedColumn::tableName() const
{
    return kVUKExpectedColumnTableName;
}

qint64 VUKExpectedColumn::oid() const
{
    return integer(ExpectedColumnColumn::oid());
}

// Fields refer to this value, so changing it once fields exist makes fields() miss them until
// their refExpectedColumnId is changed too.
void VUKExpectedColumn::setOid(qint64 value)
{
    setInteger(ExpectedColumnColumn::oid(), value);
}

// Not unique within a table, since keyer columns share 999; don't use it as a key.
qint64 VUKExpectedColumn::columnOrder() const
{
    return integer(ExpectedColumnColumn::columnOrder());
}

void VUKExpectedColumn::setColumnOrder(qint64 value)
{
    setInteger(ExpectedColumnColumn::columnOrder(), value);
}

qint64 VUKExpectedColumn::refConfigColumnId() const
{
    return integer(ExpectedColumnColumn::refConfigColumnId());
}

void VUKExpectedColumn::setRefConfigColumnId(qint64 value)
{
    setInteger(ExpectedColumnColumn::refConfigColumnId(), value);
}

// Goes through the integer-as-text helpers, as do increment, readOnly and frozen, unlike tableId,
// which uses the optional integer ones. Keep getter and setter on the same pair of helpers.
std::optional<qint64> VUKExpectedColumn::sticky() const
{
    return integerText(ExpectedColumnColumn::sticky());
}

void VUKExpectedColumn::setSticky(std::optional<qint64> value)
{
    setIntegerText(ExpectedColumnColumn::sticky(), value);
}

std::optional<qint64> VUKExpectedColumn::increment() const
{
    return integerText(ExpectedColumnColumn::increment());
}

void VUKExpectedColumn::setIncrement(std::optional<qint64> value)
{
    setIntegerText(ExpectedColumnColumn::increment(), value);
}

std::optional<qint64> VUKExpectedColumn::readOnly() const
{
    return integerText(ExpectedColumnColumn::readOnly());
}

void VUKExpectedColumn::setReadOnly(std::optional<qint64> value)
{
    setIntegerText(ExpectedColumnColumn::readOnly(), value);
}

std::optional<qint64> VUKExpectedColumn::frozen() const
{
    return integerText(ExpectedColumnColumn::frozen());
}

void VUKExpectedColumn::setFrozen(std::optional<qint64> value)
{
    setIntegerText(ExpectedColumnColumn::frozen(), value);
}

QString VUKExpectedColumn::dataType() const
{
    return text(ExpectedColumnColumn::dataType());
}

void VUKExpectedColumn::setDataType(const QString &value)
{
    setText(ExpectedColumnColumn::dataType(), value);
}

std::optional<qint64> VUKExpectedColumn::tableId() const
{
    return optionalInteger(ExpectedColumnColumn::tableId());
}

void VUKExpectedColumn::setTableId(std::optional<qint64> value)
{
    setOptionalInteger(ExpectedColumnColumn::tableId(), value);
}

QString VUKExpectedColumn::headerText() const
{
    return text(ExpectedColumnColumn::headerText());
}

void VUKExpectedColumn::setHeaderText(const QString &value)
{
    setText(ExpectedColumnColumn::headerText(), value);
}

QString VUKExpectedColumn::dataPropertyName() const
{
    return text(ExpectedColumnColumn::dataPropertyName());
}

void VUKExpectedColumn::setDataPropertyName(const QString &value)
{
    setText(ExpectedColumnColumn::dataPropertyName(), value);
}

VUKTablePtr VUKExpectedColumn::table() const
{
    return as<VUKTable>(firstRelated(kVUKTableTableName, VUKBatchColumns::Table::tableId(), tableId()));
}

// Stores only the id the table has at this moment, so the table needs its tableId before this
// call; a null pointer clears the link.
void VUKExpectedColumn::setTable(const VUKTable *table)
{
    setTableId(table ? std::optional<qint64>(table->tableId()) : std::nullopt);
}

// Searches by oid, not by columnOrder or refConfigColumnId, which keyer columns have in common.
VUKFieldList VUKExpectedColumn::fields() const
{
    return as<VUKField>(related(kVUKFieldTableName, VUKBatchColumns::Field::refExpectedColumnId(), oid()));
}

// Appends to the base description; header "Amount", data name "amt" and order 4 give "
// headerText:Amount, dataPropertyName = amt, columnOrder = 4".
QString VUKExpectedColumn::debugDescription() const
{
    return recordDescription("VUKExpectedColumn")
        + QStringLiteral(" headerText:%1, dataPropertyName = %2, columnOrder = %3")
              .arg(headerText(), dataPropertyName())
              .arg(columnOrder());
}
