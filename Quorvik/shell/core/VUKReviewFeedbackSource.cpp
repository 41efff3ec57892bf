/*
 * Holds the one definition of the notification name, for poster and observers alike.
 */
#include "VUKReviewFeedbackSource.h"

const QString VUKReviewFeedbackSource::ChangedNotification
    = QStringLiteral("VUKReviewFeedbackStorageChangedNotification");

VUKReviewFeedbackSource::~VUKReviewFeedbackSource() = default;
