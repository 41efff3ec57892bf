/*
 * Fills the vote record and renders it for debugging. The constructor moves its by-value texts,
 * dates and option list into the members, and debugDescription reads them back, turning the
 * options into a nested list.
 */
#include "VUKWUserVoteInfo.h"

#include "VUKWDescription.h"

// The last four counts are neighbours of one type, so the compiler accepts them in a wrong order:
// available votes, used votes, records, records to the next vote.
VUKWUserVoteInfo::VUKWUserVoteInfo(QString surveyQuestion, QString surveyDescription, QDateTime surveyStartDate,
    QDateTime surveyEndDate, qint64 surveyRecordsPerVote, QString surveyURL, qint64 userAvailableVoteCount,
    qint64 userUsedVoteCount, qint64 userRecordCount, qint64 userRecordCountToNextVote,
    QList<VUKWSurveyOptionInfo> surveyOptions)
    : m_surveyQuestion(std::move(surveyQuestion)),
      m_surveyDescription(std::move(surveyDescription)),
      m_surveyStartDate(std::move(surveyStartDate)),
      m_surveyEndDate(std::move(surveyEndDate)),
      m_surveyRecordsPerVote(surveyRecordsPerVote),
      m_surveyURL(std::move(surveyURL)),
      m_userAvailableVoteCount(userAvailableVoteCount),
      m_userUsedVoteCount(userUsedVoteCount),
      m_userRecordCount(userRecordCount),
      m_userRecordCountToNextVote(userRecordCountToNextVote),
      m_surveyOptions(std::move(surveyOptions))
{
}

QString VUKWUserVoteInfo::debugDescription() const
{
    using D = VUKWDescription;
    // Each option describes itself, and the results are collected as description objects, not as
    // text, so that D::list can nest them. A vote without options passes an empty list.
    QList<D> options;
    for (const VUKWSurveyOptionInfo &option : m_surveyOptions)
        options.append(option.description());
    return D::object(QStringLiteral("VUKWUserVoteInfo"), this,
        {{QStringLiteral("surveyQuestion"), D::text(m_surveyQuestion)},
            {QStringLiteral("surveyDescription"), D::text(m_surveyDescription)},
            {QStringLiteral("surveyStartDate"), D::date(m_surveyStartDate)},
            {QStringLiteral("surveyEndDate"), D::date(m_surveyEndDate)},
            {QStringLiteral("surveyRecordsPerVote"), D::number(m_surveyRecordsPerVote)},
            {QStringLiteral("surveyURL"), D::text(m_surveyURL)},
            {QStringLiteral("userAvailableVoteCount"), D::number(m_userAvailableVoteCount)},
            {QStringLiteral("userUsedVoteCount"), D::number(m_userUsedVoteCount)},
            {QStringLiteral("userRecordCount"), D::number(m_userRecordCount)},
            {QStringLiteral("userRecordCountToNextVote"), D::number(m_userRecordCountToNextVote)},
            {QStringLiteral("surveyOptions"), D::list(options)}})
        .debugDescription();
}
