/*
 * Fills a project record once from its ten values and renders it as text for debugging. The values
 * are stored as given, with no range check and no check that the counts and the percentage agree.
 */
#include "VUKWProjectRecord.h"

#include "VUKWDescription.h"

// The three batch counts stand side by side with the same type, so a caller that swaps two of them
// still compiles; the order is key, arbitrate, review. Texts are taken by value and moved, which
// keeps a null text null.
VUKWProjectRecord::VUKWProjectRecord(QString projectId, QString projectName, QString projectDescription,
    QString documentLanguage, qint64 numberOfBatchesToKey, qint64 numberOfBatchesToArbitrate,
    qint64 numberOfBatchesToReview, double percentComplete, qint64 difficulty, QString locationCodes)
    : m_projectId(std::move(projectId)),
      m_projectName(std::move(projectName)),
      m_projectDescription(std::move(projectDescription)),
      m_documentLanguage(std::move(documentLanguage)),
      m_numberOfBatchesToKey(numberOfBatchesToKey),
      m_numberOfBatchesToArbitrate(numberOfBatchesToArbitrate),
      m_numberOfBatchesToReview(numberOfBatchesToReview),
      m_percentComplete(percentComplete),
      m_difficulty(difficulty),
      m_locationCodes(std::move(locationCodes))
{
}

QString VUKWProjectRecord::debugDescription() const
{
    using D = VUKWDescription;
    // The combined count is worked out at this moment from two stored ones: 3 to arbitrate and 4
    // to review print as 7. Passing `this` makes a copy print its own address.
    return D::object(QStringLiteral("VUKWProjectRecord"), this,
        {{QStringLiteral("projectId"), D::text(m_projectId)}, {QStringLiteral("projectName"), D::text(m_projectName)},
            {QStringLiteral("projectDescription"), D::text(m_projectDescription)},
            {QStringLiteral("documentLanguage"), D::text(m_documentLanguage)},
            {QStringLiteral("numberOfBatchesToKey"), D::number(m_numberOfBatchesToKey)},
            {QStringLiteral("numberOfBatchesToArbitrate"), D::number(m_numberOfBatchesToArbitrate)},
            {QStringLiteral("numberOfBatchesToReview"), D::number(m_numberOfBatchesToReview)},
            {QStringLiteral("numberOfBatchesToReviewAndArbitrate"), D::number(numberOfBatchesToReviewAndArbitrate())},
            {QStringLiteral("percentComplete"), D::number(m_percentComplete)},
            {QStringLiteral("difficulty"), D::number(m_difficulty)},
            {QStringLiteral("locationCodes"), D::text(m_locationCodes)}})
        .debugDescription();
}
