/*
 * Gives typed access to one keyer record, whose values the VUKBatchRecord base stores under column
 * names. Relations are not kept as pointers but looked up by key on each call, so they follow the
 * keys as they stand at that moment.
 */
#include "VUKKeyer.h"

#include "VUKBatch.h"
#include "VUKBatchColumns.h"
#include "VUKBatchConstants.h"
#include "VUKField.h"
#include "VUKKeyingSession.h"

namespace KeyerColumn = VUKBatchColumns::Keyer;

QString VUKKeyer::tableName() const
{
    return kVUKKeyerTableName;
}

qint64 VUKKeyer::oid() const
{
    return integer(KeyerColumn::oid());
}

void VUKKeyer::setOid(qint64 value)
{
    setInteger(KeyerColumn::oid(), value);
}

std::optional<qint64> VUKKeyer::batchId() const
{
    return optionalInteger(KeyerColumn::batchId());
}

void VUKKeyer::setBatchId(std::optional<qint64> value)
{
    setOptionalInteger(KeyerColumn::batchId(), value);
}

QString VUKKeyer::userid() const
{
    return text(KeyerColumn::userid());
}

void VUKKeyer::setUserid(const QString &value)
{
    setText(KeyerColumn::userid(), value);
}

QString VUKKeyer::username() const
{
    return text(KeyerColumn::username());
}

void VUKKeyer::setUsername(const QString &value)
{
    setText(KeyerColumn::username(), value);
}

VUKBatchPtr VUKKeyer::batch() const
{
    return as<VUKBatch>(firstRelated(kVUKBatchTableName, VUKBatchColumns::Batch::batchId(), batchId()));
}

void VUKKeyer::setBatch(const VUKBatch *batch)
{
    // No batch is stored as an absent key and not as 0, which would be a key to search for.
    setBatchId(batch ? std::optional<qint64>(batch->batchId()) : std::nullopt);
}

VUKFieldList VUKKeyer::fields() const
{
    // Matches on the present oid, so fields must carry the same number in refKeyerId to be found
    // here.
    return as<VUKField>(related(kVUKFieldTableName, VUKBatchColumns::Field::refKeyerId(), oid()));
}

VUKKeyingSessionList VUKKeyer::keyingSessions() const
{
    return as<VUKKeyingSession>(
        related(kVUKKeyingSessionTableName, VUKBatchColumns::KeyingSession::refKeyerId(), oid()));
}
