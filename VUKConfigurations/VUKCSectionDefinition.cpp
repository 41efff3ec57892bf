#include "VUKCSectionDefinition.h"

#include "VUKCColumns.h"
#include "VUKCConstants.h"
#include "VUKCDocumentType.h"

namespace Column = VUKCColumns::SectionDefinition;

QString VUKCSectionDefinition::tableName() const
{
    return kVUKCSectionDefinitionTableName;
}

QString VUKCSectionDefinition::documentTypeName() const
{
    return text(Column::documentTypeName());
}

void VUKCSectionDefinition::setDocumentTypeName(const QString &value)
{
    setText(Column::documentTypeName(), value);
}

QString VUKCSectionDefinition::pages() const
{
    return text(Column::pages());
}

void VUKCSectionDefinition::setPages(const QString &value)
{
    setText(Column::pages(), value);
}

QString VUKCSectionDefinition::columns() const
{
    return text(Column::columns());
}

void VUKCSectionDefinition::setColumns(const QString &value)
{
    setText(Column::columns(), value);
}

QString VUKCSectionDefinition::recordIncrement() const
{
    return text(Column::recordIncrement());
}

void VUKCSectionDefinition::setRecordIncrement(const QString &value)
{
    setText(Column::recordIncrement(), value);
}

QString VUKCSectionDefinition::pageColumnIncrement() const
{
    return text(Column::pageColumnIncrement());
}

void VUKCSectionDefinition::setPageColumnIncrement(const QString &value)
{
    setText(Column::pageColumnIncrement(), value);
}

QString VUKCSectionDefinition::orientation() const
{
    return text(Column::orientation());
}

void VUKCSectionDefinition::setOrientation(const QString &value)
{
    setText(Column::orientation(), value);
}

VUKCDocumentTypePtr VUKCSectionDefinition::documentType() const
{
    return as<VUKCDocumentType>(firstRecordWithTextIgnoringCase(
        kVUKCDocumentTypeTableName, VUKCColumns::DocumentType::name(), documentTypeName()));
}

void VUKCSectionDefinition::setDocumentType(const VUKCDocumentType *documentType)
{
    setDocumentTypeName(documentType ? documentType->name() : QString());
}
