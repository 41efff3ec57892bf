/*
 * Sets up a feedback store for one fixed user with a scripted service and a manual timer, and can
 * bring it to its state after the first synchronisation.
 */
#include "VUKReviewFeedbackTestStore.h"

#include <QCoreApplication>

FeedbackTestStore::FeedbackTestStore()
{
    VUKReviewFeedbackStorage::Dependencies d;
    d.service = &m_service;
    d.userName = [] { return QStringLiteral("alice"); };
    d.applicationFolder = m_appFolder.path();
    d.timer = std::make_unique<ManualSyncTimer>();
    m_store = std::make_unique<VUKReviewFeedbackStorage>(std::move(d));
}

QString FeedbackTestStore::folder() const
{
    return m_store->storageLocation();
}

void FeedbackTestStore::settle()
{
    // Repeated because worker results and queued events can trigger each other.
    for (int i = 0; i < 6; ++i) {
        m_store->waitForPendingWork();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

void FeedbackTestStore::loadAndSync(const QList<VUKWReviewFeedback> &server)
{
    m_store->allFeedbacks();
    // The list request exists only once the load is done.
    settle();
    m_service.answerList(server);
    settle();
}
