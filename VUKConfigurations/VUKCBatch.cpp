#include "VUKCBatch.h"

#include "VUKCColumns.h"
#include "VUKCConstants.h"

namespace Column = VUKCColumns::Batch;

QString VUKCBatch::tableName() const
{
    return kVUKCBatchTableName;
}

qint64 VUKCBatch::passedAuditPercent() const
{
    return integer(Column::passedAuditPercent());
}

void VUKCBatch::setPassedAuditPercent(qint64 value)
{
    setInteger(Column::passedAuditPercent(), value);
}

qint64 VUKCBatch::failedAuditPercent() const
{
    return integer(Column::failedAuditPercent());
}

void VUKCBatch::setFailedAuditPercent(qint64 value)
{
    setInteger(Column::failedAuditPercent(), value);
}

QString VUKCBatch::defaultDocumentType() const
{
    return text(Column::defaultDocumentType());
}

void VUKCBatch::setDefaultDocumentType(const QString &value)
{
    setText(Column::defaultDocumentType(), value);
}
