#pragma once

#include "VUKReviewFeedbackStorage.h"
#include "VUKReviewFeedbackTestDoubles.h"

#include <QTemporaryDir>

#include <memory>

// A feedback store of the user "alice" in a temporary application folder,
// over a scripted service and a timer the test fires.
class FeedbackTestStore {
public:
    FeedbackTestStore();

    VUKReviewFeedbackStorage &store() { return *m_store; }
    ScriptedFeedbackService &service() { return m_service; }
    QString folder() const;
    QString path(const QString &name) const { return m_appFolder.filePath(name); }

    // Lets the store's worker and the main thread's queued work run until both are idle.
    void settle();
    // The store after its first load and the answer to its first synchronisation.
    void loadAndSync(const QList<VUKWReviewFeedback> &server);

private:
    QTemporaryDir m_appFolder;
    ScriptedFeedbackService m_service;
    std::unique_ptr<VUKReviewFeedbackStorage> m_store;
};
