/*
 * Supplies the reads that replace unset values with defaults, and the copy that makes those
 * defaults permanent.
 */
#include "VUKSSession.h"

#include "VUKSText.h"

std::shared_ptr<VUKSSession> VUKSSession::copy() const
{
    // Copies every member first; the lines below then overwrite those read with a default. The
    // operator is not among them, so an unset one stays null in the copy.
    auto session = std::make_shared<VUKSSession>(*this);
    session->m_stepType = stepType();
    session->m_lastDocDate = lastDocDate();
    session->m_siteID = siteID();
    session->m_station = station();
    session->m_errorMessage = errorMessage();
    return session;
}

QString VUKSSession::stepType() const
{
    return VUKSText::orEmpty(m_stepType);
}

QDateTime VUKSSession::lastDocDate() const
{
    // The substitute is not stored, so repeated reads of an unset date can differ.
    return m_lastDocDate.value_or(QDateTime::currentDateTimeUtc());
}

void VUKSSession::setLastDocDate(const QDateTime &lastDocDate)
{
    if (lastDocDate.isValid())
        m_lastDocDate = lastDocDate.toUTC();
    else
        m_lastDocDate.reset();
}

QString VUKSSession::siteID() const
{
    return VUKSText::orEmpty(m_siteID);
}

QString VUKSSession::operater() const
{
    return VUKSText::orEmpty(m_sessionOperator);
}

QString VUKSSession::station() const
{
    return VUKSText::orEmpty(m_station);
}

QString VUKSSession::errorMessage() const
{
    return VUKSText::orEmpty(m_errorMessage);
}
