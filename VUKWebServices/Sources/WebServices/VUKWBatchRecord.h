#pragma once

#include "VUKWDescription.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

// One image set, as GetBatch and GetSpecificBatch hand it out. An immutable
// value: copies are independent objects with the same values; there is no
// equality of its own. Texts and the date are null where the service sent
// none; `keyer` and `status` hold the wire numbers, -1 for a text the client
// does not know.
class VUKWBatchRecord {
public:
    VUKWBatchRecord(std::int64_t batchId, QString batchName, std::int32_t keyer, std::int32_t status,
        QDateTime expirationDate, QString projectId, QString projectName, qint64 documentCount, QString imagePath);

    std::int64_t batchId() const { return m_batchId; }
    const QString &batchName() const { return m_batchName; }
    // KeyerType: "Reviewer" 0, "Keyer" 1, "None" 2; -1 unknown.
    std::int32_t keyer() const { return m_keyer; }
    // batchStatus: "None" 0, "Ready" 1, "Locked" 2, "Completed" 3,
    // "Canceled" 4, "TimedOut" 5, "Rejected" 6; -1 unknown.
    std::int32_t status() const { return m_status; }
    const QDateTime &expirationDate() const { return m_expirationDate; }
    const QString &projectId() const { return m_projectId; }
    const QString &projectName() const { return m_projectName; }
    qint64 documentCount() const { return m_documentCount; }
    // The image path as the service sends it (not checked: callers check it
    // before it names a file).
    const QString &imagePath() const { return m_imagePath; }

    QString debugDescription() const;

private:
    friend class VUKWStartNowBatchRecord;
    QList<VUKWDescription::Entry> descriptionProperties() const;

    std::int64_t m_batchId;
    QString m_batchName;
    std::int32_t m_keyer;
    std::int32_t m_status;
    QDateTime m_expirationDate;
    QString m_projectId;
    QString m_projectName;
    qint64 m_documentCount;
    QString m_imagePath;
};
