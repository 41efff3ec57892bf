/*
 * Counts the live claims on each key under one mutex.
 */
#include "VUKClaims.h"

#include <QMutexLocker>

VUKClaims::Claim::Claim(VUKClaims &claims, QString key) : m_claims(claims), m_key(std::move(key))
{
    QMutexLocker lock(&m_claims.m_mutex);
    ++m_claims.m_counts[m_key];
}

VUKClaims::Claim::~Claim()
{
    QMutexLocker lock(&m_claims.m_mutex);
    // Lookups ask whether the key is present, not for its count, so it must go at zero: two claims
    // count 2, then 1, then the entry is removed.
    if (--m_claims.m_counts[m_key] <= 0)
        m_claims.m_counts.remove(m_key);
}

bool VUKClaims::isClaimed(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_counts.contains(key);
}

void VUKClaims::whileHeld(const std::function<void(const std::function<bool(const QString &key)> &claimed)> &work) const
{
    QMutexLocker lock(&m_mutex);
    work([this](const QString &key) { return m_counts.contains(key); });
}
