/*
 * Keeps the fields of one value record in the columns of its data object and ties it to its
 * property by number: setProperty() stores that number and property() searches the property table
 * for it.
 */
#include "VUKCValue.h"

#include "VUKCColumns.h"
#include "VUKCConstants.h"
#include "VUKCProperty.h"

namespace ValueColumn = VUKCColumns::Value;

QString VUKCValue::tableName() const
{
    return kVUKCValueTableName;
}

qint64 VUKCValue::propertyId() const
{
    return integer(ValueColumn::propertyId());
}

void VUKCValue::setPropertyId(qint64 value)
{
    setInteger(ValueColumn::propertyId(), value);
}

QString VUKCValue::name() const
{
    return text(ValueColumn::name());
}

void VUKCValue::setName(const QString &value)
{
    setText(ValueColumn::name(), value);
}

QString VUKCValue::value() const
{
    return text(ValueColumn::value());
}

void VUKCValue::setValue(const QString &value)
{
    setText(ValueColumn::value(), value);
}

VUKCPropertyPtr VUKCValue::property() const
{
    // Looked up at each call and not kept here, so a changed propertyId counts at once.
    return as<VUKCProperty>(
        firstRecordWithValue(kVUKCPropertyTableName, VUKCColumns::Property::propertyId(), propertyId()));
}

void VUKCValue::setProperty(const VUKCProperty *property)
{
    setPropertyId(property ? property->propertyId() : 0);
}
