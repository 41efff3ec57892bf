#pragma once

#include <QString>

class VUKWDescription;

// One option of the current vote, as GetUserVoteInfo lists it: its id, its
// text (null where the service sent none), its place and the votes it has.
// An immutable value like the other records.
class VUKWSurveyOptionInfo {
public:
    VUKWSurveyOptionInfo(qint64 surveyOptionID, QString surveyOption, qint64 optionOrder, qint64 voteCount);

    qint64 surveyOptionID() const { return m_surveyOptionID; }
    // The option's text.
    const QString &surveyOption() const { return m_surveyOption; }
    qint64 optionOrder() const { return m_optionOrder; }
    qint64 voteCount() const { return m_voteCount; }

    // The record's dump, also as an item of a vote's dump.
    VUKWDescription description() const;
    QString debugDescription() const;

private:
    qint64 m_surveyOptionID;
    QString m_surveyOption;
    qint64 m_optionOrder;
    qint64 m_voteCount;
};
