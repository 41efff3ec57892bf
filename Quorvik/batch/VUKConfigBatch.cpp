#include "VUKConfigBatch.h"

#include "VUKFEnumUtils.h"

namespace {

constexpr VUKFEnumString kBatchStatusNames[] = {
    {VUKConfigBatch::BatchStatusNone, "None"},
    {VUKConfigBatch::BatchStatusReady, "Ready"},
    {VUKConfigBatch::BatchStatusLocked, "Locked"},
    {VUKConfigBatch::BatchStatusCompleted, "Completed"},
    {VUKConfigBatch::BatchStatusCanceled, "Canceled"},
    {VUKConfigBatch::BatchStatusTimeout, "Timeout"},
    {VUKConfigBatch::BatchStatusRejected, "Rejected"},
    {0, nullptr},
};

constexpr VUKFEnumString kKeyerTypeNames[] = {
    {VUKConfigBatch::KeyerTypeReviewer, "Reviewer"},
    {VUKConfigBatch::KeyerTypeKeyer, "Keyer"},
    {VUKConfigBatch::KeyerTypeNone, "None"},
    {0, nullptr},
};

// The value a table gives a name, or `fallback` when the name is none of the
// table's.
qint32 valueOfName(std::span<const VUKFEnumString> table, const QString &name, qint32 fallback)
{
    bool unknown = false;
    const std::int64_t value = VUKFEnumUtils::enumValueWithStrings(table, name, &unknown);
    return unknown ? fallback : qint32(value);
}

const QString kBatchId = QStringLiteral("batchId");
const QString kBatchName = QStringLiteral("batchName");
const QString kRole = QStringLiteral("role");
const QString kStatusName = QStringLiteral("statusName");
const QString kStatus = QStringLiteral("status");
const QString kExpirationDate = QStringLiteral("expirationDate");
const QString kProjectId = QStringLiteral("projectId");
const QString kProjectName = QStringLiteral("projectName");
const QString kDocumentCount = QStringLiteral("documentCount");
const QString kImagePath = QStringLiteral("imagePath");

} // namespace

QString VUKConfigBatch::tableName() const
{
    return QStringLiteral("Batch");
}

qint64 VUKConfigBatch::batchId() const
{
    return integer(kBatchId);
}

void VUKConfigBatch::setBatchId(qint64 value)
{
    setInteger(kBatchId, value);
}

QString VUKConfigBatch::batchName() const
{
    return text(kBatchName);
}

void VUKConfigBatch::setBatchName(const QString &value)
{
    setText(kBatchName, value);
}

QString VUKConfigBatch::role() const
{
    return text(kRole);
}

void VUKConfigBatch::setRole(const QString &value)
{
    setText(kRole, value);
}

QString VUKConfigBatch::statusName() const
{
    return text(kStatusName);
}

void VUKConfigBatch::setStatusName(const QString &value)
{
    setText(kStatusName, value);
}

qint64 VUKConfigBatch::status() const
{
    return integer(kStatus);
}

void VUKConfigBatch::setStatus(qint64 value)
{
    setInteger(kStatus, value);
}

QDateTime VUKConfigBatch::expirationDate() const
{
    return date(kExpirationDate);
}

void VUKConfigBatch::setExpirationDate(const QDateTime &value)
{
    setDate(kExpirationDate, value);
}

QString VUKConfigBatch::projectId() const
{
    return text(kProjectId);
}

void VUKConfigBatch::setProjectId(const QString &value)
{
    setText(kProjectId, value);
}

QString VUKConfigBatch::projectName() const
{
    return text(kProjectName);
}

void VUKConfigBatch::setProjectName(const QString &value)
{
    setText(kProjectName, value);
}

qint64 VUKConfigBatch::documentCount() const
{
    return integer(kDocumentCount);
}

void VUKConfigBatch::setDocumentCount(qint64 value)
{
    setInteger(kDocumentCount, value);
}

QString VUKConfigBatch::imagePath() const
{
    return text(kImagePath);
}

void VUKConfigBatch::setImagePath(const QString &value)
{
    setText(kImagePath, value);
}

QString VUKConfigBatch::stringFromBatchStatus(qint32 status)
{
    return VUKFEnumUtils::stringWithEnumStrings(kBatchStatusNames, status);
}

qint32 VUKConfigBatch::batchStatusFromString(const QString &name)
{
    return valueOfName(kBatchStatusNames, name, BatchStatusNone);
}

QString VUKConfigBatch::stringFromKeyerType(qint32 keyerType)
{
    return VUKFEnumUtils::stringWithEnumStrings(kKeyerTypeNames, keyerType);
}

qint32 VUKConfigBatch::keyerTypeFromString(const QString &name)
{
    return valueOfName(kKeyerTypeNames, name, KeyerTypeNone);
}
