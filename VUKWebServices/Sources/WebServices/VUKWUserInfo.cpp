/*
 * Fills the record by moving the text and date passed by value, and renders it for debugging
 * through VUKWDescription.
 */
#include "VUKWUserInfo.h"

#include "VUKWDescription.h"

VUKWUserInfo::VUKWUserInfo(QString userId, QDateTime startDate, qint64 recordCount, qint64 accuracyRate)
    : m_userId(std::move(userId)),
      m_startDate(std::move(startDate)),
      m_recordCount(recordCount),
      m_accuracyRate(accuracyRate)
{
}

QString VUKWUserInfo::debugDescription() const
{
    using D = VUKWDescription;
    // Names and values are paired by hand, so a new field shows up only once it is added here.
    return D::object(QStringLiteral("VUKWUserInfo"), this,
        {{QStringLiteral("userId"), D::text(m_userId)}, {QStringLiteral("startDate"), D::date(m_startDate)},
            {QStringLiteral("recordCount"), D::number(m_recordCount)},
            {QStringLiteral("accuracyRate"), D::number(m_accuracyRate)}})
        .debugDescription();
}
