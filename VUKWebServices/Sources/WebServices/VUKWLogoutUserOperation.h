#pragma once

#include "VUKWServiceResultOperation.h"

#include <memory>

// GET "/api/logout", with "Authorization" carrying the bare token when
// someone is signed in, without it otherwise: signs the user out at the
// service. A reply without a body gives neither an address nor an error (an
// empty result address); otherwise the whole body is an address for the
// application to visit, which must be an absolute https address (or an http
// address of this computer); anything else is BadServerResponse.
class VUKWLogoutUserOperation : public VUKWServiceResultOperation<QUrl> {
public:
    // None for an address without scheme or host.
    static std::shared_ptr<VUKWLogoutUserOperation> create(const QUrl &serviceURL);

    QString endpoint() const override { return QStringLiteral("/api/logout"); }

    // Made by `create` only.
    class ConstructionKey {
        friend class VUKWLogoutUserOperation;
        ConstructionKey() = default;
    };
    VUKWLogoutUserOperation(ConstructionKey, QUrl serviceURL);

protected:
    std::optional<VUKWURLRequest> makeRequestForServiceAtURL(const QUrl &url, const QString &accessToken) override;
    std::optional<QUrl> resultFromReply(
        const QByteArray &body, const std::optional<VUKWHTTPURLResponse> &response) const override;
};
