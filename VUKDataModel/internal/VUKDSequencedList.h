#pragma once

#include "internal/VUKDPrefault.h"

#include <QtGlobal>

#include <algorithm>
#include <utility>
#include <vector>

// Pointers kept in the order of increasing sequence numbers, with removal in
// O(log n): a removed entry is only cleared, and the vector is compacted once
// the cleared entries outnumber the live ones, so removals cost O(1) amortised
// however large the list. A table manager keeps its records in insertion order
// this way (each record carries the sequence number of its insertion), and so
// does each bucket of a value index.
template<class Pointer> class VUKDSequencedList {
public:
    // Adds a pointer; appending (a sequence above every other) is the fast case.
    void insert(quint64 sequence, Pointer pointer)
    {
        if (m_entries.empty() || m_entries.back().sequence < sequence) {
            m_entries.push_back({sequence, std::move(pointer)});
        } else {
            auto at = lowerBound(sequence);
            if (at != m_entries.end() && at->sequence == sequence) {
                if (!at->pointer)
                    --m_cleared;
                else
                    --m_live; // replaced below; counted again
                at->pointer = std::move(pointer);
            } else {
                m_entries.insert(at, {sequence, std::move(pointer)});
            }
        }
        ++m_live;
    }

    // Removes the entry of `sequence` and answers its pointer (null when absent).
    Pointer take(quint64 sequence)
    {
        auto at = lowerBound(sequence);
        if (at == m_entries.end() || at->sequence != sequence || !at->pointer)
            return Pointer();
        Pointer taken = std::move(at->pointer);
        at->pointer = Pointer();
        --m_live;
        ++m_cleared;
        if (m_cleared > m_live && m_cleared >= 32)
            compact();
        return taken;
    }

    // The pointer of `sequence`, or null.
    Pointer find(quint64 sequence) const
    {
        const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), sequence,
            [](const Entry &entry, quint64 wanted) { return entry.sequence < wanted; });
        return at != m_entries.end() && at->sequence == sequence ? at->pointer : Pointer();
    }

    qsizetype size() const { return m_live; }
    // Makes room for `count` entries in all (appending up to it moves nothing).
    void reserve(qsizetype count)
    {
        const std::size_t wanted = std::size_t(count + m_cleared);
        if (wanted <= m_entries.capacity())
            return;
        m_entries.reserve(wanted);
        VUKDPrefault(m_entries.data() + m_entries.size(), (wanted - m_entries.size()) * sizeof(Entry));
    }
    bool isEmpty() const { return m_live == 0; }

    Pointer first() const
    {
        for (const Entry &entry : m_entries) {
            if (entry.pointer)
                return entry.pointer;
        }
        return Pointer();
    }

    // Calls `visit` for each pointer in order until it answers false. Walks by
    // index, so an entry appended meanwhile is visited and nothing dangles.
    template<class Visitor> void forEachWhile(Visitor &&visit) const
    {
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].pointer && !visit(m_entries[i].pointer))
                return;
        }
    }

    void clear()
    {
        m_entries.clear();
        m_live = 0;
        m_cleared = 0;
    }

private:
    struct Entry {
        quint64 sequence;
        Pointer pointer;
    };

    typename std::vector<Entry>::iterator lowerBound(quint64 sequence)
    {
        return std::lower_bound(m_entries.begin(), m_entries.end(), sequence,
            [](const Entry &entry, quint64 wanted) { return entry.sequence < wanted; });
    }

    void compact()
    {
        std::erase_if(m_entries, [](const Entry &entry) { return !entry.pointer; });
        m_cleared = 0;
    }

    std::vector<Entry> m_entries;
    qsizetype m_live = 0;
    qsizetype m_cleared = 0;
};
