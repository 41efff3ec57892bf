#include "VUKCoords.h"

#include "VUKBatchColumns.h"
#include "VUKBatchConstants.h"
#include "VUKField.h"

namespace Column = VUKBatchColumns::Coords;

QString VUKCoords::tableName() const
{
    return kVUKCoordsTableName;
}

qint64 VUKCoords::x() const
{
    return integer(Column::x());
}

void VUKCoords::setX(qint64 value)
{
    setInteger(Column::x(), value);
}

qint64 VUKCoords::y() const
{
    return integer(Column::y());
}

void VUKCoords::setY(qint64 value)
{
    setInteger(Column::y(), value);
}

qint64 VUKCoords::width() const
{
    return integer(Column::width());
}

void VUKCoords::setWidth(qint64 value)
{
    setInteger(Column::width(), value);
}

qint64 VUKCoords::height() const
{
    return integer(Column::height());
}

void VUKCoords::setHeight(qint64 value)
{
    setInteger(Column::height(), value);
}

std::optional<qint64> VUKCoords::fieldId() const
{
    return optionalInteger(Column::fieldId());
}

void VUKCoords::setFieldId(std::optional<qint64> value)
{
    setOptionalInteger(Column::fieldId(), value);
}

VUKFieldPtr VUKCoords::field() const
{
    return as<VUKField>(firstRelated(kVUKFieldTableName, VUKBatchColumns::Field::fieldId(), fieldId()));
}

void VUKCoords::setField(const VUKField *field)
{
    setFieldId(field ? std::optional<qint64>(field->fieldId()) : std::nullopt);
}
