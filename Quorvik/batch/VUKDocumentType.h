#pragma once

#include "VUKBatchRecord.h"
#include "VUKBatchRecordPointers.h"

#include <QString>

#include <optional>

// One form type given to a document: the document's tables of that form type
// hang below it.
class VUKDocumentType : public VUKBatchRecord {
public:
    QString tableName() const override;

    qint64 oid() const;
    void setOid(qint64 value);
    qint64 layout() const;
    void setLayout(qint64 value);
    // The form type's tables were built from the configuration.
    bool previouslyLoaded() const;
    void setPreviouslyLoaded(bool value);
    qint64 documentTypeId() const;
    void setDocumentTypeId(qint64 value);
    std::optional<qint64> documentId() const;
    void setDocumentId(std::optional<qint64> value);
    // The form type's name (compared with the document's currentType\nignoring case).
    QString name() const;
    void setName(const QString &value);

    // Relations: the Document whose documentId is this one's (none at once
    // when this documentId is none), and the tables of this form type.
    VUKDocumentPtr document() const;
    // Stores the document's documentId (none for none).
    void setDocument(const VUKDocument *document);
    VUKTableList tables() const;
};
