#include "VUKDocument.h"

#include "VUKArbitrationPair.h"
#include "VUKBatch.h"
#include "VUKBatchConstants.h"
#include "VUKDocumentType.h"

#include <charconv>
#include <cmath>

QString VUKDocument::tableName() const
{
    return kVUKDocumentTableName;
}

qint64 VUKDocument::p1x() const
{
    return integer(QStringLiteral("p1x"));
}

void VUKDocument::setP1x(qint64 value)
{
    setInteger(QStringLiteral("p1x"), value);
}

qint64 VUKDocument::p1y() const
{
    return integer(QStringLiteral("p1y"));
}

void VUKDocument::setP1y(qint64 value)
{
    setInteger(QStringLiteral("p1y"), value);
}

qint64 VUKDocument::p2x() const
{
    return integer(QStringLiteral("p2x"));
}

void VUKDocument::setP2x(qint64 value)
{
    setInteger(QStringLiteral("p2x"), value);
}

qint64 VUKDocument::p2y() const
{
    return integer(QStringLiteral("p2y"));
}

void VUKDocument::setP2y(qint64 value)
{
    setInteger(QStringLiteral("p2y"), value);
}

qint64 VUKDocument::p3x() const
{
    return integer(QStringLiteral("p3x"));
}

void VUKDocument::setP3x(qint64 value)
{
    setInteger(QStringLiteral("p3x"), value);
}

qint64 VUKDocument::p3y() const
{
    return integer(QStringLiteral("p3y"));
}

void VUKDocument::setP3y(qint64 value)
{
    setInteger(QStringLiteral("p3y"), value);
}

qint64 VUKDocument::p4x() const
{
    return integer(QStringLiteral("p4x"));
}

void VUKDocument::setP4x(qint64 value)
{
    setInteger(QStringLiteral("p4x"), value);
}

qint64 VUKDocument::p4y() const
{
    return integer(QStringLiteral("p4y"));
}

void VUKDocument::setP4y(qint64 value)
{
    setInteger(QStringLiteral("p4y"), value);
}

qint64 VUKDocument::oid() const
{
    return integer(QStringLiteral("oid"));
}

void VUKDocument::setOid(qint64 value)
{
    setInteger(QStringLiteral("oid"), value);
}

bool VUKDocument::complete() const
{
    return flag(QStringLiteral("complete"));
}

void VUKDocument::setComplete(bool value)
{
    setFlag(QStringLiteral("complete"), value);
}

qint64 VUKDocument::documentId() const
{
    return integer(QStringLiteral("documentId"));
}

void VUKDocument::setDocumentId(qint64 value)
{
    setInteger(QStringLiteral("documentId"), value);
}

std::optional<qint64> VUKDocument::batchId() const
{
    return optionalInteger(QStringLiteral("batchId"));
}

void VUKDocument::setBatchId(std::optional<qint64> value)
{
    setOptionalInteger(QStringLiteral("batchId"), value);
}

QString VUKDocument::currentType() const
{
    return text(QStringLiteral("currentType"));
}

void VUKDocument::setCurrentType(const QString &value)
{
    setText(QStringLiteral("currentType"), value);
}

QString VUKDocument::imageName() const
{
    return text(QStringLiteral("imageName"));
}

void VUKDocument::setImageName(const QString &value)
{
    setText(QStringLiteral("imageName"), value);
}

QString VUKDocument::imageQuality() const
{
    return text(QStringLiteral("imageQuality"));
}

void VUKDocument::setImageQuality(const QString &value)
{
    setText(QStringLiteral("imageQuality"), value);
}

std::optional<double> VUKDocument::imageWidth() const
{
    return real(QStringLiteral("imageWidth"));
}

void VUKDocument::setImageWidth(std::optional<double> value)
{
    setReal(QStringLiteral("imageWidth"), value);
}

std::optional<double> VUKDocument::imageHeight() const
{
    return real(QStringLiteral("imageHeight"));
}

void VUKDocument::setImageHeight(std::optional<double> value)
{
    setReal(QStringLiteral("imageHeight"), value);
}

std::optional<double> VUKDocument::real(const QString &key) const
{
    const QString stored = text(key);
    if (stored.isNull())
        return std::nullopt;
    const QByteArray digits = stored.trimmed().toLatin1();
    float number = 0;
    const auto result = std::from_chars(digits.constData(), digits.constData() + digits.size(), number);
    if (result.ec != std::errc() || !std::isfinite(number))
        return 0.0;
    return double(number);
}

void VUKDocument::setReal(const QString &key, std::optional<double> value)
{
    if (!value) {
        setText(key, QString());
        return;
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, float(*value));
    setText(key, QString::fromLatin1(buffer, result.ptr - buffer));
}

VUKBatchPtr VUKDocument::batch() const
{
    return as<VUKBatch>(firstRelated(kVUKBatchTableName, QStringLiteral("batchId"), batchId()));
}

void VUKDocument::setBatch(const VUKBatch *batch)
{
    setBatchId(batch ? std::optional<qint64>(batch->batchId()) : std::nullopt);
}

VUKArbitrationPairList VUKDocument::arbitrationPairs() const
{
    return as<VUKArbitrationPair>(related(kVUKArbitrationPairTableName, QStringLiteral("documentId"), documentId()));
}

VUKDocumentTypeList VUKDocument::documentTypes() const
{
    return as<VUKDocumentType>(related(kVUKDocumentTypeTableName, QStringLiteral("documentId"), documentId()));
}
