/*
 * Gives typed access to one catalogue row and translates batch statuses and keyer types to and
 * from their names. The accessors keep no state here: each passes a column name to an inherited
 * helper. The status number and the status name are set separately, and neither setter updates the
 * other.
 */
#include "VUKConfigBatch.h"

#include "VUKCatalogColumns.h"
#include "VUKFEnumUtils.h"

namespace CatalogBatchColumn = VUKCatalogColumns::Batch;

namespace {

// The closing entry shares the value 0 with "None", so only its null name sets it apart.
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

// Here 0 means "Reviewer" and the none value is 2, so a number left at zero reads as a reviewer.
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
    // The flag decides, not the value, because 0 is a real entry in both tables. Narrowing loses
    // nothing, as the tables only hold 0 to 6: "Locked" gives 2, an unlisted name the fallback.
    return unknown ? fallback : qint32(value);
}

} // namespace

QString VUKConfigBatch::tableName() const
{
    // Must stay equal to the name under which VUKConfigContext looks up this table's manager.
    return QStringLiteral("Batch");
}

qint64 VUKConfigBatch::batchId() const
{
    return integer(CatalogBatchColumn::batchId());
}

void VUKConfigBatch::setBatchId(qint64 value)
{
    setInteger(CatalogBatchColumn::batchId(), value);
}

QString VUKConfigBatch::batchName() const
{
    return text(CatalogBatchColumn::batchName());
}

void VUKConfigBatch::setBatchName(const QString &value)
{
    setText(CatalogBatchColumn::batchName(), value);
}

QString VUKConfigBatch::role() const
{
    return text(CatalogBatchColumn::role());
}

void VUKConfigBatch::setRole(const QString &value)
{
    // Takes the name, not the number; stringFromKeyerType(1) supplies "Keyer". The text is not
    // checked against the known names.
    setText(CatalogBatchColumn::role(), value);
}

QString VUKConfigBatch::statusName() const
{
    return text(CatalogBatchColumn::statusName());
}

void VUKConfigBatch::setStatusName(const QString &value)
{
    setText(CatalogBatchColumn::statusName(), value);
}

qint64 VUKConfigBatch::status() const
{
    return integer(CatalogBatchColumn::status());
}

void VUKConfigBatch::setStatus(qint64 value)
{
    setInteger(CatalogBatchColumn::status(), value);
}

QDateTime VUKConfigBatch::expirationDate() const
{
    return date(CatalogBatchColumn::expirationDate());
}

void VUKConfigBatch::setExpirationDate(const QDateTime &value)
{
    setDate(CatalogBatchColumn::expirationDate(), value);
}

QString VUKConfigBatch::projectId() const
{
    return text(CatalogBatchColumn::projectId());
}

void VUKConfigBatch::setProjectId(const QString &value)
{
    setText(CatalogBatchColumn::projectId(), value);
}

QString VUKConfigBatch::projectName() const
{
    return text(CatalogBatchColumn::projectName());
}

void VUKConfigBatch::setProjectName(const QString &value)
{
    setText(CatalogBatchColumn::projectName(), value);
}

qint64 VUKConfigBatch::documentCount() const
{
    // Progress counting compares this with the documents found in the batch file, so a wrong count
    // keeps a finished set from showing as done.
    return integer(CatalogBatchColumn::documentCount());
}

void VUKConfigBatch::setDocumentCount(qint64 value)
{
    setInteger(CatalogBatchColumn::documentCount(), value);
}

QString VUKConfigBatch::imagePath() const
{
    return text(CatalogBatchColumn::imagePath());
}

void VUKConfigBatch::setImagePath(const QString &value)
{
    setText(CatalogBatchColumn::imagePath(), value);
}

QString VUKConfigBatch::stringFromBatchStatus(qint32 status)
{
    return VUKFEnumUtils::stringWithEnumStrings(kBatchStatusNames, status);
}

qint32 VUKConfigBatch::batchStatusFromString(const QString &name)
{
    // An unknown name gives 0, which callers cannot tell from a stored "None".
    return valueOfName(kBatchStatusNames, name, BatchStatusNone);
}

QString VUKConfigBatch::stringFromKeyerType(qint32 keyerType)
{
    return VUKFEnumUtils::stringWithEnumStrings(kKeyerTypeNames, keyerType);
}

qint32 VUKConfigBatch::keyerTypeFromString(const QString &name)
{
    // The fallback has to be named, since a plain 0 would turn an unknown role into a reviewer.
    return valueOfName(kKeyerTypeNames, name, KeyerTypeNone);
}
