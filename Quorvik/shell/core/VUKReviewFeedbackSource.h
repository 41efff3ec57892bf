#pragma once

#include <QList>
#include <QString>

// The reviewers' feedback on the user's sets, as the application's badge
// counts it. The online service's feedback store implements it and posts
// ChangedNotification (with itself as object) on the main thread after each
// change.
class VUKReviewFeedbackSource {
public:
    static const QString ChangedNotification; // "VUKReviewFeedbackStorageChangedNotification"

    virtual ~VUKReviewFeedbackSource();

    // One entry per feedback record: whether it holds its details (its HTML
    // body). The first call may start loading the list in the background.
    virtual QList<bool> feedbackDetailFlags() const = 0;
};
