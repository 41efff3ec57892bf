#pragma once

#include <QString>

#include <cstdint>

// One cancelled image set, as GetCancelledBatches lists it. An immutable
// value like the other records; `keyer` holds the KeyerType number
// ("Reviewer" 0, "Keyer" 1, "None" 2; -1 unknown).
class VUKWCancelBatchRecord {
public:
    VUKWCancelBatchRecord(std::int64_t batchId, QString batchName, QString projectId, QString projectName,
        std::int32_t keyer, qint64 cancelCount, QString explanation, QString documentLanguage, double percentComplete,
        qint64 difficulty);

    // The cancelled set's id (the message's batchInstanceID).
    std::int64_t batchId() const { return m_batchId; }
    const QString &batchName() const { return m_batchName; }
    const QString &projectId() const { return m_projectId; }
    const QString &projectName() const { return m_projectName; }
    std::int32_t keyer() const { return m_keyer; }
    qint64 cancelCount() const { return m_cancelCount; }
    const QString &explanation() const { return m_explanation; }
    const QString &documentLanguage() const { return m_documentLanguage; }
    double percentComplete() const { return m_percentComplete; }
    qint64 difficulty() const { return m_difficulty; }

    QString debugDescription() const;

private:
    std::int64_t m_batchId;
    QString m_batchName;
    QString m_projectId;
    QString m_projectName;
    std::int32_t m_keyer;
    qint64 m_cancelCount;
    QString m_explanation;
    QString m_documentLanguage;
    double m_percentComplete;
    qint64 m_difficulty;
};
