#include "VUKCDocumentType.h"

#include "VUKCColumns.h"
#include "VUKCConfigTable.h"
#include "VUKCConstants.h"
#include "VUKCReferencePoints.h"
#include "VUKCSectionDefinition.h"

namespace Column = VUKCColumns::DocumentType;

QString VUKCDocumentType::tableName() const
{
    return kVUKCDocumentTypeTableName;
}

qint64 VUKCDocumentType::documentTypeId() const
{
    return integer(Column::documentTypeId());
}

void VUKCDocumentType::setDocumentTypeId(qint64 value)
{
    setInteger(Column::documentTypeId(), value);
}

QString VUKCDocumentType::name() const
{
    return text(Column::name());
}

void VUKCDocumentType::setName(const QString &value)
{
    setText(Column::name(), value);
}

QString VUKCDocumentType::displayName() const
{
    return text(Column::displayName());
}

void VUKCDocumentType::setDisplayName(const QString &value)
{
    setText(Column::displayName(), value);
}

QString VUKCDocumentType::documentTypeDescription() const
{
    return text(Column::documentTypeDescription());
}

void VUKCDocumentType::setDocumentTypeDescription(const QString &value)
{
    setText(Column::documentTypeDescription(), value);
}

QString VUKCDocumentType::mappedDocumentType() const
{
    return text(Column::mappedDocumentType());
}

void VUKCDocumentType::setMappedDocumentType(const QString &value)
{
    setText(Column::mappedDocumentType(), value);
}

QString VUKCDocumentType::isSimpleForm() const
{
    return text(Column::isSimpleForm());
}

void VUKCDocumentType::setIsSimpleForm(const QString &value)
{
    setText(Column::isSimpleForm(), value);
}

QString VUKCDocumentType::sampleImageFileName() const
{
    return text(Column::sampleImageFileName());
}

void VUKCDocumentType::setSampleImageFileName(const QString &value)
{
    setText(Column::sampleImageFileName(), value);
}

QList<VUKCConfigTablePtr> VUKCDocumentType::configTables() const
{
    return as<VUKCConfigTable>(
        recordsWithValue(kVUKCConfigTableTableName, VUKCColumns::ConfigTable::documentTypeId(), documentTypeId()));
}

QList<VUKCSectionDefinitionPtr> VUKCDocumentType::sectionDefinitions() const
{
    return as<VUKCSectionDefinition>(recordsWithTextIgnoringCase(
        kVUKCSectionDefinitionTableName, VUKCColumns::SectionDefinition::documentTypeName(), name()));
}

QList<VUKCReferencePointsPtr> VUKCDocumentType::referencePoints() const
{
    return as<VUKCReferencePoints>(recordsWithTextIgnoringCase(
        kVUKCReferencePointsTableName, VUKCColumns::ReferencePoints::documentTypeName(), name()));
}

QList<VUKCDocumentTypePtr> VUKCDocumentType::documentTypes() const
{
    const QString ownName = name();
    if (ownName.isNull())
        return {};
    return as<VUKCDocumentType>(
        recordsWithValue(kVUKCDocumentTypeTableName, VUKCColumns::DocumentType::mappedDocumentType(), ownName));
}

VUKCDocumentTypePtr VUKCDocumentType::documentTypeParent() const
{
    return as<VUKCDocumentType>(firstRecordWithTextIgnoringCase(
        kVUKCDocumentTypeTableName, VUKCColumns::DocumentType::name(), mappedDocumentType()));
}

void VUKCDocumentType::setDocumentTypeParent(const VUKCDocumentType *parent)
{
    setMappedDocumentType(parent ? parent->name() : QString());
}

VUKDObjectList VUKCDocumentType::objectsForNavigation(const QString &navigationName) const
{
    if (navigationName == Column::Navigations::configTables())
        return recordsWithValue(
            kVUKCConfigTableTableName, VUKCColumns::ConfigTable::documentTypeId(), documentTypeId());
    if (navigationName == Column::Navigations::sectionDefinitions())
        return recordsWithTextIgnoringCase(
            kVUKCSectionDefinitionTableName, VUKCColumns::SectionDefinition::documentTypeName(), name());
    if (navigationName == Column::Navigations::referencePoints())
        return recordsWithTextIgnoringCase(
            kVUKCReferencePointsTableName, VUKCColumns::ReferencePoints::documentTypeName(), name());
    return {};
}
