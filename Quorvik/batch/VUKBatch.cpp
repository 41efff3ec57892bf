#include "VUKBatch.h"

#include "VUKBatchConstants.h"
#include "VUKDocument.h"
#include "VUKKeyer.h"
#include "VUKKeyingSession.h"

#include <QHash>

QString VUKBatch::tableName() const
{
    return kVUKBatchTableName;
}

qint64 VUKBatch::oid() const
{
    return integer(QStringLiteral("oid"));
}

void VUKBatch::setOid(qint64 value)
{
    setInteger(QStringLiteral("oid"), value);
}

qint64 VUKBatch::batchId() const
{
    return integer(QStringLiteral("batchId"));
}

void VUKBatch::setBatchId(qint64 value)
{
    setInteger(QStringLiteral("batchId"), value);
}

QString VUKBatch::name() const
{
    return text(QStringLiteral("name"));
}

void VUKBatch::setName(const QString &value)
{
    setText(QStringLiteral("name"), value);
}

QString VUKBatch::status() const
{
    return text(QStringLiteral("status"));
}

void VUKBatch::setStatus(const QString &value)
{
    setText(QStringLiteral("status"), value);
}

QString VUKBatch::task() const
{
    return text(QStringLiteral("task"));
}

void VUKBatch::setTask(const QString &value)
{
    setText(QStringLiteral("task"), value);
}

QString VUKBatch::batchClass() const
{
    return text(QStringLiteral("batchClass"));
}

void VUKBatch::setBatchClass(const QString &value)
{
    setText(QStringLiteral("batchClass"), value);
}

VUKDocumentList VUKBatch::documents() const
{
    return as<VUKDocument>(related(kVUKDocumentTableName, QStringLiteral("batchId"), batchId()));
}

VUKKeyerList VUKBatch::keyers() const
{
    return as<VUKKeyer>(related(kVUKKeyerTableName, QStringLiteral("batchId"), batchId()));
}

VUKKeyingSessionList VUKBatch::keyingSessions() const
{
    return as<VUKKeyingSession>(related(kVUKKeyingSessionTableName, QStringLiteral("batchId"), batchId()));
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
