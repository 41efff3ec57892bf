#pragma once

#include <QString>

// One project that offers image sets, as GetAvailableProjects lists it. An
// immutable value: copies are independent objects with the same values;
// there is no equality of its own. Texts are null where the service sent
// none.
class VUKWProjectRecord {
public:
    VUKWProjectRecord(QString projectId, QString projectName, QString projectDescription, QString documentLanguage,
        qint64 numberOfBatchesToKey, qint64 numberOfBatchesToArbitrate, qint64 numberOfBatchesToReview,
        double percentComplete, qint64 difficulty, QString locationCodes);

    const QString &projectId() const { return m_projectId; }
    const QString &projectName() const { return m_projectName; }
    const QString &projectDescription() const { return m_projectDescription; }
    // The language code of the project's documents.
    const QString &documentLanguage() const { return m_documentLanguage; }
    qint64 numberOfBatchesToKey() const { return m_numberOfBatchesToKey; }
    qint64 numberOfBatchesToArbitrate() const { return m_numberOfBatchesToArbitrate; }
    qint64 numberOfBatchesToReview() const { return m_numberOfBatchesToReview; }
    // Not stored: the sets to arbitrate and to review together.
    qint64 numberOfBatchesToReviewAndArbitrate() const
    {
        return numberOfBatchesToArbitrate() + numberOfBatchesToReview();
    }
    double percentComplete() const { return m_percentComplete; }
    qint64 difficulty() const { return m_difficulty; }
    const QString &locationCodes() const { return m_locationCodes; }

    // "\n<VUKWProjectRecord: address>\n{\n  projectId: ...\n}" (never shown to
    // users).
    QString debugDescription() const;

private:
    QString m_projectId;
    QString m_projectName;
    QString m_projectDescription;
    QString m_documentLanguage;
    qint64 m_numberOfBatchesToKey;
    qint64 m_numberOfBatchesToArbitrate;
    qint64 m_numberOfBatchesToReview;
    double m_percentComplete;
    qint64 m_difficulty;
    QString m_locationCodes;
};
