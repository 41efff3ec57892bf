#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// One keying session: one opening of an image set for keying or review, with
// its times and counts. A new session has every text and the date unset and
// every counter 0. Texts with a default read as empty while unset; the tool
// version and the operator read as null QStrings while unset.
class VUKSSession {
public:
    VUKSSession() = default;

    // A new session holding every value as read: an unset date becomes the
    // current time, unset texts with a default become empty texts.
    std::shared_ptr<VUKSSession> copy() const;

    QString stepType() const;
    void setStepType(const QString &stepType) { m_stepType = stepType; }

    QString toolVersion() const { return m_toolVersion; }
    void setToolVersion(const QString &toolVersion) { m_toolVersion = toolVersion; }

    // The time of the last save, in UTC; the current time while unset. An
    // invalid date unsets it.
    QDateTime lastDocDate() const;
    void setLastDocDate(const QDateTime &lastDocDate);

    QString siteID() const;
    void setSiteID(const QString &siteID) { m_siteID = siteID; }

    QString sessionOperator() const { return m_sessionOperator; }
    void setSessionOperator(const QString &sessionOperator) { m_sessionOperator = sessionOperator; }
    // The operator, or the empty text while unset.
    QString operater() const;

    QString station() const;
    void setStation(const QString &station) { m_station = station; }

    qint64 secondsElapsed() const { return m_secondsElapsed; }
    void setSecondsElapsed(qint64 value) { m_secondsElapsed = value; }
    qint64 secondsPaused() const { return m_secondsPaused; }
    void setSecondsPaused(qint64 value) { m_secondsPaused = value; }
    qint64 dataEntryKeyCount() const { return m_dataEntryKeyCount; }
    void setDataEntryKeyCount(qint64 value) { m_dataEntryKeyCount = value; }
    qint64 dataDeletionKeyCount() const { return m_dataDeletionKeyCount; }
    void setDataDeletionKeyCount(qint64 value) { m_dataDeletionKeyCount = value; }
    qint64 otherKeyCount() const { return m_otherKeyCount; }
    void setOtherKeyCount(qint64 value) { m_otherKeyCount = value; }
    qint64 documentsProcessedCount() const { return m_documentsProcessedCount; }
    void setDocumentsProcessedCount(qint64 value) { m_documentsProcessedCount = value; }
    qint64 recordsProcessedCount() const { return m_recordsProcessedCount; }
    void setRecordsProcessedCount(qint64 value) { m_recordsProcessedCount = value; }
    qint64 fieldsProcessedCount() const { return m_fieldsProcessedCount; }
    void setFieldsProcessedCount(qint64 value) { m_fieldsProcessedCount = value; }
    qint64 recordCount() const { return m_recordCount; }
    void setRecordCount(qint64 value) { m_recordCount = value; }
    qint64 characterCount() const { return m_characterCount; }
    void setCharacterCount(qint64 value) { m_characterCount = value; }
    qint64 fieldCount() const { return m_fieldCount; }
    void setFieldCount(qint64 value) { m_fieldCount = value; }
    qint64 aCount() const { return m_aCount; }
    void setACount(qint64 value) { m_aCount = value; }
    qint64 bCount() const { return m_bCount; }
    void setBCount(qint64 value) { m_bCount = value; }
    qint64 cCount() const { return m_cCount; }
    void setCCount(qint64 value) { m_cCount = value; }
    qint64 agreeCount() const { return m_agreeCount; }
    void setAgreeCount(qint64 value) { m_agreeCount = value; }
    qint64 arbitratedRecords() const { return m_arbitratedRecords; }
    void setArbitratedRecords(qint64 value) { m_arbitratedRecords = value; }
    qint64 reviewedCharDiffCount() const { return m_reviewedCharDiffCount; }
    void setReviewedCharDiffCount(qint64 value) { m_reviewedCharDiffCount = value; }

    // Kept in memory only; never written to the file.
    QString errorMessage() const;
    void setErrorMessage(const QString &errorMessage) { m_errorMessage = errorMessage; }

private:
    QString m_stepType;
    QString m_toolVersion;
    std::optional<QDateTime> m_lastDocDate;
    QString m_siteID;
    QString m_sessionOperator;
    QString m_station;
    qint64 m_secondsElapsed = 0;
    qint64 m_secondsPaused = 0;
    qint64 m_dataEntryKeyCount = 0;
    qint64 m_dataDeletionKeyCount = 0;
    qint64 m_otherKeyCount = 0;
    qint64 m_documentsProcessedCount = 0;
    qint64 m_recordsProcessedCount = 0;
    qint64 m_fieldsProcessedCount = 0;
    qint64 m_recordCount = 0;
    qint64 m_characterCount = 0;
    qint64 m_fieldCount = 0;
    qint64 m_aCount = 0;
    qint64 m_bCount = 0;
    qint64 m_cCount = 0;
    qint64 m_agreeCount = 0;
    qint64 m_arbitratedRecords = 0;
    qint64 m_reviewedCharDiffCount = 0;
    QString m_errorMessage;
};

// Sessions are shared: one can sit in a statistics record's list and be the
// manager's current session at once.
using VUKSSessionList = QList<std::shared_ptr<VUKSSession>>;
