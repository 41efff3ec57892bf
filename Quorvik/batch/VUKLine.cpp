/*
 * Gives typed access to one line record and converts it to and from an archived dictionary. Values
 * are stored by the VUKBatchRecord base under column names, and the table and fields are looked up
 * by key on each call. encodeWithCoder() and initWithCoder() are a pair that must agree on keys
 * and on which values are optional.
 */
#include "VUKLine.h"

#include "VUKArchiveValues.h"
#include "VUKBatchColumns.h"
#include "VUKBatchConstants.h"
#include "VUKField.h"
#include "VUKTable.h"

namespace LineColumn = VUKBatchColumns::Line;

QString VUKLine::tableName() const
{
    return kVUKLineTableName;
}

std::optional<qint64> VUKLine::gh() const
{
    return optionalInteger(LineColumn::gh());
}

void VUKLine::setGh(std::optional<qint64> value)
{
    setOptionalInteger(LineColumn::gh(), value);
}

std::optional<qint64> VUKLine::y() const
{
    return optionalInteger(LineColumn::y());
}

void VUKLine::setY(std::optional<qint64> value)
{
    setOptionalInteger(LineColumn::y(), value);
}

qint64 VUKLine::lineOrder() const
{
    return integer(LineColumn::lineOrder());
}

void VUKLine::setLineOrder(qint64 value)
{
    setInteger(LineColumn::lineOrder(), value);
}

std::optional<bool> VUKLine::audit() const
{
    // Three states: true, false and not set. Callers must test for a value before reading the
    // flag.
    return optionalFlag(LineColumn::audit());
}

void VUKLine::setAudit(std::optional<bool> value)
{
    setOptionalFlag(LineColumn::audit(), value);
}

std::optional<bool> VUKLine::inserted() const
{
    return optionalFlag(LineColumn::inserted());
}

void VUKLine::setInserted(std::optional<bool> value)
{
    setOptionalFlag(LineColumn::inserted(), value);
}

qint64 VUKLine::lineId() const
{
    return integer(LineColumn::lineId());
}

void VUKLine::setLineId(qint64 value)
{
    setInteger(LineColumn::lineId(), value);
}

std::optional<qint64> VUKLine::tableId() const
{
    return optionalInteger(LineColumn::tableId());
}

void VUKLine::setTableId(std::optional<qint64> value)
{
    setOptionalInteger(LineColumn::tableId(), value);
}

VUKTablePtr VUKLine::table() const
{
    return as<VUKTable>(firstRelated(kVUKTableTableName, VUKBatchColumns::Table::tableId(), tableId()));
}

void VUKLine::setTable(const VUKTable *table)
{
    // Keeps the table's id and not the pointer; a table whose id is changed later is no longer
    // found through this line.
    setTableId(table ? std::optional<qint64>(table->tableId()) : std::nullopt);
}

VUKFieldList VUKLine::fields() const
{
    // Fields are matched by lineId, so the line needs its final lineId before fields are linked to
    // it.
    return as<VUKField>(related(kVUKFieldTableName, VUKBatchColumns::Field::lineId(), lineId()));
}

void VUKLine::encodeWithCoder(QVariantMap &coder) const
{
    // Optional values go through encodeObject(), which leaves out those not set; lineOrder and
    // lineId are plain numbers and are inserted in each case. The fields are not archived with the
    // line.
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
    // Made directly and not by a manager's createObject(), so reading an archive adds nothing to a
    // batch.
    VUKLinePtr line = VUKDDataObject::make<VUKLine>(0);
    // Each key must match the one in encodeWithCoder() letter for letter. The optional decoders
    // keep a value that was left out apart from 0 or false: a line archived without a tableId
    // comes back without one.
    line->setGh(VUKArchiveValues::decodeOptionalInteger(coder, QStringLiteral("VUKgh")));
    line->setY(VUKArchiveValues::decodeOptionalInteger(coder, QStringLiteral("VUKy")));
    line->setLineOrder(VUKArchiveValues::decodeInteger(coder, QStringLiteral("VUKLineOrder")));
    line->setAudit(VUKArchiveValues::decodeOptionalFlag(coder, QStringLiteral("VUKAudit")));
    line->setInserted(VUKArchiveValues::decodeOptionalFlag(coder, QStringLiteral("VUKInserted")));
    // The archived lineId is restored as it was, not renewed, so a caller that adds the line to a
    // batch must see to it that the id is not already taken there.
    line->setLineId(VUKArchiveValues::decodeInteger(coder, QStringLiteral("VUKLineId")));
    line->setTableId(VUKArchiveValues::decodeOptionalInteger(coder, QStringLiteral("VUKTableId")));
    return line;
}
