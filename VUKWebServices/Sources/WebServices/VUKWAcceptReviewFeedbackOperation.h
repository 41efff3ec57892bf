#pragma once

#include "VUKWReviewFeedback.h"
#include "VUKWServiceResultOperation.h"

#include <memory>
#include <variant>

// PUT "/api/korzel/feedback/accept?keyerBatchInstanceId=K&reviewerBatchInstanceId=R"
// with the headers of the feedback list and an empty body ("Content-Length:
// 0"): the user accepts one review feedback. Without a token no request is
// made (BadRequest). Success is exactly an HTTP 200 reply with an empty
// body; any other status or any body is BadServerResponse.
class VUKWAcceptReviewFeedbackOperation : public VUKWServiceResultOperation<std::monostate> {
public:
    // None for an address without scheme or host.
    static std::shared_ptr<VUKWAcceptReviewFeedbackOperation> create(
        const QUrl &serviceURL, const VUKWReviewFeedback &feedback);

    QString endpoint() const override { return QStringLiteral("/api/korzel/feedback/accept"); }
    const VUKWReviewFeedback &feedback() const { return m_feedback; }

    // Made by `create` only.
    class ConstructionKey {
        friend class VUKWAcceptReviewFeedbackOperation;
        ConstructionKey() = default;
    };
    VUKWAcceptReviewFeedbackOperation(ConstructionKey, QUrl serviceURL, VUKWReviewFeedback feedback);

protected:
    std::optional<VUKWURLRequest> makeRequestForServiceAtURL(const QUrl &url, const QString &accessToken) override;
    std::optional<std::monostate> resultFromReply(
        const QByteArray &body, const std::optional<VUKWHTTPURLResponse> &response) const override;

private:
    const VUKWReviewFeedback m_feedback;
};
