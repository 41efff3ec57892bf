#include "VUKCValue.h"

#include "VUKCColumns.h"
#include "VUKCConstants.h"
#include "VUKCProperty.h"

namespace Column = VUKCColumns::Value;

QString VUKCValue::tableName() const
{
    return kVUKCValueTableName;
}

qint64 VUKCValue::propertyId() const
{
    return integer(Column::propertyId());
}

void VUKCValue::setPropertyId(qint64 value)
{
    setInteger(Column::propertyId(), value);
}

QString VUKCValue::name() const
{
    return text(Column::name());
}

void VUKCValue::setName(const QString &value)
{
    setText(Column::name(), value);
}

QString VUKCValue::value() const
{
    return text(Column::value());
}

void VUKCValue::setValue(const QString &value)
{
    setText(Column::value(), value);
}

VUKCPropertyPtr VUKCValue::property() const
{
    return as<VUKCProperty>(
        firstRecordWithValue(kVUKCPropertyTableName, VUKCColumns::Property::propertyId(), propertyId()));
}

void VUKCValue::setProperty(const VUKCProperty *property)
{
    setPropertyId(property ? property->propertyId() : 0);
}
