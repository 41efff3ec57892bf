#include "VUKArbitrationPair.h"

#include "VUKBatchConstants.h"
#include "VUKDocument.h"

QString VUKArbitrationPair::tableName() const
{
    return kVUKArbitrationPairTableName;
}

std::optional<qint64> VUKArbitrationPair::lineIdA() const
{
    return optionalInteger(QStringLiteral("lineIdA"));
}

void VUKArbitrationPair::setLineIdA(std::optional<qint64> value)
{
    setOptionalInteger(QStringLiteral("lineIdA"), value);
}

std::optional<qint64> VUKArbitrationPair::lineIdB() const
{
    return optionalInteger(QStringLiteral("lineIdB"));
}

void VUKArbitrationPair::setLineIdB(std::optional<qint64> value)
{
    setOptionalInteger(QStringLiteral("lineIdB"), value);
}

std::optional<qint64> VUKArbitrationPair::documentId() const
{
    return optionalInteger(QStringLiteral("documentId"));
}

void VUKArbitrationPair::setDocumentId(std::optional<qint64> value)
{
    setOptionalInteger(QStringLiteral("documentId"), value);
}

qint64 VUKArbitrationPair::arbitrationPairId() const
{
    return integer(QStringLiteral("arbitrationPairId"));
}

void VUKArbitrationPair::setArbitrationPairId(qint64 value)
{
    setInteger(QStringLiteral("arbitrationPairId"), value);
}

VUKDocumentPtr VUKArbitrationPair::document() const
{
    return as<VUKDocument>(firstRelated(kVUKDocumentTableName, QStringLiteral("documentId"), documentId()));
}

void VUKArbitrationPair::setDocument(const VUKDocument *document)
{
    setDocumentId(document ? std::optional<qint64>(document->documentId()) : std::nullopt);
}
