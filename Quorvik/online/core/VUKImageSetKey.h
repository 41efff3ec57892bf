#pragma once

#include "VUKConfigBatch.h"

#include <QHashFunctions>
#include <QString>

// Which image set a row of the list stands for: its project and its id. Set
// names are the service's and may repeat (two projects, or two sets of one
// project, named alike), so the list, opening, submitting, returning, the
// automatic submission and the download allowance find sets by this key,
// never by name.
struct VUKImageSetKey {
    QString projectId;
    qint64 batchId = 0;

    static VUKImageSetKey of(const VUKConfigBatch &batch) { return {batch.projectId(), batch.batchId()}; }

    // No set: the default key.
    bool isNull() const { return projectId.isEmpty() && batchId == 0; }
    bool operator==(const VUKImageSetKey &other) const = default;
};

inline size_t qHash(const VUKImageSetKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.projectId, key.batchId);
}
