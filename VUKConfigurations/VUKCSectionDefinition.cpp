#include "VUKCSectionDefinition.h"

#include "VUKCConstants.h"
#include "VUKCDocumentType.h"

QString VUKCSectionDefinition::tableName() const
{
    return kVUKCSectionDefinitionTableName;
}

QString VUKCSectionDefinition::documentTypeName() const
{
    return text(QStringLiteral("documentTypeName"));
}

void VUKCSectionDefinition::setDocumentTypeName(const QString &value)
{
    setText(QStringLiteral("documentTypeName"), value);
}

QString VUKCSectionDefinition::pages() const
{
    return text(QStringLiteral("pages"));
}

void VUKCSectionDefinition::setPages(const QString &value)
{
    setText(QStringLiteral("pages"), value);
}

QString VUKCSectionDefinition::columns() const
{
    return text(QStringLiteral("columns"));
}

void VUKCSectionDefinition::setColumns(const QString &value)
{
    setText(QStringLiteral("columns"), value);
}

QString VUKCSectionDefinition::recordIncrement() const
{
    return text(QStringLiteral("recordIncrement"));
}

void VUKCSectionDefinition::setRecordIncrement(const QString &value)
{
    setText(QStringLiteral("recordIncrement"), value);
}

QString VUKCSectionDefinition::pageColumnIncrement() const
{
    return text(QStringLiteral("pageColumnIncrement"));
}

void VUKCSectionDefinition::setPageColumnIncrement(const QString &value)
{
    setText(QStringLiteral("pageColumnIncrement"), value);
}

QString VUKCSectionDefinition::orientation() const
{
    return text(QStringLiteral("orientation"));
}

void VUKCSectionDefinition::setOrientation(const QString &value)
{
    setText(QStringLiteral("orientation"), value);
}

VUKCDocumentTypePtr VUKCSectionDefinition::documentType() const
{
    return as<VUKCDocumentType>(
        firstRecordWithTextIgnoringCase(kVUKCDocumentTypeTableName, QStringLiteral("name"), documentTypeName()));
}

void VUKCSectionDefinition::setDocumentType(const VUKCDocumentType *documentType)
{
    setDocumentTypeName(documentType ? documentType->name() : QString());
}
