#pragma once

#include "VUKDDataObject.h"
#include "internal/VUKDSequencedList.h"
#include "internal/VUKDValueKey.h"

#include <QHash>

// The held records of one manager grouped by their value of one property,
// each group in insertion order, so that "the first record whose value is v"
// and "every record whose value is v" are answered without walking the table.
// Kept in step by the manager as records are added, removed and changed.
class VUKDValueIndex {
public:
    using Bucket = VUKDSequencedList<VUKDDataObjectPtr>;

    void insert(const VUKDValueKey &key, quint64 sequence, const VUKDDataObjectPtr &object);
    void remove(const VUKDValueKey &key, quint64 sequence);
    // The records holding the value, or null when none does.
    const Bucket *find(const VUKDValueKey &key) const;

private:
    QHash<VUKDValueKey, Bucket> m_buckets;
};
