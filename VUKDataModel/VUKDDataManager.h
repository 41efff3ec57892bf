#pragma once

#include "VUKDDataObject.h"
#include "internal/VUKDKeyTable.h"
#include "internal/VUKDSequencedList.h"
#include "internal/VUKDValueKey.h"

#include <QHash>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class VUKDColumn;
class VUKDDataContext;
class VUKDObjectClass;
class VUKDTable;
class VUKDValueIndex;

// The records of one table of a context: makes new records, holds them by key
// and in insertion order, answers queries, and deletes records together with
// the children that the schema cascades to. One per table, made and owned by
// the context (VUKDDataContext::loadManagers); used by one thread at a time.
//
// Keys: a record's key is its value in the table's primary column; in a table
// without one (or for a record whose key is none) every record is its own key.
// Adding a record whose key a held record has replaces that record, which is
// then no longer held.
//
// Autoincrement columns: `createObject` numbers them from a per-column counter
// that is never lowered, and that adding (or changing) a held record raises to
// the record's value, so a new number never equals a number already given or
// held, also after records were deleted and a file was read back.
//
// Cost: adding, deleting and key lookups are O(1) amortised; filters walk the
// table once; the `...WithValue` queries are answered from an index per
// property, built on first use and kept in step afterwards.
class VUKDDataManager final {
public:
    // A query on records; called once per held record, in insertion order. It
    // must not add or delete records of the same manager.
    using Filter = std::function<bool(const VUKDDataObject &)>;

    VUKDDataManager(VUKDDataContext &context, const VUKDTable &table);
    ~VUKDDataManager();
    VUKDDataManager(const VUKDDataManager &) = delete;
    VUKDDataManager &operator=(const VUKDDataManager &) = delete;

    VUKDDataContext &context() const { return m_context; }
    const VUKDTable &table() const { return m_table; }
    // The table's record class; null when it has none.
    const std::shared_ptr<const VUKDObjectClass> &objectsClass() const;

    // A new record of the table with its autoincrement numbers and defaults;
    // not added. Null when the table has no record class.
    VUKDDataObjectPtr createObject();
    // Holds the record (see the class comment on keys); adding a held record
    // again moves it to the end of the insertion order. A record held by
    // another manager moves here.
    void addObject(const VUKDDataObjectPtr &object);
    // Removes the record and, recursively, the children of its Children
    // navigations with the Cascade rule. Does nothing for a record this manager
    // does not hold (never added, replaced, deleted, or of another table).
    void deleteObject(const VUKDDataObjectPtr &object);
    // Deletes every held record, cascades included.
    void cleanup();

    // The held records in insertion order: a snapshot, so the caller may
    // delete while walking it.
    VUKDObjectList allObjects() const;
    quint64 allObjectsCount() const;

    quint64 countObjectsUsingFilter(const Filter &filter) const;
    VUKDObjectList allObjectsUsingFilter(const Filter &filter) const;
    // The first held record (insertion order) the filter accepts, or null.
    VUKDDataObjectPtr singleObjectUsingFilter(const Filter &filter) const;

    // The held records whose value under `key` equals `value`, as the key's
    // column compares values (qint64(5) equals int(5) in an Int column; texts
    // compare exactly; none matches only none), in insertion order: the same
    // answers as the equivalent filters, from an index.
    VUKDObjectList allObjectsWithValue(const QString &key, const QVariant &value) const;
    VUKDDataObjectPtr singleObjectWithValue(const QString &key, const QVariant &value) const;
    quint64 countObjectsWithValue(const QString &key, const QVariant &value) const;

    // "<VUKDDataManager: 0x…> tableName:<name>; allObjectsCount=<n>".
    QString debugDescription() const;

private:
    friend class VUKDDataContext;
    friend class VUKDDataObject;
    friend class VUKDStoreAccess;

    using ObjectList = VUKDSequencedList<VUKDDataObjectPtr>;

    void objectValueDidChange(VUKDDataObject &object, const QString &key, const QVariant &previous);
    // Takes a held record out of the table and answers the children it
    // cascades to; nothing for a record this manager does not hold.
    VUKDObjectList removeForDeletion(VUKDDataObject &object);
    // Lets go of every record at once, without cascading: what emptying the
    // whole context amounts to.
    void detachAllObjects();
    VUKDDataObjectPtr takeFromOrder(VUKDDataObject &object);
    void appendToOrder(const VUKDDataObjectPtr &object);
    // Adding the records a document read without going back to each of them
    // (a large file's records are long out of the cache when it ends): each
    // is given its manager and its place in the order when the reader is done
    // with it, the `position`-th to come (prepareToAdd, which answers its
    // key), and the manager takes them all, in that order, with their keys,
    // once the whole document has been read (addPrepared, which empties
    // `prepared`). Nothing may be added in between. Their autoincrement
    // numbers count from prepareToAdd on, so that records made later do not
    // take them. A key is handed over as its hash (keyHash; NoKey for a
    // record without one).
    static constexpr std::size_t NoKey = 0;
    std::size_t prepareToAdd(VUKDDataObject &object, qsizetype position);
    struct Prepared {
        VUKDDataObjectPtr object;
        std::size_t key; // its hash, or NoKey
    };
    void addPrepared(std::deque<Prepared> &prepared);
    // The hash a key is held under; never NoKey.
    std::size_t keyHash(const VUKDValueKey &key) const;
    static std::size_t heldHash(std::size_t hash) { return hash == NoKey ? hash + 1 : hash; }
    // Holds `object` under its key `key` (not none), in place of the record
    // that held that key.
    void holdUnderKey(std::size_t hash, const VUKDValueKey &key, VUKDDataObject &object);
    // Takes a held record out of the order, the key table and the indexes.
    VUKDDataObjectPtr release(VUKDDataObject &object);
    // Releases a held record and clears its context.
    void forget(VUKDDataObject &object);
    VUKDValueKey keyOf(const VUKDDataObject &object) const;
    qint32 keyType() const;
    void raiseCounters(const VUKDDataObject &object);
    void raiseCounter(const VUKDColumn &column, const QVariant &value);
    void raiseCounterTo(const VUKDColumn &column, qint64 number);
    qint32 columnTypeAtSlot(int slot) const;
    QVariant slotValue(const VUKDDataObject &object, int slot) const;
    // The key of a record's value in a slot, as the slot's column compares it.
    VUKDValueKey slotKey(const VUKDDataObject &object, int slot) const;
    VUKDValueKey slotKey(const VUKDDataObject &object, int slot, qint32 columnType) const;
    // Makes room for `count` more records at once.
    void reserve(qsizetype count);
    // The index of a slot's values, built on first use.
    VUKDValueIndex *indexFor(int slot) const;
    template<class Visitor> void forEachWithValue(const QString &key, const QVariant &value, Visitor &&visit) const;

    VUKDDataContext &m_context;
    const VUKDTable &m_table;
    ObjectList m_objects;
    quint64 m_nextSequence = 1;
    int m_keySlot = -1;
    const VUKDColumn *m_integerKeyColumn = nullptr; // the primary column when it is an Int column
    VUKDKeyTable m_objectsByKey;
    std::size_t m_keySeed;
    std::vector<qint64> m_counters; // the last number given, by column index
    // The table's columns that a new record starts with a value in
    // (autoincrement or with a default), and its autoincrement columns, in
    // the table's order: what making and adding each record walks.
    std::vector<const VUKDColumn *> m_initialisedColumns;
    std::vector<const VUKDColumn *> m_autoincrementColumns;

    mutable std::unordered_map<int, std::unique_ptr<VUKDValueIndex>> m_indexes;

    // Holds of the table's layout taken ahead for the records made next.
    const VUKDPropertyLayout *m_layoutHeldAhead = nullptr;
    std::size_t m_layoutHoldsAhead = 0;
};
