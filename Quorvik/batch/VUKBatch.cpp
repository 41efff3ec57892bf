/*
 * Gives typed access to the Batch record and finds the records that belong to it. Plain values go
 * through the column helpers of VUKBatchRecord. The relations are not stored here: each call
 * searches the other table for records whose batchId equals this one's. The rejection types are a
 * fixed table, independent of any record.
 */
#include "VUKBatch.h"

#include "VUKBatchColumns.h"
#include "VUKBatchConstants.h"
#include "VUKDocument.h"
#include "VUKKeyer.h"
#include "VUKKeyingSession.h"

#include <QHash>

namespace BatchColumn = VUKBatchColumns::Batch;

QString VUKBatch::tableName() const
{
    return kVUKBatchTableName;
}

qint64 VUKBatch::oid() const
{
    return integer(BatchColumn::oid());
}

void VUKBatch::setOid(qint64 value)
{
    setInteger(BatchColumn::oid(), value);
}

qint64 VUKBatch::batchId() const
{
    return integer(BatchColumn::batchId());
}

// Documents, keyers and sessions are matched by this value, and they are not renumbered here.
// After a change, the relations find the records that carry the new id.
void VUKBatch::setBatchId(qint64 value)
{
    setInteger(BatchColumn::batchId(), value);
}

QString VUKBatch::name() const
{
    return text(BatchColumn::name());
}

void VUKBatch::setName(const QString &value)
{
    setText(BatchColumn::name(), value);
}

QString VUKBatch::status() const
{
    return text(BatchColumn::status());
}

void VUKBatch::setStatus(const QString &value)
{
    setText(BatchColumn::status(), value);
}

QString VUKBatch::task() const
{
    return text(BatchColumn::task());
}

void VUKBatch::setTask(const QString &value)
{
    setText(BatchColumn::task(), value);
}

QString VUKBatch::batchClass() const
{
    return text(BatchColumn::batchClass());
}

void VUKBatch::setBatchClass(const QString &value)
{
    setText(BatchColumn::batchClass(), value);
}

VUKDocumentList VUKBatch::documents() const
{
    return as<VUKDocument>(related(kVUKDocumentTableName, VUKBatchColumns::Document::batchId(), batchId()));
}

VUKKeyerList VUKBatch::keyers() const
{
    return as<VUKKeyer>(related(kVUKKeyerTableName, VUKBatchColumns::Keyer::batchId(), batchId()));
}

VUKKeyingSessionList VUKBatch::keyingSessions() const
{
    return as<VUKKeyingSession>(
        related(kVUKKeyingSessionTableName, VUKBatchColumns::KeyingSession::batchId(), batchId()));
}

// The first parameter is unnamed because the options do not affect the walk. A visitor that needs
// a certain type must test the type it is given, not its position in the walk.
void VUKBatch::enumerateRejectionTypesMapWithOptions(int, const RejectionTypeVisitor &block)
{
    // Built once, kept for the process's lifetime.
    static const QHash<qint32, QString> rejectionTypes{{0, QStringLiteral("None")}, {1, QStringLiteral("Keyer")}};
    for (auto it = rejectionTypes.cbegin(); it != rejectionTypes.cend(); ++it) {
        // Starts as false for each type, so a visitor that wants to go on need not touch it.
        bool stop = false;
        block(it.key(), it.value(), stop);
        if (stop)
            return;
    }
}
