#pragma once

#include "VUKSBatch.h"
#include "VUKSSession.h"

#include <memory>

// The content of one statistics file: the batch and its sessions, oldest first.
class VUKSStatistics {
public:
    VUKSStatistics() = default;

    // Null while unset.
    std::shared_ptr<VUKSBatch> batch() const { return m_batch; }
    void setBatch(std::shared_ptr<VUKSBatch> batch) { m_batch = std::move(batch); }

    const VUKSSessionList &sessionList() const { return m_sessionList; }
    VUKSSessionList &sessionList() { return m_sessionList; }
    void setSessionList(VUKSSessionList sessionList) { m_sessionList = std::move(sessionList); }

    // Copies of the sessions whose site id equals `siteId` exactly, in list
    // order. Case always counts: `ignoreCase` is accepted for callers that pass
    // it and changes nothing.
    VUKSSessionList copySessionListBySiteId(const QString &siteId, bool ignoreCase) const;

    // A new record with a copy of the batch and the sessions above; this
    // record is left unchanged.
    std::unique_ptr<VUKSStatistics> copyBySiteId(const QString &siteId, bool ignoreCase) const;

private:
    std::shared_ptr<VUKSBatch> m_batch;
    VUKSSessionList m_sessionList;
};
