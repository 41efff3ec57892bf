#include "VUKKeyingSession.h"

#include "VUKBatch.h"
#include "VUKBatchColumns.h"
#include "VUKBatchConstants.h"
#include "VUKDColumn.h"
#include "VUKDColumnTypeTransform.h"
#include "VUKKeyer.h"

namespace Column = VUKBatchColumns::KeyingSession;

QString VUKKeyingSession::tableName() const
{
    return kVUKKeyingSessionTableName;
}

qint64 VUKKeyingSession::oid() const
{
    return integer(Column::oid());
}

void VUKKeyingSession::setOid(qint64 value)
{
    setInteger(Column::oid(), value);
}

qint64 VUKKeyingSession::refKeyerId() const
{
    return integer(Column::refKeyerId());
}

void VUKKeyingSession::setRefKeyerId(qint64 value)
{
    setInteger(Column::refKeyerId(), value);
}

qint64 VUKKeyingSession::fieldsKeyed() const
{
    return integer(Column::fieldsKeyed());
}

void VUKKeyingSession::setFieldsKeyed(qint64 value)
{
    setInteger(Column::fieldsKeyed(), value);
}

qint64 VUKKeyingSession::elapsedTime() const
{
    return integer(Column::elapsedTime());
}

void VUKKeyingSession::setElapsedTime(qint64 value)
{
    setInteger(Column::elapsedTime(), value);
}

qint64 VUKKeyingSession::pauseTime() const
{
    return integer(Column::pauseTime());
}

void VUKKeyingSession::setPauseTime(qint64 value)
{
    setInteger(Column::pauseTime(), value);
}

qint64 VUKKeyingSession::keyStrokes() const
{
    return integer(Column::keyStrokes());
}

void VUKKeyingSession::setKeyStrokes(qint64 value)
{
    setInteger(Column::keyStrokes(), value);
}

std::optional<qint64> VUKKeyingSession::batchId() const
{
    return optionalInteger(Column::batchId());
}

void VUKKeyingSession::setBatchId(std::optional<qint64> value)
{
    setOptionalInteger(Column::batchId(), value);
}

QString VUKKeyingSession::station() const
{
    return text(Column::station());
}

void VUKKeyingSession::setStation(const QString &value)
{
    setText(Column::station(), value);
}

QDateTime VUKKeyingSession::dateTime() const
{
    return date(Column::dateTime());
}

void VUKKeyingSession::setDateTime(const QDateTime &value)
{
    setDate(Column::dateTime(), value);
}

QDateTime VUKKeyingSession::startTime() const
{
    return date(Column::startTime());
}

void VUKKeyingSession::setStartTime(const QDateTime &value)
{
    setDate(Column::startTime(), value);
}

QDateTime VUKKeyingSession::stopTime() const
{
    return date(Column::stopTime());
}

void VUKKeyingSession::setStopTime(const QDateTime &value)
{
    setDate(Column::stopTime(), value);
}

QDateTime VUKKeyingSession::date(const QString &key) const
{
    return VUKDColumnTypeTransform::valueWithString(text(key), VUKDColumn::DateTime).toDateTime();
}

void VUKKeyingSession::setDate(const QString &key, const QDateTime &value)
{
    setText(key, VUKDColumnTypeTransform::stringWithValue(value, VUKDColumn::DateTime));
}

VUKBatchPtr VUKKeyingSession::batch() const
{
    return as<VUKBatch>(firstRelated(kVUKBatchTableName, VUKBatchColumns::Batch::batchId(), batchId()));
}

void VUKKeyingSession::setBatch(const VUKBatch *batch)
{
    setBatchId(batch ? std::optional<qint64>(batch->batchId()) : std::nullopt);
}

VUKKeyerPtr VUKKeyingSession::keyer() const
{
    return as<VUKKeyer>(firstRelated(kVUKKeyerTableName, VUKBatchColumns::Keyer::oid(), refKeyerId()));
}

void VUKKeyingSession::setKeyer(const VUKKeyer *keyer)
{
    setRefKeyerId(keyer ? keyer->oid() : 0);
}
