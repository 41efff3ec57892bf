/*
 * Keeps a rectangle as four integer columns and an optional fieldId, which is the only link to its
 * field. field() looks the record up by that key on each call, and setField() stores just the key.
 */
#include "VUKCoords.h"

#include "VUKBatchColumns.h"
#include "VUKBatchConstants.h"
#include "VUKField.h"

namespace CoordsColumn = VUKBatchColumns::Coords;

QString VUKCoords::tableName() const
{
    return kVUKCoordsTableName;
}

qint64 VUKCoords::x() const
{
    return integer(CoordsColumn::x());
}

void VUKCoords::setX(qint64 value)
{
    setInteger(CoordsColumn::x(), value);
}

qint64 VUKCoords::y() const
{
    return integer(CoordsColumn::y());
}

void VUKCoords::setY(qint64 value)
{
    setInteger(CoordsColumn::y(), value);
}

qint64 VUKCoords::width() const
{
    return integer(CoordsColumn::width());
}

void VUKCoords::setWidth(qint64 value)
{
    setInteger(CoordsColumn::width(), value);
}

qint64 VUKCoords::height() const
{
    return integer(CoordsColumn::height());
}

void VUKCoords::setHeight(qint64 value)
{
    setInteger(CoordsColumn::height(), value);
}

std::optional<qint64> VUKCoords::fieldId() const
{
    return optionalInteger(CoordsColumn::fieldId());
}

void VUKCoords::setFieldId(std::optional<qint64> value)
{
    setOptionalInteger(CoordsColumn::fieldId(), value);
}

VUKFieldPtr VUKCoords::field() const
{
    return as<VUKField>(firstRelated(kVUKFieldTableName, VUKBatchColumns::Field::fieldId(), fieldId()));
}

void VUKCoords::setField(const VUKField *field)
{
    // Only the id is copied, not the pointer, so the field must already carry its final fieldId
    // when it is passed in; a null pointer clears the link.
    setFieldId(field ? std::optional<qint64>(field->fieldId()) : std::nullopt);
}
