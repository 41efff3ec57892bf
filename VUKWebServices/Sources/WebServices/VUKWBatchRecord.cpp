/*
 * Stores the values of one batch and renders them for debugging, with the list of entries built
 * apart from the text made of it.
 */
#include "VUKWBatchRecord.h"

// Numbers are stored as given, without a range check, so the -1 of an unknown keyer or status
// passes through unchanged.
VUKWBatchRecord::VUKWBatchRecord(std::int64_t batchId, QString batchName, std::int32_t keyer, std::int32_t status,
    QDateTime expirationDate, QString projectId, QString projectName, qint64 documentCount, QString imagePath)
    : m_batchId(batchId),
      m_batchName(std::move(batchName)),
      m_keyer(keyer),
      m_status(status),
      m_expirationDate(std::move(expirationDate)),
      m_projectId(std::move(projectId)),
      m_projectName(std::move(projectName)),
      m_documentCount(documentCount),
      m_imagePath(std::move(imagePath))
{
}

// Separate from debugDescription so that the friend class VUKWStartNowBatchRecord can reach the
// entries without this class's name around them. A new member shows up in the debug text only once
// it has an entry here.
QList<VUKWDescription::Entry> VUKWBatchRecord::descriptionProperties() const
{
    using D = VUKWDescription;
    return {{QStringLiteral("batchId"), D::number(m_batchId)}, {QStringLiteral("batchName"), D::text(m_batchName)},
        {QStringLiteral("keyer"), D::number(m_keyer)}, {QStringLiteral("status"), D::number(m_status)},
        {QStringLiteral("expirationDate"), D::date(m_expirationDate)},
        {QStringLiteral("projectId"), D::text(m_projectId)}, {QStringLiteral("projectName"), D::text(m_projectName)},
        {QStringLiteral("documentCount"), D::number(m_documentCount)},
        {QStringLiteral("imagePath"), D::text(m_imagePath)}};
}

QString VUKWBatchRecord::debugDescription() const
{
    return VUKWDescription::object(QStringLiteral("VUKWBatchRecord"), this, descriptionProperties()).debugDescription();
}
