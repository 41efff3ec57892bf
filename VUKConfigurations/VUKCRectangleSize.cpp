#include "VUKCRectangleSize.h"

#include "VUKCConfigRow.h"
#include "VUKCConstants.h"

QString VUKCRectangleSize::tableName() const
{
    return kVUKCRectangleSizeTableName;
}

qint64 VUKCRectangleSize::configRowId() const
{
    return integer(QStringLiteral("configRowId"));
}

void VUKCRectangleSize::setConfigRowId(qint64 value)
{
    setInteger(QStringLiteral("configRowId"), value);
}

qint64 VUKCRectangleSize::x() const
{
    return integer(QStringLiteral("x"));
}

void VUKCRectangleSize::setX(qint64 value)
{
    setInteger(QStringLiteral("x"), value);
}

qint64 VUKCRectangleSize::y() const
{
    return integer(QStringLiteral("y"));
}

void VUKCRectangleSize::setY(qint64 value)
{
    setInteger(QStringLiteral("y"), value);
}

qint64 VUKCRectangleSize::width() const
{
    return integer(QStringLiteral("width"));
}

void VUKCRectangleSize::setWidth(qint64 value)
{
    setInteger(QStringLiteral("width"), value);
}

qint64 VUKCRectangleSize::height() const
{
    return integer(QStringLiteral("height"));
}

void VUKCRectangleSize::setHeight(qint64 value)
{
    setInteger(QStringLiteral("height"), value);
}

VUKCConfigRowPtr VUKCRectangleSize::configRow() const
{
    return as<VUKCConfigRow>(
        firstRecordWithValue(kVUKCConfigRowTableName, QStringLiteral("configRowId"), configRowId()));
}

void VUKCRectangleSize::setConfigRow(const VUKCConfigRow *configRow)
{
    setConfigRowId(configRow ? configRow->configRowId() : 0);
}
