#pragma once

#include "VUKReviewFeedbackSource.h"
#include "VUKWReviewFeedback.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QThreadPool>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class VUKReviewFeedbackService;
class VUKSyncTimer;

// The signed-in user's review feedback: loaded from the user's feedback
// folder at first use, kept in step with the keying service every 600
// seconds, and announced after every change by
// VUKReviewFeedbackStorageChangedNotification (ChangedNotification, posted on
// the main thread with the store as object).
//
// Two feedbacks are the same when their keyer and reviewer batch ids are
// equal. Each feedback lives in "<application folder>/Feedbacks/<user
// name>/<keyer id>_<reviewer id>.json" (its JSON object, written
// atomically); without a user name or an application folder the store keeps
// its list in memory only.
//
// A synchronisation merges the service's list S into the current list L:
// a local feedback that S no longer holds goes (with its file); a local
// feedback keeps its fields, details included, unless it has no details and
// an entry of S with the same identity has them (the first such entry then
// takes its place); entries of S the store did not know are appended in S's
// order. Only a change is published.
//
// Threads: allFeedbacks, addFeedback and removeFeedback may be called from
// any thread while the store lives; everything else on the main thread,
// which is also where publication, the notification and the schedule
// happen. Loads, merges, additions and removals (and their files) run one at
// a time on a private worker, each on the list the previous one left, so
// none overwrites another's result.
//
// Sessions: invalidateFeedbacksCache (sign-out, exit) forgets the list and
// the schedule and starts a new generation. Work and service answers of an
// older generation are dropped: a synchronisation that was under way when
// one user signed out never reaches the next user's list or folder.
class VUKReviewFeedbackStorage : public VUKReviewFeedbackSource {
public:
    static constexpr int SyncInterval = 600; // seconds between synchronisations

    struct Dependencies {
        VUKReviewFeedbackService *service = nullptr; // lent
        // The online service's user name now; empty when nobody is signed in.
        std::function<QString()> userName;
        // Where "Feedbacks" is kept; empty: nowhere.
        QString applicationFolder;
        // None: a QTimer of the main thread.
        std::unique_ptr<VUKSyncTimer> timer;
    };

    explicit VUKReviewFeedbackStorage(Dependencies dependencies);
    ~VUKReviewFeedbackStorage() override;
    VUKReviewFeedbackStorage(const VUKReviewFeedbackStorage &) = delete;
    VUKReviewFeedbackStorage &operator=(const VUKReviewFeedbackStorage &) = delete;

    // A copy of the list (empty when there is none). Starts the first load,
    // and with it the first synchronisation, when nothing was loaded in this
    // generation yet.
    QList<VUKWReviewFeedback> allFeedbacks();
    // The session's generation: a caller that asks the service for
    // something to add or remove takes it before the request and hands it
    // back with the answer, so that an answer of an ended session is dropped.
    std::uint64_t generation() const;
    // Puts the feedback in place of the same feedback (or appends it),
    // writes its file and publishes. Dropped when `generation` (none: the
    // current one) has ended.
    void addFeedback(const VUKWReviewFeedback &feedback, std::optional<std::uint64_t> generation = std::nullopt);
    // Removes the same feedback and its file and publishes; nothing happens
    // when the list does not hold it or `generation` has ended.
    void removeFeedback(const VUKWReviewFeedback &feedback, std::optional<std::uint64_t> generation = std::nullopt);
    // Forgets the list, cancels queued work and the schedule, and publishes
    // nothing (the empty list). Main thread.
    void invalidateFeedbacksCache();

    // Asks the service for its list and merges it; the next synchronisation
    // is scheduled SyncInterval seconds after the answer, whatever it was.
    // Nothing when one is under way. Main thread.
    void performStorageSync();
    void scheduleStorageSyncWithDelay(int seconds);
    void cancelStorageSync();

    // The user's feedback folder; empty without a user name (or one that
    // cannot name a folder) or an application folder.
    QString storageLocation() const;

    // For tests: waits until the worker has nothing left to do. Main thread.
    void waitForPendingWork();

    // VUKReviewFeedbackSource
    QList<bool> feedbackDetailFlags() const override;

    // "<keyer id>_<reviewer id>.json".
    static QString fileNameForFeedback(const VUKWReviewFeedback &feedback);
    static bool isSameFeedback(const VUKWReviewFeedback &a, const VUKWReviewFeedback &b);
    // The feedbacks of the qualifying files of `folder` (regular, visible,
    // text files directly in it; those that do not hold a feedback object
    // with both ids are skipped). Nothing for a folder that cannot be read.
    static QList<VUKWReviewFeedback> readFeedbacksFromURL(const QString &folder);
    // Makes the folder when there is something to write, then writes each
    // feedback's file; failures are ignored.
    static void writeFeedbacks(const QList<VUKWReviewFeedback> &feedbacks, const QString &folder);
    static void removeFeedbacks(const QList<VUKWReviewFeedback> &feedbacks, const QString &folder);
    // The merge of the service's list into `list`; false when nothing
    // changed. The files of what changed are written into or removed from
    // `folder` (none: no files).
    static bool mergeFeedbacks(
        std::optional<QList<VUKWReviewFeedback>> &list, const QList<VUKWReviewFeedback> &server, const QString &folder);

private:
    using List = std::optional<QList<VUKWReviewFeedback>>;
    using Work = std::function<void(List &list, const QString &folder)>;

    // Runs `work` on the worker, on the list of this generation, unless the
    // generation has ended by then.
    void enqueue(std::uint64_t generation, Work work);
    // Hands the list to the main thread, which takes it unless its generation has ended.
    void updateFeedbacks(std::uint64_t generation, const List &list);
    void replaceFeedbacks(std::uint64_t generation, const QList<VUKWReviewFeedback> &server);

    VUKReviewFeedbackService *m_service;
    std::function<QString()> m_userName;
    QString m_applicationFolder;
    std::unique_ptr<VUKSyncTimer> m_timer;

    mutable QMutex m_mutex; // guards the members below it
    List m_feedbacks; // the published list
    std::uint64_t m_generation = 0;
    bool m_loading = false;
    bool m_loaded = false; // the first load of this generation has been started
    bool m_syncing = false;

    // Touched only by the worker.
    List m_workingList;
    std::uint64_t m_workingGeneration = 0;
    QThreadPool m_queue; // one thread: loads, merges, additions, removals

    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};
