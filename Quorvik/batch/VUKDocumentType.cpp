/*
 * Gives typed access to the columns of a record that ties one form type to a document. The
 * accessors hold no state: each passes a column name to a helper of the base record. Links are
 * kept as ids rather than pointers, so document() and tables() search by id on each call.
 */
#include "VUKDocumentType.h"

#include "VUKBatchColumns.h"
#include "VUKBatchConstants.h"
#include "VUKDocument.h"
#include "VUKTable.h"

namespace DocumentTypeColumn = VUKBatchColumns::DocumentType;

QString VUKDocumentType::tableName() const
{
    return kVUKDocumentTypeTableName;
}

qint64 VUKDocumentType::oid() const
{
    return integer(DocumentTypeColumn::oid());
}

void VUKDocumentType::setOid(qint64 value)
{
    setInteger(DocumentTypeColumn::oid(), value);
}

qint64 VUKDocumentType::layout() const
{
    return integer(DocumentTypeColumn::layout());
}

void VUKDocumentType::setLayout(qint64 value)
{
    setInteger(DocumentTypeColumn::layout(), value);
}

bool VUKDocumentType::previouslyLoaded() const
{
    return flag(DocumentTypeColumn::previouslyLoaded());
}

void VUKDocumentType::setPreviouslyLoaded(bool value)
{
    setFlag(DocumentTypeColumn::previouslyLoaded(), value);
}

qint64 VUKDocumentType::documentTypeId() const
{
    return integer(DocumentTypeColumn::documentTypeId());
}

void VUKDocumentType::setDocumentTypeId(qint64 value)
{
    setInteger(DocumentTypeColumn::documentTypeId(), value);
}

std::optional<qint64> VUKDocumentType::documentId() const
{
    return optionalInteger(DocumentTypeColumn::documentId());
}

void VUKDocumentType::setDocumentId(std::optional<qint64> value)
{
    setOptionalInteger(DocumentTypeColumn::documentId(), value);
}

QString VUKDocumentType::name() const
{
    return text(DocumentTypeColumn::name());
}

void VUKDocumentType::setName(const QString &value)
{
    setText(DocumentTypeColumn::name(), value);
}

// Matches on the documents' documentId column, not on their oid, and takes the first hit.
VUKDocumentPtr VUKDocumentType::document() const
{
    return as<VUKDocument>(firstRelated(kVUKDocumentTableName, VUKBatchColumns::Document::documentId(), documentId()));
}

// Copies the id as it stands now: a document with documentId 3 stores 3. A later setDocumentId()
// on that document is not followed here, so number the document first.
void VUKDocumentType::setDocument(const VUKDocument *document)
{
    setDocumentId(document ? std::optional<qint64>(document->documentId()) : std::nullopt);
}

// Tables point here by documentTypeId; changing that id alone detaches the tables that still carry
// the old one.
VUKTableList VUKDocumentType::tables() const
{
    return as<VUKTable>(related(kVUKTableTableName, VUKBatchColumns::Table::documentTypeId(), documentTypeId()));
}
