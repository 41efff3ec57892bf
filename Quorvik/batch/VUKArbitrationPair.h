#pragma once

#include "VUKBatchRecord.h"
#include "VUKBatchRecordPointers.h"

#include <QString>

#include <optional>

// A pair of keyer A's and keyer B's lines of a document, written directly
// inside the root element after the Batch.
class VUKArbitrationPair : public VUKBatchRecord {
public:
    QString tableName() const override;

    std::optional<qint64> lineIdA() const;
    void setLineIdA(std::optional<qint64> value);
    std::optional<qint64> lineIdB() const;
    void setLineIdB(std::optional<qint64> value);
    std::optional<qint64> documentId() const;
    void setDocumentId(std::optional<qint64> value);
    qint64 arbitrationPairId() const;
    void setArbitrationPairId(qint64 value);

    // The Document whose documentId is this one's (none at once when this
    // documentId is none); setting stores the document's documentId (none for
    // none).
    VUKDocumentPtr document() const;
    void setDocument(const VUKDocument *document);
};
