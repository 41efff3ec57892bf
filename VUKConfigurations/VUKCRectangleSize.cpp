#include "VUKCRectangleSize.h"

#include "VUKCColumns.h"
#include "VUKCConfigRow.h"
#include "VUKCConstants.h"

namespace Column = VUKCColumns::RectangleSize;

QString VUKCRectangleSize::tableName() const
{
    return kVUKCRectangleSizeTableName;
}

qint64 VUKCRectangleSize::configRowId() const
{
    return integer(Column::configRowId());
}

void VUKCRectangleSize::setConfigRowId(qint64 value)
{
    setInteger(Column::configRowId(), value);
}

qint64 VUKCRectangleSize::x() const
{
    return integer(Column::x());
}

void VUKCRectangleSize::setX(qint64 value)
{
    setInteger(Column::x(), value);
}

qint64 VUKCRectangleSize::y() const
{
    return integer(Column::y());
}

void VUKCRectangleSize::setY(qint64 value)
{
    setInteger(Column::y(), value);
}

qint64 VUKCRectangleSize::width() const
{
    return integer(Column::width());
}

void VUKCRectangleSize::setWidth(qint64 value)
{
    setInteger(Column::width(), value);
}

qint64 VUKCRectangleSize::height() const
{
    return integer(Column::height());
}

void VUKCRectangleSize::setHeight(qint64 value)
{
    setInteger(Column::height(), value);
}

VUKCConfigRowPtr VUKCRectangleSize::configRow() const
{
    return as<VUKCConfigRow>(
        firstRecordWithValue(kVUKCConfigRowTableName, VUKCColumns::ConfigRow::configRowId(), configRowId()));
}

void VUKCRectangleSize::setConfigRow(const VUKCConfigRow *configRow)
{
    setConfigRowId(configRow ? configRow->configRowId() : 0);
}
