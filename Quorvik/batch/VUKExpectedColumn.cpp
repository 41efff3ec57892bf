#include "VUKExpectedColumn.h"

#include "VUKBatchColumns.h"
#include "VUKBatchConstants.h"
#include "VUKField.h"
#include "VUKTable.h"

namespace Column = VUKBatchColumns::ExpectedColumn;

QString VUKExpectedColumn::tableName() const
{
    return kVUKExpectedColumnTableName;
}

qint64 VUKExpectedColumn::oid() const
{
    return integer(Column::oid());
}

void VUKExpectedColumn::setOid(qint64 value)
{
    setInteger(Column::oid(), value);
}

qint64 VUKExpectedColumn::columnOrder() const
{
    return integer(Column::columnOrder());
}

void VUKExpectedColumn::setColumnOrder(qint64 value)
{
    setInteger(Column::columnOrder(), value);
}

qint64 VUKExpectedColumn::refConfigColumnId() const
{
    return integer(Column::refConfigColumnId());
}

void VUKExpectedColumn::setRefConfigColumnId(qint64 value)
{
    setInteger(Column::refConfigColumnId(), value);
}

std::optional<qint64> VUKExpectedColumn::sticky() const
{
    return integerText(Column::sticky());
}

void VUKExpectedColumn::setSticky(std::optional<qint64> value)
{
    setIntegerText(Column::sticky(), value);
}

std::optional<qint64> VUKExpectedColumn::increment() const
{
    return integerText(Column::increment());
}

void VUKExpectedColumn::setIncrement(std::optional<qint64> value)
{
    setIntegerText(Column::increment(), value);
}

std::optional<qint64> VUKExpectedColumn::readOnly() const
{
    return integerText(Column::readOnly());
}

void VUKExpectedColumn::setReadOnly(std::optional<qint64> value)
{
    setIntegerText(Column::readOnly(), value);
}

std::optional<qint64> VUKExpectedColumn::frozen() const
{
    return integerText(Column::frozen());
}

void VUKExpectedColumn::setFrozen(std::optional<qint64> value)
{
    setIntegerText(Column::frozen(), value);
}

QString VUKExpectedColumn::dataType() const
{
    return text(Column::dataType());
}

void VUKExpectedColumn::setDataType(const QString &value)
{
    setText(Column::dataType(), value);
}

std::optional<qint64> VUKExpectedColumn::tableId() const
{
    return optionalInteger(Column::tableId());
}

void VUKExpectedColumn::setTableId(std::optional<qint64> value)
{
    setOptionalInteger(Column::tableId(), value);
}

QString VUKExpectedColumn::headerText() const
{
    return text(Column::headerText());
}

void VUKExpectedColumn::setHeaderText(const QString &value)
{
    setText(Column::headerText(), value);
}

QString VUKExpectedColumn::dataPropertyName() const
{
    return text(Column::dataPropertyName());
}

void VUKExpectedColumn::setDataPropertyName(const QString &value)
{
    setText(Column::dataPropertyName(), value);
}

VUKTablePtr VUKExpectedColumn::table() const
{
    return as<VUKTable>(firstRelated(kVUKTableTableName, VUKBatchColumns::Table::tableId(), tableId()));
}

void VUKExpectedColumn::setTable(const VUKTable *table)
{
    setTableId(table ? std::optional<qint64>(table->tableId()) : std::nullopt);
}

VUKFieldList VUKExpectedColumn::fields() const
{
    return as<VUKField>(related(kVUKFieldTableName, VUKBatchColumns::Field::refExpectedColumnId(), oid()));
}

QString VUKExpectedColumn::debugDescription() const
{
    return recordDescription("VUKExpectedColumn")
        + QStringLiteral(" headerText:%1, dataPropertyName = %2, columnOrder = %3")
              .arg(headerText(), dataPropertyName())
              .arg(columnOrder());
}
