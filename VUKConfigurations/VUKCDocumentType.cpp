/*
 * Gives typed access to one form type record and answers queries on the records related to it.
 * Accessors pass a column name to the inherited text and integer helpers, so the class holds no
 * values itself. Configuration tables join on the integer id, while section definitions, reference
 * points and mapped form types join on the name, so those links hold only while the texts agree.
 * Relations are queried again on each call. The typed relation methods convert the records found,
 * while objectsForNavigation() hands out the same records by relation name.
 */
#include "VUKCDocumentType.h"

#include "VUKCColumns.h"
#include "VUKCConfigTable.h"
#include "VUKCConstants.h"
#include "VUKCReferencePoints.h"
#include "VUKCSectionDefinition.h"

namespace DocumentTypeColumn = VUKCColumns::DocumentType;

QString VUKCDocumentType::tableName() const
{
    return kVUKCDocumentTypeTableName;
}

qint64 VUKCDocumentType::documentTypeId() const
{
    return integer(DocumentTypeColumn::documentTypeId());
}

// Configuration tables find their form type through this number. Nothing here passes a new id on
// to them, so their documentTypeId has to be changed as well.
void VUKCDocumentType::setDocumentTypeId(qint64 value)
{
    setInteger(DocumentTypeColumn::documentTypeId(), value);
}

QString VUKCDocumentType::name() const
{
    return text(DocumentTypeColumn::name());
}

// The name doubles as a key: section definitions, reference points and mapped form types store a
// copy of it. A rename here does not update those copies.
void VUKCDocumentType::setName(const QString &value)
{
    setText(DocumentTypeColumn::name(), value);
}

QString VUKCDocumentType::displayName() const
{
    return text(DocumentTypeColumn::displayName());
}

void VUKCDocumentType::setDisplayName(const QString &value)
{
    setText(DocumentTypeColumn::displayName(), value);
}

QString VUKCDocumentType::documentTypeDescription() const
{
    return text(DocumentTypeColumn::documentTypeDescription());
}

void VUKCDocumentType::setDocumentTypeDescription(const QString &value)
{
    setText(DocumentTypeColumn::documentTypeDescription(), value);
}

QString VUKCDocumentType::mappedDocumentType() const
{
    return text(DocumentTypeColumn::mappedDocumentType());
}

void VUKCDocumentType::setMappedDocumentType(const QString &value)
{
    setText(DocumentTypeColumn::mappedDocumentType(), value);
}

// Handed out as the stored text, not as a bool; the caller decides which texts count as yes.
QString VUKCDocumentType::isSimpleForm() const
{
    return text(DocumentTypeColumn::isSimpleForm());
}

void VUKCDocumentType::setIsSimpleForm(const QString &value)
{
    setText(DocumentTypeColumn::isSimpleForm(), value);
}

QString VUKCDocumentType::sampleImageFileName() const
{
    return text(DocumentTypeColumn::sampleImageFileName());
}

void VUKCDocumentType::setSampleImageFileName(const QString &value)
{
    setText(DocumentTypeColumn::sampleImageFileName(), value);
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

// Case matters here but not in documentTypeParent(). A form type mapped to "claim" finds the
// parent "Claim", yet that parent does not list it.
QList<VUKCDocumentTypePtr> VUKCDocumentType::documentTypes() const
{
    const QString ownName = name();
    // Stops a missing name from being searched for as if it were a value. Only null is caught; an
    // empty but non-null name still goes to the query.
    if (ownName.isNull())
        return {};
    return as<VUKCDocumentType>(
        recordsWithValue(kVUKCDocumentTypeTableName, VUKCColumns::DocumentType::mappedDocumentType(), ownName));
}

// Goes up a single step. A form type mapped to its own name can get itself back, so a caller that
// climbs further needs a guard against loops.
VUKCDocumentTypePtr VUKCDocumentType::documentTypeParent() const
{
    return as<VUKCDocumentType>(firstRecordWithTextIgnoringCase(
        kVUKCDocumentTypeTableName, VUKCColumns::DocumentType::name(), mappedDocumentType()));
}

// The name is copied at the time of the call, so a later rename of the parent is not followed.
void VUKCDocumentType::setDocumentTypeParent(const VUKCDocumentType *parent)
{
    setMappedDocumentType(parent ? parent->name() : QString());
}

// The conditions must stay the same as in configTables(), sectionDefinitions() and
// referencePoints(), which run their own queries. Mapped form types and the parent have no branch
// here. An unknown name gives an empty list, just like a relation without records.
VUKDObjectList VUKCDocumentType::objectsForNavigation(const QString &navigationName) const
{
    if (navigationName == DocumentTypeColumn::Navigations::configTables())
        return recordsWithValue(
            kVUKCConfigTableTableName, VUKCColumns::ConfigTable::documentTypeId(), documentTypeId());
    if (navigationName == DocumentTypeColumn::Navigations::sectionDefinitions())
        return recordsWithTextIgnoringCase(
            kVUKCSectionDefinitionTableName, VUKCColumns::SectionDefinition::documentTypeName(), name());
    if (navigationName == DocumentTypeColumn::Navigations::referencePoints())
        return recordsWithTextIgnoringCase(
            kVUKCReferencePointsTableName, VUKCColumns::ReferencePoints::documentTypeName(), name());
    return {};
}
