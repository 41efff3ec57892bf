#pragma once

#include "VUKBatchRecord.h"
#include "VUKBatchRecordPointers.h"

#include <QString>

#include <optional>

// The person who keys the set; the keyer of a new file has oid 0.
class VUKKeyer : public VUKBatchRecord {
public:
    QString tableName() const override;

    // The key that fields refer to.
    qint64 oid() const;
    void setOid(qint64 value);
    std::optional<qint64> batchId() const;
    void setBatchId(std::optional<qint64> value);
    QString userid() const;
    void setUserid(const QString &value);
    QString username() const;
    void setUsername(const QString &value);

    // Relations: the Batch whose batchId is this one's (none at once when this
    // batchId is none); the fields and keying sessions whose refKeyerId is
    // this oid.
    VUKBatchPtr batch() const;
    // Stores the batch's batchId (none for none).
    void setBatch(const VUKBatch *batch);
    VUKFieldList fields() const;
    VUKKeyingSessionList keyingSessions() const;
};
