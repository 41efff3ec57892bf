/*
 * Reads and writes a record's column values as typed ones and finds related records by comparing
 * integer keys. An invalid QVariant stands for an unset value in both directions. Relation lookups
 * first get a table manager from the record's context, so without a context they yield nothing,
 * and then end in one of the two static key searches.
 */
#include "VUKBatchRecord.h"

#include "VUKDColumn.h"
#include "VUKDColumnTypeTransform.h"
#include "VUKDDataContext.h"
#include "VUKDDataManager.h"
#include "VUKDNavigation.h"
#include "VUKDTable.h"
#include "VUKStringExtensions.h"

VUKDObjectList VUKBatchRecord::objectsForNavigation(const QString &navigationName) const
{
    const VUKDDataManager *own = manager(tableName());
    const VUKDNavigation *navigation = own ? own->table().navigationByName(navigationName) : nullptr;
    if (!navigation || navigation->kind() != VUKDNavigation::KindChildren)
        return {};
    // The inverse key column belongs to the child table, the key column to this record: if this
    // record's key is 7, the children whose inverse key column holds 7 are returned.
    return related(
        navigation->inverseTable(), navigation->inverseKeyColumnMapping(), integer(navigation->keyColumnMapping()));
}

VUKDObjectList VUKBatchRecord::recordsWithKey(const VUKDDataManager *manager, const QString &key, qint64 value)
{
    if (!manager)
        return {};
    if (value != 0)
        return manager->allObjectsWithValue(key, value);
    // 0 also matches the records whose key is none, which the index keeps
    // apart; no key the store gives is 0, so this walk is rare.
    return manager->allObjectsUsingFilter([&key](const VUKDDataObject &record) { return keyOf(record, key) == 0; });
}

VUKDDataObjectPtr VUKBatchRecord::firstRecordWithKey(const VUKDDataManager *manager, const QString &key, qint64 value)
{
    if (!manager)
        return nullptr;
    // The index lookup would miss records whose key is none, so 0 takes the filter below, as in
    // recordsWithKey.
    if (value != 0)
        return manager->singleObjectWithValue(key, value);
    return manager->singleObjectUsingFilter([&key](const VUKDDataObject &record) { return keyOf(record, key) == 0; });
}

qint64 VUKBatchRecord::keyOf(const VUKDDataObject &record, const QString &key)
{
    // An unset value and a text that is no number both convert to 0, so either kind of record
    // matches key 0.
    return record.valueForKey(key).toLongLong();
}

void VUKBatchRecord::setText(const QString &key, const QString &text)
{
    // Only a null text becomes none; an empty one is still passed on as a text value.
    setValue(text.isNull() ? QVariant() : QVariant(VUKStringExtensions::stringByRemovingInvalidXML(text)), key);
}

std::optional<qint64> VUKBatchRecord::optionalInteger(const QString &key) const
{
    const QVariant value = valueForKey(key);
    // Checked before converting, since toLongLong would turn none into 0, the same as a stored 0.
    if (VUKDColumnTypeTransform::isNone(value))
        return std::nullopt;
    return value.toLongLong();
}

void VUKBatchRecord::setOptionalInteger(const QString &key, std::optional<qint64> value)
{
    setValue(value ? QVariant(*value) : QVariant(), key);
}

std::optional<bool> VUKBatchRecord::optionalFlag(const QString &key) const
{
    const QVariant value = valueForKey(key);
    if (VUKDColumnTypeTransform::isNone(value))
        return std::nullopt;
    return value.toBool();
}

void VUKBatchRecord::setOptionalFlag(const QString &key, std::optional<bool> value)
{
    setValue(value ? QVariant(*value) : QVariant(), key);
}

std::optional<qint64> VUKBatchRecord::integerText(const QString &key) const
{
    const QString stored = text(key);
    if (stored.isNull())
        return std::nullopt;
    return VUKDColumnTypeTransform::valueWithString(stored, VUKDColumn::Int).toLongLong();
}

void VUKBatchRecord::setIntegerText(const QString &key, std::optional<qint64> value)
{
    // QString::number writes plain digits without group separators, so 1200 is stored as "1200".
    setValue(value ? QVariant(QString::number(*value)) : QVariant(), key);
}

VUKDObjectList VUKBatchRecord::related(const QString &tableName, const QString &key, qint64 value) const
{
    return recordsWithKey(manager(tableName), key, value);
}

VUKDDataObjectPtr VUKBatchRecord::firstRelated(const QString &tableName, const QString &key, qint64 value) const
{
    return firstRecordWithKey(manager(tableName), key, value);
}

VUKDDataObjectPtr VUKBatchRecord::firstRelated(
    const QString &tableName, const QString &key, std::optional<qint64> value) const
{
    // An unset key must not be read as 0 here, or it would match records whose own key is unset; a
    // key that is set to 0 is still searched for.
    return value ? firstRelated(tableName, key, *value) : nullptr;
}

QString VUKBatchRecord::recordDescription(const char *className) const
{
    return QStringLiteral("<%1: 0x%2>").arg(QLatin1String(className)).arg(quintptr(this), 0, 16);
}

VUKDDataManager *VUKBatchRecord::manager(const QString &tableName) const
{
    return context() ? context()->managerForTable(tableName) : nullptr;
}
