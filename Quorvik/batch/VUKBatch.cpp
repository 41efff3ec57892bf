#include "VUKBatch.h"

#include "VUKBatchColumns.h"
#include "VUKBatchConstants.h"
#include "VUKDocument.h"
#include "VUKKeyer.h"
#include "VUKKeyingSession.h"

#include <QHash>

namespace Column = VUKBatchColumns::Batch;

QString VUKBatch::tableName() const
{
    return kVUKBatchTableName;
}

qint64 VUKBatch::oid() const
{
    return integer(Column::oid());
}

void VUKBatch::setOid(qint64 value)
{
    setInteger(Column::oid(), value);
}

qint64 VUKBatch::batchId() const
{
    return integer(Column::batchId());
}

void VUKBatch::setBatchId(qint64 value)
{
    setInteger(Column::batchId(), value);
}

QString VUKBatch::name() const
{
    return text(Column::name());
}

void VUKBatch::setName(const QString &value)
{
    setText(Column::name(), value);
}

QString VUKBatch::status() const
{
    return text(Column::status());
}

void VUKBatch::setStatus(const QString &value)
{
    setText(Column::status(), value);
}

QString VUKBatch::task() const
{
    return text(Column::task());
}

void VUKBatch::setTask(const QString &value)
{
    setText(Column::task(), value);
}

QString VUKBatch::batchClass() const
{
    return text(Column::batchClass());
}

void VUKBatch::setBatchClass(const QString &value)
{
    setText(Column::batchClass(), value);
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

void VUKBatch::enumerateRejectionTypesMapWithOptions(int, const RejectionTypeVisitor &block)
{
    // Built once, kept for the process's lifetime.
    static const QHash<qint32, QString> rejectionTypes{{0, QStringLiteral("None")}, {1, QStringLiteral("Keyer")}};
    for (auto it = rejectionTypes.cbegin(); it != rejectionTypes.cend(); ++it) {
        bool stop = false;
        block(it.key(), it.value(), stop);
        if (stop)
            return;
    }
}
