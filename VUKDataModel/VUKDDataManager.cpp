/*
 * Holds the records of one table and keeps several views of them in step: m_objects by sequence
 * number, m_objectsByKey by primary key, and an index for each mapped property that has been
 * looked up by value. The views find a record's entries by its values and m_sequence, so a changed
 * value has to be reported through objectValueDidChange. Records enter singly through addObject,
 * or in bulk through prepareToAdd and then addPrepared in the same order. Children are deleted
 * along with a record only by deleteObject and cleanup.
 */
#include "VUKDDataManager.h"

#include "VUKDColumn.h"
#include "VUKDColumnTypeTransform.h"
#include "VUKDDataContext.h"
#include "VUKDObjectClass.h"
#include "VUKDPropertyLayout.h"
#include "VUKDTable.h"
#include "internal/VUKDValueIndex.h"

#include <limits>
#include <optional>
#include <vector>

// m_counters has one entry per column, found by the column's index and starting at 0, so the first
// number given out is 1. The autoincrement columns and those with a default value are gathered
// here so that createObject and raiseCounters need not go through every column.
VUKDDataManager::VUKDDataManager(VUKDDataContext &context, const VUKDTable &table)
    : m_context(context),
      m_table(table),
      m_keySeed(QHashSeed::globalSeed()),
      m_counters(std::size_t(table.columns().size()), 0)
{
    if (const VUKDColumn *primary = table.primaryColumn()) {
        m_keySlot = primary->slot();
        if (primary->type() == VUKDColumn::Int)
            m_integerKeyColumn = primary;
    }
    for (const VUKDColumn *column : table.columns()) {
        if (column->isAutoincrement())
            m_autoincrementColumns.push_back(column);
        if (column->isAutoincrement() || !column->defaultValue().isNull())
            m_initialisedColumns.push_back(column);
    }
}

// Inline: adding and preparing a record raise the counters, once per record.
inline void VUKDDataManager::raiseCounters(const VUKDDataObject &object)
{
    for (const VUKDColumn *column : m_autoincrementColumns) {
        if (const qint64 *number = object.heldInteger(*column))
            raiseCounterTo(*column, *number);
        else
            raiseCounter(*column, object.valueForColumn(*column));
    }
}

// Records are shared and may outlive the manager, so they are detached first. Layout holds that
// were taken ahead but not handed to a record are then given back.
VUKDDataManager::~VUKDDataManager()
{
    detachAllObjects();
    VUKDPropertyLayout::release(m_layoutHeldAhead, m_layoutHoldsAhead);
}

const std::shared_ptr<const VUKDObjectClass> &VUKDDataManager::objectsClass() const
{
    return m_table.objectClass();
}

// Makes a record without adding it; that is a separate step for the caller. An autoincrement
// number is used up even if the record is not added afterwards.
VUKDDataObjectPtr VUKDDataManager::createObject()
{
    const auto &objectClass = m_table.objectClass();
    if (!objectClass)
        return nullptr;
    VUKDDataObjectPtr object = objectClass->makeObject(m_table.layout()->storageSize());
    if (!object)
        return nullptr;
    const VUKDPropertyLayout *layout = m_table.layout().get();
    if (layout) {
        // The first record takes 1024 holds and uses one, leaving 1023; the next batch is taken
        // for record 1025.
        if (m_layoutHoldsAhead == 0) {
            // Many holds at once, handed to the records one by one (the
            // table's layout never changes).
            constexpr std::size_t kHoldsAhead = 1024;
            layout->hold(kHoldsAhead);
            m_layoutHeldAhead = layout;
            m_layoutHoldsAhead = kHoldsAhead;
        }
        --m_layoutHoldsAhead;
        object->adoptHeldLayout(layout);
    }
    for (const VUKDColumn *column : m_initialisedColumns) {
        if (column->isAutoincrement()) {
            qint64 &counter = m_counters[std::size_t(column->index())];
            // At the largest number the counter stays put, as a further step would overflow.
            if (counter < std::numeric_limits<qint64>::max())
                ++counter;
            object->setTypedValueForColumn<VUKDPropertyLayout::Kind::Integer>(*column, qint64(counter));
        } else {
            object->setValueForColumn(*column, column->convertedDefaultValue());
        }
    }
    return object;
}

// Puts the record last in the order and takes it away from any other manager. A held record with
// the same key is dropped without its children being deleted; records whose key is none stay side
// by side, as they do not enter the key table.
void VUKDDataManager::addObject(const VUKDDataObjectPtr &object)
{
    if (!object)
        return;
    if (object->m_manager == this) {
        takeFromOrder(*object); // added again: it moves to the end
    } else {
        // The old manager finds the record by its m_sequence, which is overwritten below, so it
        // has to let go first.
        if (object->m_manager)
            object->m_manager->forget(*object);
        object->assignContext(this);
        if (m_keySlot >= 0) {
            const VUKDValueKey key = keyOf(*object);
            if (!key.isNone())
                holdUnderKey(keyHash(key), key, *object);
        }
    }
    appendToOrder(object);
    raiseCounters(*object);
}

void VUKDDataManager::deleteObject(const VUKDDataObjectPtr &object)
{
    // Depth first, as a recursive cascade would go, without recursion: each
    // record's children are deleted (with theirs) before its next sibling.
    std::vector<VUKDDataObjectPtr> pending{object};
    VUKDDataManager *manager = this;
    while (!pending.empty()) {
        const VUKDDataObjectPtr record = std::move(pending.back());
        pending.pop_back();
        if (!record)
            continue;
        if (!manager)
            manager = m_context.managerForTable(record->tableName());
        if (manager) {
            const VUKDObjectList children = manager->removeForDeletion(*record);
            // Pushed in reverse, because the end of the list is taken first: children A, B are
            // stored as B, A, and A is deleted, with all of its own, before B.
            pending.insert(pending.end(), children.crbegin(), children.crend());
        }
        manager = nullptr; // children go to the managers of their own tables
    }
}

void VUKDDataManager::cleanup()
{
    if (!m_table.hasCascadingNavigations()) {
        detachAllObjects();
        return;
    }
    // A copy of the list, since each deletion alters m_objects. A record already removed by an
    // earlier cascade is turned away by the m_manager test in removeForDeletion.
    const VUKDObjectList held = allObjects();
    for (const VUKDDataObjectPtr &object : held)
        deleteObject(object);
}

VUKDObjectList VUKDDataManager::allObjects() const
{
    VUKDObjectList objects;
    objects.reserve(m_objects.size());
    // The visitor answers true to go on and false to stop, here and in the other walks.
    m_objects.forEachWhile([&objects](const VUKDDataObjectPtr &object) {
        objects.append(object);
        return true;
    });
    return objects;
}

quint64 VUKDDataManager::allObjectsCount() const
{
    return quint64(m_objects.size());
}

quint64 VUKDDataManager::countObjectsUsingFilter(const Filter &filter) const
{
    quint64 count = 0;
    m_objects.forEachWhile([&](const VUKDDataObjectPtr &object) {
        count += filter(*object) ? 1 : 0;
        return true;
    });
    return count;
}

VUKDObjectList VUKDDataManager::allObjectsUsingFilter(const Filter &filter) const
{
    VUKDObjectList objects;
    m_objects.forEachWhile([&](const VUKDDataObjectPtr &object) {
        if (filter(*object))
            objects.append(object);
        return true;
    });
    return objects;
}

VUKDDataObjectPtr VUKDDataManager::singleObjectUsingFilter(const Filter &filter) const
{
    VUKDDataObjectPtr found;
    m_objects.forEachWhile([&](const VUKDDataObjectPtr &object) {
        if (!filter(*object))
            return true;
        found = object;
        return false;
    });
    return found;
}

VUKDObjectList VUKDDataManager::allObjectsWithValue(const QString &key, const QVariant &value) const
{
    VUKDObjectList objects;
    forEachWithValue(key, value, [&objects](const VUKDDataObjectPtr &object) {
        objects.append(object);
        return true;
    });
    return objects;
}

VUKDDataObjectPtr VUKDDataManager::singleObjectWithValue(const QString &key, const QVariant &value) const
{
    VUKDDataObjectPtr found;
    forEachWithValue(key, value, [&found](const VUKDDataObjectPtr &object) {
        found = object;
        return false;
    });
    return found;
}

quint64 VUKDDataManager::countObjectsWithValue(const QString &key, const QVariant &value) const
{
    quint64 count = 0;
    forEachWithValue(key, value, [&count](const VUKDDataObjectPtr &) {
        ++count;
        return true;
    });
    return count;
}

QString VUKDDataManager::debugDescription() const
{
    return QStringLiteral("<VUKDDataManager: 0x%1> tableName:%2; allObjectsCount=%3")
        .arg(quintptr(this), 0, 16)
        .arg(m_table.name())
        .arg(allObjectsCount());
}

// Runs after the record has taken its new value: current is read from the record, while previous
// must be handed in, because the entries to remove are filed under the old value.
void VUKDDataManager::objectValueDidChange(VUKDDataObject &object, const QString &key, const QVariant &previous)
{
    const int slot = m_table.layout()->slotOf(key);
    if (slot < 0)
        return;
    const QVariant current = slotValue(object, slot);
    if (slot == m_keySlot) {
        const VUKDValueKey before = VUKDValueKey::fromValue(previous, keyType());
        const VUKDValueKey after = VUKDValueKey::fromValue(current, keyType());
        if (!(before == after)) {
            if (!before.isNone())
                m_objectsByKey.erase(keyHash(before), &object);
            if (!after.isNone()) {
                // A record that held the new key stays in the table, no longer found by it.
                m_objectsByKey.insert(keyHash(after), &object,
                    [this, &after](const VUKDDataObject &held) { return keyOf(held) == after; });
            }
        }
    }
    // Only an index that is already built is updated; indexFor makes the others from the values of
    // the moment. The sequence number stays the same, so the record keeps its place in the order.
    const auto index = m_indexes.find(slot);
    if (index != m_indexes.end()) {
        const qint32 type = columnTypeAtSlot(slot);
        index->second->remove(VUKDValueKey::fromValue(previous, type), object.m_sequence);
        index->second->insert(
            VUKDValueKey::fromValue(current, type), object.m_sequence, m_objects.find(object.m_sequence));
    }
    for (const VUKDColumn *column : m_table.columnsAtSlot(slot)) {
        if (column->isAutoincrement())
            raiseCounter(*column, current);
    }
}

// Removes one record and returns the children that are to be deleted with it. A record this
// manager does not hold gives an empty list, which also ends the walk where parents and children
// form a cycle.
VUKDObjectList VUKDDataManager::removeForDeletion(VUKDDataObject &object)
{
    if (object.m_manager != this)
        return {};
    // m_objects may have been the last owner, so the pointer is kept while the record is still
    // used below.
    const VUKDDataObjectPtr keepAlive = release(object);
    // Gathered while the record still has its context: record classes reach
    // the related managers through it.
    VUKDObjectList children;
    if (m_table.hasCascadingNavigations()) {
        for (const VUKDNavigation *navigation : m_table.navigationProperties()) {
            if (navigation->cascadesDeletion())
                children.append(object.objectsForNavigation(navigation->name()));
        }
    }
    object.assignContext(nullptr);
    return children;
}

void VUKDDataManager::forget(VUKDDataObject &object)
{
    const VUKDDataObjectPtr keepAlive = release(object);
    object.assignContext(nullptr);
}

VUKDDataObjectPtr VUKDDataManager::release(VUKDDataObject &object)
{
    if (m_keySlot >= 0) {
        const VUKDValueKey key = keyOf(object);
        // The record's address is given along with the hash, so that the entry of another record
        // with the same key stays.
        if (!key.isNone())
            m_objectsByKey.erase(keyHash(key), &object);
    }
    return takeFromOrder(object);
}

// Empties the table without cascading. The counters and m_nextSequence keep their values, so after
// records numbered 1 to 5 the next one created still gets 6.
void VUKDDataManager::detachAllObjects()
{
    m_objects.forEachWhile([](const VUKDDataObjectPtr &object) {
        object->assignContext(nullptr);
        return true;
    });
    m_indexes.clear();
    m_objectsByKey.clear();
    m_objects.clear();
}

VUKDDataObjectPtr VUKDDataManager::takeFromOrder(VUKDDataObject &object)
{
    // The entries are found by the record's present values and sequence number, so this must run
    // before m_sequence is replaced. The key table and the record's context are left to the
    // caller.
    for (const auto &[slot, index] : m_indexes)
        index->remove(slotKey(object, slot), object.m_sequence);
    return m_objects.take(object.m_sequence);
}

void VUKDDataManager::appendToOrder(const VUKDDataObjectPtr &object)
{
    object->m_sequence = m_nextSequence++;
    m_objects.insert(object->m_sequence, object);
    for (const auto &[slot, index] : m_indexes)
        index->insert(slotKey(*object, slot), object->m_sequence, object);
}

// First half of a bulk addition: gives the record its sequence number and returns its key's hash,
// but files it nowhere yet. The number is a forecast: with m_nextSequence at 100, position 3 gets
// 103, and addPrepared must count to the same. Positions therefore have to follow the order of the
// list, with nothing else added in between.
std::size_t VUKDDataManager::prepareToAdd(VUKDDataObject &object, qsizetype position)
{
    raiseCounters(object);
    object.assignContext(this);
    object.m_sequence = m_nextSequence + quint64(position);
    if (m_keySlot < 0)
        return NoKey;
    // numberHash has to agree with the qHash used in keyHash, or a record prepared here would not
    // meet one with the same key that came through addObject.
    if (m_integerKeyColumn) {
        // Most keys: a number the record keeps as its slot's integer.
        if (const qint64 *number = object.heldInteger(*m_integerKeyColumn))
            return heldHash(VUKDValueKey::numberHash(*number, m_keySeed));
    }
    const VUKDValueKey key = keyOf(object);
    return key.isNone() ? NoKey : keyHash(key);
}

// Second half of a bulk addition, which empties the list. If two of its records share a key, the
// first is fully held by the time the second arrives and is replaced by it.
void VUKDDataManager::addPrepared(std::deque<Prepared> &prepared)
{
    reserve(qsizetype(prepared.size()));
    // The key table's entries for a key are asked of memory this many
    // records ahead of its insertion, so that they are in the cache by then
    // (the runs of neighbouring keys lie apart in a large table).
    constexpr std::size_t kKeysAhead = 16;
    // Runs 16 records in front: while record 0 is inserted, the key of record 16 is fetched.
    // Taking elements off the front of a deque leaves iterators to the others valid.
    auto ahead = prepared.begin();
    for (std::size_t i = 0; i < kKeysAhead && ahead != prepared.end(); ++i)
        ++ahead;
    // Each record leaves `prepared` as it is added, while its entry is still
    // in the cache: emptying the list afterwards would walk it all again.
    for (; !prepared.empty(); prepared.pop_front()) {
        VUKDDataObjectPtr &object = prepared.front().object;
        const std::size_t key = prepared.front().key;
        if (m_keySlot >= 0) {
            if (ahead != prepared.end()) {
                if (ahead->key != NoKey)
                    m_objectsByKey.prefetch(ahead->key);
                ++ahead;
            }
            // The record is only looked at again when a held one's key has
            // the same hash (usually: the same key, which it replaces).
            if (key != NoKey) {
                VUKDDataObject &added = *object;
                std::optional<VUKDValueKey> addedKey;
                const auto sameKey = [this, &added, &addedKey](const VUKDDataObject &held) {
                    if (!addedKey)
                        addedKey = keyOf(added);
                    return keyOf(held) == *addedKey;
                };
                // The replaced record is no longer in the key table: forgetting it
                // leaves the added one there.
                if (VUKDDataObject *replaced = m_objectsByKey.insert(key, &added, sameKey))
                    forget(*replaced);
            }
        }
        const quint64 sequence = m_nextSequence++; // as prepareToAdd gave it
        // Must come before the insertion below, which moves the pointer out of the list.
        for (const auto &[slot, index] : m_indexes)
            index->insert(slotKey(*object, slot), sequence, object);
        m_objects.insert(sequence, std::move(object));
    }
}

std::size_t VUKDDataManager::keyHash(const VUKDValueKey &key) const
{
    return heldHash(qHash(key, m_keySeed));
}

// hash must be the keyHash of key. Different keys can share a hash, so sameKey compares the keys
// themselves.
void VUKDDataManager::holdUnderKey(std::size_t hash, const VUKDValueKey &key, VUKDDataObject &object)
{
    const auto sameKey = [this, &key](const VUKDDataObject &held) { return keyOf(held) == key; };
    // The replaced record is no longer in the key table: forgetting it leaves
    // the new one there.
    if (VUKDDataObject *replaced = m_objectsByKey.insert(hash, &object, sameKey))
        forget(*replaced);
}

VUKDValueKey VUKDDataManager::keyOf(const VUKDDataObject &object) const
{
    return slotKey(object, m_keySlot, keyType());
}

// Needs a table with a primary column; the callers get here only when m_keySlot is not negative.
qint32 VUKDDataManager::keyType() const
{
    return m_table.primaryColumn()->type();
}

// A value that is none or not a number leaves the counter alone, while text that reads as a number
// counts: "12" raises it to at least 12.
void VUKDDataManager::raiseCounter(const VUKDColumn &column, const QVariant &value)
{
    if (VUKDColumnTypeTransform::isNone(value))
        return;
    bool isNumber = false;
    const qint64 number = value.toLongLong(&isNumber);
    if (isNumber)
        raiseCounterTo(column, number);
}

// With the counter at 42, the number 7 changes nothing, while 50 makes createObject go on at 51.
void VUKDDataManager::raiseCounterTo(const VUKDColumn &column, qint64 number)
{
    qint64 &counter = m_counters[std::size_t(column.index())];
    if (number > counter)
        counter = number;
}

// Where several columns share a slot, the first decides the type. Index entries and lookups both
// use this type, which keeps their keys comparable.
qint32 VUKDDataManager::columnTypeAtSlot(int slot) const
{
    const QList<VUKDColumn *> &columns = m_table.columnsAtSlot(slot);
    return columns.isEmpty() ? VUKDValueKey::NoColumn : columns.constFirst()->type();
}

QVariant VUKDDataManager::slotValue(const VUKDDataObject &object, int slot) const
{
    // Slot numbers are tied to one layout, so a record with a different layout is asked by
    // property name instead.
    if (object.m_layout == m_table.layout().get())
        return object.slotValue(slot);
    return object.storedValue(m_table.layout()->keyAt(slot));
}

VUKDValueKey VUKDDataManager::slotKey(const VUKDDataObject &object, int slot) const
{
    return slotKey(object, slot, columnTypeAtSlot(slot));
}

VUKDValueKey VUKDDataManager::slotKey(const VUKDDataObject &object, int slot, qint32 type) const
{
    if (object.m_layout == m_table.layout().get())
        return object.slotKey(slot, type);
    return VUKDValueKey::fromValue(object.storedValue(m_table.layout()->keyAt(slot)), type);
}

void VUKDDataManager::reserve(qsizetype count)
{
    m_objects.reserve(m_objects.size() + count);
    if (m_keySlot >= 0)
        m_objectsByKey.reserve(m_objectsByKey.size() + std::size_t(count));
}

// Builds the index at the first lookup of a property, with one pass over the table; from then on
// adding, removing and changing records keep it up to date. This const method can alter m_indexes,
// so a lookup is not a pure read.
VUKDValueIndex *VUKDDataManager::indexFor(int slot) const
{
    std::unique_ptr<VUKDValueIndex> &index = m_indexes[slot];
    if (!index) {
        index = std::make_unique<VUKDValueIndex>();
        m_objects.forEachWhile([&](const VUKDDataObjectPtr &object) {
            index->insert(slotKey(*object, slot), object->m_sequence, object);
            return true;
        });
    }
    return index.get();
}

// Calls visit for the records whose property equals value, until it answers false. visit runs
// inside the walk of a bucket or of m_objects, which adding or removing records would alter, so
// the visitors used here only collect or count.
template<class Visitor>
void VUKDDataManager::forEachWithValue(const QString &key, const QVariant &value, Visitor &&visit) const
{
    const int slot = m_table.layout()->slotOf(key);
    if (slot >= 0) {
        const VUKDValueKey wanted = VUKDValueKey::fromValue(value, columnTypeAtSlot(slot));
        if (const VUKDValueIndex::Bucket *bucket = indexFor(slot)->find(wanted))
            bucket->forEachWhile(visit);
        return;
    }
    // A property no column maps has no index: walk the table.
    const VUKDValueKey wanted = VUKDValueKey::fromValue(value, VUKDValueKey::NoColumn);
    m_objects.forEachWhile([&](const VUKDDataObjectPtr &object) {
        if (VUKDValueKey::fromValue(object->valueForKey(key), VUKDValueKey::NoColumn) == wanted)
            return visit(object);
        return true;
    });
}
