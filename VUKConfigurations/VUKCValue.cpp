#include "VUKCValue.h"

#include "VUKCConstants.h"
#include "VUKCProperty.h"

QString VUKCValue::tableName() const
{
    return kVUKCValueTableName;
}

qint64 VUKCValue::propertyId() const
{
    return integer(QStringLiteral("propertyId"));
}

void VUKCValue::setPropertyId(qint64 value)
{
    setInteger(QStringLiteral("propertyId"), value);
}

QString VUKCValue::name() const
{
    return text(QStringLiteral("name"));
}

void VUKCValue::setName(const QString &value)
{
    setText(QStringLiteral("name"), value);
}

QString VUKCValue::value() const
{
    return text(QStringLiteral("value"));
}

void VUKCValue::setValue(const QString &value)
{
    setText(QStringLiteral("value"), value);
}

VUKCPropertyPtr VUKCValue::property() const
{
    return as<VUKCProperty>(firstRecordWithValue(kVUKCPropertyTableName, QStringLiteral("propertyId"), propertyId()));
}

void VUKCValue::setProperty(const VUKCProperty *property)
{
    setPropertyId(property ? property->propertyId() : 0);
}
