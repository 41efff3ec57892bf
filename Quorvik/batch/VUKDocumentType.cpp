#include "VUKDocumentType.h"

#include "VUKBatchColumns.h"
#include "VUKBatchConstants.h"
#include "VUKDocument.h"
#include "VUKTable.h"

namespace Column = VUKBatchColumns::DocumentType;

QString VUKDocumentType::tableName() const
{
    return kVUKDocumentTypeTableName;
}

qint64 VUKDocumentType::oid() const
{
    return integer(Column::oid());
}

void VUKDocumentType::setOid(qint64 value)
{
    setInteger(Column::oid(), value);
}

qint64 VUKDocumentType::layout() const
{
    return integer(Column::layout());
}

void VUKDocumentType::setLayout(qint64 value)
{
    setInteger(Column::layout(), value);
}

bool VUKDocumentType::previouslyLoaded() const
{
    return flag(Column::previouslyLoaded());
}

void VUKDocumentType::setPreviouslyLoaded(bool value)
{
    setFlag(Column::previouslyLoaded(), value);
}

qint64 VUKDocumentType::documentTypeId() const
{
    return integer(Column::documentTypeId());
}

void VUKDocumentType::setDocumentTypeId(qint64 value)
{
    setInteger(Column::documentTypeId(), value);
}

std::optional<qint64> VUKDocumentType::documentId() const
{
    return optionalInteger(Column::documentId());
}

void VUKDocumentType::setDocumentId(std::optional<qint64> value)
{
    setOptionalInteger(Column::documentId(), value);
}

QString VUKDocumentType::name() const
{
    return text(Column::name());
}

void VUKDocumentType::setName(const QString &value)
{
    setText(Column::name(), value);
}

VUKDocumentPtr VUKDocumentType::document() const
{
    return as<VUKDocument>(firstRelated(kVUKDocumentTableName, VUKBatchColumns::Document::documentId(), documentId()));
}

void VUKDocumentType::setDocument(const VUKDocument *document)
{
    setDocumentId(document ? std::optional<qint64>(document->documentId()) : std::nullopt);
}

VUKTableList VUKDocumentType::tables() const
{
    return as<VUKTable>(related(kVUKTableTableName, VUKBatchColumns::Table::documentTypeId(), documentTypeId()));
}
