#include "VUKExternalBatchUtils.h"

#include "VUKBatchConstants.h"
#include "VUKClaims.h"
#include "VUKConfigContext.h"
#include "VUKDDataManager.h"
#include "VUKFPathProvider.h"
#include "VUKImageSetFolder.h"
#include "VUKLocalBatchCatalog.h"
#include "VUKPrivateFolder.h"
#include "VUKSafeSave.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>

namespace {

Q_LOGGING_CATEGORY(lcPruning, "quorvik.batch.pruning")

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

// The sets downloads are bringing in now.
VUKClaims &downloads()
{
    static VUKClaims sets;
    return sets;
}

QString claimKey(const QString &userName, const QString &projectId, qint64 batchId)
{
    return userName + u'/' + projectId + u'/' + QString::number(batchId);
}

// The set ids of the entries of a "Batches" or "Images" folder that are
// folders named by a decimal id; other entries are not the program's.
QList<std::pair<qint64, QString>> setFoldersIn(const QString &folder)
{
    QList<std::pair<qint64, QString>> sets;
    if (folder.isEmpty())
        return sets;
    const QDir directory(folder);
    for (const QString &name : directory.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        bool number = false;
        const qint64 id = name.toLongLong(&number);
        if (number && QString::number(id) == name)
            sets.append({id, directory.filePath(name)});
    }
    return sets;
}

// Whether a batch folder holds keyed work: the set's batch file, or a
// leftover of a save of it.
bool holdsKeyedWork(const QString &batchFolder)
{
    const QDir folder(batchFolder);
    return !folder.entryList({kVUKBatchFileName, kVUKBatchFileName + QStringLiteral(".*")}, QDir::Files | QDir::Hidden)
                .isEmpty();
}

// Moves a set's batch folder under the kept sets; false (and the folder
// where it was) when it cannot.
bool keepSetAside(const QString &userName, const QString &projectId, qint64 batchId, const QString &batchFolder)
{
    const QString kept = VUKExternalBatchUtils::keptSetsPath(userName, projectId);
    if (kept.isEmpty() || !VUKPrivateFolder::make(kept))
        return false;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = kept + u'/' + QString::number(batchId) + u'.' + stamp;
    for (int number = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++number)
        target = kept + u'/' + QString::number(batchId) + u'.' + stamp + u'-' + QString::number(number);
    if (!QDir().rename(batchFolder, target))
        return false;
    qCWarning(lcPruning) << "keyed work of image set" << batchId << "without its catalogue row kept at" << target;
    return true;
}

// Removes or keeps aside the set folders of a project that neither a row
// (`listed`) nor a download claims, and the leftovers of interrupted saves in
// the folders that stay.
void pruneSetFolders(const QString &userName, const QString &projectId, const QSet<qint64> &listed)
{
    const VUKImageSetFolder project(userName, projectId);
    const QString projectFolder = project.projectFolder();
    // A file where the set folders belong (a configuration file of that name,
    // from an earlier download) would fail every set of the project; the
    // program never writes such a file.
    for (const QString &name : {VUKImageSetFolder::batchesFolderName(), VUKImageSetFolder::imagesFolderName()}) {
        const QFileInfo entry(projectFolder + u'/' + name);
        if (entry.isFile() && !entry.isSymLink())
            QFile::remove(entry.filePath());
    }
    const auto claimed = [&](qint64 id) {
        return listed.contains(id) || VUKExternalBatchUtils::DownloadClaim::isClaimed(userName, projectId, id);
    };
    for (const auto &[id, folder] : setFoldersIn(project.imagesFolder())) {
        if (!claimed(id))
            removeInsideProjectsFolder(folder);
        else
            VUKSafeSave::removeLeftovers(folder);
    }
    for (const auto &[id, folder] : setFoldersIn(project.batchesFolder())) {
        if (claimed(id)) {
            VUKSafeSave::removeLeftovers(folder);
        } else if (!holdsKeyedWork(folder)) {
            removeInsideProjectsFolder(folder);
        } else if (!keepSetAside(userName, projectId, id, folder)) {
            qCWarning(lcPruning) << "image set" << id << "has keyed work but no catalogue row; left at" << folder;
        }
    }
    VUKSafeSave::removeLeftovers(projectFolder);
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
    const VUKImageSetFolder set(userName, projectId, batchId);
    if (!set.isValid())
        return false;
    const bool removedBatch = removeInsideProjectsFolder(set.batchFolder());
    const bool removedImages = removeInsideProjectsFolder(set.imageFolder());
    return removedBatch && removedImages;
}

bool VUKExternalBatchUtils::deleteOrphanFilesForUser(const QString &userName, const QString &projectId, VUKError *error)
{
    const VUKLocalBatchCatalog catalog(userName, projectId);
    // Without a catalogue the edit runs on an empty one, which is not written.
    const auto outcome = catalog.update(
        VUKLocalBatchCatalog::WhenMissing::StartEmpty,
        [&](VUKConfigContext &rows) {
            // A catalogue kept aside as unreadable still names sets of this
            // folder: keep them all.
            if (catalog.hasKeptAsideCopy())
                return false;
            if (VUKImageSetFolder(userName, projectId).batchesFolder().isEmpty())
                return false;
            const QList<VUKConfigBatchPtr> batches = rows.batches();
            QSet<qint64> listed;
            for (const VUKConfigBatchPtr &row : batches) {
                if (QFileInfo(VUKImageSetFolder(userName, projectId, row->batchId()).batchFolder()).exists())
                    listed.insert(row->batchId());
                else
                    rows.batchManager()->deleteObject(row);
            }
            // Still under the catalogue's lock: a download writes a set's row
            // under it, and claims the set until then.
            pruneSetFolders(userName, projectId, listed);
            // Rewritten also when every row stays; a catalogue without rows,
            // or none, is left as it is.
            return !batches.isEmpty();
        },
        error);
    return outcome != VUKLocalBatchCatalog::Outcome::Failed;
}

void VUKExternalBatchUtils::deleteOrphanFilesForUser(const QString &userName)
{
    if (!VUKFPathProvider::isValidPathComponent(userName))
        return;
    const QDir root(VUKFPathProvider::projectsRootPath());
    for (const QString &project : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Only folders this user has in the project; none is made.
        if (QFileInfo(root.filePath(project) + u'/' + userName).isDir())
            deleteOrphanFilesForUser(userName, project);
    }
    VUKSafeSave::removeLeftovers(VUKFPathProvider::applicationPath());
    VUKSafeSave::removeLeftovers(VUKFPathProvider::userDictionaryPath());
}

QString VUKExternalBatchUtils::keptSetsPath(const QString &userName, const QString &projectId)
{
    if (!VUKFPathProvider::isValidPathComponent(userName) || !VUKFPathProvider::isValidPathComponent(projectId))
        return {};
    return VUKFPathProvider::applicationPath() + QStringLiteral("/Kept/") + projectId + u'/' + userName;
}

VUKExternalBatchUtils::DownloadClaim::DownloadClaim(const QString &userName, const QString &projectId, qint64 batchId)
    : m_claim(downloads(), claimKey(userName, projectId, batchId))
{
}

bool VUKExternalBatchUtils::DownloadClaim::isClaimed(const QString &userName, const QString &projectId, qint64 batchId)
{
    return downloads().isClaimed(claimKey(userName, projectId, batchId));
}
