#pragma once

#include "VUKClaims.h"

#include <QList>
#include <QString>
#include <QStringList>

class VUKConfigBatch;
class VUKError;

// Removing downloaded image sets from the computer: a set's row of the local
// batch catalogue, its batch folder ("Batches/<id>") and image folder
// ("Images/<id>") in the user's project folder, and the pruning of a project's
// catalogue on reload. Catalogue changes go through VUKLocalBatchCatalog and
// hold the catalogue's lock.
//
// User names and project ids come from the service and from files: a name
// that is not a valid path component (empty, ".", "..", or holding "/", "\"
// or NUL) removes nothing. Folders are only ever removed when they lie
// strictly inside the projects folder.
class VUKExternalBatchUtils {
public:
    // Removes the set's catalogue row, then its batch and image folders (these
    // also when the row could not be removed). Called after a set was
    // submitted, rejected or returned, and for each set of a cancelled
    // download: what was keyed in it went to the service, or the user gave
    // it up. False (with `error`) when the catalogue could not be changed.
    static bool cleanExternalBatchForUser(
        const QString &userName, const QString &projectId, qint64 batchId, VUKError *error = nullptr);

    // How the removal of one catalogue row ended.
    enum class RowRemoval {
        SetRemoved, // the row went, and with it the set's folders: no row names the set any more
        RowRemoved, // the row went; another row still names the set, whose folders stay
        Failed, // the catalogue could not be changed; nothing was removed
    };
    // Keyed work moved aside: which set, and where it is now.
    struct KeptSet {
        QString projectId;
        qint64 batchId = 0;
        // The set's name: from its row, else from its statistics file
        // ("<name>-stats.xml"); empty when neither gives one.
        QString setName;
        // keptSetsPath() + "/<id>.<yyyyMMdd-HHmmss>"
        QString folder;
    };

    // Removes the row of the user's catalogue that equals `row` in every
    // value (the first such), and takes the set off the computer only when
    // no row of the catalogue names the set (its id) any more: a second row
    // of one set, which earlier versions added when the service offered a set
    // that was already here, takes nothing of the set with it. A set that
    // goes takes no keyed work with it: a batch folder holding keyed work
    // ("Batch.xml", or a leftover of saving it) is moved whole under
    // keptSetsPath(), as the pruning does (deleteOrphanFilesForUser), and
    // added to `keptAside`; a set nobody keyed is deleted (its batch and
    // image folders). Called for a row the list finds expired or undated.
    static RowRemoval cleanExternalBatchRowForUser(const QString &userName, const QString &projectId,
        const VUKConfigBatch &row, QList<KeptSet> *keptAside = nullptr, VUKError *error = nullptr);

    // Removes the first row with the set's id from the user's catalogue of the
    // project and rewrites the file; without such a row (or without a file)
    // the file is left untouched. False (with `error`) when the catalogue could
    // not be read or written, or the names are invalid.
    static bool deleteSpecificBatchFromCatalogForUser(
        const QString &userName, const QString &projectId, qint64 batchId, VUKError *error = nullptr);

    // Removes the set's batch folder and its image folder; both removals are
    // tried. True only when both folders were there and are gone.
    static bool deleteBatchFilesForUser(const QString &userName, const QString &projectId, qint64 batchId);

    // Prunes one project's folder of the user, under the catalogue's lock:
    // drops the catalogue rows whose batch folder is missing and, of several
    // rows of one set (which earlier versions added when the service offered
    // a set that was already here), all but the one that expires last
    // (rewriting the catalogue), then removes what no row and no download in
    // progress claims: an image folder "Images/<id>" (a download that was killed
    // half way), and a batch folder "Batches/<id>" -- unless it holds keyed
    // work ("Batch.xml", or a leftover of saving it), which is never deleted:
    // the set is moved whole under keptSetsPath() instead (its batch folder,
    // its pages as "Images" in it, a copy of the project's configuration
    // files as "Configuration") and added to `keptAside`. A file named
    // "Batches" or "Images" in the project folder, which would fail every
    // set, goes. Then the leftovers of interrupted saves
    // (VUKSafeSave::removeLeftovers) in the project folder and the sets'
    // folders: of earlier versions' naming only beside the catalogue and in
    // batch folders, never among the pages. A catalogue without rows, or none
    // at all, only means that no row claims anything: the project folder
    // itself stays. Nothing is touched while the folder keeps an unreadable
    // catalogue moved aside (it names sets of this folder). An unreadable
    // catalogue is moved aside, nothing is removed, and the answer is false
    // (with `error`).
    static bool deleteOrphanFilesForUser(const QString &userName, const QString &projectId, VUKError *error = nullptr,
        QList<KeptSet> *keptAside = nullptr);
    // The same for every project folder of the projects folder, and the
    // leftovers of interrupted saves in the application and dictionaries
    // folders; run before every rebuild of the list of sets. Answers the sets
    // kept aside, for the user to be told.
    static QList<KeptSet> deleteOrphanFilesForUser(const QString &userName);

    // Where keyed work found without its set, or of a set that expired, is kept:
    // "<application folder>/Kept/<project id>/<user>"; each set goes there as
    // "<id>.<yyyyMMdd-HHmmss>". Nothing of the program reads, changes or
    // removes what is there. Empty for invalid names.
    static QString keptSetsPath(const QString &userName, const QString &projectId);

    // A download's claim on the folders of a set it is bringing onto the
    // computer, from its reservation until its catalogue row is written (or
    // the set removed): the pruning leaves a claimed set's folders alone.
    class DownloadClaim {
    public:
        DownloadClaim(const QString &userName, const QString &projectId, qint64 batchId);

        static bool isClaimed(const QString &userName, const QString &projectId, qint64 batchId);

    private:
        VUKClaims::Claim m_claim;
    };
};
