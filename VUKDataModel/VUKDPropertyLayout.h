#pragma once

#include "internal/VUKDStringHash.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

// The record properties that a table's columns map onto, each given a fixed
// slot, so that a record keeps its column values in one block of its own
// instead of a dictionary. A slot whose columns all have one type keeps that
// type's value itself (an integer in eight bytes, a text as its QString)
// rather than a 32-byte QVariant: most records are a handful of numbers and
// short texts, and their size is what opening a large file costs. Any other
// slot keeps a QVariant. Built once per table while the schema loads and then
// never changed; shared by the table and its records, which may outlive the
// schema. Each record holds its layout by a plain pointer and a count kept in
// the layout (a shared pointer per record would make every record eight bytes
// larger), and the last holder deletes it.
//
// A record's block holds each slot's value at its offset, then one state
// byte per slot (see VUKDDataObject).
class VUKDPropertyLayout {
public:
    // What a slot keeps: a QVariant, or the value of its columns' one type.
    enum class Kind : unsigned char { Variant, Integer, Boolean, Text, Date };

    // A new layout, held by the pointer answered until it lets go.
    static std::shared_ptr<VUKDPropertyLayout> make();
    VUKDPropertyLayout(const VUKDPropertyLayout &) = delete;
    VUKDPropertyLayout &operator=(const VUKDPropertyLayout &) = delete;

    // Holds the layout `count` times more (records adopting it), on any
    // thread. A manager takes holds many at a time and hands them to the
    // records it makes: one atomic operation per record would cost more than
    // the rest of making it.
    void hold(std::size_t count = 1) const { m_holders.fetch_add(count, std::memory_order_relaxed); }
    // Lets go of `count` holds; the last deletes the layout.
    static void release(const VUKDPropertyLayout *layout, std::size_t count = 1) noexcept;

    // The slot of `key`, added when new; -1 for an empty key.
    int addKey(const QString &key);
    // Gives a slot its kind (a Variant until then).
    void setKind(int slot, Kind kind);
    // Places the slots in a record's block; called once, after the last key
    // and kind.
    void finish();

    int slotOf(const QString &key) const
    {
        const auto found = m_slots.find(key);
        return found == m_slots.end() ? -1 : found->second;
    }
    qsizetype size() const { return m_keys.size(); }
    const QString &keyAt(int slot) const { return m_keys.at(slot); }
    Kind kindAt(int slot) const { return m_places[std::size_t(slot)].kind; }
    std::size_t offsetAt(int slot) const { return m_places[std::size_t(slot)].offset; }
    // Where the state bytes start in a record's block, and its whole size (a
    // whole number of 8-byte words).
    std::size_t stateOffset() const { return m_stateOffset; }
    std::size_t storageSize() const { return m_storageSize; }
    // The slots whose values must be destroyed (texts, dates, variants).
    const std::vector<int> &slotsWithDestructor() const { return m_slotsWithDestructor; }

private:
    VUKDPropertyLayout() = default;
    ~VUKDPropertyLayout() = default;

    struct Place {
        Kind kind = Kind::Variant;
        std::size_t offset = 0;
    };

    std::unordered_map<QString, int, VUKDStringHash> m_slots;
    QStringList m_keys;
    std::vector<Place> m_places;
    std::vector<int> m_slotsWithDestructor;
    std::size_t m_stateOffset = 0;
    std::size_t m_storageSize = 0;
    mutable std::atomic<std::size_t> m_holders{1};
};
