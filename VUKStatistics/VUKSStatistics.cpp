/*
 * Makes a separate record with the batch and the sessions of one site, copying both so that they
 * are not shared with the source.
 */
#include "VUKSStatistics.h"

VUKSSessionList VUKSStatistics::copySessionListBySiteId(const QString &siteId, bool) const
{
    VUKSSessionList copies;
    for (const auto &session : m_sessionList) {
        if (session->siteID() == siteId)
            copies.append(session->copy());
    }
    return copies;
}

std::unique_ptr<VUKSStatistics> VUKSStatistics::copyBySiteId(const QString &siteId, bool ignoreCase) const
{
    auto copy = std::make_unique<VUKSStatistics>();
    // A record without a batch gives a copy without one.
    if (m_batch)
        copy->setBatch(m_batch->copy());
    copy->setSessionList(copySessionListBySiteId(siteId, ignoreCase));
    return copy;
}
