#pragma once

#include <QtGlobal>

#include <cstddef>
#include <utility>
#include <vector>

class VUKDDataObject;

// A manager's records by key: an open-addressing table of records and the
// hashes of their keys. The key itself is not kept: a record's key is its
// value in the key column, so two keys are compared through the records only
// when their hashes are equal. Adding a million records read from a file thus
// copies no key and touches no record already held, unless its hash is the
// new one's.
//
// Each entry is a record pointer and 32 bits of its hash, in two arrays of
// 8 and 4 bytes per entry: a table of millions of entries stays below the
// size the heap hands out as fresh memory mapped for it alone, so reading a
// large file again reuses the room of the last one instead of faulting in
// every page anew.
//
// Records whose keys follow one another hash to neighbouring values (see
// qHash of VUKDValueKey); the table keeps each run of 16 such hashes in 16
// neighbouring entries and places the runs by a multiplicative hash of the
// rest, so filling it in key order stays within the cache without long
// clusters. A hash probes the same place of one run after another (its lane)
// and, past the last run, the next place of the first: when two runs meet,
// a run's keys go on together to the next run instead of each walking past
// the other run's entries. Linear probing in that order, with deletion by
// shifting back: no tombstones, and a lookup ends at the first free entry.
// At most half the entries are used.
class VUKDKeyTable {
public:
    // The record held under `hash` that `sameKey(record)` accepts, or null.
    template<class SameKey> VUKDDataObject *find(std::size_t hash, SameKey &&sameKey) const
    {
        if (m_objects.empty())
            return nullptr;
        const quint32 tag = quint32(hash);
        for (std::size_t at = home(tag);; at = following(at)) {
            VUKDDataObject *held = m_objects[at];
            if (!held)
                return nullptr;
            if (m_tags[at] == tag && sameKey(*held))
                return held;
        }
    }

    // Holds `object` under `hash`, in place of the record that `sameKey`
    // accepts (answered, or null when none was held under that key).
    template<class SameKey> VUKDDataObject *insert(std::size_t hash, VUKDDataObject *object, SameKey &&sameKey)
    {
        if (2 * (m_count + 1) > m_objects.size())
            grow(m_count + 1);
        const quint32 tag = quint32(hash);
        for (std::size_t at = home(tag);; at = following(at)) {
            VUKDDataObject *&held = m_objects[at];
            if (!held) {
                held = object;
                m_tags[at] = tag;
                ++m_count;
                return nullptr;
            }
            if (m_tags[at] == tag && sameKey(*held))
                return std::exchange(held, object);
        }
    }

    // Brings the entries a lookup of `hash` starts at into the cache, ahead
    // of inserting or finding it. (Always inlined: a function that only
    // prefetches is taken for one without effect, and its calls dropped.)
    [[gnu::always_inline]] void prefetch(std::size_t hash) const
    {
        if (m_objects.empty())
            return;
        const std::size_t at = home(quint32(hash));
        __builtin_prefetch(m_objects.data() + at);
        __builtin_prefetch(m_tags.data() + at);
    }
    // Lets go of `object` held under `hash`; false when it is not held there.
    bool erase(std::size_t hash, const VUKDDataObject *object);
    // Makes room for `count` records in all, so that adding up to them moves
    // nothing.
    void reserve(std::size_t count);
    void clear();
    std::size_t size() const { return m_count; }

private:
    static constexpr int RunBits = 4;

    std::size_t home(quint32 tag) const
    {
        const std::size_t run
            = m_runCountBits > 0 ? (quint32(tag >> RunBits) * 0x9E3779B9u) >> (32 - m_runCountBits) : 0;
        return (run << RunBits) | (tag & ((1u << RunBits) - 1));
    }
    static constexpr std::size_t RunLength = std::size_t(1) << RunBits;
    // The entry probed after `at`: the same place in the next run; after the
    // last run, the next place in the first.
    std::size_t following(std::size_t at) const
    {
        const std::size_t next = at + RunLength;
        return next <= m_mask ? next : (at + 1) & (RunLength - 1);
    }
    // How many probes lead from entry `from` to entry `to`.
    std::size_t probeDistance(std::size_t from, std::size_t to) const
    {
        return (probeOrder(to) - probeOrder(from)) & m_mask;
    }
    // An entry's position in the order of probing: place by place, run by run.
    std::size_t probeOrder(std::size_t at) const
    {
        return ((at & (RunLength - 1)) << m_runCountBits) | (at >> RunBits);
    }
    void grow(std::size_t count);
    void rebuild(std::size_t capacity);

    // A power of two of entries, at least 2^RunBits; a null record is a free entry.
    std::vector<VUKDDataObject *> m_objects;
    std::vector<quint32> m_tags; // the low 32 bits of each record's hash
    std::size_t m_mask = 0;
    unsigned m_runCountBits = 0; // the bits of a run's number
    std::size_t m_count = 0;
};
