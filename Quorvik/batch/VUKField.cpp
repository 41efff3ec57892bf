/*
 * Reads and writes one keyed field through its batch record: each property call hands a column
 * from VUKBatchColumns::Field to a typed accessor of the base class, so no second copy of a value
 * is held here. Relations are looked up from the stored keys on each call and therefore follow the
 * key that was set last. Two static functions translate between a mark's number, used in grid
 * cells and decisions, and the word the record stores.
 */
#include "VUKField.h"

#include "VUKAudit.h"
#include "VUKBatchColumns.h"
#include "VUKBatchConstants.h"
#include "VUKCoords.h"
#include "VUKExpectedColumn.h"
#include "VUKFEnumUtils.h"
#include "VUKKeyer.h"
#include "VUKLine.h"

namespace FieldColumn = VUKBatchColumns::Field;

QString VUKField::tableName() const
{
    return kVUKFieldTableName;
}

qint64 VUKField::refExpectedColumnId() const
{
    return integer(FieldColumn::refExpectedColumnId());
}

void VUKField::setRefExpectedColumnId(qint64 value)
{
    setInteger(FieldColumn::refExpectedColumnId(), value);
}

qint64 VUKField::refKeyerId() const
{
    return integer(FieldColumn::refKeyerId());
}

void VUKField::setRefKeyerId(qint64 value)
{
    setInteger(FieldColumn::refKeyerId(), value);
}

bool VUKField::overrideValidation() const
{
    return flag(FieldColumn::overrideValidation());
}

void VUKField::setOverrideValidation(bool value)
{
    setFlag(FieldColumn::overrideValidation(), value);
}

qint64 VUKField::fieldId() const
{
    return integer(FieldColumn::fieldId());
}

void VUKField::setFieldId(qint64 value)
{
    setInteger(FieldColumn::fieldId(), value);
}

std::optional<qint64> VUKField::lineId() const
{
    return optionalInteger(FieldColumn::lineId());
}

void VUKField::setLineId(std::optional<qint64> value)
{
    setOptionalInteger(FieldColumn::lineId(), value);
}

QString VUKField::value() const
{
    return text(FieldColumn::value());
}

void VUKField::setValue(const QString &value)
{
    setText(FieldColumn::value(), value);
}

QString VUKField::dataPropertyName() const
{
    return text(FieldColumn::dataPropertyName());
}

void VUKField::setDataPropertyName(const QString &value)
{
    setText(FieldColumn::dataPropertyName(), value);
}

QString VUKField::markedState() const
{
    return text(FieldColumn::markedState());
}

// Stores the word without checking it against kMarkedStates; a word outside that table reads as 0
// through markedStateFromString().
void VUKField::setMarkedState(const QString &value)
{
    setText(FieldColumn::markedState(), value);
}

namespace {

// The marks as the file stores them, ended by a row without a name.
constexpr VUKFEnumString kMarkedStates[] = {{0, "NONE"}, {1, "BLANK"}, {2, "ILLEGIBLE"}, {0x7fffffff, nullptr}};

} // namespace

QString VUKField::arbType() const
{
    return text(FieldColumn::arbType());
}

void VUKField::setArbType(const QString &value)
{
    // Turns an empty but non-null text, such as the one VUKFieldDecision::text(ArbType::None)
    // returns, into a null QString before it reaches the record.
    setText(FieldColumn::arbType(), value.isEmpty() ? QString() : value);
}

VUKExpectedColumnPtr VUKField::expectedColumn() const
{
    return as<VUKExpectedColumn>(
        firstRelated(kVUKExpectedColumnTableName, VUKBatchColumns::ExpectedColumn::oid(), refExpectedColumnId()));
}

void VUKField::setExpectedColumn(const VUKExpectedColumn *expectedColumn)
{
    // Keeps the key alone, not the pointer, so expectedColumn() later finds the record by its oid.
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
    // Lines are matched by their lineId column, not by oid as columns and keyers are, so setLine()
    // has to store line->lineId().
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
    // The limits are the first and last numbers in kMarkedStates, so a mark added there needs the
    // upper one raised too. A call with 3 returns a null string before the table is searched.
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
