/*
 * Gives typed access to one record of the ArbitrationPair table. The class adds no data members:
 * each accessor passes its column name to a helper inherited from VUKBatchRecord, which does the
 * reading or writing. Only documentId has a relation on top of it, and that is resolved by a
 * lookup in the Document table on each call.
 */
#include "VUKArbitrationPair.h"

#include "VUKBatchColumns.h"
#include "VUKBatchConstants.h"
#include "VUKDocument.h"

namespace ArbitrationPairColumn = VUKBatchColumns::ArbitrationPair;

QString VUKArbitrationPair::tableName() const
{
    return kVUKArbitrationPairTableName;
}

std::optional<qint64> VUKArbitrationPair::lineIdA() const
{
    return optionalInteger(ArbitrationPairColumn::lineIdA());
}

void VUKArbitrationPair::setLineIdA(std::optional<qint64> value)
{
    setOptionalInteger(ArbitrationPairColumn::lineIdA(), value);
}

std::optional<qint64> VUKArbitrationPair::lineIdB() const
{
    return optionalInteger(ArbitrationPairColumn::lineIdB());
}

void VUKArbitrationPair::setLineIdB(std::optional<qint64> value)
{
    setOptionalInteger(ArbitrationPairColumn::lineIdB(), value);
}

std::optional<qint64> VUKArbitrationPair::documentId() const
{
    return optionalInteger(ArbitrationPairColumn::documentId());
}

void VUKArbitrationPair::setDocumentId(std::optional<qint64> value)
{
    setOptionalInteger(ArbitrationPairColumn::documentId(), value);
}

qint64 VUKArbitrationPair::arbitrationPairId() const
{
    return integer(ArbitrationPairColumn::arbitrationPairId());
}

void VUKArbitrationPair::setArbitrationPairId(qint64 value)
{
    setInteger(ArbitrationPairColumn::arbitrationPairId(), value);
}

VUKDocumentPtr VUKArbitrationPair::document() const
{
    // The lookup goes by id, so a pointer obtained earlier does not follow a later setDocumentId;
    // call document() again after changing the id.
    return as<VUKDocument>(firstRelated(kVUKDocumentTableName, VUKBatchColumns::Document::documentId(), documentId()));
}

void VUKArbitrationPair::setDocument(const VUKDocument *document)
{
    // A null document clears the link.
    setDocumentId(document ? std::optional<qint64>(document->documentId()) : std::nullopt);
}
