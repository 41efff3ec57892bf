#include "VUKKeyingSession.h"

#include "VUKBatch.h"
#include "VUKBatchConstants.h"
#include "VUKDColumn.h"
#include "VUKDColumnTypeTransform.h"
#include "VUKKeyer.h"

QString VUKKeyingSession::tableName() const
{
    return kVUKKeyingSessionTableName;
}

qint64 VUKKeyingSession::oid() const
{
    return integer(QStringLiteral("oid"));
}

void VUKKeyingSession::setOid(qint64 value)
{
    setInteger(QStringLiteral("oid"), value);
}

qint64 VUKKeyingSession::refKeyerId() const
{
    return integer(QStringLiteral("refKeyerId"));
}

void VUKKeyingSession::setRefKeyerId(qint64 value)
{
    setInteger(QStringLiteral("refKeyerId"), value);
}

qint64 VUKKeyingSession::fieldsKeyed() const
{
    return integer(QStringLiteral("fieldsKeyed"));
}

void VUKKeyingSession::setFieldsKeyed(qint64 value)
{
    setInteger(QStringLiteral("fieldsKeyed"), value);
}

qint64 VUKKeyingSession::elapsedTime() const
{
    return integer(QStringLiteral("elapsedTime"));
}

void VUKKeyingSession::setElapsedTime(qint64 value)
{
    setInteger(QStringLiteral("elapsedTime"), value);
}

qint64 VUKKeyingSession::pauseTime() const
{
    return integer(QStringLiteral("pauseTime"));
}

void VUKKeyingSession::setPauseTime(qint64 value)
{
    setInteger(QStringLiteral("pauseTime"), value);
}

qint64 VUKKeyingSession::keyStrokes() const
{
    return integer(QStringLiteral("keyStrokes"));
}

void VUKKeyingSession::setKeyStrokes(qint64 value)
{
    setInteger(QStringLiteral("keyStrokes"), value);
}

std::optional<qint64> VUKKeyingSession::batchId() const
{
    return optionalInteger(QStringLiteral("batchId"));
}

void VUKKeyingSession::setBatchId(std::optional<qint64> value)
{
    setOptionalInteger(QStringLiteral("batchId"), value);
}

QString VUKKeyingSession::station() const
{
    return text(QStringLiteral("station"));
}

void VUKKeyingSession::setStation(const QString &value)
{
    setText(QStringLiteral("station"), value);
}

QDateTime VUKKeyingSession::dateTime() const
{
    return date(QStringLiteral("dateTime"));
}

void VUKKeyingSession::setDateTime(const QDateTime &value)
{
    setDate(QStringLiteral("dateTime"), value);
}

QDateTime VUKKeyingSession::startTime() const
{
    return date(QStringLiteral("startTime"));
}

void VUKKeyingSession::setStartTime(const QDateTime &value)
{
    setDate(QStringLiteral("startTime"), value);
}

QDateTime VUKKeyingSession::stopTime() const
{
    return date(QStringLiteral("stopTime"));
}

void VUKKeyingSession::setStopTime(const QDateTime &value)
{
    setDate(QStringLiteral("stopTime"), value);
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
    return as<VUKBatch>(firstRelated(kVUKBatchTableName, QStringLiteral("batchId"), batchId()));
}

void VUKKeyingSession::setBatch(const VUKBatch *batch)
{
    setBatchId(batch ? std::optional<qint64>(batch->batchId()) : std::nullopt);
}

VUKKeyerPtr VUKKeyingSession::keyer() const
{
    return as<VUKKeyer>(firstRelated(kVUKKeyerTableName, QStringLiteral("oid"), refKeyerId()));
}

void VUKKeyingSession::setKeyer(const VUKKeyer *keyer)
{
    setRefKeyerId(keyer ? keyer->oid() : 0);
}
