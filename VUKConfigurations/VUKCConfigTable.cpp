#include "VUKCConfigTable.h"

#include "VUKCColumns.h"
#include "VUKCConfigRow.h"
#include "VUKCConstants.h"
#include "VUKCDocumentType.h"
#include "VUKCTextValues.h"

namespace Column = VUKCColumns::ConfigTable;

QString VUKCConfigTable::tableName() const
{
    return kVUKCConfigTableTableName;
}

qint64 VUKCConfigTable::configTableId() const
{
    return integer(Column::configTableId());
}

void VUKCConfigTable::setConfigTableId(qint64 value)
{
    setInteger(Column::configTableId(), value);
}

qint64 VUKCConfigTable::documentTypeId() const
{
    return integer(Column::documentTypeId());
}

void VUKCConfigTable::setDocumentTypeId(qint64 value)
{
    setInteger(Column::documentTypeId(), value);
}

QString VUKCConfigTable::type() const
{
    return text(Column::type());
}

void VUKCConfigTable::setType(const QString &value)
{
    setText(Column::type(), value);
}

QString VUKCConfigTable::name() const
{
    return text(Column::name());
}

void VUKCConfigTable::setName(const QString &value)
{
    setText(Column::name(), value);
}

std::optional<double> VUKCConfigTable::expectedQuality() const
{
    const QString stored = text(Column::expectedQuality());
    if (stored.isNull())
        return std::nullopt;
    return VUKCTextValues::leadingReal(stored);
}

void VUKCConfigTable::setExpectedQuality(std::optional<double> value)
{
    setText(Column::expectedQuality(), value ? VUKCTextValues::shortestFloatText(float(*value)) : QString());
}

std::optional<double> VUKCConfigTable::confidence() const
{
    const QString stored = text(Column::confidence());
    if (stored.isNull())
        return std::nullopt;
    return VUKCTextValues::leadingReal(stored);
}

void VUKCConfigTable::setConfidence(std::optional<double> value)
{
    setText(Column::confidence(), value ? VUKCTextValues::shortestFloatText(float(*value)) : QString());
}

std::optional<double> VUKCConfigTable::confidenceMargin() const
{
    const QString stored = text(Column::confidenceMargin());
    if (stored.isNull())
        return std::nullopt;
    return VUKCTextValues::leadingReal(stored);
}

void VUKCConfigTable::setConfidenceMargin(std::optional<double> value)
{
    setText(Column::confidenceMargin(), value ? VUKCTextValues::shortestFloatText(float(*value)) : QString());
}

std::optional<double> VUKCConfigTable::auditPercent() const
{
    const QString stored = text(Column::auditPercent());
    if (stored.isNull())
        return std::nullopt;
    return VUKCTextValues::leadingReal(stored);
}

void VUKCConfigTable::setAuditPercent(std::optional<double> value)
{
    setText(Column::auditPercent(), value ? VUKCTextValues::shortestFloatText(float(*value)) : QString());
}

VUKCDocumentTypePtr VUKCConfigTable::documentType() const
{
    return as<VUKCDocumentType>(firstRecordWithValue(
        kVUKCDocumentTypeTableName, VUKCColumns::DocumentType::documentTypeId(), documentTypeId()));
}

void VUKCConfigTable::setDocumentType(const VUKCDocumentType *documentType)
{
    setDocumentTypeId(documentType ? documentType->documentTypeId() : 0);
}

QList<VUKCConfigRowPtr> VUKCConfigTable::configRows() const
{
    return as<VUKCConfigRow>(
        recordsWithValue(kVUKCConfigRowTableName, VUKCColumns::ConfigRow::configTableId(), configTableId()));
}

VUKDObjectList VUKCConfigTable::objectsForNavigation(const QString &navigationName) const
{
    if (navigationName == Column::Navigations::configRows())
        return recordsWithValue(kVUKCConfigRowTableName, VUKCColumns::ConfigRow::configTableId(), configTableId());
    return {};
}
