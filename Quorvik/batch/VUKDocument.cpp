/*
 * Gives typed access to the columns of one document record and finds the records linked to it. The
 * accessors pass a column key from DocumentColumn to inherited helpers for integers, flags and
 * text, so this code holds no values of its own. Image sizes are the exception in form: they are
 * kept as text and converted by real and setReal at float precision. Links are not held as
 * pointers but looked up by id on each call, through batchId for the batch and documentId for
 * arbitration pairs and document types.
 */
#include "VUKDocument.h"

#include "VUKArbitrationPair.h"
#include "VUKBatch.h"
#include "VUKBatchColumns.h"
#include "VUKBatchConstants.h"
#include "VUKDocumentType.h"

#include <charconv>
#include <cmath>

namespace DocumentColumn = VUKBatchColumns::Document;

QString VUKDocument::tableName() const
{
    return kVUKDocumentTableName;
}

// The corner values p1x to p4y are plain integers, so the caller gets no separate sign for a
// missing one, unlike batchId and the image sizes, which are optional.
qint64 VUKDocument::p1x() const
{
    return integer(DocumentColumn::p1x());
}

void VUKDocument::setP1x(qint64 value)
{
    setInteger(DocumentColumn::p1x(), value);
}

qint64 VUKDocument::p1y() const
{
    return integer(DocumentColumn::p1y());
}

void VUKDocument::setP1y(qint64 value)
{
    setInteger(DocumentColumn::p1y(), value);
}

qint64 VUKDocument::p2x() const
{
    return integer(DocumentColumn::p2x());
}

void VUKDocument::setP2x(qint64 value)
{
    setInteger(DocumentColumn::p2x(), value);
}

qint64 VUKDocument::p2y() const
{
    return integer(DocumentColumn::p2y());
}

void VUKDocument::setP2y(qint64 value)
{
    setInteger(DocumentColumn::p2y(), value);
}

qint64 VUKDocument::p3x() const
{
    return integer(DocumentColumn::p3x());
}

void VUKDocument::setP3x(qint64 value)
{
    setInteger(DocumentColumn::p3x(), value);
}

qint64 VUKDocument::p3y() const
{
    return integer(DocumentColumn::p3y());
}

void VUKDocument::setP3y(qint64 value)
{
    setInteger(DocumentColumn::p3y(), value);
}

qint64 VUKDocument::p4x() const
{
    return integer(DocumentColumn::p4x());
}

void VUKDocument::setP4x(qint64 value)
{
    setInteger(DocumentColumn::p4x(), value);
}

qint64 VUKDocument::p4y() const
{
    return integer(DocumentColumn::p4y());
}

void VUKDocument::setP4y(qint64 value)
{
    setInteger(DocumentColumn::p4y(), value);
}

// Separate from documentId, which is the key the related records are matched on.
qint64 VUKDocument::oid() const
{
    return integer(DocumentColumn::oid());
}

void VUKDocument::setOid(qint64 value)
{
    setInteger(DocumentColumn::oid(), value);
}

bool VUKDocument::complete() const
{
    return flag(DocumentColumn::complete());
}

void VUKDocument::setComplete(bool value)
{
    setFlag(DocumentColumn::complete(), value);
}

qint64 VUKDocument::documentId() const
{
    return integer(DocumentColumn::documentId());
}

// arbitrationPairs and documentTypes match on this value, so after a change they find only records
// that carry the new id.
void VUKDocument::setDocumentId(qint64 value)
{
    setInteger(DocumentColumn::documentId(), value);
}

std::optional<qint64> VUKDocument::batchId() const
{
    return optionalInteger(DocumentColumn::batchId());
}

void VUKDocument::setBatchId(std::optional<qint64> value)
{
    setOptionalInteger(DocumentColumn::batchId(), value);
}

QString VUKDocument::currentType() const
{
    return text(DocumentColumn::currentType());
}

void VUKDocument::setCurrentType(const QString &value)
{
    setText(DocumentColumn::currentType(), value);
}

QString VUKDocument::imageName() const
{
    return text(DocumentColumn::imageName());
}

void VUKDocument::setImageName(const QString &value)
{
    setText(DocumentColumn::imageName(), value);
}

QString VUKDocument::imageQuality() const
{
    return text(DocumentColumn::imageQuality());
}

void VUKDocument::setImageQuality(const QString &value)
{
    setText(DocumentColumn::imageQuality(), value);
}

// The result can be empty or 0.0, the latter also for text that is no number, so check for both
// before dividing by it.
std::optional<double> VUKDocument::imageWidth() const
{
    return real(DocumentColumn::imageWidth());
}

void VUKDocument::setImageWidth(std::optional<double> value)
{
    setReal(DocumentColumn::imageWidth(), value);
}

std::optional<double> VUKDocument::imageHeight() const
{
    return real(DocumentColumn::imageHeight());
}

void VUKDocument::setImageHeight(std::optional<double> value)
{
    setReal(DocumentColumn::imageHeight(), value);
}

// Null text means no value, while text that can't be read gives 0.0. Parsing stops at the first
// character that doesn't fit, so "12.5px" gives 12.5, but "abc", "inf" and "1e50", which is too
// large for a float, give 0.0.
std::optional<double> VUKDocument::real(const QString &key) const
{
    const QString stored = text(key);
    if (stored.isNull())
        return std::nullopt;
    // from_chars does not skip leading spaces, so they are trimmed first; it also ignores the
    // locale, so the decimal sign is always a point.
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
        // A null string, not merely an empty one, is what real() takes for no value.
        setText(key, QString());
        return;
    }
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float, so
    // 0.1 is stored as "0.1" and 2480.0 as "2480". That fits well within 32 characters. No
    // terminator is written, so the length comes from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, float(*value));
    setText(key, QString::fromLatin1(buffer, result.ptr - buffer));
}

VUKBatchPtr VUKDocument::batch() const
{
    return as<VUKBatch>(firstRelated(kVUKBatchTableName, VUKBatchColumns::Batch::batchId(), batchId()));
}

// Only the batch's id is taken, not the pointer, so the caller keeps ownership and a later change
// of that id is not followed. Null clears the link.
void VUKDocument::setBatch(const VUKBatch *batch)
{
    setBatchId(batch ? std::optional<qint64>(batch->batchId()) : std::nullopt);
}

VUKArbitrationPairList VUKDocument::arbitrationPairs() const
{
    return as<VUKArbitrationPair>(
        related(kVUKArbitrationPairTableName, VUKBatchColumns::ArbitrationPair::documentId(), documentId()));
}

VUKDocumentTypeList VUKDocument::documentTypes() const
{
    return as<VUKDocumentType>(
        related(kVUKDocumentTypeTableName, VUKBatchColumns::DocumentType::documentId(), documentId()));
}
