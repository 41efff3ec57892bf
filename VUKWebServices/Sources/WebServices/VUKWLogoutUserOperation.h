#pragma once

#include "VUKWServiceResultOperation.h"

#include <memory>

// GET "/api/logout", with "Authorization" carrying the bare token of the
// user signed in when the call was made (none otherwise): signs them out at the
// service. A reply without a body gives neither an address nor an error (an
// empty result address); otherwise the whole body is an address for the
// application to visit, which must be an absolute https address (or an http
// address of this computer); anything else is BadServerResponse. The token is
// taken when the operation is made, not when it runs: the caller forgets the
// credential right after asking, and the request must still name whom it signs
// out.
class VUKWLogoutUserOperation : public VUKWServiceResultOperation<QUrl> {
public:
    // None for an address without scheme or host.
    static std::shared_ptr<VUKWLogoutUserOperation> create(const QUrl &serviceURL, QString accessToken);

    QString endpoint() const override { return QStringLiteral("/api/logout"); }

    // Made by `create` only.
    class ConstructionKey {
        friend class VUKWLogoutUserOperation;
        ConstructionKey() = default;
    };
    VUKWLogoutUserOperation(ConstructionKey, QUrl serviceURL, QString accessToken);

protected:
    bool ignoresAuthorization() const override { return true; }
    std::optional<VUKWURLRequest> makeRequestForServiceAtURL(const QUrl &url, const QString &accessToken) override;
    std::optional<QUrl> resultFromReply(
        const QByteArray &body, const std::optional<VUKWHTTPURLResponse> &response) const override;

private:
    const QString m_accessToken;
};
