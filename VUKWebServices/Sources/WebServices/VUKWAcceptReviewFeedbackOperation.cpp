/*
 * Builds the request that accepts one feedback and judges its reply. The query items come from the
 * details operation, so both requests name a feedback in the same way. The reply carries no data,
 * so success is an optional holding an empty monostate and failure is an empty optional.
 */
#include "VUKWAcceptReviewFeedbackOperation.h"

#include "VUKWFetchReviewFeedbackDetailsOperation.h"

namespace {

constexpr long kOkStatus = 200;

} // namespace

std::shared_ptr<VUKWAcceptReviewFeedbackOperation> VUKWAcceptReviewFeedbackOperation::create(
    const QUrl &serviceURL, const VUKWReviewFeedback &feedback)
{
    if (!canServeURL(serviceURL))
        return nullptr;
    // make_shared needs a public constructor; the key, which only this class can make, keeps other
    // callers out.
    return std::make_shared<VUKWAcceptReviewFeedbackOperation>(ConstructionKey(), serviceURL, feedback);
}

VUKWAcceptReviewFeedbackOperation::VUKWAcceptReviewFeedbackOperation(
    ConstructionKey, QUrl serviceURL, VUKWReviewFeedback feedback)
    : VUKWServiceResultOperation(std::move(serviceURL)), m_feedback(std::move(feedback))
{
}

std::optional<VUKWURLRequest> VUKWAcceptReviewFeedbackOperation::makeRequestForServiceAtURL(
    const QUrl &url, const QString &accessToken)
{
    return authorizedJSONRequest(
        "PUT", withQuery(url, VUKWFetchReviewFeedbackDetailsOperation::queryItemsForFeedback(m_feedback)), accessToken);
}

std::optional<std::monostate> VUKWAcceptReviewFeedbackOperation::resultFromReply(
    const QByteArray &body, const std::optional<VUKWHTTPURLResponse> &response) const
{
    // The missing response is tested first because the status is read through it.
    if (!response || response->statusCode != kOkStatus || !body.isEmpty())
        return std::nullopt;
    return std::monostate();
}
