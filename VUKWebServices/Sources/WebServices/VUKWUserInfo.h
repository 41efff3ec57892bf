#pragma once

#include <QDateTime>
#include <QString>

// A user's keying figures, as GetUserInfo and GetUserInfoRecent hand them
// out: the user's GUID text, since when the figures count, how many records
// and how accurate (a percentage). Null texts and dates where the service
// sent none. An immutable value like the other records.
class VUKWUserInfo {
public:
    VUKWUserInfo(QString userId, QDateTime startDate, qint64 recordCount, qint64 accuracyRate);

    const QString &userId() const { return m_userId; }
    const QDateTime &startDate() const { return m_startDate; }
    qint64 recordCount() const { return m_recordCount; }
    qint64 accuracyRate() const { return m_accuracyRate; }

    QString debugDescription() const;

private:
    QString m_userId;
    QDateTime m_startDate;
    qint64 m_recordCount;
    qint64 m_accuracyRate;
};
