/*
 * Stores the ids of fields passed by a visit as a property list beside the batch file, and reads
 * them back. `load` fills the set, `insert` adds to it, and `save` drops the ids its predicate
 * rejects before writing the rest. A file that `load` could neither read nor move aside leaves its
 * path behind, and `save` refuses to write to that path until another `load` resets it.
 * `keptFieldIds` bypasses this state.
 */
#include "VUKReviewVisits.h"

#include "VUKKeepAside.h"
#include "VUKPropertyList.h"
#include "VUKSafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcReviewVisits, "quorvik.batch.reviewvisits")

} // namespace

QString VUKReviewVisits::pathForBatchFile(const QString &batchFile)
{
    // Just the last suffix is cut: "Batch.v2.xml" gives "Batch.v2-reviewed.plist".
    const QFileInfo file(batchFile);
    return file.dir().filePath(file.completeBaseName() + QStringLiteral("-reviewed.plist"));
}

std::optional<QSet<qint64>> VUKReviewVisits::read(const QString &path, VUKError *error)
{
    const std::optional<QVariant> read = VUKPropertyList::fromFile(path, error);
    if (!read || read->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QSet<qint64> ids;
    for (const QVariant &id : read->toList()) {
        // One entry of another type, or below 1, rejects the whole list, so a damaged file is not
        // taken for a shorter set of passes. An empty list is still a valid, empty set.
        if (id.typeId() != QMetaType::LongLong || id.toLongLong() < 1)
            return std::nullopt;
        ids.insert(id.toLongLong());
    }
    return ids;
}

QSet<qint64> VUKReviewVisits::keptFieldIds(const QString &batchFile)
{
    if (batchFile.isEmpty())
        return {};
    const QString path = pathForBatchFile(batchFile);
    if (!QFileInfo(path).isFile())
        return {};
    return read(path, nullptr).value_or(QSet<qint64>());
}

void VUKReviewVisits::load(const QString &batchFile)
{
    m_fieldIds.clear();
    m_unreadablePath.clear();
    if (batchFile.isEmpty())
        return;
    const QString path = pathForBatchFile(batchFile);
    const QFileInfo file(path);
    // exists() follows links and is false for a dangling one; the second test sends such a link on
    // to be handled as unreadable.
    if (!file.exists() && !file.isSymLink())
        return;
    VUKError error;
    if (const std::optional<QSet<qint64>> ids = read(path, &error)) {
        m_fieldIds = *ids;
        return;
    }
    qCWarning(lcReviewVisits).noquote() << "The reviewer's passes kept in" << path
                                        << "cannot be read; the file is kept aside:" << error.localizedDescription()
                                        << error.localizedFailureReason();
    if (!VUKKeepAside::keepAside(path))
        m_unreadablePath = path;
}

void VUKReviewVisits::insert(qint64 fieldId)
{
    if (fieldId > 0)
        m_fieldIds.insert(fieldId);
}

bool VUKReviewVisits::save(
    const QString &batchFile, const std::function<bool(qint64 fieldId)> &stillPassedByVisit, VUKError *error)
{
    // erase() returns the next iterator, so the loop advances without touching an erased element.
    for (auto id = m_fieldIds.begin(); id != m_fieldIds.end();)
        id = stillPassedByVisit(*id) ? std::next(id) : m_fieldIds.erase(id);
    const QString path = pathForBatchFile(batchFile);
    if (path == m_unreadablePath) {
        VUKSetError(error,
            VUKSafeSave::refusal(
                path, QStringLiteral("it could not be read, nor kept aside, and is not written over")));
        return false;
    }
    if (m_fieldIds.isEmpty()) {
        // A failed removal is only logged, and the save still counts as done.
        if (QFileInfo(path).isFile() && !QFile::remove(path))
            qCWarning(lcReviewVisits).noquote() << "The reviewer's passes no longer needed stay in" << path;
        return true;
    }
    // A QSet has no fixed order; sorting makes equal sets give the same list.
    QList<qint64> sorted(m_fieldIds.begin(), m_fieldIds.end());
    std::sort(sorted.begin(), sorted.end());
    QVariantList ids;
    for (const qint64 id : sorted)
        ids.append(id);
    const QByteArray data = VUKPropertyList::toData(ids, VUKPropertyList::Format::Xml, error);
    return !data.isEmpty() && VUKSafeSave::write(path, data, error);
}
