#pragma once

#include "VUKDDataManager.h"
#include "VUKDDataObject.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <deque>
#include <memory>
#include <vector>

class VUKDColumn;
class VUKDValueKey;

// What the document reader and writer may do with records and managers beyond
// their public interface: column values by slot (as QVariants, or as the
// plain values a slot of the column's type keeps, which spares a reader and
// a writer a QVariant per value), and the autoincrement counters a failed
// read restores. The setters and getters of plain values are inline: a
// reader or writer calls them once per value.
class VUKDStoreAccess {
public:
    static QVariant value(const VUKDDataObject &object, const VUKDColumn &column);
    static void setValue(VUKDDataObject &object, const VUKDColumn &column, QVariant value);
    // The same as setValue with the QVariant of the value (or none).
    static void setInteger(VUKDDataObject &object, const VUKDColumn &column, qint64 value)
    {
        object.setTypedValueForColumn<VUKDPropertyLayout::Kind::Integer>(column, qint64(value));
    }
    static void setBoolean(VUKDDataObject &object, const VUKDColumn &column, bool value);
    static void setText(VUKDDataObject &object, const VUKDColumn &column, QString value);
    static void setDate(VUKDDataObject &object, const VUKDColumn &column, QDateTime value);
    static void setNone(VUKDDataObject &object, const VUKDColumn &column);
    // Sets `to`'s value of `toColumn` to `from`'s value of `fromColumn`.
    static void copyValue(
        VUKDDataObject &to, const VUKDColumn &toColumn, const VUKDDataObject &from, const VUKDColumn &fromColumn)
    {
        if (const qint64 *number = from.heldInteger(fromColumn))
            setInteger(to, toColumn, *number);
        else
            setValue(to, toColumn, from.valueForColumn(fromColumn));
    }

    // The column's value when the record keeps it as its slot's integer or
    // text; null otherwise (then value() answers it).
    static const qint64 *heldInteger(const VUKDDataObject &object, const VUKDColumn &column)
    {
        return object.heldInteger(column);
    }
    static const QString *heldText(const VUKDDataObject &object, const VUKDColumn &column);
    // Whether the record surely holds none for the column (false when unsure:
    // then value() answers it).
    static bool holdsNone(const VUKDDataObject &object, const VUKDColumn &column);

    static std::vector<qint64> counters(const VUKDDataManager &manager);
    static void restoreCounters(VUKDDataManager &manager, const std::vector<qint64> &counters);
    // The records a document read, added once it has been read whole (see
    // VUKDDataManager::prepareToAdd and addPrepared).
    using Prepared = VUKDDataManager::Prepared;
    static std::size_t prepareToAdd(VUKDDataManager &manager, VUKDDataObject &object, qsizetype position);
    static void addPrepared(VUKDDataManager &manager, std::deque<Prepared> &prepared);
};
