#include "VUKDocumentType.h"

#include "VUKBatchConstants.h"
#include "VUKDocument.h"
#include "VUKTable.h"

QString VUKDocumentType::tableName() const
{
    return kVUKDocumentTypeTableName;
}

qint64 VUKDocumentType::oid() const
{
    return integer(QStringLiteral("oid"));
}

void VUKDocumentType::setOid(qint64 value)
{
    setInteger(QStringLiteral("oid"), value);
}

qint64 VUKDocumentType::layout() const
{
    return integer(QStringLiteral("layout"));
}

void VUKDocumentType::setLayout(qint64 value)
{
    setInteger(QStringLiteral("layout"), value);
}

bool VUKDocumentType::previouslyLoaded() const
{
    return flag(QStringLiteral("previouslyLoaded"));
}

void VUKDocumentType::setPreviouslyLoaded(bool value)
{
    setFlag(QStringLiteral("previouslyLoaded"), value);
}

qint64 VUKDocumentType::documentTypeId() const
{
    return integer(QStringLiteral("documentTypeId"));
}

void VUKDocumentType::setDocumentTypeId(qint64 value)
{
    setInteger(QStringLiteral("documentTypeId"), value);
}

std::optional<qint64> VUKDocumentType::documentId() const
{
    return optionalInteger(QStringLiteral("documentId"));
}

void VUKDocumentType::setDocumentId(std::optional<qint64> value)
{
    setOptionalInteger(QStringLiteral("documentId"), value);
}

QString VUKDocumentType::name() const
{
    return text(QStringLiteral("name"));
}

void VUKDocumentType::setName(const QString &value)
{
    setText(QStringLiteral("name"), value);
}

VUKDocumentPtr VUKDocumentType::document() const
{
    return as<VUKDocument>(firstRelated(kVUKDocumentTableName, QStringLiteral("documentId"), documentId()));
}

void VUKDocumentType::setDocument(const VUKDocument *document)
{
    setDocumentId(document ? std::optional<qint64>(document->documentId()) : std::nullopt);
}

VUKTableList VUKDocumentType::tables() const
{
    return as<VUKTable>(related(kVUKTableTableName, QStringLiteral("documentTypeId"), documentTypeId()));
}
