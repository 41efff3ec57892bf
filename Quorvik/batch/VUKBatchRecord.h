#pragma once

#include "VUKDDataObject.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class VUKDDataManager;

// The base of the batch file's record classes: typed reading and setting of
// column values by mapping name, the key matching of their relations, and the
// children their schema navigations name.
//
// Keys and relations: a record relates to another when their integer keys are
// equal, a key that is none counting as 0 on both sides. Keys are 64-bit.
//
// Unset values read as none: a null text, 0, false, or an empty optional for
// optional numbers and flags. Every text stored through these classes first
// loses the characters XML does not allow, so that whatever is stored can be
// written; setting a null text stores none.
class VUKBatchRecord : public VUKDDataObject {
public:
    // The children of a Children navigation of the record's table (the schema
    // names the child table and the two key columns); none for another name
    // or while the record is not held.
    VUKDObjectList objectsForNavigation(const QString &navigationName) const override;

    // The held records of `manager` whose integer under `key` equals `value`,
    // in insertion order; a record whose value is none matches 0. From the
    // manager's index on `key` (a walk of the table for 0). Empty for a null
    // manager.
    static VUKDObjectList recordsWithKey(const VUKDDataManager *manager, const QString &key, qint64 value);
    static VUKDDataObjectPtr firstRecordWithKey(const VUKDDataManager *manager, const QString &key, qint64 value);
    // A record's integer under `key`; none reads as 0.
    static qint64 keyOf(const VUKDDataObject &record, const QString &key);

protected:
    VUKBatchRecord() = default;

    QString text(const QString &key) const { return valueForKey(key).toString(); }
    void setText(const QString &key, const QString &text);
    qint64 integer(const QString &key) const { return keyOf(*this, key); }
    void setInteger(const QString &key, qint64 value) { setValue(value, key); }
    std::optional<qint64> optionalInteger(const QString &key) const;
    void setOptionalInteger(const QString &key, std::optional<qint64> value);
    bool flag(const QString &key) const { return valueForKey(key).toBool(); }
    void setFlag(const QString &key, bool value) { setValue(value, key); }
    std::optional<bool> optionalFlag(const QString &key) const;
    void setOptionalFlag(const QString &key, std::optional<bool> value);
    // A whole number kept as text (so that the file carries any form of it):
    // the decimal integer at the start of the text, none when unset.
    std::optional<qint64> integerText(const QString &key) const;
    void setIntegerText(const QString &key, std::optional<qint64> value);

    // The records of a table of the record's context whose integer under
    // `key` equals `value`; nothing while the record is not held.
    VUKDObjectList related(const QString &tableName, const QString &key, qint64 value) const;
    VUKDDataObjectPtr firstRelated(const QString &tableName, const QString &key, qint64 value) const;
    // The same for an optional key of this record: nothing at once when the
    // key is none.
    VUKDDataObjectPtr firstRelated(const QString &tableName, const QString &key, std::optional<qint64> value) const;

    // "<Class: 0x…>": how diagnostics name a record.
    QString recordDescription(const char *className) const;

private:
    VUKDDataManager *manager(const QString &tableName) const;
};
