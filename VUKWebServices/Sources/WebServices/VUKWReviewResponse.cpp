/*
 * Stores an option id and a comment without checking either, and lists both under their names,
 * through VUKWDescription, as text for debugging.
 */
#include "VUKWReviewResponse.h"

#include "VUKWDescription.h"

VUKWReviewResponse::VUKWReviewResponse(qint64 reviewOptionId, QString comment)
    : m_reviewOptionId(reviewOptionId), m_comment(std::move(comment))
{
}

QString VUKWReviewResponse::debugDescription() const
{
    using D = VUKWDescription;
    return D::object(QStringLiteral("VUKWReviewResponse"), this,
        {{QStringLiteral("reviewOptionId"), D::number(m_reviewOptionId)},
            {QStringLiteral("comment"), D::text(m_comment)}})
        .debugDescription();
}
