#include "VUKCProperty.h"

#include "VUKCConfigRow.h"
#include "VUKCConstants.h"
#include "VUKCValue.h"

QString VUKCProperty::tableName() const
{
    return kVUKCPropertyTableName;
}

qint64 VUKCProperty::propertyId() const
{
    return integer(QStringLiteral("propertyId"));
}

void VUKCProperty::setPropertyId(qint64 value)
{
    setInteger(QStringLiteral("propertyId"), value);
}

qint64 VUKCProperty::configRowId() const
{
    return integer(QStringLiteral("configRowId"));
}

void VUKCProperty::setConfigRowId(qint64 value)
{
    setInteger(QStringLiteral("configRowId"), value);
}

QString VUKCProperty::name() const
{
    return text(QStringLiteral("name"));
}

void VUKCProperty::setName(const QString &value)
{
    setText(QStringLiteral("name"), value);
}

VUKCConfigRowPtr VUKCProperty::configRow() const
{
    return as<VUKCConfigRow>(
        firstRecordWithValue(kVUKCConfigRowTableName, QStringLiteral("configRowId"), configRowId()));
}

void VUKCProperty::setConfigRow(const VUKCConfigRow *configRow)
{
    setConfigRowId(configRow ? configRow->configRowId() : 0);
}

QList<VUKCValuePtr> VUKCProperty::values() const
{
    return as<VUKCValue>(objectsForNavigation(QStringLiteral("values")));
}

VUKDObjectList VUKCProperty::objectsForNavigation(const QString &navigationName) const
{
    if (navigationName == QLatin1String("values"))
        return recordsWithValue(kVUKCValueTableName, QStringLiteral("propertyId"), propertyId());
    return {};
}
