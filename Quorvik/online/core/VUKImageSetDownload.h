#pragma once

#include "VUKBatchConstants.h"
#include "VUKDownloadProgress.h"
#include "VUKError.h"
#include "VUKImageSetFolder.h"
#include "VUKSafeSave.h"
#include "VUKWBatchRecord.h"
#include "VUKWProjectRecord.h"
#include "VUKWReviewOption.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class VUKWOstrelStatsWebService;
class VUKWOstrelWebService;

// A download of image sets: reserves sets of one project on the keying
// service and brings each onto the computer. No widgets: it runs on a worker
// thread and tells a VUKDownloadProgress what it is doing; cancel() may be
// called from any thread.
//
// A run (buildLocalBatch), step after step, one service call at a time:
// 1. Reserves up to `count` sets (GetBatch); a cancel here returns at once
//    and writes nothing (the sets stay reserved on the service). A set that
//    is already on this computer (its catalogue row or its batch folder is
//    here, or another download is bringing it in) is not the run's: the run
//    writes nothing into it and removes nothing of it, whatever happens, and
//    reports it in `alreadyHere`. A set handed out twice is taken once. A
//    set answered for another project than the one asked for is refused
//    (nothing of it is written) and counts as failed (below).
// 2. The project's configuration files, only when the service's version
//    differs from the local "<project>_config.xml"; then "reviewanswers.xml"
//    from the statistics service's review options, at every run.
// 3. Per set: its page images, in bounded passes with a growing pause
//    between them (a pass fetches only what is missing); for a review set,
//    keyer A's file (bounded attempts); its batch folder; its rows in the
//    project's local batch catalogue.
// 4. The dictionaries the configuration names (each fetched at most once,
//    with the local version so that a current file is not sent again).
// 5. Progress End.
//
// From its reservation until its catalogue row is written or it is removed,
// each set is claimed (VUKExternalBatchUtils::DownloadClaim), so that the
// pruning before a list rebuild leaves its folders alone.
//
// Failures: a set whose images are still missing after the last pass, whose
// keyer A's file never came, whose image list names a file that cannot be a
// file name here (empty, ".", "..", "/", "\", NUL) or that has the form of a
// save's temporary file (VUKSafeSave::isTemporaryName), or whose catalogue rows
// could not be written (an unreadable catalogue is moved aside and nothing is
// written into it) is removed from the computer and the run reports
// VUKWebServicesErrorCannotDownloadBatch ('bc!d') beside the sets that came.
// A cancel after the reservations removes every set of the run, complete or
// not (catalogue rows and folders).
// A page or keyer A's file that this computer cannot write (the disk is full,
// the file system failed to write, force or rename it) ends the run there,
// without further passes: the set is removed like any failed one, the sets
// not begun yet are not fetched, and the run's 'bc!d' carries the save's
// error (VUKSafeSave, the system's reason and the file) as its underlying
// error. A set that failed because the service could not be reached carries
// the transport's error there instead. Configuration files and dictionaries
// that do not come, or are no intact gzip member, leave the local files as
// they were.
class VUKImageSetDownload {
public:
    struct Services {
        VUKWOstrelWebService *server = nullptr; // lent; signed in
        VUKWOstrelStatsWebService *statsServer = nullptr; // lent
        // The signed-in user whose folders the sets go into.
        QString userName;
        // Whether the keying service can be reached (the review answers are
        // rewritten only then); none: always.
        std::function<bool()> isConnectedToInternet;
    };

    // How hard the run tries before a set counts as failed.
    struct Pacing {
        int imagePasses = 6;
        int keyerAFileAttempts = 4;
        // The pause before the second pass or attempt; it doubles each time.
        std::chrono::milliseconds firstPause{500};
    };

    struct Result {
        // The sets now on the computer, in reservation order.
        QList<VUKWBatchRecord> records;
        // The reservation's error when no set was reserved; 'bc!d' when a
        // reserved set failed; none otherwise (also when the service had no
        // set to give: records and error both empty).
        VUKError error;
        // The run was cancelled: records is empty and nothing of the run is
        // left on the computer (except when the cancel came during the
        // reservations, which wrote nothing).
        bool cancelled = false;
        // How many sets were reserved (those already here not counted).
        int reserved = 0;
        // Sets the service handed out that were already on this computer,
        // left as they were.
        QList<VUKWBatchRecord> alreadyHere;
        // The service answered that it had no set of the kind asked for
        // before any set was reserved (not a failed call, not the daily
        // quota): nothing came and nothing was removed.
        bool noSetLeft = false;
        // How many of the run's sets failed after their reservation and were
        // removed from this computer (a cancel's removals not counted).
        int removed = 0;
    };

    // The name keyer A's file has on the service, and the name it is kept
    // under in a review set's batch folder (the one spelling that the
    // opening of a review set looks for).
    static QString keyerAServiceFileName() { return QStringLiteral("batchA.xml"); }
    static QString keyerAFileName() { return kVUKBatchAFileName; }
    static QString reviewAnswersFileName() { return VUKImageSetFolder::reviewAnswersFileName(); }

    explicit VUKImageSetDownload(Services services);
    VUKImageSetDownload(Services services, Pacing pacing);
    VUKImageSetDownload(const VUKImageSetDownload &) = delete;
    VUKImageSetDownload &operator=(const VUKImageSetDownload &) = delete;

    // The whole run (worker thread). `operationKey`: 0 keying, 1 review.
    // `progress` may be null.
    Result buildLocalBatch(const VUKWProjectRecord &project, std::uint64_t count, std::uint32_t operationKey,
        VUKDownloadProgress *progress);

    // Stops the run at its next check (any thread).
    void cancel();
    bool isCancelled() const { return m_cancel.load(); }

    // After a run that brought sets: the first set's name; null before.
    QString downloadedImageSet() const;
    // The first file of the run that this computer could not write; none so
    // far (worker thread).
    const VUKError &writeFailure() const { return m_writeFailure; }

    // ---- The steps, on the worker thread -----------------------------------

    // Configuration files when their version changed, then the review
    // answers. A listed name that is one of the program's own entries of the
    // project folder (isProgramFileName) is refused: nothing is fetched or
    // written for it.
    void downloadConfigFilesForProject(const QString &projectId);
    // Whether `name` names one of the program's own entries of a project
    // folder: the folders "Batches" and "Images", the review answers file, the
    // local catalogue with every file named after it (the copies kept aside,
    // the leftovers of its saves), and any name of a save's temporary file.
    static bool isProgramFileName(const QString &projectId, const QString &name);
    // "Version" of the first "ConfigInfo" child of the root; null when the
    // file is missing, unreadable or has none.
    static QString configVersionForFile(const QString &path);
    // Writes "reviewanswers.xml" into the project folder (not when offline).
    void projectAnswersForProject(const QString &projectId);
    // The review answers document of `options`.
    static QByteArray reviewAnswersDocument(const QList<VUKWReviewOption> &options);

    // NotWritten: a file could not be written here (see writeFailure()).
    enum class Pass { Complete, Incomplete, BadName, Cancelled, NotWritten };
    // One pass over a set's images: fetches the listed images that are not
    // in the set's image folder yet. Complete when every listed name (each
    // counted once) is there. Ends at the first page that cannot be written.
    Pass downloadImagesForBatchId(std::int64_t batchId, const QString &projectId);
    // Keyer A's file into the set's batch folder; true when it is there.
    // False also when it could not be written (see writeFailure()).
    bool downloadArbitrationDataForBatch(std::int64_t batchId, const QString &projectId);
    // One data file of the set, written to `path` as it arrives; true when
    // it came whole and not empty. `error`: the service gave no usable reply,
    // or the file could not be written here (a VUKSafeSave error, which
    // VUKSafeSave::isFileSystemFailure tells apart).
    bool downloadDataFile(std::int64_t batchId, const QString &serviceName, const QString &path, VUKError *error);
    // The same, the file's save left for its caller to commit; null when it
    // did not come whole and not empty.
    std::unique_ptr<VUKSafeSave::Pending> fetchDataFile(
        std::int64_t batchId, const QString &serviceName, const QString &path, VUKError *error);
    // Adds the set's Batch and Project rows to the project's catalogue,
    // unless a row of the set's id is there (one row per set).
    enum class CatalogEntry { Added, AlreadyListed, Failed };
    CatalogEntry localBatchCatalogCreateForProject(
        const VUKWProjectRecord &project, const VUKWBatchRecord &batch, const QString &projectId, VUKError *error);
    // The dictionaries named by the project's configuration.
    void downloadDictionariesForProject(const QString &projectId);
    void downloadSingleDictionaryWithName(const QString &name);
    // "version" of the root "Dictionary" or of the root's first "Dictionary"
    // child; null when there is none.
    static QString dictionaryVersionForFile(const QString &path);
    // The names of the dictionaries a configuration document names, each once,
    // in document order.
    static QStringList dictionaryNamesInConfiguration(const QByteArray &document);

private:
    enum class SetOutcome { Done, Failed, Cancelled, AlreadyHere };
    SetOutcome downloadSet(const VUKWProjectRecord &project, const VUKWBatchRecord &batch);
    // Runs `attempt` until it answers Complete, at most `attempts` times, with
    // the growing pause between attempts.
    Pass retry(int attempts, const std::function<Pass()> &attempt);
    // Waits, or less when cancelled; false when cancelled.
    bool pause(std::chrono::milliseconds duration);
    // Whether the set is on this computer without being this run's: listed
    // in the catalogue, its batch folder there, or claimed by a download.
    bool isOnThisComputer(const QString &projectId, std::int64_t batchId) const;
    void removeSet(const QString &projectId, std::int64_t batchId);
    // The user's folders and files of the project, and of one set when given.
    VUKImageSetFolder setFolder(const QString &projectId, std::optional<std::int64_t> batchId = std::nullopt) const;
    // Notes the first file the file system refused, and logs why.
    void noteWriteFailure(const VUKError &error);
    void report(VUKDownloadProgress::State state);
    void reportFile(const QString &fileName, int done, int total);

    Services m_services;
    Pacing m_pacing;
    VUKDownloadProgress *m_progress = nullptr;
    std::atomic<bool> m_cancel{false};
    std::mutex m_pauseMutex;
    std::condition_variable m_pauseCondition;
    mutable QMutex m_resultMutex;
    QString m_downloadedImageSet;
    // Worker thread: the first local write failure of the run, and the last
    // error of a service call while the current set came.
    VUKError m_writeFailure;
    VUKError m_serviceFailure;
};
