/*
 * Gives typed access to one ConfigTable record, the middle level between a form type and its rows.
 * Ids and texts go straight to the inherited accessors, while the four optional reals are turned
 * into text on writing and parsed on reading, with a null string standing for "not set". The form
 * type above is found by documentTypeId and the rows below by configTableId, each searched for on
 * every call.
 */
#include "VUKCConfigTable.h"

#include "VUKCColumns.h"
#include "VUKCConfigRow.h"
#include "VUKCConstants.h"
#include "VUKCDocumentType.h"
#include "VUKCTextValues.h"

namespace ConfigTableColumn = VUKCColumns::ConfigTable;

QString VUKCConfigTable::tableName() const
{
    return kVUKCConfigTableTableName;
}

qint64 VUKCConfigTable::configTableId() const
{
    return integer(ConfigTableColumn::configTableId());
}

void VUKCConfigTable::setConfigTableId(qint64 value)
{
    setInteger(ConfigTableColumn::configTableId(), value);
}

qint64 VUKCConfigTable::documentTypeId() const
{
    return integer(ConfigTableColumn::documentTypeId());
}

void VUKCConfigTable::setDocumentTypeId(qint64 value)
{
    setInteger(ConfigTableColumn::documentTypeId(), value);
}

QString VUKCConfigTable::type() const
{
    return text(ConfigTableColumn::type());
}

void VUKCConfigTable::setType(const QString &value)
{
    setText(ConfigTableColumn::type(), value);
}

QString VUKCConfigTable::name() const
{
    return text(ConfigTableColumn::name());
}

void VUKCConfigTable::setName(const QString &value)
{
    setText(ConfigTableColumn::name(), value);
}

std::optional<double> VUKCConfigTable::expectedQuality() const
{
    // Only a null string means unset. An empty but non-null text passes the check and goes on to
    // leadingReal.
    const QString stored = text(ConfigTableColumn::expectedQuality());
    if (stored.isNull())
        return std::nullopt;
    return VUKCTextValues::leadingReal(stored);
}

void VUKCConfigTable::setExpectedQuality(std::optional<double> value)
{
    // The test is for presence, not for zero: 0.0 is written as a number, and only nullopt writes
    // the null string that the getter reads as none. Narrowing to float drops digits beyond single
    // precision, so a value read back may differ slightly from the double passed in.
    setText(ConfigTableColumn::expectedQuality(), value ? VUKCTextValues::shortestFloatText(float(*value)) : QString());
}

std::optional<double> VUKCConfigTable::confidence() const
{
    const QString stored = text(ConfigTableColumn::confidence());
    if (stored.isNull())
        return std::nullopt;
    return VUKCTextValues::leadingReal(stored);
}

void VUKCConfigTable::setConfidence(std::optional<double> value)
{
    setText(ConfigTableColumn::confidence(), value ? VUKCTextValues::shortestFloatText(float(*value)) : QString());
}

std::optional<double> VUKCConfigTable::confidenceMargin() const
{
    const QString stored = text(ConfigTableColumn::confidenceMargin());
    if (stored.isNull())
        return std::nullopt;
    return VUKCTextValues::leadingReal(stored);
}

void VUKCConfigTable::setConfidenceMargin(std::optional<double> value)
{
    setText(
        ConfigTableColumn::confidenceMargin(), value ? VUKCTextValues::shortestFloatText(float(*value)) : QString());
}

std::optional<double> VUKCConfigTable::auditPercent() const
{
    const QString stored = text(ConfigTableColumn::auditPercent());
    if (stored.isNull())
        return std::nullopt;
    return VUKCTextValues::leadingReal(stored);
}

void VUKCConfigTable::setAuditPercent(std::optional<double> value)
{
    setText(ConfigTableColumn::auditPercent(), value ? VUKCTextValues::shortestFloatText(float(*value)) : QString());
}

VUKCDocumentTypePtr VUKCConfigTable::documentType() const
{
    // Takes the first form type with this id; after setDocumentType(nullptr) the id searched for
    // is 0.
    return as<VUKCDocumentType>(firstRecordWithValue(
        kVUKCDocumentTypeTableName, VUKCColumns::DocumentType::documentTypeId(), documentTypeId()));
}

void VUKCConfigTable::setDocumentType(const VUKCDocumentType *documentType)
{
    // Copies the id alone, so a later change of the form type's own id is not followed here.
    setDocumentTypeId(documentType ? documentType->documentTypeId() : 0);
}

QList<VUKCConfigRowPtr> VUKCConfigTable::configRows() const
{
    return as<VUKCConfigRow>(
        recordsWithValue(kVUKCConfigRowTableName, VUKCColumns::ConfigRow::configTableId(), configTableId()));
}

VUKDObjectList VUKCConfigTable::objectsForNavigation(const QString &navigationName) const
{
    // The one navigation handled here runs the same query as configRows(), but returns untyped
    // records. A change to the key or table must be made in both.
    if (navigationName == ConfigTableColumn::Navigations::configRows())
        return recordsWithValue(kVUKCConfigRowTableName, VUKCColumns::ConfigRow::configTableId(), configTableId());
    return {};
}
