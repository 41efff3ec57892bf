#include "VUKCProperty.h"

#include "VUKCColumns.h"
#include "VUKCConfigRow.h"
#include "VUKCConstants.h"
#include "VUKCValue.h"

namespace Column = VUKCColumns::Property;

QString VUKCProperty::tableName() const
{
    return kVUKCPropertyTableName;
}

qint64 VUKCProperty::propertyId() const
{
    return integer(Column::propertyId());
}

void VUKCProperty::setPropertyId(qint64 value)
{
    setInteger(Column::propertyId(), value);
}

qint64 VUKCProperty::configRowId() const
{
    return integer(Column::configRowId());
}

void VUKCProperty::setConfigRowId(qint64 value)
{
    setInteger(Column::configRowId(), value);
}

QString VUKCProperty::name() const
{
    return text(Column::name());
}

void VUKCProperty::setName(const QString &value)
{
    setText(Column::name(), value);
}

VUKCConfigRowPtr VUKCProperty::configRow() const
{
    return as<VUKCConfigRow>(
        firstRecordWithValue(kVUKCConfigRowTableName, VUKCColumns::ConfigRow::configRowId(), configRowId()));
}

void VUKCProperty::setConfigRow(const VUKCConfigRow *configRow)
{
    setConfigRowId(configRow ? configRow->configRowId() : 0);
}

QList<VUKCValuePtr> VUKCProperty::values() const
{
    return as<VUKCValue>(objectsForNavigation(Column::Navigations::values()));
}

VUKDObjectList VUKCProperty::objectsForNavigation(const QString &navigationName) const
{
    if (navigationName == Column::Navigations::values())
        return recordsWithValue(kVUKCValueTableName, VUKCColumns::Value::propertyId(), propertyId());
    return {};
}
