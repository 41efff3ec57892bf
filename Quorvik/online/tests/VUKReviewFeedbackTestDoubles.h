#pragma once

#include "VUKReviewFeedbackService.h"
#include "VUKSyncTimer.h"

#include <QList>
#include <QMutex>

#include <cstdint>

// A feedback with the given ids, a project name and, when `body` is not
// null, its details.
VUKWReviewFeedback makeFeedback(std::uint64_t keyer, std::uint64_t reviewer, const QString &body = QString(),
    const QString &projectName = QStringLiteral("Parish registers"));

// Keeps every request's completion until the test answers it.
class ScriptedFeedbackService : public VUKReviewFeedbackService {
public:
    void getReviewFeedbackListWithCompletion(ListCompletion completion) override;
    void receiveDetailsForReviewFeedback(const VUKWReviewFeedback &feedback, DetailsCompletion completion) override;
    void acceptReviewFeedback(const VUKWReviewFeedback &feedback, AcceptCompletion completion) override;

    int pendingListRequests() const;
    int pendingDetailsRequests() const;
    int pendingAcceptRequests() const;
    // Answers the oldest request of its kind; false when none is pending.
    bool answerList(const QList<VUKWReviewFeedback> &feedbacks);
    bool failList();
    bool answerDetails(const VUKWReviewFeedback &feedback);
    bool failDetails();
    bool answerAccept(bool accepted);
    QList<VUKWReviewFeedback> detailsAsked() const;
    QList<VUKWReviewFeedback> acceptAsked() const;

    static VUKError failure();

private:
    mutable QMutex m_mutex;
    QList<ListCompletion> m_list;
    QList<DetailsCompletion> m_details;
    QList<AcceptCompletion> m_accept;
    QList<VUKWReviewFeedback> m_detailsAsked;
    QList<VUKWReviewFeedback> m_acceptAsked;
};

// A timer that the test fires.
class ManualSyncTimer : public VUKSyncTimer {
public:
    void start(int seconds, std::function<void()> shot) override;
    void cancel() override;
    bool isPending() const { return bool(m_shot); }
    int seconds() const { return m_seconds; }
    int starts() const { return m_starts; }
    // Fires the pending shot; false when none is pending.
    bool fire();

private:
    std::function<void()> m_shot;
    int m_seconds = -1;
    int m_starts = 0;
};
