/*
 * Gives typed access to one keying session record. Numbers and texts pass straight to the
 * VUKBatchRecord base under their column names, while the three dates go through date() and
 * setDate(), which convert between QDateTime and the stored text. The batch and the keyer are
 * looked up by key on each call.
 */
#include "VUKKeyingSession.h"

#include "VUKBatch.h"
#include "VUKBatchColumns.h"
#include "VUKBatchConstants.h"
#include "VUKDColumn.h"
#include "VUKDColumnTypeTransform.h"
#include "VUKKeyer.h"

namespace KeyingSessionColumn = VUKBatchColumns::KeyingSession;

QString VUKKeyingSession::tableName() const
{
    return kVUKKeyingSessionTableName;
}

qint64 VUKKeyingSession::oid() const
{
    return integer(KeyingSessionColumn::oid());
}

void VUKKeyingSession::setOid(qint64 value)
{
    setInteger(KeyingSessionColumn::oid(), value);
}

qint64 VUKKeyingSession::refKeyerId() const
{
    return integer(KeyingSessionColumn::refKeyerId());
}

void VUKKeyingSession::setRefKeyerId(qint64 value)
{
    setInteger(KeyingSessionColumn::refKeyerId(), value);
}

qint64 VUKKeyingSession::fieldsKeyed() const
{
    return integer(KeyingSessionColumn::fieldsKeyed());
}

void VUKKeyingSession::setFieldsKeyed(qint64 value)
{
    setInteger(KeyingSessionColumn::fieldsKeyed(), value);
}

qint64 VUKKeyingSession::elapsedTime() const
{
    return integer(KeyingSessionColumn::elapsedTime());
}

void VUKKeyingSession::setElapsedTime(qint64 value)
{
    setInteger(KeyingSessionColumn::elapsedTime(), value);
}

qint64 VUKKeyingSession::pauseTime() const
{
    return integer(KeyingSessionColumn::pauseTime());
}

void VUKKeyingSession::setPauseTime(qint64 value)
{
    setInteger(KeyingSessionColumn::pauseTime(), value);
}

qint64 VUKKeyingSession::keyStrokes() const
{
    return integer(KeyingSessionColumn::keyStrokes());
}

void VUKKeyingSession::setKeyStrokes(qint64 value)
{
    setInteger(KeyingSessionColumn::keyStrokes(), value);
}

std::optional<qint64> VUKKeyingSession::batchId() const
{
    // Optional, unlike refKeyerId: a session without a batch differs from one whose batch id is 0.
    return optionalInteger(KeyingSessionColumn::batchId());
}

void VUKKeyingSession::setBatchId(std::optional<qint64> value)
{
    setOptionalInteger(KeyingSessionColumn::batchId(), value);
}

QString VUKKeyingSession::station() const
{
    return text(KeyingSessionColumn::station());
}

void VUKKeyingSession::setStation(const QString &value)
{
    setText(KeyingSessionColumn::station(), value);
}

QDateTime VUKKeyingSession::dateTime() const
{
    return date(KeyingSessionColumn::dateTime());
}

void VUKKeyingSession::setDateTime(const QDateTime &value)
{
    setDate(KeyingSessionColumn::dateTime(), value);
}

QDateTime VUKKeyingSession::startTime() const
{
    return date(KeyingSessionColumn::startTime());
}

void VUKKeyingSession::setStartTime(const QDateTime &value)
{
    setDate(KeyingSessionColumn::startTime(), value);
}

QDateTime VUKKeyingSession::stopTime() const
{
    return date(KeyingSessionColumn::stopTime());
}

void VUKKeyingSession::setStopTime(const QDateTime &value)
{
    setDate(KeyingSessionColumn::stopTime(), value);
}

QDateTime VUKKeyingSession::date(const QString &key) const
{
    // The text is converted on each read and is not written back, so a date in a form that cannot
    // be read gives an invalid QDateTime while its text stays as it came.
    return VUKDColumnTypeTransform::valueWithString(text(key), VUKDColumn::DateTime).toDateTime();
}

void VUKKeyingSession::setDate(const QString &key, const QDateTime &value)
{
    // Setting a date replaces the stored text with the transform's own form, so whatever form the
    // text had before is lost.
    setText(key, VUKDColumnTypeTransform::stringWithValue(value, VUKDColumn::DateTime));
}

VUKBatchPtr VUKKeyingSession::batch() const
{
    return as<VUKBatch>(firstRelated(kVUKBatchTableName, VUKBatchColumns::Batch::batchId(), batchId()));
}

void VUKKeyingSession::setBatch(const VUKBatch *batch)
{
    // A null batch clears the key, after which batch() finds none.
    setBatchId(batch ? std::optional<qint64>(batch->batchId()) : std::nullopt);
}

VUKKeyerPtr VUKKeyingSession::keyer() const
{
    // refKeyerId is a plain number, so the search is made for 0 too and finds the keyer whose oid
    // is 0, if there is one.
    return as<VUKKeyer>(firstRelated(kVUKKeyerTableName, VUKBatchColumns::Keyer::oid(), refKeyerId()));
}

void VUKKeyingSession::setKeyer(const VUKKeyer *keyer)
{
    // Only the oid is kept, not the pointer, so the keyer needs its final oid before it is set
    // here.
    setRefKeyerId(keyer ? keyer->oid() : 0);
}
