#include "VUKCBatch.h"

#include "VUKCConstants.h"

QString VUKCBatch::tableName() const
{
    return kVUKCBatchTableName;
}

qint64 VUKCBatch::passedAuditPercent() const
{
    return integer(QStringLiteral("passedAuditPercent"));
}

void VUKCBatch::setPassedAuditPercent(qint64 value)
{
    setInteger(QStringLiteral("passedAuditPercent"), value);
}

qint64 VUKCBatch::failedAuditPercent() const
{
    return integer(QStringLiteral("failedAuditPercent"));
}

void VUKCBatch::setFailedAuditPercent(qint64 value)
{
    setInteger(QStringLiteral("failedAuditPercent"), value);
}

QString VUKCBatch::defaultDocumentType() const
{
    return text(QStringLiteral("defaultDocumentType"));
}

void VUKCBatch::setDefaultDocumentType(const QString &value)
{
    setText(QStringLiteral("defaultDocumentType"), value);
}
