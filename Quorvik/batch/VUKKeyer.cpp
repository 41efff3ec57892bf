#include "VUKKeyer.h"

#include "VUKBatch.h"
#include "VUKBatchConstants.h"
#include "VUKField.h"
#include "VUKKeyingSession.h"

QString VUKKeyer::tableName() const
{
    return kVUKKeyerTableName;
}

qint64 VUKKeyer::oid() const
{
    return integer(QStringLiteral("oid"));
}

void VUKKeyer::setOid(qint64 value)
{
    setInteger(QStringLiteral("oid"), value);
}

std::optional<qint64> VUKKeyer::batchId() const
{
    return optionalInteger(QStringLiteral("batchId"));
}

void VUKKeyer::setBatchId(std::optional<qint64> value)
{
    setOptionalInteger(QStringLiteral("batchId"), value);
}

QString VUKKeyer::userid() const
{
    return text(QStringLiteral("userid"));
}

void VUKKeyer::setUserid(const QString &value)
{
    setText(QStringLiteral("userid"), value);
}

QString VUKKeyer::username() const
{
    return text(QStringLiteral("username"));
}

void VUKKeyer::setUsername(const QString &value)
{
    setText(QStringLiteral("username"), value);
}

VUKBatchPtr VUKKeyer::batch() const
{
    return as<VUKBatch>(firstRelated(kVUKBatchTableName, QStringLiteral("batchId"), batchId()));
}

void VUKKeyer::setBatch(const VUKBatch *batch)
{
    setBatchId(batch ? std::optional<qint64>(batch->batchId()) : std::nullopt);
}

VUKFieldList VUKKeyer::fields() const
{
    return as<VUKField>(related(kVUKFieldTableName, QStringLiteral("refKeyerId"), oid()));
}

VUKKeyingSessionList VUKKeyer::keyingSessions() const
{
    return as<VUKKeyingSession>(related(kVUKKeyingSessionTableName, QStringLiteral("refKeyerId"), oid()));
}
