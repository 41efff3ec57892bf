/*
 * Keeps its own copy of the feedback, names it to the service by two batch ids in the query, and
 * parses the reply into a separate record. An empty result from building the request or from
 * parsing is passed on unchanged.
 */
#include "VUKWFetchReviewFeedbackDetailsOperation.h"

#include "VUKWJSONAPINames.h"

std::shared_ptr<VUKWFetchReviewFeedbackDetailsOperation> VUKWFetchReviewFeedbackDetailsOperation::create(
    const QUrl &serviceURL, const VUKWReviewFeedback &feedback)
{
    if (!canServeURL(serviceURL))
        return nullptr;
    return std::make_shared<VUKWFetchReviewFeedbackDetailsOperation>(ConstructionKey(), serviceURL, feedback);
}

VUKWFetchReviewFeedbackDetailsOperation::VUKWFetchReviewFeedbackDetailsOperation(
    ConstructionKey, QUrl serviceURL, VUKWReviewFeedback feedback)
    : VUKWServiceResultOperation(std::move(serviceURL)), m_feedback(std::move(feedback))
{
}

// Static, so the query can be built without an operation. Keyer batch 12 and reviewer batch 34
// give keyerBatchInstanceId=12, then reviewerBatchInstanceId=34.
QList<std::pair<QString, QString>> VUKWFetchReviewFeedbackDetailsOperation::queryItemsForFeedback(
    const VUKWReviewFeedback &feedback)
{
    return {{QLatin1String(kVUKWJSONQueryItemKeyerBatchInstanceId), QString::number(feedback.keyerBatchId())},
        {QLatin1String(kVUKWJSONQueryItemReviewerBatchInstanceId), QString::number(feedback.reviewerBatchId())}};
}

std::optional<VUKWURLRequest> VUKWFetchReviewFeedbackDetailsOperation::makeRequestForServiceAtURL(
    const QUrl &url, const QString &accessToken)
{
    // The query is added to the address before the request is built around it with the token.
    return authorizedJSONRequest("GET", withQuery(url, queryItemsForFeedback(m_feedback)), accessToken);
}

std::optional<VUKWReviewFeedback> VUKWFetchReviewFeedbackDetailsOperation::resultFromReply(
    const QByteArray &body, const std::optional<VUKWHTTPURLResponse> &) const
{
    return VUKWReviewFeedback::feedbackWithJSONData(body);
}
