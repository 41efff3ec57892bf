/*
 * Keeps one user's feedbacks in memory and as JSON files, and merges the service's list into them.
 * The list exists twice: a single worker thread changes m_workingList together with the files,
 * then hands a copy to the main thread, which publishes it as m_feedbacks and notifies. The first
 * allFeedbacks() call starts the load, the load is followed by a synchronisation, and each answer
 * schedules the next one. A generation number travels with every queued work and service answer,
 * so that results of an ended session are dropped.
 */
#include "VUKReviewFeedbackStorage.h"

#include "VUKAsyncWork.h"
#include "VUKFPathProvider.h"
#include "VUKMainThreadSyncTimer.h"
#include "VUKNotificationCenter.h"
#include "VUKPrivateFolder.h"
#include "VUKRegularFile.h"
#include "VUKReviewFeedbackService.h"
#include "VUKSafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeDatabase>

namespace {

// A feedback file holds one feedback with its details page; pages are a few
// hundred kilobytes at most. Anything far larger is no feedback of ours.
constexpr qint64 MaximumFileSize = 64 * 1024 * 1024;

const QString IdMembers[] = {QStringLiteral("keyerBatchInstanceId"), QStringLiteral("reviewerBatchInstanceId")};

// Both ids were read as whole numbers from 0 up; an id out of range or of
// another kind stays among the unread members, and such a feedback cannot
// name its file.
bool hasValidIds(const VUKWReviewFeedback &feedback)
{
    for (const QString &member : IdMembers) {
        if (feedback.undefinedJSONData().contains(member))
            return false;
    }
    return true;
}

std::optional<VUKWReviewFeedback> readFeedbackFile(const QFileInfo &info)
{
    if (info.size() > MaximumFileSize)
        return std::nullopt;
    QFile file(info.filePath());
    if (!VUKRegularFile::open(file))
        return std::nullopt;
    // Asks for one byte above the limit, because the file may have grown since its size was
    // checked; a longer result shows that it is too large.
    const QByteArray data = file.read(MaximumFileSize + 1);
    if (data.size() > MaximumFileSize)
        return std::nullopt;
    // Both ids must be present: a file without them would read as the
    // feedback 0_0.
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    for (const QString &member : IdMembers) {
        if (!object.contains(member))
            return std::nullopt;
    }
    const VUKWReviewFeedback feedback = VUKWReviewFeedback::feedbackWithJSONProperties(object);
    if (!hasValidIds(feedback))
        return std::nullopt;
    return feedback;
}

bool isTextFile(const QFileInfo &info)
{
    // The type is told from the file name alone, without opening the file; inherits() also accepts
    // types derived from text/plain.
    static const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    return type.inherits(QStringLiteral("text/plain"));
}

} // namespace

VUKReviewFeedbackStorage::VUKReviewFeedbackStorage(Dependencies dependencies)
    : m_service(dependencies.service),
      m_userName(std::move(dependencies.userName)),
      m_applicationFolder(std::move(dependencies.applicationFolder)),
      m_timer(std::move(dependencies.timer))
{
    if (!m_timer)
        m_timer = std::make_unique<VUKMainThreadSyncTimer>();
    // With one thread, works run in the order they were queued, which is why m_workingList needs
    // no lock.
    m_queue.setMaxThreadCount(1);
}

VUKReviewFeedbackStorage::~VUKReviewFeedbackStorage()
{
    // Queued works use this object, so those not yet started are dropped and a running one is
    // waited for before any member goes. Calls handed to VUKAsyncWork::later hold only a weak
    // pointer to m_lifetime.
    m_queue.clear();
    m_queue.waitForDone();
    m_timer->cancel();
}

// The user name becomes a folder name, so one that is no valid path component gives no location.
// Example: "/data" and "user1" give "/data/Feedbacks/user1". The userName callback runs on the
// calling thread, at times with m_mutex held, so it must not call back into the store.
QString VUKReviewFeedbackStorage::storageLocation() const
{
    const QString userName = m_userName ? m_userName() : QString();
    if (m_applicationFolder.isEmpty() || userName.isEmpty() || !VUKFPathProvider::isValidPathComponent(userName))
        return {};
    return QDir(m_applicationFolder).filePath(QStringLiteral("Feedbacks/") + userName);
}

std::uint64_t VUKReviewFeedbackStorage::generation() const
{
    QMutexLocker locker(&m_mutex);
    return m_generation;
}

QList<VUKWReviewFeedback> VUKReviewFeedbackStorage::allFeedbacks()
{
    QMutexLocker locker(&m_mutex);
    // Starts the load at most once per generation. Without a folder no flag is set, so a later
    // call tries again once a user is signed in.
    if (!m_feedbacks && !m_loaded && !m_loading && !m_syncing) {
        const QString folder = storageLocation();
        if (!folder.isEmpty()) {
            m_loading = true;
            m_loaded = true;
            const std::uint64_t generation = m_generation;
            // Queued with m_mutex held: enqueue() must not lock it, as the mutex is not recursive.
            // The worker's own generation check simply waits until this call returns.
            enqueue(generation, [this, generation](List &list, const QString &folder) {
                QList<VUKWReviewFeedback> loaded = readFeedbacksFromURL(folder);
                // With no files found, the list stays unset and nothing is published; m_loaded
                // still keeps later calls from reading the folder again.
                if (!loaded.isEmpty()) {
                    list = loaded;
                    updateFeedbacks(generation, list);
                }
                VUKAsyncWork::later(std::weak_ptr<int>(m_lifetime), [this, generation] {
                    {
                        QMutexLocker locker(&m_mutex);
                        if (generation != m_generation)
                            return;
                        m_loading = false;
                    }
                    performStorageSync();
                });
            });
        }
    }
    return m_feedbacks.value_or(QList<VUKWReviewFeedback>());
}

QList<bool> VUKReviewFeedbackStorage::feedbackDetailFlags() const
{
    QList<bool> flags;
    // allFeedbacks() may start the first load, hence the const_cast: even this const query can set
    // the store going.
    for (const VUKWReviewFeedback &feedback : const_cast<VUKReviewFeedbackStorage *>(this)->allFeedbacks())
        flags.append(feedback.hasDetails());
    return flags;
}

void VUKReviewFeedbackStorage::enqueue(std::uint64_t generation, Work work)
{
    // The folder is fixed when the work is queued, so work for one user keeps that user's folder
    // even if another signs in before it runs.
    const QString folder = storageLocation();
    m_queue.start([this, generation, folder, work = std::move(work)] {
        // Checked only at the start. Work already running when the session ends still finishes its
        // files, but updateFeedbacks() then drops its list.
        if (this->generation() != generation)
            return;
        // The worker itself forgets the old list at the first work of a new generation, so
        // invalidateFeedbacksCache() never has to touch worker-only members.
        if (m_workingGeneration != generation) {
            m_workingList.reset();
            m_workingGeneration = generation;
        }
        work(m_workingList, folder);
    });
}

void VUKReviewFeedbackStorage::updateFeedbacks(std::uint64_t generation, const List &list)
{
    VUKAsyncWork::later(std::weak_ptr<int>(m_lifetime), [this, generation, list] {
        {
            QMutexLocker locker(&m_mutex);
            if (generation != m_generation)
                return;
            m_feedbacks = list;
        }
        // Posted after the mutex is released, because observers call allFeedbacks(), which locks
        // it again.
        VUKNotificationCenter::defaultCenter().postNotificationName(ChangedNotification, this);
    });
}

void VUKReviewFeedbackStorage::addFeedback(const VUKWReviewFeedback &feedback, std::optional<std::uint64_t> session)
{
    const std::uint64_t generation = session.value_or(this->generation());
    enqueue(generation, [this, feedback, generation](List &list, const QString &folder) {
        if (list) {
            qsizetype first = -1;
            // Going from the end keeps the lower indexes valid and leaves the lowest match in
            // `first`. Example: adding A to A, B, A, C removes rows 2 and 0 and inserts at 0,
            // giving A, B, C.
            for (qsizetype i = list->size() - 1; i >= 0; --i) {
                if (isSameFeedback(list->at(i), feedback)) {
                    list->removeAt(i);
                    first = i;
                }
            }
            // When the removed feedback was the last one, `first` equals the new size and
            // appending puts it back in the same place.
            if (first >= 0 && first < list->size())
                list->insert(first, feedback);
            else
                list->append(feedback);
        } else {
            list = QList<VUKWReviewFeedback>{feedback};
        }
        if (!folder.isEmpty())
            writeFeedbacks({feedback}, folder);
        updateFeedbacks(generation, list);
    });
}

void VUKReviewFeedbackStorage::removeFeedback(const VUKWReviewFeedback &feedback, std::optional<std::uint64_t> session)
{
    const std::uint64_t generation = session.value_or(this->generation());
    enqueue(generation, [this, feedback, generation](List &list, const QString &folder) {
        if (!list)
            return;
        const qsizetype removed
            = list->removeIf([&](const VUKWReviewFeedback &f) { return isSameFeedback(f, feedback); });
        if (removed == 0)
            return;
        if (!folder.isEmpty())
            removeFeedbacks({feedback}, folder);
        updateFeedbacks(generation, list);
    });
}

void VUKReviewFeedbackStorage::invalidateFeedbacksCache()
{
    {
        QMutexLocker locker(&m_mutex);
        // Raised before the queue is cleared, so that work the clearing misses finds its
        // generation ended. Resetting m_syncing lets the next session synchronise without waiting
        // for the old answer.
        ++m_generation;
        m_loading = false;
        m_loaded = false;
        m_syncing = false;
        m_feedbacks.reset();
    }
    m_queue.clear();
    cancelStorageSync();
    // Observers that read allFeedbacks() now start a new load if userName still gives a name, so
    // the name must be cleared or changed before this method is called.
    VUKNotificationCenter::defaultCenter().postNotificationName(ChangedNotification, this);
}

void VUKReviewFeedbackStorage::performStorageSync()
{
    std::uint64_t generation;
    {
        QMutexLocker locker(&m_mutex);
        if (m_syncing)
            return;
        m_syncing = true;
        generation = m_generation;
    }
    m_service->getReviewFeedbackListWithCompletion(
        [this, generation, lifetime = std::weak_ptr<int>(m_lifetime)](
            const std::optional<QList<VUKWReviewFeedback>> &feedbacks, const VUKError &error) {
            // A failed request must not pass for an empty list: the merge would then remove every
            // local feedback and its file.
            const bool arrived = feedbacks && error.isNull();
            const QList<VUKWReviewFeedback> server = arrived ? *feedbacks : QList<VUKWReviewFeedback>();
            VUKAsyncWork::later(lifetime, [this, generation, arrived, server] {
                {
                    QMutexLocker locker(&m_mutex);
                    // An answer to a request of an ended session: dropped.
                    if (generation != m_generation)
                        return;
                    m_syncing = false;
                }
                if (arrived)
                    replaceFeedbacks(generation, server);
                // Reached after a failure too, so synchronisation goes on; an answer of an ended
                // session has returned above and cannot restart the timer.
                scheduleStorageSyncWithDelay(SyncInterval);
            });
        });
}

void VUKReviewFeedbackStorage::replaceFeedbacks(std::uint64_t generation, const QList<VUKWReviewFeedback> &server)
{
    enqueue(generation, [this, generation, server](List &list, const QString &folder) {
        if (mergeFeedbacks(list, server, folder))
            updateFeedbacks(generation, list);
    });
}

void VUKReviewFeedbackStorage::scheduleStorageSyncWithDelay(int seconds)
{
    m_timer->start(seconds, [this] { performStorageSync(); });
}

void VUKReviewFeedbackStorage::cancelStorageSync()
{
    m_timer->cancel();
}

void VUKReviewFeedbackStorage::waitForPendingWork()
{
    // Waits for the worker only; publication is a separate step on the main thread and may still
    // be to come.
    m_queue.waitForDone();
}

// Collects all differences first and applies them afterwards. Example: local A without details, B,
// C; server C, D, A with details. A is replaced at row 0, B is removed, D is appended, and the
// result is A, C, D in local order, not the server's.
bool VUKReviewFeedbackStorage::mergeFeedbacks(
    List &list, const QList<VUKWReviewFeedback> &server, const QString &folder)
{
    QList<VUKWReviewFeedback> local = list.value_or(QList<VUKWReviewFeedback>());
    QList<bool> isNew(server.size(), true);
    QList<qsizetype> removals;
    QList<std::pair<qsizetype, qsizetype>> replacements; // local index, server index
    for (qsizetype i = 0; i < local.size(); ++i) {
        bool found = false;
        qsizetype replacement = -1;
        for (qsizetype s = 0; s < server.size(); ++s) {
            if (!isSameFeedback(local.at(i), server.at(s)))
                continue;
            found = true;
            // Every server entry with this identity is marked as known, so repeats of a local
            // feedback are not appended.
            isNew[s] = false;
            if (replacement < 0 && !local.at(i).hasDetails() && server.at(s).hasDetails())
                replacement = s;
        }
        if (!found)
            removals.append(i);
        else if (replacement >= 0)
            replacements.append({i, replacement});
    }

    bool changed = false;
    // Replacements come before removals because their indexes refer to the list as it was when
    // compared.
    for (const auto &[i, s] : replacements) {
        if (!folder.isEmpty())
            writeFeedbacks({server.at(s)}, folder);
        local[i] = server.at(s);
        changed = true;
    }
    if (!removals.isEmpty()) {
        QList<VUKWReviewFeedback> removed;
        // Taken from the highest index down, so the remaining indexes stay valid; prepending
        // restores the list order.
        for (auto it = removals.crbegin(); it != removals.crend(); ++it)
            removed.prepend(local.takeAt(*it));
        if (!folder.isEmpty())
            removeFeedbacks(removed, folder);
        changed = true;
    }
    QList<VUKWReviewFeedback> added;
    for (qsizetype s = 0; s < server.size(); ++s) {
        // A feedback without valid ids cannot name its file, so it is not taken in.
        if (isNew.at(s) && hasValidIds(server.at(s)))
            added.append(server.at(s));
    }
    if (!added.isEmpty()) {
        if (!folder.isEmpty())
            writeFeedbacks(added, folder);
        local.append(added);
        changed = true;
    }
    // An unchanged merge leaves `list` as it was, so an unset list stays unset.
    if (changed)
        list = local;
    return changed;
}

QString VUKReviewFeedbackStorage::fileNameForFeedback(const VUKWReviewFeedback &feedback)
{
    // Ids 12 and 34 give "12_34.json". The name depends on the ids alone, so writing a feedback
    // again replaces its file.
    return QStringLiteral("%1_%2.json").arg(feedback.keyerBatchId()).arg(feedback.reviewerBatchId());
}

bool VUKReviewFeedbackStorage::isSameFeedback(const VUKWReviewFeedback &a, const VUKWReviewFeedback &b)
{
    return a.keyerBatchId() == b.keyerBatchId() && a.reviewerBatchId() == b.reviewerBatchId();
}

QList<VUKWReviewFeedback> VUKReviewFeedbackStorage::readFeedbacksFromURL(const QString &folder)
{
    QList<VUKWReviewFeedback> feedbacks;
    QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return feedbacks;
    // Regular files directly in the folder, hidden ones left out; links are
    // followed only to regular files (VUKRegularFile).
    const QFileInfoList entries = dir.entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &info : entries) {
        if (!isTextFile(info))
            continue;
        if (std::optional<VUKWReviewFeedback> feedback = readFeedbackFile(info))
            feedbacks.append(*feedback);
    }
    return feedbacks;
}

void VUKReviewFeedbackStorage::writeFeedbacks(const QList<VUKWReviewFeedback> &feedbacks, const QString &folder)
{
    QDir dir(folder);
    if (!dir.exists()) {
        if (feedbacks.isEmpty() || !VUKPrivateFolder::make(folder))
            return;
    }
    for (const VUKWReviewFeedback &feedback : feedbacks)
        VUKSafeSave::write(dir.filePath(fileNameForFeedback(feedback)), feedback.JSONRepresentation());
}

void VUKReviewFeedbackStorage::removeFeedbacks(const QList<VUKWReviewFeedback> &feedbacks, const QString &folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return;
    // The result is ignored, so a file that is already gone does not matter.
    for (const VUKWReviewFeedback &feedback : feedbacks)
        QFile::remove(dir.filePath(fileNameForFeedback(feedback)));
}
