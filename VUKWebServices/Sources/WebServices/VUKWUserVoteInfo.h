#pragma once

#include "VUKWSurveyOptionInfo.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The current vote and the user's part in it, as GetUserVoteInfo hands it
// out: the question and its description, its time span, how many keyed
// records earn a vote, its page, the user's available and used votes, the
// user's records and those still needed for the next vote, and the options
// in the service's order. Texts and dates are null where the service sent
// none. An immutable value like the other records; its options are its own
// copy.
class VUKWUserVoteInfo {
public:
    VUKWUserVoteInfo(QString surveyQuestion, QString surveyDescription, QDateTime surveyStartDate,
        QDateTime surveyEndDate, qint64 surveyRecordsPerVote, QString surveyURL, qint64 userAvailableVoteCount,
        qint64 userUsedVoteCount, qint64 userRecordCount, qint64 userRecordCountToNextVote,
        QList<VUKWSurveyOptionInfo> surveyOptions);

    const QString &surveyQuestion() const { return m_surveyQuestion; }
    const QString &surveyDescription() const { return m_surveyDescription; }
    const QDateTime &surveyStartDate() const { return m_surveyStartDate; }
    const QDateTime &surveyEndDate() const { return m_surveyEndDate; }
    qint64 surveyRecordsPerVote() const { return m_surveyRecordsPerVote; }
    const QString &surveyURL() const { return m_surveyURL; }
    qint64 userAvailableVoteCount() const { return m_userAvailableVoteCount; }
    qint64 userUsedVoteCount() const { return m_userUsedVoteCount; }
    qint64 userRecordCount() const { return m_userRecordCount; }
    qint64 userRecordCountToNextVote() const { return m_userRecordCountToNextVote; }
    const QList<VUKWSurveyOptionInfo> &surveyOptions() const { return m_surveyOptions; }

    QString debugDescription() const;

private:
    QString m_surveyQuestion;
    QString m_surveyDescription;
    QDateTime m_surveyStartDate;
    QDateTime m_surveyEndDate;
    qint64 m_surveyRecordsPerVote;
    QString m_surveyURL;
    qint64 m_userAvailableVoteCount;
    qint64 m_userUsedVoteCount;
    qint64 m_userRecordCount;
    qint64 m_userRecordCountToNextVote;
    QList<VUKWSurveyOptionInfo> m_surveyOptions;
};
