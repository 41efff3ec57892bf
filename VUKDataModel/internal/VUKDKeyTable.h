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
// clusters. Linear probing with deletion by shifting back: no tombstones, and
// a lookup ends at the first free entry. At most half the entries are used.
class VUKDKeyTable {
public:
    // The record held under `hash` that `sameKey(record)` accepts, or null.
    template<class SameKey> VUKDDataObject *find(std::size_t hash, SameKey &&sameKey) const
    {
        if (m_objects.empty())
            return nullptr;
        const quint32 tag = quint32(hash);
        for (std::size_t at = home(tag);; at = (at + 1) & m_mask) {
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
        for (std::size_t at = home(tag);; at = (at + 1) & m_mask) {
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
        const std::size_t run = m_runShift < 32 ? (quint32(tag >> RunBits) * 0x9E3779B9u) >> m_runShift : 0;
        return (run << RunBits) | (tag & ((1u << RunBits) - 1));
    }
    void grow(std::size_t count);
    void rebuild(std::size_t capacity);

    // A power of two of entries, at least 2^RunBits; a null record is a free entry.
    std::vector<VUKDDataObject *> m_objects;
    std::vector<quint32> m_tags; // the low 32 bits of each record's hash
    std::size_t m_mask = 0;
    unsigned m_runShift = 32; // 32 minus the bits of a run's number
    std::size_t m_count = 0;
};
