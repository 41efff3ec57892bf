#include "VUKCoords.h"

#include "VUKBatchConstants.h"
#include "VUKField.h"

QString VUKCoords::tableName() const
{
    return kVUKCoordsTableName;
}

qint64 VUKCoords::x() const
{
    return integer(QStringLiteral("x"));
}

void VUKCoords::setX(qint64 value)
{
    setInteger(QStringLiteral("x"), value);
}

qint64 VUKCoords::y() const
{
    return integer(QStringLiteral("y"));
}

void VUKCoords::setY(qint64 value)
{
    setInteger(QStringLiteral("y"), value);
}

qint64 VUKCoords::width() const
{
    return integer(QStringLiteral("width"));
}

void VUKCoords::setWidth(qint64 value)
{
    setInteger(QStringLiteral("width"), value);
}

qint64 VUKCoords::height() const
{
    return integer(QStringLiteral("height"));
}

void VUKCoords::setHeight(qint64 value)
{
    setInteger(QStringLiteral("height"), value);
}

std::optional<qint64> VUKCoords::fieldId() const
{
    return optionalInteger(QStringLiteral("fieldId"));
}

void VUKCoords::setFieldId(std::optional<qint64> value)
{
    setOptionalInteger(QStringLiteral("fieldId"), value);
}

VUKFieldPtr VUKCoords::field() const
{
    return as<VUKField>(firstRelated(kVUKFieldTableName, QStringLiteral("fieldId"), fieldId()));
}

void VUKCoords::setField(const VUKField *field)
{
    setFieldId(field ? std::optional<qint64>(field->fieldId()) : std::nullopt);
}
