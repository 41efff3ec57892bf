/*
 * Builds the record by handing the nine shared values to an inner batch record and keeping three
 * itself, and dumps both parts as one object.
 */
#include "VUKWStartNowBatchRecord.h"

VUKWStartNowBatchRecord::VUKWStartNowBatchRecord(std::int64_t batchId, QString batchName, std::int32_t keyer,
    std::int32_t status, QDateTime expirationDate, QString projectId, QString projectName, qint64 documentCount,
    QString imagePath, QString documentLanguage, double percentComplete, qint64 difficulty)
    : m_batch(batchId, std::move(batchName), keyer, status, std::move(expirationDate), std::move(projectId),
        std::move(projectName), documentCount, std::move(imagePath)),
      m_documentLanguage(std::move(documentLanguage)),
      m_percentComplete(percentComplete),
      m_difficulty(difficulty)
{
}

QString VUKWStartNowBatchRecord::debugDescription() const
{
    using D = VUKWDescription;
    // The inner record's entries come first and the three own ones follow. The dump carries this
    // class's name and address, so the inner record does not show up as a separate object.
    QList<D::Entry> properties = m_batch.descriptionProperties();
    properties << D::Entry(QStringLiteral("documentLanguage"), D::text(m_documentLanguage))
               << D::Entry(QStringLiteral("percentComplete"), D::number(m_percentComplete))
               << D::Entry(QStringLiteral("difficulty"), D::number(m_difficulty));
    return D::object(QStringLiteral("VUKWStartNowBatchRecord"), this, properties).debugDescription();
}
