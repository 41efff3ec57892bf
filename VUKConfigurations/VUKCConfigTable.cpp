#include "VUKCConfigTable.h"

#include "VUKCConfigRow.h"
#include "VUKCConstants.h"
#include "VUKCDocumentType.h"
#include "VUKCTextValues.h"

QString VUKCConfigTable::tableName() const
{
    return kVUKCConfigTableTableName;
}

qint64 VUKCConfigTable::configTableId() const
{
    return integer(QStringLiteral("configTableId"));
}

void VUKCConfigTable::setConfigTableId(qint64 value)
{
    setInteger(QStringLiteral("configTableId"), value);
}

qint64 VUKCConfigTable::documentTypeId() const
{
    return integer(QStringLiteral("documentTypeId"));
}

void VUKCConfigTable::setDocumentTypeId(qint64 value)
{
    setInteger(QStringLiteral("documentTypeId"), value);
}

QString VUKCConfigTable::type() const
{
    return text(QStringLiteral("type"));
}

void VUKCConfigTable::setType(const QString &value)
{
    setText(QStringLiteral("type"), value);
}

QString VUKCConfigTable::name() const
{
    return text(QStringLiteral("name"));
}

void VUKCConfigTable::setName(const QString &value)
{
    setText(QStringLiteral("name"), value);
}

std::optional<double> VUKCConfigTable::expectedQuality() const
{
    const QString stored = text(QStringLiteral("expectedQuality"));
    if (stored.isNull())
        return std::nullopt;
    return VUKCTextValues::leadingReal(stored);
}

void VUKCConfigTable::setExpectedQuality(std::optional<double> value)
{
    setText(QStringLiteral("expectedQuality"), value ? VUKCTextValues::shortestFloatText(float(*value)) : QString());
}

std::optional<double> VUKCConfigTable::confidence() const
{
    const QString stored = text(QStringLiteral("confidence"));
    if (stored.isNull())
        return std::nullopt;
    return VUKCTextValues::leadingReal(stored);
}

void VUKCConfigTable::setConfidence(std::optional<double> value)
{
    setText(QStringLiteral("confidence"), value ? VUKCTextValues::shortestFloatText(float(*value)) : QString());
}

std::optional<double> VUKCConfigTable::confidenceMargin() const
{
    const QString stored = text(QStringLiteral("confidenceMargin"));
    if (stored.isNull())
        return std::nullopt;
    return VUKCTextValues::leadingReal(stored);
}

void VUKCConfigTable::setConfidenceMargin(std::optional<double> value)
{
    setText(QStringLiteral("confidenceMargin"), value ? VUKCTextValues::shortestFloatText(float(*value)) : QString());
}

std::optional<double> VUKCConfigTable::auditPercent() const
{
    const QString stored = text(QStringLiteral("auditPercent"));
    if (stored.isNull())
        return std::nullopt;
    return VUKCTextValues::leadingReal(stored);
}

void VUKCConfigTable::setAuditPercent(std::optional<double> value)
{
    setText(QStringLiteral("auditPercent"), value ? VUKCTextValues::shortestFloatText(float(*value)) : QString());
}

VUKCDocumentTypePtr VUKCConfigTable::documentType() const
{
    return as<VUKCDocumentType>(
        firstRecordWithValue(kVUKCDocumentTypeTableName, QStringLiteral("documentTypeId"), documentTypeId()));
}

void VUKCConfigTable::setDocumentType(const VUKCDocumentType *documentType)
{
    setDocumentTypeId(documentType ? documentType->documentTypeId() : 0);
}

QList<VUKCConfigRowPtr> VUKCConfigTable::configRows() const
{
    return as<VUKCConfigRow>(
        recordsWithValue(kVUKCConfigRowTableName, QStringLiteral("configTableId"), configTableId()));
}

VUKDObjectList VUKCConfigTable::objectsForNavigation(const QString &navigationName) const
{
    if (navigationName == QLatin1String("configRows"))
        return recordsWithValue(kVUKCConfigRowTableName, QStringLiteral("configTableId"), configTableId());
    return {};
}
