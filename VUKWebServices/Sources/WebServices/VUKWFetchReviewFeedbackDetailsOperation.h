#pragma once

#include "VUKWReviewFeedback.h"
#include "VUKWServiceResultOperation.h"

#include <memory>

// GET "/api/korzel/feedback/details?keyerBatchInstanceId=K&reviewerBatchInstanceId=R"
// (the record's ids in decimal) with the headers of the feedback list: the
// details of one review feedback. Without a token no request is made
// (BadRequest). The reply must be one JSON object, read into a new record
// (whose HTML body holds the details); the record given is not changed;
// anything else is BadServerResponse.
class VUKWFetchReviewFeedbackDetailsOperation : public VUKWServiceResultOperation<VUKWReviewFeedback> {
public:
    // None for an address without scheme or host.
    static std::shared_ptr<VUKWFetchReviewFeedbackDetailsOperation> create(
        const QUrl &serviceURL, const VUKWReviewFeedback &feedback);

    QString endpoint() const override { return QStringLiteral("/api/korzel/feedback/details"); }
    const VUKWReviewFeedback &feedback() const { return m_feedback; }

    // The query that names one feedback: its keyer, then its reviewer batch
    // id, in decimal.
    static QList<std::pair<QString, QString>> queryItemsForFeedback(const VUKWReviewFeedback &feedback);

    // Made by `create` only.
    class ConstructionKey {
        friend class VUKWFetchReviewFeedbackDetailsOperation;
        ConstructionKey() = default;
    };
    VUKWFetchReviewFeedbackDetailsOperation(ConstructionKey, QUrl serviceURL, VUKWReviewFeedback feedback);

protected:
    std::optional<VUKWURLRequest> makeRequestForServiceAtURL(const QUrl &url, const QString &accessToken) override;
    std::optional<VUKWReviewFeedback> resultFromReply(
        const QByteArray &body, const std::optional<VUKWHTTPURLResponse> &response) const override;

private:
    const VUKWReviewFeedback m_feedback;
};
