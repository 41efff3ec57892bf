#include "VUKArbitrationPair.h"

#include "VUKBatchColumns.h"
#include "VUKBatchConstants.h"
#include "VUKDocument.h"

namespace Column = VUKBatchColumns::ArbitrationPair;

QString VUKArbitrationPair::tableName() const
{
    return kVUKArbitrationPairTableName;
}

std::optional<qint64> VUKArbitrationPair::lineIdA() const
{
    return optionalInteger(Column::lineIdA());
}

void VUKArbitrationPair::setLineIdA(std::optional<qint64> value)
{
    setOptionalInteger(Column::lineIdA(), value);
}

std::optional<qint64> VUKArbitrationPair::lineIdB() const
{
    return optionalInteger(Column::lineIdB());
}

void VUKArbitrationPair::setLineIdB(std::optional<qint64> value)
{
    setOptionalInteger(Column::lineIdB(), value);
}

std::optional<qint64> VUKArbitrationPair::documentId() const
{
    return optionalInteger(Column::documentId());
}

void VUKArbitrationPair::setDocumentId(std::optional<qint64> value)
{
    setOptionalInteger(Column::documentId(), value);
}

qint64 VUKArbitrationPair::arbitrationPairId() const
{
    return integer(Column::arbitrationPairId());
}

void VUKArbitrationPair::setArbitrationPairId(qint64 value)
{
    setInteger(Column::arbitrationPairId(), value);
}

VUKDocumentPtr VUKArbitrationPair::document() const
{
    return as<VUKDocument>(firstRelated(kVUKDocumentTableName, VUKBatchColumns::Document::documentId(), documentId()));
}

void VUKArbitrationPair::setDocument(const VUKDocument *document)
{
    setDocumentId(document ? std::optional<qint64>(document->documentId()) : std::nullopt);
}
