/*
 * Stores the values of one batch record and lists them for debugging as name and value pairs, in
 * the order of the constructor's parameters.
 */
#include "VUKWCancelBatchRecord.h"

#include "VUKWDescription.h"

// The batch name, project id and project name are neighbours of the same type, so the compiler
// does not notice when a caller swaps them. Numbers are not checked against a range: a
// percentComplete of 120 is stored as 120.
VUKWCancelBatchRecord::VUKWCancelBatchRecord(std::int64_t batchId, QString batchName, QString projectId,
    QString projectName, std::int32_t keyer, qint64 cancelCount, QString explanation, QString documentLanguage,
    double percentComplete, qint64 difficulty)
    : m_batchId(batchId),
      m_batchName(std::move(batchName)),
      m_projectId(std::move(projectId)),
      m_projectName(std::move(projectName)),
      m_keyer(keyer),
      m_cancelCount(cancelCount),
      m_explanation(std::move(explanation)),
      m_documentLanguage(std::move(documentLanguage)),
      m_percentComplete(percentComplete),
      m_difficulty(difficulty)
{
}

QString VUKWCancelBatchRecord::debugDescription() const
{
    using D = VUKWDescription;
    // The entry names are written out by hand, so a renamed or added member has to be changed here
    // as well.
    return D::object(QStringLiteral("VUKWCancelBatchRecord"), this,
        {{QStringLiteral("batchId"), D::number(m_batchId)}, {QStringLiteral("batchName"), D::text(m_batchName)},
            {QStringLiteral("projectId"), D::text(m_projectId)},
            {QStringLiteral("projectName"), D::text(m_projectName)}, {QStringLiteral("keyer"), D::number(m_keyer)},
            {QStringLiteral("cancelCount"), D::number(m_cancelCount)},
            {QStringLiteral("explanation"), D::text(m_explanation)},
            {QStringLiteral("documentLanguage"), D::text(m_documentLanguage)},
            {QStringLiteral("percentComplete"), D::number(m_percentComplete)},
            {QStringLiteral("difficulty"), D::number(m_difficulty)}})
        .debugDescription();
}
