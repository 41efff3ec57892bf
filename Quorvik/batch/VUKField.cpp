#include "VUKField.h"

#include "VUKAudit.h"
#include "VUKBatchColumns.h"
#include "VUKBatchConstants.h"
#include "VUKCoords.h"
#include "VUKExpectedColumn.h"
#include "VUKFEnumUtils.h"
#include "VUKKeyer.h"
#include "VUKLine.h"

namespace Column = VUKBatchColumns::Field;

QString VUKField::tableName() const
{
    return kVUKFieldTableName;
}

qint64 VUKField::refExpectedColumnId() const
{
    return integer(Column::refExpectedColumnId());
}

void VUKField::setRefExpectedColumnId(qint64 value)
{
    setInteger(Column::refExpectedColumnId(), value);
}

qint64 VUKField::refKeyerId() const
{
    return integer(Column::refKeyerId());
}

void VUKField::setRefKeyerId(qint64 value)
{
    setInteger(Column::refKeyerId(), value);
}

bool VUKField::overrideValidation() const
{
    return flag(Column::overrideValidation());
}

void VUKField::setOverrideValidation(bool value)
{
    setFlag(Column::overrideValidation(), value);
}

qint64 VUKField::fieldId() const
{
    return integer(Column::fieldId());
}

void VUKField::setFieldId(qint64 value)
{
    setInteger(Column::fieldId(), value);
}

std::optional<qint64> VUKField::lineId() const
{
    return optionalInteger(Column::lineId());
}

void VUKField::setLineId(std::optional<qint64> value)
{
    setOptionalInteger(Column::lineId(), value);
}

QString VUKField::value() const
{
    return text(Column::value());
}

void VUKField::setValue(const QString &value)
{
    setText(Column::value(), value);
}

QString VUKField::dataPropertyName() const
{
    return text(Column::dataPropertyName());
}

void VUKField::setDataPropertyName(const QString &value)
{
    setText(Column::dataPropertyName(), value);
}

QString VUKField::markedState() const
{
    return text(Column::markedState());
}

void VUKField::setMarkedState(const QString &value)
{
    setText(Column::markedState(), value);
}

namespace {

// The marks as the file stores them, ended by a row without a name.
constexpr VUKFEnumString kMarkedStates[] = {{0, "NONE"}, {1, "BLANK"}, {2, "ILLEGIBLE"}, {0x7fffffff, nullptr}};

} // namespace

QString VUKField::arbType() const
{
    return text(Column::arbType());
}

void VUKField::setArbType(const QString &value)
{
    setText(Column::arbType(), value.isEmpty() ? QString() : value);
}

VUKExpectedColumnPtr VUKField::expectedColumn() const
{
    return as<VUKExpectedColumn>(
        firstRelated(kVUKExpectedColumnTableName, VUKBatchColumns::ExpectedColumn::oid(), refExpectedColumnId()));
}

void VUKField::setExpectedColumn(const VUKExpectedColumn *expectedColumn)
{
    setRefExpectedColumnId(expectedColumn ? expectedColumn->oid() : 0);
}

VUKKeyerPtr VUKField::keyer() const
{
    return as<VUKKeyer>(firstRelated(kVUKKeyerTableName, VUKBatchColumns::Keyer::oid(), refKeyerId()));
}

void VUKField::setKeyer(const VUKKeyer *keyer)
{
    setRefKeyerId(keyer ? keyer->oid() : 0);
}

VUKLinePtr VUKField::line() const
{
    return as<VUKLine>(firstRelated(kVUKLineTableName, VUKBatchColumns::Line::lineId(), lineId()));
}

void VUKField::setLine(const VUKLine *line)
{
    setLineId(line ? std::optional<qint64>(line->lineId()) : std::nullopt);
}

VUKAuditList VUKField::audits() const
{
    return as<VUKAudit>(related(kVUKAuditTableName, VUKBatchColumns::Audit::fieldId(), fieldId()));
}

VUKCoordsList VUKField::coords() const
{
    return as<VUKCoords>(related(kVUKCoordsTableName, VUKBatchColumns::Coords::fieldId(), fieldId()));
}

QString VUKField::stringValueForMarkedState(qint32 markedState)
{
    if (markedState < 0 || markedState > 2)
        return QString();
    return VUKFEnumUtils::stringWithEnumStrings(kMarkedStates, markedState);
}

qint32 VUKField::markedStateFromString(const QString &string)
{
    if (string.isEmpty())
        return 0;
    bool hasErrors = false;
    const std::int64_t state = VUKFEnumUtils::enumValueWithStrings(kMarkedStates, string, &hasErrors);
    // One word of the table, not a list of them: a field has one mark.
    if (hasErrors || VUKFEnumUtils::stringWithEnumStrings(kMarkedStates, state) != string)
        return 0;
    return qint32(state);
}

QString VUKField::debugDescription() const
{
    return recordDescription("VUKField") + QStringLiteral(" value:%1, fieldId = %2").arg(value()).arg(fieldId());
}
