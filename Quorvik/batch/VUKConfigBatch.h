#pragma once

#include "VUKConfigRecord.h"

#include <QDateTime>
#include <QString>

#include <memory>

// One downloaded image set in the local batch catalogue (table "Batch"): its
// id, name, project, expiry and document count, and the keyer type under which
// the service gave it out ("role").
//
// Two numberings are stored by name, both the keying service's: batch
// statuses and keyer types. The keyer types here are not the open set's
// `keyType` (0 none, 1 keying, 2 review): opening a set maps between them.
class VUKConfigBatch : public VUKConfigRecord {
public:
    enum BatchStatus : qint32 {
        BatchStatusNone = 0,
        BatchStatusReady = 1,
        BatchStatusLocked = 2,
        BatchStatusCompleted = 3,
        BatchStatusCanceled = 4,
        BatchStatusTimeout = 5,
        BatchStatusRejected = 6,
    };
    enum KeyerType : qint32 {
        KeyerTypeReviewer = 0,
        KeyerTypeKeyer = 1,
        KeyerTypeNone = 2,
    };

    QString tableName() const override;

    qint64 batchId() const;
    void setBatchId(qint64 value);
    QString batchName() const;
    void setBatchName(const QString &value);
    // The keyer type's name: "Reviewer", "Keyer" or "None".
    QString role() const;
    void setRole(const QString &value);
    QString statusName() const;
    void setStatusName(const QString &value);
    qint64 status() const;
    void setStatus(qint64 value);
    // Invalid when the row has none.
    QDateTime expirationDate() const;
    void setExpirationDate(const QDateTime &value);
    QString projectId() const;
    void setProjectId(const QString &value);
    QString projectName() const;
    void setProjectName(const QString &value);
    qint64 documentCount() const;
    void setDocumentCount(qint64 value);
    QString imagePath() const;
    void setImagePath(const QString &value);

    // "None", "Ready", "Locked", "Completed", "Canceled", "Timeout", "Rejected";
    // a null text for a value outside the table.
    static QString stringFromBatchStatus(qint32 status);
    // The status a name stands for (exact case); 0 ("None") for any other text.
    static qint32 batchStatusFromString(const QString &name);
    // "Reviewer", "Keyer", "None"; a null text for a value outside the table.
    static QString stringFromKeyerType(qint32 keyerType);
    // The keyer type a name stands for (exact case); 2 ("None") for any other
    // text, the empty and the null text included.
    static qint32 keyerTypeFromString(const QString &name);
};

using VUKConfigBatchPtr = std::shared_ptr<VUKConfigBatch>;
