#include "VUKCDocumentType.h"

#include "VUKCConfigTable.h"
#include "VUKCConstants.h"
#include "VUKCReferencePoints.h"
#include "VUKCSectionDefinition.h"

QString VUKCDocumentType::tableName() const
{
    return kVUKCDocumentTypeTableName;
}

qint64 VUKCDocumentType::documentTypeId() const
{
    return integer(QStringLiteral("documentTypeId"));
}

void VUKCDocumentType::setDocumentTypeId(qint64 value)
{
    setInteger(QStringLiteral("documentTypeId"), value);
}

QString VUKCDocumentType::name() const
{
    return text(QStringLiteral("name"));
}

void VUKCDocumentType::setName(const QString &value)
{
    setText(QStringLiteral("name"), value);
}

QString VUKCDocumentType::displayName() const
{
    return text(QStringLiteral("displayName"));
}

void VUKCDocumentType::setDisplayName(const QString &value)
{
    setText(QStringLiteral("displayName"), value);
}

QString VUKCDocumentType::documentTypeDescription() const
{
    return text(QStringLiteral("documentTypeDescription"));
}

void VUKCDocumentType::setDocumentTypeDescription(const QString &value)
{
    setText(QStringLiteral("documentTypeDescription"), value);
}

QString VUKCDocumentType::mappedDocumentType() const
{
    return text(QStringLiteral("mappedDocumentType"));
}

void VUKCDocumentType::setMappedDocumentType(const QString &value)
{
    setText(QStringLiteral("mappedDocumentType"), value);
}

QString VUKCDocumentType::isSimpleForm() const
{
    return text(QStringLiteral("isSimpleForm"));
}

void VUKCDocumentType::setIsSimpleForm(const QString &value)
{
    setText(QStringLiteral("isSimpleForm"), value);
}

QString VUKCDocumentType::sampleImageFileName() const
{
    return text(QStringLiteral("sampleImageFileName"));
}

void VUKCDocumentType::setSampleImageFileName(const QString &value)
{
    setText(QStringLiteral("sampleImageFileName"), value);
}

QList<VUKCConfigTablePtr> VUKCDocumentType::configTables() const
{
    return as<VUKCConfigTable>(
        recordsWithValue(kVUKCConfigTableTableName, QStringLiteral("documentTypeId"), documentTypeId()));
}

QList<VUKCSectionDefinitionPtr> VUKCDocumentType::sectionDefinitions() const
{
    return as<VUKCSectionDefinition>(
        recordsWithTextIgnoringCase(kVUKCSectionDefinitionTableName, QStringLiteral("documentTypeName"), name()));
}

QList<VUKCReferencePointsPtr> VUKCDocumentType::referencePoints() const
{
    return as<VUKCReferencePoints>(
        recordsWithTextIgnoringCase(kVUKCReferencePointsTableName, QStringLiteral("documentTypeName"), name()));
}

QList<VUKCDocumentTypePtr> VUKCDocumentType::documentTypes() const
{
    const QString ownName = name();
    if (ownName.isNull())
        return {};
    return as<VUKCDocumentType>(
        recordsWithValue(kVUKCDocumentTypeTableName, QStringLiteral("mappedDocumentType"), ownName));
}

VUKCDocumentTypePtr VUKCDocumentType::documentTypeParent() const
{
    return as<VUKCDocumentType>(
        firstRecordWithTextIgnoringCase(kVUKCDocumentTypeTableName, QStringLiteral("name"), mappedDocumentType()));
}

void VUKCDocumentType::setDocumentTypeParent(const VUKCDocumentType *parent)
{
    setMappedDocumentType(parent ? parent->name() : QString());
}

VUKDObjectList VUKCDocumentType::objectsForNavigation(const QString &navigationName) const
{
    if (navigationName == QLatin1String("configTables"))
        return recordsWithValue(kVUKCConfigTableTableName, QStringLiteral("documentTypeId"), documentTypeId());
    if (navigationName == QLatin1String("sectionDefinitions"))
        return recordsWithTextIgnoringCase(kVUKCSectionDefinitionTableName, QStringLiteral("documentTypeName"), name());
    if (navigationName == QLatin1String("referencePoints"))
        return recordsWithTextIgnoringCase(kVUKCReferencePointsTableName, QStringLiteral("documentTypeName"), name());
    return {};
}
