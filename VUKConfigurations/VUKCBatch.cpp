/*
 * Gives named, typed access to the columns of a Batch record. Each getter and its setter pass the
 * same column key to the inherited accessors, so the values live in the record and the class adds
 * no state of its own.
 */
#include "VUKCBatch.h"

#include "VUKCColumns.h"
#include "VUKCConstants.h"

namespace BatchColumn = VUKCColumns::Batch;

QString VUKCBatch::tableName() const
{
    return kVUKCBatchTableName;
}

qint64 VUKCBatch::passedAuditPercent() const
{
    return integer(BatchColumn::passedAuditPercent());
}

void VUKCBatch::setPassedAuditPercent(qint64 value)
{
    setInteger(BatchColumn::passedAuditPercent(), value);
}

qint64 VUKCBatch::failedAuditPercent() const
{
    return integer(BatchColumn::failedAuditPercent());
}

void VUKCBatch::setFailedAuditPercent(qint64 value)
{
    setInteger(BatchColumn::failedAuditPercent(), value);
}

QString VUKCBatch::defaultDocumentType() const
{
    return text(BatchColumn::defaultDocumentType());
}

void VUKCBatch::setDefaultDocumentType(const QString &value)
{
    setText(BatchColumn::defaultDocumentType(), value);
}
