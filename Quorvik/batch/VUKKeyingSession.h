#pragma once

#include "VUKBatchRecord.h"
#include "VUKBatchRecordPointers.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A keying session carried in the file; the application sets none of its values
// (its keying statistics go to the statistics file). The dates are kept as the
// stored text, so that the file carries whatever form the service gave them.
class VUKKeyingSession : public VUKBatchRecord {
public:
    QString tableName() const override;

    qint64 oid() const;
    void setOid(qint64 value);
    qint64 refKeyerId() const;
    void setRefKeyerId(qint64 value);
    qint64 fieldsKeyed() const;
    void setFieldsKeyed(qint64 value);
    qint64 elapsedTime() const;
    void setElapsedTime(qint64 value);
    qint64 pauseTime() const;
    void setPauseTime(qint64 value);
    qint64 keyStrokes() const;
    void setKeyStrokes(qint64 value);
    std::optional<qint64> batchId() const;
    void setBatchId(std::optional<qint64> value);
    QString station() const;
    void setStation(const QString &value);

    // The dates as "MM/dd/yyyy HH:mm:ss" in GMT; an invalid date when unset or
    // stored in another form.
    QDateTime dateTime() const;
    void setDateTime(const QDateTime &value);
    QDateTime startTime() const;
    void setStartTime(const QDateTime &value);
    QDateTime stopTime() const;
    void setStopTime(const QDateTime &value);

    // Relations: the Batch whose batchId is this one's (none at once when this
    // batchId is none) and the keyer whose oid is refKeyerId.
    VUKBatchPtr batch() const;
    // Stores the batch's batchId (none for none).
    void setBatch(const VUKBatch *batch);
    VUKKeyerPtr keyer() const;
    // Stores the keyer's oid (0 for none).
    void setKeyer(const VUKKeyer *keyer);

private:
    QDateTime date(const QString &key) const;
    void setDate(const QString &key, const QDateTime &value);
};
