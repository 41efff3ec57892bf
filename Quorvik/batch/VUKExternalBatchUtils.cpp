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
#include <QHash>
#include <QLoggingCategory>
#include <QSet>

#include <optional>

namespace {

using SafeSaveFilter = VUKSafeSave::FormerLeftovers;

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

// Which files of a folder may have leftovers of an earlier version's saves
// ("<name>.XXXXXX", a form any name may take) beside them: only files that
// the program alone names. A set's batch folder holds nothing else; its image
// folder holds the pages the service named, so none there; a project folder
// holds the configuration files the service named beside the catalogue.
bool anyFile(const QString &)
{
    return true;
}

SafeSaveFilter catalogueOf(const QString &projectId)
{
    return [catalogue = VUKLocalBatchCatalog::fileNameForProject(projectId)](
               const QString &name) { return name == catalogue; };
}

// The set's name, from its statistics file ("<name>-stats.xml") in its
// batch folder; empty when there is not exactly one.
QString setNameIn(const QString &batchFolder)
{
    static const QString suffix = QStringLiteral("-stats.xml");
    const QStringList statistics = QDir(batchFolder).entryList({u'*' + suffix}, QDir::Files);
    return statistics.size() == 1 ? statistics.first().chopped(suffix.size()) : QString();
}

// Copies the project's configuration files (every file of the project
// folder but the catalogue and what is named after it) into `folder`.
void copyConfiguration(const QString &projectFolder, const QString &projectId, const QString &folder)
{
    const QString catalogue = VUKLocalBatchCatalog::fileNameForProject(projectId);
    const QDir project(projectFolder);
    const QStringList names = project.entryList(QDir::Files | QDir::NoSymLinks);
    if (names.isEmpty() || !VUKPrivateFolder::make(folder))
        return;
    for (const QString &name : names) {
        if (name.startsWith(catalogue) || VUKSafeSave::isTemporaryName(name))
            continue;
        if (!QFile::copy(project.filePath(name), folder + u'/' + name))
            qCWarning(lcPruning) << "configuration file" << name << "not copied to" << folder;
    }
}

// Moves a set's batch folder under the kept sets, with its image folder
// inside it ("Images") and a copy of the project's configuration files
// ("Configuration"), so that the set is whole there; none (and the folders
// where they were) when the batch folder cannot be moved. `setName`: the
// set's name when its row gave one.
std::optional<VUKExternalBatchUtils::KeptSet> keepSetAside(
    const QString &userName, const QString &projectId, qint64 batchId, const QString &setName)
{
    const VUKImageSetFolder set(userName, projectId, batchId);
    const QString kept = VUKExternalBatchUtils::keptSetsPath(userName, projectId);
    if (kept.isEmpty() || !VUKPrivateFolder::make(kept))
        return std::nullopt;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = kept + u'/' + QString::number(batchId) + u'.' + stamp;
    for (int number = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++number)
        target = kept + u'/' + QString::number(batchId) + u'.' + stamp + u'-' + QString::number(number);
    if (!QDir().rename(set.batchFolder(), target))
        return std::nullopt;
    const QFileInfo images(set.imageFolder());
    if (images.isDir() && !images.isSymLink() && !QDir().rename(images.filePath(), target + QStringLiteral("/Images")))
        qCWarning(lcPruning) << "pages of image set" << batchId << "not moved beside its keyed work; left at"
                             << images.filePath();
    copyConfiguration(set.projectFolder(), projectId, target + QStringLiteral("/Configuration"));
    qCWarning(lcPruning) << "keyed work of image set" << batchId << "that no catalogue row names kept at" << target;
    return VUKExternalBatchUtils::KeptSet{projectId, batchId, setName.isEmpty() ? setNameIn(target) : setName, target};
}

// Takes a set that no catalogue row names off the computer: keyed work is
// never deleted but kept aside whole (keepSetAside, added to `keptAside`;
// where that fails, left where it is); a batch folder without keyed work
// goes. True when the set held keyed work (its pages then went with it, or
// stay where they are).
bool keepKeyedWorkElseRemove(const QString &userName, const QString &projectId, qint64 batchId, const QString &setName,
    QList<VUKExternalBatchUtils::KeptSet> &keptAside)
{
    const VUKImageSetFolder set(userName, projectId, batchId);
    if (!set.isValid())
        return false;
    const QString folder = set.batchFolder();
    if (!holdsKeyedWork(folder)) {
        removeInsideProjectsFolder(folder);
        return false;
    }
    if (const auto kept = keepSetAside(userName, projectId, batchId, setName))
        keptAside.append(*kept);
    else
        qCWarning(lcPruning) << "image set" << batchId << "has keyed work but no catalogue row; left at" << folder;
    return true;
}

// Removes or keeps aside the set folders of a project that neither a row
// (`listed`) nor a download claims, and the leftovers of interrupted saves in
// the folders that stay. Sets kept aside are added to `keptAside`.
void pruneSetFolders(const QString &userName, const QString &projectId, const QSet<qint64> &listed,
    QList<VUKExternalBatchUtils::KeptSet> &keptAside)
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
    // Keyed work first: its set's pages go with it, or stay where they are.
    QSet<qint64> keyed;
    for (const auto &[id, folder] : setFoldersIn(project.batchesFolder())) {
        if (claimed(id))
            VUKSafeSave::removeLeftovers(folder, anyFile);
        else if (keepKeyedWorkElseRemove(userName, projectId, id, QString(), keptAside))
            keyed.insert(id);
    }
    for (const auto &[id, folder] : setFoldersIn(project.imagesFolder())) {
        if (claimed(id))
            VUKSafeSave::removeLeftovers(folder);
        else if (!keyed.contains(id))
            removeInsideProjectsFolder(folder);
    }
    VUKSafeSave::removeLeftovers(projectFolder, catalogueOf(projectId));
}

// Whether two catalogue rows hold the same values.
bool isSameRow(const VUKConfigBatch &a, const VUKConfigBatch &b)
{
    return a.batchId() == b.batchId() && a.batchName() == b.batchName() && a.role() == b.role()
        && a.statusName() == b.statusName() && a.status() == b.status() && a.expirationDate() == b.expirationDate()
        && a.projectId() == b.projectId() && a.projectName() == b.projectName()
        && a.documentCount() == b.documentCount() && a.imagePath() == b.imagePath();
}

// Whether `a` expires later than `b`; a row without a date expires first.
bool expiresLater(const VUKConfigBatch &a, const VUKConfigBatch &b)
{
    const QDateTime first = a.expirationDate();
    const QDateTime second = b.expirationDate();
    return first.isValid() && (!second.isValid() || first > second);
}

// Of the rows of one set, keeps the one that expires last (the first of
// those) and deletes the others from the catalogue.
void mergeRowsOfOneSet(VUKConfigContext &rows, const QList<VUKConfigBatchPtr> &batches)
{
    QHash<qint64, VUKConfigBatchPtr> kept;
    QList<VUKConfigBatchPtr> dropped;
    for (const VUKConfigBatchPtr &row : batches) {
        VUKConfigBatchPtr &keeper = kept[row->batchId()];
        if (!keeper) {
            keeper = row;
        } else if (expiresLater(*row, *keeper)) {
            dropped.append(keeper);
            keeper = row;
        } else {
            dropped.append(row);
        }
    }
    for (const VUKConfigBatchPtr &row : std::as_const(dropped)) {
        qCWarning(lcPruning) << "a second catalogue row of image set" << row->batchId() << "dropped";
        rows.batchManager()->deleteObject(row);
    }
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

VUKExternalBatchUtils::RowRemoval VUKExternalBatchUtils::cleanExternalBatchRowForUser(const QString &userName,
    const QString &projectId, const VUKConfigBatch &row, QList<KeptSet> *keptAside, VUKError *error)
{
    bool setStillListed = false;
    const VUKLocalBatchCatalog catalog(userName, projectId);
    const auto outcome = catalog.update(
        VUKLocalBatchCatalog::WhenMissing::Skip,
        [&](VUKConfigContext &rows) {
            bool removed = false;
            for (const VUKConfigBatchPtr &candidate : rows.batches()) {
                if (!removed && isSameRow(*candidate, row)) {
                    rows.batchManager()->deleteObject(candidate);
                    removed = true;
                } else if (candidate->batchId() == row.batchId()) {
                    setStillListed = true;
                }
            }
            return removed;
        },
        error);
    if (outcome == VUKLocalBatchCatalog::Outcome::Failed)
        return RowRemoval::Failed;
    if (setStillListed)
        return RowRemoval::RowRemoved;
    QList<KeptSet> kept;
    if (!keepKeyedWorkElseRemove(userName, projectId, row.batchId(), row.batchName(), kept))
        removeInsideProjectsFolder(VUKImageSetFolder(userName, projectId, row.batchId()).imageFolder());
    if (keptAside)
        keptAside->append(kept);
    return RowRemoval::SetRemoved;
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

bool VUKExternalBatchUtils::deleteOrphanFilesForUser(
    const QString &userName, const QString &projectId, VUKError *error, QList<KeptSet> *keptAside)
{
    QList<KeptSet> kept;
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
            mergeRowsOfOneSet(rows, rows.batches());
            // Still under the catalogue's lock: a download writes a set's row
            // under it, and claims the set until then.
            pruneSetFolders(userName, projectId, listed, kept);
            // Rewritten also when every row stays; a catalogue without rows,
            // or none, is left as it is.
            return !batches.isEmpty();
        },
        error);
    if (keptAside)
        keptAside->append(kept);
    return outcome != VUKLocalBatchCatalog::Outcome::Failed;
}

QList<VUKExternalBatchUtils::KeptSet> VUKExternalBatchUtils::deleteOrphanFilesForUser(const QString &userName)
{
    QList<KeptSet> kept;
    if (!VUKFPathProvider::isValidPathComponent(userName))
        return kept;
    const QDir root(VUKFPathProvider::projectsRootPath());
    for (const QString &project : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Only folders this user has in the project; none is made.
        if (QFileInfo(root.filePath(project) + u'/' + userName).isDir())
            deleteOrphanFilesForUser(userName, project, nullptr, &kept);
    }
    // The application folder holds only the program's own files; the
    // dictionaries folder the service's dictionaries, each "<name>.dic".
    VUKSafeSave::removeLeftovers(VUKFPathProvider::applicationPath(), anyFile);
    VUKSafeSave::removeLeftovers(VUKFPathProvider::userDictionaryPath(),
        [](const QString &name) { return name.endsWith(QStringLiteral(".dic")); });
    return kept;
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
