/*
 * Builds a review option from its ten values and renders it as text for debugging. Nothing is
 * checked or converted on the way in, so the getters return just what the constructor was given.
 */
#include "VUKWReviewOption.h"

#include "VUKWDescription.h"

// The texts are taken by value and moved into the members. All six have the same type, so the
// compiler cannot notice two languages swapped: callers must keep the order English, French,
// German, Italian, Spanish, Swedish.
VUKWReviewOption::VUKWReviewOption(qint64 reviewOptionID, qint64 optionOrder, bool exclusiveFlag, bool commentFlag,
    QString optionTextEnglish, QString optionTextFrench, QString optionTextGerman, QString optionTextItalian,
    QString optionTextSpanish, QString optionTextSwedish)
    : m_reviewOptionID(reviewOptionID),
      m_optionOrder(optionOrder),
      m_exclusiveFlag(exclusiveFlag),
      m_commentFlag(commentFlag),
      m_optionTextEnglish(std::move(optionTextEnglish)),
      m_optionTextFrench(std::move(optionTextFrench)),
      m_optionTextGerman(std::move(optionTextGerman)),
      m_optionTextItalian(std::move(optionTextItalian)),
      m_optionTextSpanish(std::move(optionTextSpanish)),
      m_optionTextSwedish(std::move(optionTextSwedish))
{
}

QString VUKWReviewOption::debugDescription() const
{
    using D = VUKWDescription;
    // Each name is paired by hand with its member, so a new field appears here only when it is
    // added to this list. The flags are cast to int and passed as 0 or 1.
    return D::object(QStringLiteral("VUKWReviewOption"), this,
        {{QStringLiteral("reviewOptionID"), D::number(m_reviewOptionID)},
            {QStringLiteral("optionOrder"), D::number(m_optionOrder)},
            {QStringLiteral("exclusiveFlag"), D::number(int(m_exclusiveFlag))},
            {QStringLiteral("commentFlag"), D::number(int(m_commentFlag))},
            {QStringLiteral("optionTextEnglish"), D::text(m_optionTextEnglish)},
            {QStringLiteral("optionTextFrench"), D::text(m_optionTextFrench)},
            {QStringLiteral("optionTextGerman"), D::text(m_optionTextGerman)},
            {QStringLiteral("optionTextItalian"), D::text(m_optionTextItalian)},
            {QStringLiteral("optionTextSpanish"), D::text(m_optionTextSpanish)},
            {QStringLiteral("optionTextSwedish"), D::text(m_optionTextSwedish)}})
        .debugDescription();
}
