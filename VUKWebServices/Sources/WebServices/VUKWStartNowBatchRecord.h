#pragma once

#include "VUKWBatchRecord.h"

// One image set with its language, progress and difficulty, as
// GetStartNowBatch hands it out: the nine properties of VUKWBatchRecord with
// the same meanings, then three more. Not a batch record itself (it is not
// accepted where one is). An immutable value like the other records.
class VUKWStartNowBatchRecord {
public:
    VUKWStartNowBatchRecord(std::int64_t batchId, QString batchName, std::int32_t keyer, std::int32_t status,
        QDateTime expirationDate, QString projectId, QString projectName, qint64 documentCount, QString imagePath,
        QString documentLanguage, double percentComplete, qint64 difficulty);

    std::int64_t batchId() const { return m_batch.batchId(); }
    const QString &batchName() const { return m_batch.batchName(); }
    std::int32_t keyer() const { return m_batch.keyer(); }
    std::int32_t status() const { return m_batch.status(); }
    const QDateTime &expirationDate() const { return m_batch.expirationDate(); }
    const QString &projectId() const { return m_batch.projectId(); }
    const QString &projectName() const { return m_batch.projectName(); }
    qint64 documentCount() const { return m_batch.documentCount(); }
    const QString &imagePath() const { return m_batch.imagePath(); }
    const QString &documentLanguage() const { return m_documentLanguage; }
    double percentComplete() const { return m_percentComplete; }
    qint64 difficulty() const { return m_difficulty; }

    QString debugDescription() const;

private:
    VUKWBatchRecord m_batch;
    QString m_documentLanguage;
    double m_percentComplete;
    qint64 m_difficulty;
};
