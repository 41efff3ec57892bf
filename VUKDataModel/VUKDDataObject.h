#pragma once

#include "VUKDColumn.h"
#include "VUKDPropertyLayout.h"
#include "internal/VUKDTrailingAllocator.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

class VUKDDataContext;
class VUKDDataManager;
class VUKDDataObject;
class VUKDValueKey;

using VUKDDataObjectPtr = std::shared_ptr<VUKDDataObject>;
using VUKDObjectList = QList<VUKDDataObjectPtr>;

// The base of every record class. A record holds one value per column of its
// table, read and set by the column's mapping name; record classes add typed
// accessors over `valueForKey` and `setValue` and answer their relations
// through `objectsForNavigation`.
//
// Records are shared: the manager that holds a record keeps one reference and
// callers may keep others, so a record stays valid after it is deleted or its
// table is emptied; it is then simply no longer held (`context()` is null).
//
// Values are QVariants: qint64 for Int columns, bool for Boolean, QString for
// String, QDateTime (UTC) for DateTime, and an invalid QVariant (or a null
// string) for none. A record keeps the values of its table's columns in one
// block laid out by the table (VUKDPropertyLayout), each as the plain value of
// its column's type where it is one, and answers them as the QVariants they
// were set as.
//
// Subclass sketch:
//
//     class VUKCValue : public VUKDDataObject {
//     public:
//         QString tableName() const override { return QStringLiteral("Value"); }
//         qint64 propertyId() const { return valueForKey(QStringLiteral("propertyId")).toLongLong(); }
//     };
class VUKDDataObject {
public:
    virtual ~VUKDDataObject();
    VUKDDataObject(const VUKDDataObject &) = delete;
    VUKDDataObject &operator=(const VUKDDataObject &) = delete;

    // The name of the record's table.
    virtual QString tableName() const = 0;

    // The context whose manager holds the record; null while the record is not
    // held (new, replaced or deleted). Not owned.
    VUKDDataContext *context() const;

    // The value under a property key (a column's mapping name); none for a key
    // that was never set.
    QVariant valueForKey(const QString &key) const;
    // Sets a value under a key. A held record keeps its manager's key, indexes
    // and autoincrement counters in step.
    void setValue(const QVariant &value, const QString &key);

    // The records related through the navigation of that name; for a Children
    // navigation the child records, which deleting cascades to and the writer
    // nests. Record classes whose table has such navigations override this,
    // usually with an indexed query on the related manager
    // (VUKDDataManager::allObjectsWithValue); the base answers none.
    virtual VUKDObjectList objectsForNavigation(const QString &navigationName) const;

    // Records as their record class. A record of another class (which only a
    // caller's own addObject could put in a table) reads as null and is left
    // out of lists.
    template<class Record> static std::shared_ptr<Record> as(const VUKDDataObjectPtr &object)
    {
        return std::dynamic_pointer_cast<Record>(object);
    }
    template<class Record> static QList<std::shared_ptr<Record>> as(const VUKDObjectList &objects)
    {
        QList<std::shared_ptr<Record>> records;
        records.reserve(objects.size());
        for (const VUKDDataObjectPtr &object : objects) {
            if (auto record = std::dynamic_pointer_cast<Record>(object))
                records.append(std::move(record));
        }
        return records;
    }

    // Makes a record of class `Record` with `storageSize` bytes of room for
    // its column values in the same allocation (the registry's record classes
    // are made this way, with their table layout's storage size).
    template<class Record, class... Arguments>
    static std::shared_ptr<Record> make(std::size_t storageSize, Arguments &&...arguments)
    {
        // The room is handed to the record's base constructor; it must not
        // outlive this call, even when a constructor throws.
        const VUKDTrailingStorage::HandOff handOff(storageSize);
        return std::allocate_shared<Record>(VUKDTrailingAllocator<Record>(), std::forward<Arguments>(arguments)...);
    }

protected:
    VUKDDataObject();

private:
    friend class VUKDDataManager;
    friend class VUKDStoreAccess;

    using Kind = VUKDPropertyLayout::Kind;
    // What a slot of the block holds.
    enum SlotState : unsigned char {
        Absent = 0, // none
        Held = 1, // a value of the slot's kind, in the block
        Elsewhere = 2, // a value of another type, in m_otherValues under the slot's key
    };

    // Takes the layout of the table whose manager made the record, with a
    // hold of it the manager took for the record.
    // (Inline: a reader makes millions of records, each new, with nothing
    // set that the layout would have to carry over.)
    void adoptHeldLayout(const VUKDPropertyLayout *layout)
    {
        if (!m_layout && !m_otherValues && !m_storageOnHeap) [[likely]] {
            m_layout = layout;
            placeStorage();
            return;
        }
        adoptLayoutCarryingValues(layout); // takes a hold of its own
        VUKDPropertyLayout::release(layout);
    }
    // Takes another layout, keeping what was set under the one before.
    void adoptLayoutCarryingValues(const VUKDPropertyLayout *layout);
    // Gives the layout's block room (the room made by `make` when it fits),
    // every slot none.
    void placeStorage()
    {
        const std::size_t size = m_layout ? m_layout->storageSize() : 0;
        if (size == 0)
            return;
        if (m_storageOnHeap || size > m_roomCapacity) [[unlikely]]
            placeStorageOnHeap(size);
        // Every state byte Absent (0). Nothing is kept in the block yet, so
        // the words the state bytes lie in are cleared whole: for most
        // tables one or two words, without a call.
        static_assert(Absent == 0);
        const std::size_t from = m_layout->stateOffset() / sizeof(quint64) * sizeof(quint64);
        if (size - from <= 2 * sizeof(quint64)) [[likely]] {
            // A layout's block is a whole number of words.
            const quint64 none = 0;
            for (std::size_t at = from; at < size; at += sizeof(quint64))
                std::memcpy(m_storage + at, &none, sizeof(none));
        } else {
            std::memset(m_storage + from, Absent, size - from);
        }
    }
    void placeStorageOnHeap(std::size_t size);
    void assignContext(VUKDDataManager *manager) { m_manager = manager; }
    // Whether the record keeps the column's value in a slot of its block.
    bool holdsSlotOf(const VUKDColumn &column) const
    {
        return column.slot() >= 0 && column.layout() == m_layout && m_storage;
    }
    QVariant valueForColumn(const VUKDColumn &column) const;
    void setValueForColumn(const VUKDColumn &column, QVariant value);
    // Sets a value of the slot's own kind in place when the record is not held
    // and keeps the column in a slot of that kind; as a QVariant otherwise.
    // (Inlined: a reader sets millions of values this way, each in a few
    // instructions once the checks are next to the caller's.)
    template<Kind SlotKind, class Value>
    [[gnu::always_inline]] inline void setTypedValueForColumn(const VUKDColumn &column, Value &&value);
    QVariant storedValue(const QString &key) const;
    void store(const QString &key, QVariant value);

    // The block's slots.
    SlotState stateAt(int slot) const { return SlotState(m_storage[m_layout->stateOffset() + std::size_t(slot)]); }
    void setStateAt(int slot, SlotState state)
    {
        m_storage[m_layout->stateOffset() + std::size_t(slot)] = std::byte(state);
    }
    template<class Value> Value *valueAt(int slot) const
    {
        return std::launder(reinterpret_cast<Value *>(m_storage + m_layout->offsetAt(slot)));
    }
    QVariant slotValue(int slot) const;
    VUKDValueKey slotKey(int slot, qint32 columnType) const;
    void storeAtSlot(int slot, QVariant value);
    template<class Value> [[gnu::always_inline]] inline void emplaceAtSlot(int slot, Value &&value);
    // Drops the value of another type kept for the slot in m_otherValues.
    // (Out of line: a reader sets values in place millions of times and
    // meets this almost never.)
    [[gnu::noinline]] void forgetValueElsewhere(int slot);
    // Keeps `value` in place when it is of metatype `type`, held as `Value`.
    template<class Value> bool emplaceIfOfType(int slot, const QVariant &value, int type);
    void clearSlot(int slot);
    void destroySlotValue(int slot);
    void destroyValues();
    // The column's value when the record keeps it in its slot as that slot's
    // integer or text; null otherwise.
    const qint64 *heldInteger(const VUKDColumn &column) const;
    const QString *heldText(const VUKDColumn &column) const;
    // Whether the record keeps no value for the column in its slot.
    bool holdsNone(const VUKDColumn &column) const;

    VUKDDataManager *m_manager = nullptr;
    quint64 m_sequence = 0; // position in the holding manager's insertion order
    const VUKDPropertyLayout *m_layout = nullptr; // held (see VUKDPropertyLayout::hold)
    std::byte *m_storage = nullptr; // the layout's block: the room made by `make`, or owned on the heap
    std::unique_ptr<QHash<QString, QVariant>> m_otherValues; // keys outside the layout, values of other types
    // A million small records take a million times each of these bytes:
    // the room's size and where the block is share one word.
    quint32 m_roomCapacity = 0; // of the room made by `make`; 0 once the block left it
    bool m_storageOnHeap = false; // m_storage was allocated for the record alone
};

template<VUKDPropertyLayout::Kind SlotKind, class Value>
void VUKDDataObject::setTypedValueForColumn(const VUKDColumn &column, Value &&value)
{
    if (!m_manager && holdsSlotOf(column) && m_layout->kindAt(column.slot()) == SlotKind) [[likely]]
        emplaceAtSlot(column.slot(), std::forward<Value>(value));
    else
        setValueForColumn(column, QVariant::fromValue(std::forward<Value>(value)));
}

// Inline: a reader asks for it at every record it keys or numbers.
inline const qint64 *VUKDDataObject::heldInteger(const VUKDColumn &column) const
{
    if (!holdsSlotOf(column) || m_layout->kindAt(column.slot()) != Kind::Integer || stateAt(column.slot()) != Held)
        return nullptr;
    return valueAt<qint64>(column.slot());
}

template<class Value> void VUKDDataObject::emplaceAtSlot(int slot, Value &&value)
{
    using Stored = std::decay_t<Value>;
    const SlotState state = stateAt(slot);
    if (state == Held) {
        *valueAt<Stored>(slot) = std::forward<Value>(value);
        return;
    }
    if (state == Elsewhere)
        forgetValueElsewhere(slot);
    new (m_storage + m_layout->offsetAt(slot)) Stored(std::forward<Value>(value));
    setStateAt(slot, Held);
}
