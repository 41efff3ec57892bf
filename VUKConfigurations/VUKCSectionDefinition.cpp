/*
 * Reads and writes a section definition record, whose layout values pass through as text without
 * being checked. It belongs to a form type by name: documentType() looks the name up, and
 * VUKCDocumentType::sectionDefinitions() finds the record from the other side.
 */
#include "VUKCSectionDefinition.h"

#include "VUKCColumns.h"
#include "VUKCConstants.h"
#include "VUKCDocumentType.h"

namespace SectionDefinitionColumn = VUKCColumns::SectionDefinition;

QString VUKCSectionDefinition::tableName() const
{
    return kVUKCSectionDefinitionTableName;
}

QString VUKCSectionDefinition::documentTypeName() const
{
    return text(SectionDefinitionColumn::documentTypeName());
}

void VUKCSectionDefinition::setDocumentTypeName(const QString &value)
{
    setText(SectionDefinitionColumn::documentTypeName(), value);
}

// Text like the other layout values, so a caller that needs a number has to parse it and handle
// missing text.
QString VUKCSectionDefinition::pages() const
{
    return text(SectionDefinitionColumn::pages());
}

void VUKCSectionDefinition::setPages(const QString &value)
{
    setText(SectionDefinitionColumn::pages(), value);
}

QString VUKCSectionDefinition::columns() const
{
    return text(SectionDefinitionColumn::columns());
}

void VUKCSectionDefinition::setColumns(const QString &value)
{
    setText(SectionDefinitionColumn::columns(), value);
}

QString VUKCSectionDefinition::recordIncrement() const
{
    return text(SectionDefinitionColumn::recordIncrement());
}

void VUKCSectionDefinition::setRecordIncrement(const QString &value)
{
    setText(SectionDefinitionColumn::recordIncrement(), value);
}

QString VUKCSectionDefinition::pageColumnIncrement() const
{
    return text(SectionDefinitionColumn::pageColumnIncrement());
}

void VUKCSectionDefinition::setPageColumnIncrement(const QString &value)
{
    setText(SectionDefinitionColumn::pageColumnIncrement(), value);
}

QString VUKCSectionDefinition::orientation() const
{
    return text(SectionDefinitionColumn::orientation());
}

void VUKCSectionDefinition::setOrientation(const QString &value)
{
    setText(SectionDefinitionColumn::orientation(), value);
}

// Searched again on each call, so the result follows changes to documentTypeName and to the names
// of the form types.
VUKCDocumentTypePtr VUKCSectionDefinition::documentType() const
{
    return as<VUKCDocumentType>(firstRecordWithTextIgnoringCase(
        kVUKCDocumentTypeTableName, VUKCColumns::DocumentType::name(), documentTypeName()));
}

// A form type without a name leaves the section definition as unlinked as passing no form type
// does.
void VUKCSectionDefinition::setDocumentType(const VUKCDocumentType *documentType)
{
    setDocumentTypeName(documentType ? documentType->name() : QString());
}
