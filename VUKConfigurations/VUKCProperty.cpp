/*
 * Reads and writes a property record, which sits between a configuration row and its values. It
 * points up to the row through configRowId, and values point back to it through propertyId. Both
 * links are plain numbers that are looked up on each call.
 */
#include "VUKCProperty.h"

#include "VUKCColumns.h"
#include "VUKCConfigRow.h"
#include "VUKCConstants.h"
#include "VUKCValue.h"

namespace PropertyColumn = VUKCColumns::Property;

QString VUKCProperty::tableName() const
{
    return kVUKCPropertyTableName;
}

qint64 VUKCProperty::propertyId() const
{
    return integer(PropertyColumn::propertyId());
}

// Values refer to this number, and nothing here renumbers them, so after a change values()
// searches with the new id only.
void VUKCProperty::setPropertyId(qint64 value)
{
    setInteger(PropertyColumn::propertyId(), value);
}

qint64 VUKCProperty::configRowId() const
{
    return integer(PropertyColumn::configRowId());
}

void VUKCProperty::setConfigRowId(qint64 value)
{
    setInteger(PropertyColumn::configRowId(), value);
}

QString VUKCProperty::name() const
{
    return text(PropertyColumn::name());
}

void VUKCProperty::setName(const QString &value)
{
    setText(PropertyColumn::name(), value);
}

VUKCConfigRowPtr VUKCProperty::configRow() const
{
    return as<VUKCConfigRow>(
        firstRecordWithValue(kVUKCConfigRowTableName, VUKCColumns::ConfigRow::configRowId(), configRowId()));
}

// Here 0 stands for no row, and configRow() still searches for it, so no real row should use the
// id 0.
void VUKCProperty::setConfigRow(const VUKCConfigRow *configRow)
{
    setConfigRowId(configRow ? configRow->configRowId() : 0);
}

// Goes through objectsForNavigation() so that the query is written only once.
QList<VUKCValuePtr> VUKCProperty::values() const
{
    return as<VUKCValue>(objectsForNavigation(PropertyColumn::Navigations::values()));
}

VUKDObjectList VUKCProperty::objectsForNavigation(const QString &navigationName) const
{
    if (navigationName == PropertyColumn::Navigations::values())
        return recordsWithValue(kVUKCValueTableName, VUKCColumns::Value::propertyId(), propertyId());
    return {};
}
