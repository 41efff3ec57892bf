/*
 * Holds the values of one vote option and describes them as a named object for dumps.
 */
#include "VUKWSurveyOptionInfo.h"

#include "VUKWDescription.h"

VUKWSurveyOptionInfo::VUKWSurveyOptionInfo(
    qint64 surveyOptionID, QString surveyOption, qint64 optionOrder, qint64 voteCount)
    : m_surveyOptionID(surveyOptionID),
      m_surveyOption(std::move(surveyOption)),
      m_optionOrder(optionOrder),
      m_voteCount(voteCount)
{
}

VUKWDescription VUKWSurveyOptionInfo::description() const
{
    using D = VUKWDescription;
    // The description is built anew on each call, with the object's own address and the fields in
    // declaration order.
    return D::object(QStringLiteral("VUKWSurveyOptionInfo"), this,
        {{QStringLiteral("surveyOptionID"), D::number(m_surveyOptionID)},
            {QStringLiteral("surveyOption"), D::text(m_surveyOption)},
            {QStringLiteral("optionOrder"), D::number(m_optionOrder)},
            {QStringLiteral("voteCount"), D::number(m_voteCount)}});
}

QString VUKWSurveyOptionInfo::debugDescription() const
{
    // Goes through description, so the option reads the same alone and inside a vote's dump.
    return description().debugDescription();
}
