/*
 * Asks for the whole feedback list with an authorized GET that needs no query or stored input, and
 * leaves reading the reply to VUKWReviewFeedback.
 */
#include "VUKWFetchReviewFeedbacksOperation.h"

std::shared_ptr<VUKWFetchReviewFeedbacksOperation> VUKWFetchReviewFeedbacksOperation::create(const QUrl &serviceURL)
{
    if (!canServeURL(serviceURL))
        return nullptr;
    return std::make_shared<VUKWFetchReviewFeedbacksOperation>(ConstructionKey(), serviceURL);
}

VUKWFetchReviewFeedbacksOperation::VUKWFetchReviewFeedbacksOperation(ConstructionKey, QUrl serviceURL)
    : VUKWServiceResultOperation(std::move(serviceURL))
{
}

std::optional<VUKWURLRequest> VUKWFetchReviewFeedbacksOperation::makeRequestForServiceAtURL(
    const QUrl &url, const QString &accessToken)
{
    return authorizedJSONRequest("GET", url, accessToken);
}

std::optional<QList<VUKWReviewFeedback>> VUKWFetchReviewFeedbacksOperation::resultFromReply(
    const QByteArray &body, const std::optional<VUKWHTTPURLResponse> &) const
{
    // An empty list and no value differ: the first is a valid reply without feedback, the second
    // an unreadable one.
    return VUKWReviewFeedback::feedbacksWithJSONData(body);
}
