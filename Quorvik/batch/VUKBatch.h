#pragma once

#include "VUKBatchRecord.h"
#include "VUKBatchRecordPointers.h"

#include <QString>
#include <functional>

// The image set: one record per batch file, the first root record.
class VUKBatch : public VUKBatchRecord {
public:
    QString tableName() const override;

    qint64 oid() const;
    void setOid(qint64 value);
    // The set's id given by the keying service.
    qint64 batchId() const;
    void setBatchId(qint64 value);
    QString name() const;
    void setName(const QString &value);
    // Empty while the set is not rejected; the name of its rejection type
    // once the user rejected it.
    QString status() const;
    void setStatus(const QString &value);
    QString task() const;
    void setTask(const QString &value);
    // "External" for every set the application opens.
    QString batchClass() const;
    void setBatchClass(const QString &value);

    // Relations: the documents, keyers and keying sessions whose batchId is
    // this one's, in insertion order.
    VUKDocumentList documents() const;
    VUKKeyerList keyers() const;
    VUKKeyingSessionList keyingSessions() const;

    // Rejection types and the names stored in `status` when a set is
    // rejected: 0 "None", 1 "Keyer". Calls `block` once per type until it
    // sets `stop`, in the map's own order (not fixed). The walk is serial on
    // the calling thread, which the enumeration options (concurrent or not)
    // all allow.
    using RejectionTypeVisitor = std::function<void(qint32 type, const QString &name, bool &stop)>;
    static void enumerateRejectionTypesMapWithOptions(int options, const RejectionTypeVisitor &block);
};
