#include "VUKLine.h"

#include "VUKArchiveValues.h"
#include "VUKBatchConstants.h"
#include "VUKField.h"
#include "VUKTable.h"

QString VUKLine::tableName() const
{
    return kVUKLineTableName;
}

std::optional<qint64> VUKLine::gh() const
{
    return optionalInteger(QStringLiteral("gh"));
}

void VUKLine::setGh(std::optional<qint64> value)
{
    setOptionalInteger(QStringLiteral("gh"), value);
}

std::optional<qint64> VUKLine::y() const
{
    return optionalInteger(QStringLiteral("y"));
}

void VUKLine::setY(std::optional<qint64> value)
{
    setOptionalInteger(QStringLiteral("y"), value);
}

qint64 VUKLine::lineOrder() const
{
    return integer(QStringLiteral("lineOrder"));
}

void VUKLine::setLineOrder(qint64 value)
{
    setInteger(QStringLiteral("lineOrder"), value);
}

std::optional<bool> VUKLine::audit() const
{
    return optionalFlag(QStringLiteral("audit"));
}

void VUKLine::setAudit(std::optional<bool> value)
{
    setOptionalFlag(QStringLiteral("audit"), value);
}

std::optional<bool> VUKLine::inserted() const
{
    return optionalFlag(QStringLiteral("inserted"));
}

void VUKLine::setInserted(std::optional<bool> value)
{
    setOptionalFlag(QStringLiteral("inserted"), value);
}

qint64 VUKLine::lineId() const
{
    return integer(QStringLiteral("lineId"));
}

void VUKLine::setLineId(qint64 value)
{
    setInteger(QStringLiteral("lineId"), value);
}

std::optional<qint64> VUKLine::tableId() const
{
    return optionalInteger(QStringLiteral("tableId"));
}

void VUKLine::setTableId(std::optional<qint64> value)
{
    setOptionalInteger(QStringLiteral("tableId"), value);
}

VUKTablePtr VUKLine::table() const
{
    return as<VUKTable>(firstRelated(kVUKTableTableName, QStringLiteral("tableId"), tableId()));
}

void VUKLine::setTable(const VUKTable *table)
{
    setTableId(table ? std::optional<qint64>(table->tableId()) : std::nullopt);
}

VUKFieldList VUKLine::fields() const
{
    return as<VUKField>(related(kVUKFieldTableName, QStringLiteral("lineId"), lineId()));
}

void VUKLine::encodeWithCoder(QVariantMap &coder) const
{
    VUKArchiveValues::encodeObject(coder, QStringLiteral("VUKgh"), gh());
    VUKArchiveValues::encodeObject(coder, QStringLiteral("VUKy"), y());
    coder.insert(QStringLiteral("VUKLineOrder"), lineOrder());
    VUKArchiveValues::encodeObject(coder, QStringLiteral("VUKAudit"), audit());
    VUKArchiveValues::encodeObject(coder, QStringLiteral("VUKInserted"), inserted());
    coder.insert(QStringLiteral("VUKLineId"), lineId());
    VUKArchiveValues::encodeObject(coder, QStringLiteral("VUKTableId"), tableId());
}

VUKLinePtr VUKLine::initWithCoder(const QVariantMap &coder)
{
    VUKLinePtr line = VUKDDataObject::make<VUKLine>(0);
    line->setGh(VUKArchiveValues::decodeOptionalInteger(coder, QStringLiteral("VUKgh")));
    line->setY(VUKArchiveValues::decodeOptionalInteger(coder, QStringLiteral("VUKy")));
    line->setLineOrder(VUKArchiveValues::decodeInteger(coder, QStringLiteral("VUKLineOrder")));
    line->setAudit(VUKArchiveValues::decodeOptionalFlag(coder, QStringLiteral("VUKAudit")));
    line->setInserted(VUKArchiveValues::decodeOptionalFlag(coder, QStringLiteral("VUKInserted")));
    line->setLineId(VUKArchiveValues::decodeInteger(coder, QStringLiteral("VUKLineId")));
    line->setTableId(VUKArchiveValues::decodeOptionalInteger(coder, QStringLiteral("VUKTableId")));
    return line;
}
