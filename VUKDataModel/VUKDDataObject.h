#pragma once

#include "internal/VUKDTrailingAllocator.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <utility>

class VUKDColumn;
class VUKDDataContext;
class VUKDDataManager;
class VUKDDataObject;
class VUKDPropertyLayout;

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
// string) for none.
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
    VUKDDataContext *context() const { return m_context; }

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

    // Makes a record of class `Record` with room for `valueCount` column
    // values in the same allocation (the registry's record classes are made
    // this way, with their table's number of mapped properties).
    template<class Record, class... Arguments>
    static std::shared_ptr<Record> make(qsizetype valueCount, Arguments &&...arguments)
    {
        // The room is handed to the record's base constructor; it must not
        // outlive this call, even when a constructor throws.
        const VUKDTrailingStorage::HandOff handOff;
        return std::allocate_shared<Record>(
            VUKDTrailingAllocator<Record>(valueCount), std::forward<Arguments>(arguments)...);
    }

protected:
    VUKDDataObject();

private:
    friend class VUKDDataManager;
    friend class VUKDStoreAccess;

    void adoptLayout(std::shared_ptr<const VUKDPropertyLayout> layout);
    void assignContext(VUKDDataContext *context, VUKDDataManager *manager);
    const QVariant &valueForColumn(const VUKDColumn &column) const;
    void setValueForColumn(const VUKDColumn &column, QVariant value);
    const QVariant &storedValue(const QString &key) const;
    void store(const QString &key, QVariant value);

    VUKDDataContext *m_context = nullptr;
    VUKDDataManager *m_manager = nullptr;
    quint64 m_sequence = 0; // position in the holding manager's insertion order
    void releaseValues();

    std::shared_ptr<const VUKDPropertyLayout> m_layout;
    QVariant *m_values = nullptr; // one per slot of m_layout, in m_trailing or m_heapValues
    VUKDTrailingStorage m_trailing; // room made by `make`, if any
    std::unique_ptr<QVariant[]> m_heapValues;
    std::unique_ptr<QHash<QString, QVariant>> m_otherValues; // keys outside the layout
};
