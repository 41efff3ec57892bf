#include "VUKExpectedColumn.h"

#include "VUKBatchConstants.h"
#include "VUKField.h"
#include "VUKTable.h"

QString VUKExpectedColumn::tableName() const
{
    return kVUKExpectedColumnTableName;
}

qint64 VUKExpectedColumn::oid() const
{
    return integer(QStringLiteral("oid"));
}

void VUKExpectedColumn::setOid(qint64 value)
{
    setInteger(QStringLiteral("oid"), value);
}

qint64 VUKExpectedColumn::columnOrder() const
{
    return integer(QStringLiteral("columnOrder"));
}

void VUKExpectedColumn::setColumnOrder(qint64 value)
{
    setInteger(QStringLiteral("columnOrder"), value);
}

qint64 VUKExpectedColumn::refConfigColumnId() const
{
    return integer(QStringLiteral("refConfigColumnId"));
}

void VUKExpectedColumn::setRefConfigColumnId(qint64 value)
{
    setInteger(QStringLiteral("refConfigColumnId"), value);
}

std::optional<qint64> VUKExpectedColumn::sticky() const
{
    return integerText(QStringLiteral("sticky"));
}

void VUKExpectedColumn::setSticky(std::optional<qint64> value)
{
    setIntegerText(QStringLiteral("sticky"), value);
}

std::optional<qint64> VUKExpectedColumn::increment() const
{
    return integerText(QStringLiteral("increment"));
}

void VUKExpectedColumn::setIncrement(std::optional<qint64> value)
{
    setIntegerText(QStringLiteral("increment"), value);
}

std::optional<qint64> VUKExpectedColumn::readOnly() const
{
    return integerText(QStringLiteral("readOnly"));
}

void VUKExpectedColumn::setReadOnly(std::optional<qint64> value)
{
    setIntegerText(QStringLiteral("readOnly"), value);
}

std::optional<qint64> VUKExpectedColumn::frozen() const
{
    return integerText(QStringLiteral("frozen"));
}

void VUKExpectedColumn::setFrozen(std::optional<qint64> value)
{
    setIntegerText(QStringLiteral("frozen"), value);
}

QString VUKExpectedColumn::dataType() const
{
    return text(QStringLiteral("dataType"));
}

void VUKExpectedColumn::setDataType(const QString &value)
{
    setText(QStringLiteral("dataType"), value);
}

std::optional<qint64> VUKExpectedColumn::tableId() const
{
    return optionalInteger(QStringLiteral("tableId"));
}

void VUKExpectedColumn::setTableId(std::optional<qint64> value)
{
    setOptionalInteger(QStringLiteral("tableId"), value);
}

QString VUKExpectedColumn::headerText() const
{
    return text(QStringLiteral("headerText"));
}

void VUKExpectedColumn::setHeaderText(const QString &value)
{
    setText(QStringLiteral("headerText"), value);
}

QString VUKExpectedColumn::dataPropertyName() const
{
    return text(QStringLiteral("dataPropertyName"));
}

void VUKExpectedColumn::setDataPropertyName(const QString &value)
{
    setText(QStringLiteral("dataPropertyName"), value);
}

VUKTablePtr VUKExpectedColumn::table() const
{
    return as<VUKTable>(firstRelated(kVUKTableTableName, QStringLiteral("tableId"), tableId()));
}

void VUKExpectedColumn::setTable(const VUKTable *table)
{
    setTableId(table ? std::optional<qint64>(table->tableId()) : std::nullopt);
}

VUKFieldList VUKExpectedColumn::fields() const
{
    return as<VUKField>(related(kVUKFieldTableName, QStringLiteral("refExpectedColumnId"), oid()));
}

QString VUKExpectedColumn::debugDescription() const
{
    return recordDescription("VUKExpectedColumn")
        + QStringLiteral(" headerText:%1, dataPropertyName = %2, columnOrder = %3")
              .arg(headerText(), dataPropertyName())
              .arg(columnOrder());
}
