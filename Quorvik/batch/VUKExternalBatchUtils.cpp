#include "VUKExternalBatchUtils.h"

#include "VUKConfigContext.h"
#include "VUKDDataManager.h"
#include "VUKFPathProvider.h"
#include "VUKLocalBatchCatalog.h"

#include <QFileInfo>

namespace {

// Whether `path` names an entry strictly inside the projects folder, after
// resolving links in the folders leading to it.
bool isInsideProjectsFolder(const QString &path)
{
    const QString root = QFileInfo(VUKFPathProvider::projectsRootPath()).canonicalFilePath();
    const QString parent = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    return !root.isEmpty() && !parent.isEmpty() && (parent == root || parent.startsWith(root + u'/'));
}

// Removes an existing folder (or a link in its place) strictly inside the
// projects folder; false when nothing was there, the path lies elsewhere, or
// the removal failed.
bool removeInsideProjectsFolder(const QString &path)
{
    const QFileInfo entry(path);
    if (path.isEmpty() || (!entry.exists() && !entry.isSymLink()) || !isInsideProjectsFolder(path))
        return false;
    return VUKFPathProvider::removeItemInsideApplicationPath(path);
}

// "<folder>/<batch id>", or empty when the folder could not be named.
QString batchEntry(const QString &folder, qint64 batchId)
{
    return folder.isEmpty() ? QString() : folder + u'/' + QString::number(batchId);
}

} // namespace

bool VUKExternalBatchUtils::cleanExternalBatchForUser(
    const QString &userName, const QString &projectId, qint64 batchId, VUKError *error)
{
    const bool removedRow = deleteSpecificBatchFromCatalogForUser(userName, projectId, batchId, error);
    deleteBatchFilesForUser(userName, projectId, batchId);
    return removedRow;
}

bool VUKExternalBatchUtils::deleteSpecificBatchFromCatalogForUser(
    const QString &userName, const QString &projectId, qint64 batchId, VUKError *error)
{
    const VUKLocalBatchCatalog catalog(userName, projectId);
    const auto outcome = catalog.update(
        VUKLocalBatchCatalog::WhenMissing::Skip,
        [batchId](VUKConfigContext &rows) {
            for (const VUKConfigBatchPtr &row : rows.batches()) {
                if (row->batchId() == batchId) {
                    rows.batchManager()->deleteObject(row);
                    return true;
                }
            }
            return false;
        },
        error);
    return outcome != VUKLocalBatchCatalog::Outcome::Failed;
}

bool VUKExternalBatchUtils::deleteBatchFilesForUser(const QString &userName, const QString &projectId, qint64 batchId)
{
    if (!VUKFPathProvider::isValidPathComponent(userName) || !VUKFPathProvider::isValidPathComponent(projectId))
        return false;
    const bool removedBatch
        = removeInsideProjectsFolder(batchEntry(VUKFPathProvider::batchPathForProjectId(projectId, userName), batchId));
    const bool removedImages
        = removeInsideProjectsFolder(batchEntry(VUKFPathProvider::imagePathWithUserName(userName, projectId), batchId));
    return removedBatch && removedImages;
}

bool VUKExternalBatchUtils::deleteOrphanFilesForUser(const QString &userName, const QString &projectId, VUKError *error)
{
    const VUKLocalBatchCatalog catalog(userName, projectId);
    const auto outcome = catalog.update(
        VUKLocalBatchCatalog::WhenMissing::Skip,
        [&](VUKConfigContext &rows) {
            const QList<VUKConfigBatchPtr> batches = rows.batches();
            if (batches.isEmpty()) {
                // A catalogue kept aside as unreadable still names sets of
                // this folder: keep them.
                if (!catalog.hasKeptAsideCopy())
                    removeInsideProjectsFolder(QFileInfo(catalog.filePath()).absolutePath());
                return false;
            }
            const QString batchFolder = VUKFPathProvider::batchPathForProjectId(projectId, userName);
            if (batchFolder.isEmpty())
                return false;
            for (const VUKConfigBatchPtr &row : batches) {
                const QFileInfo folder(batchEntry(batchFolder, row->batchId()));
                if (!folder.exists())
                    rows.batchManager()->deleteObject(row);
            }
            // Rewritten also when every row stays.
            return true;
        },
        error);
    return outcome != VUKLocalBatchCatalog::Outcome::Failed;
}
