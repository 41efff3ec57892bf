/*
 * Lets a test decide when an answer or a timer shot comes. Requests only queue their completion,
 * by kind, under one mutex; the answer and fail methods take the oldest of a kind and call it on
 * the test's own thread after the lock is released. The timer holds a single shot that runs when
 * the test fires it.
 */
#include "VUKReviewFeedbackTestDoubles.h"

#include <QMutexLocker>

VUKWReviewFeedback makeFeedback(
    std::uint64_t keyer, std::uint64_t reviewer, const QString &body, const QString &projectName)
{
    VUKWReviewFeedback feedback;
    feedback.setKeyerBatchId(keyer);
    feedback.setReviewerBatchId(reviewer);
    feedback.setProjectName(projectName);
    // Derived from the keyer id, so 123 gives "Set 123" and feedbacks differ in more than their
    // ids.
    feedback.setImageSetName(QStringLiteral("Set %1").arg(keyer));
    feedback.setHTMLBody(body);
    return feedback;
}

void ScriptedFeedbackService::getReviewFeedbackListWithCompletion(ListCompletion completion)
{
    QMutexLocker locker(&m_mutex);
    m_list.append(std::move(completion));
}

void ScriptedFeedbackService::receiveDetailsForReviewFeedback(
    const VUKWReviewFeedback &feedback, DetailsCompletion completion)
{
    QMutexLocker locker(&m_mutex);
    // This record is not shortened when the request is answered, so detailsAsked() gives all
    // requests so far and pendingDetailsRequests() only the open ones.
    m_detailsAsked.append(feedback);
    m_details.append(std::move(completion));
}

void ScriptedFeedbackService::acceptReviewFeedback(const VUKWReviewFeedback &feedback, AcceptCompletion completion)
{
    QMutexLocker locker(&m_mutex);
    m_acceptAsked.append(feedback);
    m_accept.append(std::move(completion));
}

int ScriptedFeedbackService::pendingListRequests() const
{
    QMutexLocker locker(&m_mutex);
    return int(m_list.size());
}

int ScriptedFeedbackService::pendingDetailsRequests() const
{
    QMutexLocker locker(&m_mutex);
    return int(m_details.size());
}

int ScriptedFeedbackService::pendingAcceptRequests() const
{
    QMutexLocker locker(&m_mutex);
    return int(m_accept.size());
}

namespace {
template<typename Completion> Completion takeFirst(QMutex &mutex, QList<Completion> &pending)
{
    QMutexLocker locker(&mutex);
    // An empty completion means that nothing was pending. The lock covers only the removal: a
    // completion may make a new request, which would block on this non-recursive mutex if it were
    // still held.
    return pending.isEmpty() ? Completion() : pending.takeFirst();
}
} // namespace

VUKError ScriptedFeedbackService::failure()
{
    return VUKError(QStringLiteral("NSURLErrorDomain"), -1004);
}

bool ScriptedFeedbackService::answerList(const QList<VUKWReviewFeedback> &feedbacks)
{
    ListCompletion completion = takeFirst(m_mutex, m_list);
    if (completion)
        completion(feedbacks, VUKError());
    // Calling a completion does not empty it, so this still tells whether a request was pending.
    return bool(completion);
}

bool ScriptedFeedbackService::failList()
{
    ListCompletion completion = takeFirst(m_mutex, m_list);
    if (completion)
        completion(std::nullopt, failure());
    return bool(completion);
}

bool ScriptedFeedbackService::answerDetails(const VUKWReviewFeedback &feedback)
{
    DetailsCompletion completion = takeFirst(m_mutex, m_details);
    if (completion)
        completion(feedback, VUKError());
    return bool(completion);
}

bool ScriptedFeedbackService::failDetails()
{
    DetailsCompletion completion = takeFirst(m_mutex, m_details);
    if (completion)
        completion(std::nullopt, failure());
    return bool(completion);
}

bool ScriptedFeedbackService::answerAccept(bool accepted)
{
    AcceptCompletion completion = takeFirst(m_mutex, m_accept);
    // A default-constructed error stands for success.
    if (completion)
        completion(accepted ? VUKError() : failure());
    return bool(completion);
}

QList<VUKWReviewFeedback> ScriptedFeedbackService::detailsAsked() const
{
    QMutexLocker locker(&m_mutex);
    return m_detailsAsked;
}

QList<VUKWReviewFeedback> ScriptedFeedbackService::acceptAsked() const
{
    QMutexLocker locker(&m_mutex);
    return m_acceptAsked;
}

void ManualSyncTimer::start(int seconds, std::function<void()> shot)
{
    // Replaces a shot that is still pending, as there is room for one only.
    m_shot = std::move(shot);
    m_seconds = seconds;
    ++m_starts;
}

void ManualSyncTimer::cancel()
{
    m_shot = nullptr;
}

bool ManualSyncTimer::fire()
{
    // Cleared before the call, so a shot that starts the timer again keeps its new schedule.
    std::function<void()> shot = std::exchange(m_shot, nullptr);
    if (shot)
        shot();
    return bool(shot);
}
