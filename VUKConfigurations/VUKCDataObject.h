#pragma once

#include "VUKDDataObject.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class VUKDDataManager;

// The base of the configuration's record classes: typed reading and setting of
// column values by mapping name, and the lookups their relation properties
// make on the related table's manager of the record's context.
//
// Unset values read as none: a null text, 0, false, or an empty optional for
// number properties. Setting a null text stores none.
class VUKCDataObject : public VUKDDataObject {
protected:
    VUKCDataObject() = default;

    QString text(const QString &key) const { return valueForKey(key).toString(); }
    void setText(const QString &key, const QString &text);
    qint64 integer(const QString &key) const { return valueForKey(key).toLongLong(); }
    void setInteger(const QString &key, qint64 value) { setValue(value, key); }
    bool flag(const QString &key) const { return valueForKey(key).toBool(); }
    void setFlag(const QString &key, bool value) { setValue(value, key); }
    std::optional<qint64> number(const QString &key) const;
    void setNumber(const QString &key, std::optional<qint64> value);

    // The manager of a table of the record's context; null while the record is
    // not held.
    VUKDDataManager *manager(const QString &tableName) const;

    // The records of a table whose value under `key` equals `value`, in
    // insertion order (from the manager's index on `key`).
    VUKDObjectList recordsWithValue(const QString &tableName, const QString &key, const QVariant &value) const;
    VUKDDataObjectPtr firstRecordWithValue(const QString &tableName, const QString &key, const QVariant &value) const;
    // The records of a table whose text under `key` equals `text` ignoring
    // case, in insertion order; none for a null text.
    VUKDObjectList recordsWithTextIgnoringCase(const QString &tableName, const QString &key, const QString &text) const;
    VUKDDataObjectPtr firstRecordWithTextIgnoringCase(
        const QString &tableName, const QString &key, const QString &text) const;
};
