#pragma once

#include "VUKWReviewFeedback.h"
#include "VUKWServiceResultOperation.h"

#include <memory>

// GET "/api/korzel/feedback" with "Content-Type: application/json;
// charset=utf-8" and "Authorization" carrying the bare token: the signed-in
// user's review feedback. Without a token no request is made (BadRequest).
// The reply must be a JSON array: one record for each element that is an
// object, in order (an empty array is an empty list); anything else is
// BadServerResponse.
class VUKWFetchReviewFeedbacksOperation : public VUKWServiceResultOperation<QList<VUKWReviewFeedback>> {
public:
    // None for an address without scheme or host.
    static std::shared_ptr<VUKWFetchReviewFeedbacksOperation> create(const QUrl &serviceURL);

    QString endpoint() const override { return QStringLiteral("/api/korzel/feedback"); }

    // Made by `create` only.
    class ConstructionKey {
        friend class VUKWFetchReviewFeedbacksOperation;
        ConstructionKey() = default;
    };
    VUKWFetchReviewFeedbacksOperation(ConstructionKey, QUrl serviceURL);

protected:
    std::optional<VUKWURLRequest> makeRequestForServiceAtURL(const QUrl &url, const QString &accessToken) override;
    std::optional<QList<VUKWReviewFeedback>> resultFromReply(
        const QByteArray &body, const std::optional<VUKWHTTPURLResponse> &response) const override;
};
