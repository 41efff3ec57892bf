#include "VUKField.h"

#include "VUKAudit.h"
#include "VUKBatchConstants.h"
#include "VUKCoords.h"
#include "VUKExpectedColumn.h"
#include "VUKFEnumUtils.h"
#include "VUKKeyer.h"
#include "VUKLine.h"

QString VUKField::tableName() const
{
    return kVUKFieldTableName;
}

qint64 VUKField::refExpectedColumnId() const
{
    return integer(QStringLiteral("refExpectedColumnId"));
}

void VUKField::setRefExpectedColumnId(qint64 value)
{
    setInteger(QStringLiteral("refExpectedColumnId"), value);
}

qint64 VUKField::refKeyerId() const
{
    return integer(QStringLiteral("refKeyerId"));
}

void VUKField::setRefKeyerId(qint64 value)
{
    setInteger(QStringLiteral("refKeyerId"), value);
}

bool VUKField::overrideValidation() const
{
    return flag(QStringLiteral("overrideValidation"));
}

void VUKField::setOverrideValidation(bool value)
{
    setFlag(QStringLiteral("overrideValidation"), value);
}

qint64 VUKField::fieldId() const
{
    return integer(QStringLiteral("fieldId"));
}

void VUKField::setFieldId(qint64 value)
{
    setInteger(QStringLiteral("fieldId"), value);
}

std::optional<qint64> VUKField::lineId() const
{
    return optionalInteger(QStringLiteral("lineId"));
}

void VUKField::setLineId(std::optional<qint64> value)
{
    setOptionalInteger(QStringLiteral("lineId"), value);
}

QString VUKField::value() const
{
    return text(QStringLiteral("value"));
}

void VUKField::setValue(const QString &value)
{
    setText(QStringLiteral("value"), value);
}

QString VUKField::dataPropertyName() const
{
    return text(QStringLiteral("dataPropertyName"));
}

void VUKField::setDataPropertyName(const QString &value)
{
    setText(QStringLiteral("dataPropertyName"), value);
}

QString VUKField::markedState() const
{
    return text(QStringLiteral("markedState"));
}

void VUKField::setMarkedState(const QString &value)
{
    setText(QStringLiteral("markedState"), value);
}

namespace {

// The marks as the file stores them, ended by a row without a name.
constexpr VUKFEnumString kMarkedStates[] = {{0, "NONE"}, {1, "BLANK"}, {2, "ILLEGIBLE"}, {0x7fffffff, nullptr}};

} // namespace

QString VUKField::arbType() const
{
    return text(QStringLiteral("arbType"));
}

void VUKField::setArbType(const QString &value)
{
    setText(QStringLiteral("arbType"), value.isEmpty() ? QString() : value);
}

VUKExpectedColumnPtr VUKField::expectedColumn() const
{
    return as<VUKExpectedColumn>(
        firstRelated(kVUKExpectedColumnTableName, QStringLiteral("oid"), refExpectedColumnId()));
}

void VUKField::setExpectedColumn(const VUKExpectedColumn *expectedColumn)
{
    setRefExpectedColumnId(expectedColumn ? expectedColumn->oid() : 0);
}

VUKKeyerPtr VUKField::keyer() const
{
    return as<VUKKeyer>(firstRelated(kVUKKeyerTableName, QStringLiteral("oid"), refKeyerId()));
}

void VUKField::setKeyer(const VUKKeyer *keyer)
{
    setRefKeyerId(keyer ? keyer->oid() : 0);
}

VUKLinePtr VUKField::line() const
{
    return as<VUKLine>(firstRelated(kVUKLineTableName, QStringLiteral("lineId"), lineId()));
}

void VUKField::setLine(const VUKLine *line)
{
    setLineId(line ? std::optional<qint64>(line->lineId()) : std::nullopt);
}

VUKAuditList VUKField::audits() const
{
    return as<VUKAudit>(related(kVUKAuditTableName, QStringLiteral("fieldId"), fieldId()));
}

VUKCoordsList VUKField::coords() const
{
    return as<VUKCoords>(related(kVUKCoordsTableName, QStringLiteral("fieldId"), fieldId()));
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
