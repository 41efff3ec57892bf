/*
 * Keeps one bucket per key, made by the first insert and erased with its last record, so find
 * answers null rather than an empty bucket.
 */
#include "VUKDValueIndex.h"

void VUKDValueIndex::insert(const VUKDValueKey &key, quint64 sequence, const VUKDDataObjectPtr &object)
{
    m_buckets[key].insert(sequence, object);
}

void VUKDValueIndex::remove(const VUKDValueKey &key, quint64 sequence)
{
    const auto found = m_buckets.find(key);
    if (found == m_buckets.end())
        return;
    found->take(sequence);
    if (found->isEmpty())
        m_buckets.erase(found);
}

const VUKDValueIndex::Bucket *VUKDValueIndex::find(const VUKDValueKey &key) const
{
    const auto found = m_buckets.constFind(key);
    // Points into the hash, so a later insert or remove may leave it dangling.
    return found == m_buckets.cend() ? nullptr : &found.value();
}
