/*
 * Reads and writes the rectangle record of a configuration row. Position and size are integers,
 * unlike the identifier rectangle of VUKCProjectInfo, which is text. The link to the row is a
 * copied number that is looked up on each call.
 */
#include "VUKCRectangleSize.h"

#include "VUKCColumns.h"
#include "VUKCConfigRow.h"
#include "VUKCConstants.h"

namespace RectangleSizeColumn = VUKCColumns::RectangleSize;

QString VUKCRectangleSize::tableName() const
{
    return kVUKCRectangleSizeTableName;
}

qint64 VUKCRectangleSize::configRowId() const
{
    return integer(RectangleSizeColumn::configRowId());
}

void VUKCRectangleSize::setConfigRowId(qint64 value)
{
    setInteger(RectangleSizeColumn::configRowId(), value);
}

qint64 VUKCRectangleSize::x() const
{
    return integer(RectangleSizeColumn::x());
}

void VUKCRectangleSize::setX(qint64 value)
{
    setInteger(RectangleSizeColumn::x(), value);
}

qint64 VUKCRectangleSize::y() const
{
    return integer(RectangleSizeColumn::y());
}

void VUKCRectangleSize::setY(qint64 value)
{
    setInteger(RectangleSizeColumn::y(), value);
}

qint64 VUKCRectangleSize::width() const
{
    return integer(RectangleSizeColumn::width());
}

// No range check is made here or in setHeight(), so a zero or negative size is passed on as given.
void VUKCRectangleSize::setWidth(qint64 value)
{
    setInteger(RectangleSizeColumn::width(), value);
}

qint64 VUKCRectangleSize::height() const
{
    return integer(RectangleSizeColumn::height());
}

void VUKCRectangleSize::setHeight(qint64 value)
{
    setInteger(RectangleSizeColumn::height(), value);
}

// The row is searched for by number each time, so the result follows later changes to configRowId.
VUKCConfigRowPtr VUKCRectangleSize::configRow() const
{
    return as<VUKCConfigRow>(
        firstRecordWithValue(kVUKCConfigRowTableName, VUKCColumns::ConfigRow::configRowId(), configRowId()));
}

// Only the number is copied. A row that is renumbered afterwards is no longer found through this
// rectangle.
void VUKCRectangleSize::setConfigRow(const VUKCConfigRow *configRow)
{
    setConfigRowId(configRow ? configRow->configRowId() : 0);
}
