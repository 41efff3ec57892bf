/*
 * Gives configuration records typed access to their column values and finds related records in
 * other tables. Each lookup gets its table from the context holding the record, then matches
 * either an exact value or a text ignoring case. A record without a context finds nothing.
 */
#include "VUKCDataObject.h"

#include "VUKCTextValues.h"
#include "VUKDDataContext.h"
#include "VUKDDataManager.h"

void VUKCDataObject::setText(const QString &key, const QString &text)
{
    // An invalid variant marks the column unset; an empty but non-null text is still stored as
    // text.
    setValue(text.isNull() ? QVariant() : QVariant(text), key);
}

std::optional<qint64> VUKCDataObject::number(const QString &key) const
{
    const QVariant value = valueForKey(key);
    // Keeps unset apart from zero: a stored 0 returns 0, an unset column returns no number.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toLongLong();
}

void VUKCDataObject::setNumber(const QString &key, std::optional<qint64> value)
{
    setValue(value ? QVariant(*value) : QVariant(), key);
}

VUKDDataManager *VUKCDataObject::manager(const QString &tableName) const
{
    return context() ? context()->managerForTable(tableName) : nullptr;
}

VUKDObjectList VUKCDataObject::recordsWithValue(
    const QString &tableName, const QString &key, const QVariant &value) const
{
    const VUKDDataManager *records = manager(tableName);
    return records ? records->allObjectsWithValue(key, value) : VUKDObjectList();
}

VUKDDataObjectPtr VUKCDataObject::firstRecordWithValue(
    const QString &tableName, const QString &key, const QVariant &value) const
{
    const VUKDDataManager *records = manager(tableName);
    return records ? records->singleObjectWithValue(key, value) : nullptr;
}

VUKDObjectList VUKCDataObject::recordsWithTextIgnoringCase(
    const QString &tableName, const QString &key, const QString &text) const
{
    const VUKDDataManager *records = manager(tableName);
    // A null text stops here, so it cannot match records whose unset value also reads as null.
    if (!records || text.isNull())
        return {};
    return records->allObjectsUsingFilter([&](const VUKDDataObject &record) {
        return VUKCTextValues::equalsIgnoringCase(record.valueForKey(key).toString(), text);
    });
}

VUKDDataObjectPtr VUKCDataObject::firstRecordWithTextIgnoringCase(
    const QString &tableName, const QString &key, const QString &text) const
{
    const VUKDDataManager *records = manager(tableName);
    if (!records || text.isNull())
        return nullptr;
    // The filter borrows key and text by reference, so it must not outlive this call.
    return records->singleObjectUsingFilter([&](const VUKDDataObject &record) {
        return VUKCTextValues::equalsIgnoringCase(record.valueForKey(key).toString(), text);
    });
}
