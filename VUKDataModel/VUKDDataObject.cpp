/*
 * Keeps a record's values by key, either in a block of typed slots laid out by the table or in a
 * side hash for the rest. A state byte per slot tells readers where to look: nowhere, in the
 * block, or in the hash under the slot's key. Reads and writes by key or by column end in the same
 * slot functions, so those bytes, the block and the hash must change together. A record held by a
 * manager takes its writes through `setValue`, which reports the previous value to the manager; an
 * unheld one is written directly.
 */
#include "VUKDDataObject.h"

#include "VUKDColumn.h"
#include "VUKDDataManager.h"
#include "VUKDPropertyLayout.h"
#include "internal/VUKDValueKey.h"

#include <QDateTime>

#include <cstring>
#include <limits>
#include <memory>
#include <utility>

namespace {
// Reached a few times per record made; the library is linked, never loaded
// later, so the cheapest way to thread-local storage is open to it.
[[gnu::tls_model("initial-exec")]] thread_local VUKDTrailingStorage pendingStorage;
} // namespace

// One per thread, so records made on two threads at once cannot take each other's room.
VUKDTrailingStorage &VUKDTrailingStorage::pending()
{
    return pendingStorage;
}

VUKDDataObject::VUKDDataObject()
{
    // Taking the room also empties the pending slot, so another record constructed on this thread
    // cannot claim the same bytes.
    const VUKDTrailingStorage room = std::exchange(VUKDTrailingStorage::pending(), VUKDTrailingStorage());
    m_storage = room.room;
    // A room too large to count is simply not used.
    m_roomCapacity = room.room && room.capacity <= std::numeric_limits<quint32>::max() ? quint32(room.capacity) : 0;
}

VUKDDataObject::~VUKDDataObject()
{
    // The values go first: finding and destroying them needs both the block and the layout. Room
    // made by `make` belongs to the record's own allocation and is not deleted here.
    destroyValues();
    if (m_storageOnHeap)
        delete[] m_storage;
    VUKDPropertyLayout::release(m_layout);
}

VUKDDataContext *VUKDDataObject::context() const
{
    return m_manager ? &m_manager->context() : nullptr;
}

QVariant VUKDDataObject::valueForKey(const QString &key) const
{
    return storedValue(key);
}

void VUKDDataObject::setValue(const QVariant &value, const QString &key)
{
    if (key.isEmpty())
        return;
    if (!m_manager) {
        store(key, value);
        return;
    }
    // Read before `store` overwrites it; the manager is told afterwards, when the record already
    // answers the new value.
    QVariant previous = storedValue(key);
    store(key, value);
    m_manager->objectValueDidChange(*this, key, previous);
}

VUKDObjectList VUKDDataObject::objectsForNavigation(const QString &) const
{
    return {};
}

void VUKDDataObject::adoptLayoutCarryingValues(const VUKDPropertyLayout *layout)
{
    if (m_layout == layout)
        return;
    // Keep what was set under the old layout (or none) as plain keyed values.
    QHash<QString, QVariant> carried = m_otherValues ? *m_otherValues : QHash<QString, QVariant>();
    // Values kept elsewhere are already in the copied hash under their slot's key, so just the
    // held ones are added.
    if (m_layout) {
        for (int slot = 0; slot < m_layout->size(); ++slot) {
            if (stateAt(slot) == Held)
                carried.insert(m_layout->keyAt(slot), slotValue(slot));
        }
    }
    destroyValues();
    // The new layout is held before the old one is released, and the old values are destroyed
    // before that, while their offsets are still known.
    if (layout)
        layout->hold();
    VUKDPropertyLayout::release(std::exchange(m_layout, layout));
    placeStorage();
    m_otherValues.reset();
    // Storing again sorts each value anew: a key set before the record had a layout moves into its
    // slot if the new layout has one, and otherwise returns to the hash.
    for (auto it = carried.cbegin(); it != carried.cend(); ++it)
        store(it.key(), it.value());
}

void VUKDDataObject::placeStorageOnHeap(std::size_t size)
{
    // The new block first: should it fail, the record keeps the one it had.
    auto *block = new std::byte[size]();
    if (m_storageOnHeap)
        delete[] m_storage;
    m_storage = block;
    m_storageOnHeap = true;
    // The pointer to the room is gone, so its capacity must not be offered again.
    m_roomCapacity = 0;
}

void VUKDDataObject::destroyValues()
{
    if (!m_layout || m_layout->storageSize() == 0)
        return;
    for (const int slot : m_layout->slotsWithDestructor()) {
        if (stateAt(slot) == Held)
            destroySlotValue(slot);
    }
    // Marking the slots absent keeps a second call from destroying the same values twice.
    std::memset(m_storage + m_layout->stateOffset(), Absent, std::size_t(m_layout->size()));
}

// Leaves the state byte as it was; the caller must reset it, or the slot would still count as
// held.
void VUKDDataObject::destroySlotValue(int slot)
{
    switch (m_layout->kindAt(slot)) {
    case Kind::Text: std::destroy_at(valueAt<QString>(slot)); break;
    case Kind::Date: std::destroy_at(valueAt<QDateTime>(slot)); break;
    case Kind::Variant: std::destroy_at(valueAt<QVariant>(slot)); break;
    case Kind::Integer:
    case Kind::Boolean: break;
    }
}

QVariant VUKDDataObject::valueForColumn(const VUKDColumn &column) const
{
    // A column of another layout fails this test and is looked up by name, since its slot number
    // means nothing in this block.
    if (holdsSlotOf(column))
        return slotValue(column.slot());
    return storedValue(column.mappingName());
}

void VUKDDataObject::setValueForColumn(const VUKDColumn &column, QVariant value)
{
    if (!m_manager && holdsSlotOf(column))
        storeAtSlot(column.slot(), std::move(value));
    else
        setValue(value, column.mappingName());
}

QVariant VUKDDataObject::storedValue(const QString &key) const
{
    const int slot = m_layout ? m_layout->slotOf(key) : -1;
    if (slot >= 0)
        return slotValue(slot);
    if (m_otherValues) {
        const auto found = m_otherValues->constFind(key);
        if (found != m_otherValues->cend())
            return found.value();
    }
    return QVariant();
}

void VUKDDataObject::store(const QString &key, QVariant value)
{
    const int slot = m_layout ? m_layout->slotOf(key) : -1;
    if (slot >= 0) {
        storeAtSlot(slot, std::move(value));
        return;
    }
    if (!m_otherValues)
        m_otherValues = std::make_unique<QHash<QString, QVariant>>();
    m_otherValues->insert(key, std::move(value));
}

QVariant VUKDDataObject::slotValue(int slot) const
{
    switch (stateAt(slot)) {
    case Absent: return QVariant();
    // The value comes back with the type it was set with.
    case Elsewhere: return m_otherValues->value(m_layout->keyAt(slot));
    case Held: break;
    }
    switch (m_layout->kindAt(slot)) {
    case Kind::Integer: return QVariant(qlonglong(*valueAt<qint64>(slot)));
    case Kind::Boolean: return QVariant(*valueAt<bool>(slot));
    case Kind::Text: return QVariant(*valueAt<QString>(slot));
    case Kind::Date: return QVariant(*valueAt<QDateTime>(slot));
    case Kind::Variant: break;
    }
    return *valueAt<QVariant>(slot);
}

VUKDValueKey VUKDDataObject::slotKey(int slot, qint32 columnType) const
{
    const SlotState state = stateAt(slot);
    if (state == Absent)
        return VUKDValueKey();
    // Skips building a QVariant for the plain integer case. An int(5) set in an Integer slot is
    // kept elsewhere and takes the general path below.
    if (state == Held && columnType == VUKDColumn::Int && m_layout->kindAt(slot) == Kind::Integer)
        return VUKDValueKey::fromNumber(*valueAt<qint64>(slot));
    return VUKDValueKey::fromValue(slotValue(slot), columnType);
}

void VUKDDataObject::storeAtSlot(int slot, QVariant value)
{
    // None is no value at all; a value of the slot's kind is kept in place;
    // any other keeps its own type beside the block.
    if (!value.isValid()) {
        clearSlot(slot);
        return;
    }
    bool kept = false;
    // The type must match exactly, without conversion: qint64(5) goes into an Integer slot, while
    // int(5) is refused and ends in the hash with the slot marked Elsewhere.
    switch (m_layout->kindAt(slot)) {
    case Kind::Integer: kept = emplaceIfOfType<qint64>(slot, value, QMetaType::LongLong); break;
    case Kind::Boolean: kept = emplaceIfOfType<bool>(slot, value, QMetaType::Bool); break;
    case Kind::Text: kept = emplaceIfOfType<QString>(slot, value, QMetaType::QString); break;
    case Kind::Date: kept = emplaceIfOfType<QDateTime>(slot, value, QMetaType::QDateTime); break;
    case Kind::Variant: emplaceAtSlot(slot, std::move(value)); return;
    }
    if (kept)
        return;
    // Must come before the insert: for a slot already marked Elsewhere it removes the entry under
    // this same key, which would otherwise be the new value.
    clearSlot(slot);
    if (!m_otherValues)
        m_otherValues = std::make_unique<QHash<QString, QVariant>>();
    m_otherValues->insert(m_layout->keyAt(slot), std::move(value));
    setStateAt(slot, Elsewhere);
}

template<class Value> bool VUKDDataObject::emplaceIfOfType(int slot, const QVariant &value, int type)
{
    if (value.typeId() != type)
        return false;
    emplaceAtSlot(slot, Value(*static_cast<const Value *>(value.constData())));
    return true;
}

void VUKDDataObject::clearSlot(int slot)
{
    switch (stateAt(slot)) {
    case Absent: return;
    case Held: destroySlotValue(slot); break;
    // The Elsewhere state implies that the hash exists, so it is used without a check.
    case Elsewhere: m_otherValues->remove(m_layout->keyAt(slot)); break;
    }
    setStateAt(slot, Absent);
}

// Does not touch the state byte; `emplaceAtSlot` marks the slot held right after.
void VUKDDataObject::forgetValueElsewhere(int slot)
{
    m_otherValues->remove(m_layout->keyAt(slot));
}

// The pointer leads into the record's block, so it must not be kept across a change of the value
// or layout. Null can also mean a text kept outside the slot, not just none.
const QString *VUKDDataObject::heldText(const VUKDColumn &column) const
{
    if (!holdsSlotOf(column) || m_layout->kindAt(column.slot()) != Kind::Text || stateAt(column.slot()) != Held)
        return nullptr;
    return valueAt<QString>(column.slot());
}

// False does not prove that there is a value: it is also the answer when the record has no slot
// for the column.
bool VUKDDataObject::holdsNone(const VUKDColumn &column) const
{
    return holdsSlotOf(column) && stateAt(column.slot()) == Absent;
}
