#pragma once

#include "VUKWAuthorizationForm.h"
#include "VUKWServiceResultOperation.h"

#include <memory>

// GET "/api/oauthurl?state=S&nonce=N": the address of the web authorization
// form. S and N are nine lower-case letters each, fresh from the system's
// cryptographic random source for every operation. No token, no header, no
// body. The reply's whole body is the form's address, which must be an
// absolute https address (or an http address of this computer); anything
// else is BadServerResponse. The result carries the state sent, against
// which the form's redirect is checked.
class VUKWFetchAuthURLOperation : public VUKWServiceResultOperation<VUKWAuthorizationForm> {
public:
    static constexpr int kRandomTextLength = 9;

    // None for an address without scheme or host, or when no random state
    // can be drawn.
    static std::shared_ptr<VUKWFetchAuthURLOperation> create(const QUrl &serviceURL);

    QString endpoint() const override { return QStringLiteral("/api/oauthurl"); }
    bool ignoresAuthorization() const override { return true; }
    const QString &state() const { return m_state; }
    const QString &nonce() const { return m_nonce; }

    // Made by `create` only.
    class ConstructionKey {
        friend class VUKWFetchAuthURLOperation;
        ConstructionKey() = default;
    };
    VUKWFetchAuthURLOperation(ConstructionKey, QUrl serviceURL, QString state, QString nonce);

protected:
    std::optional<VUKWURLRequest> makeRequestForServiceAtURL(const QUrl &url, const QString &accessToken) override;
    std::optional<VUKWAuthorizationForm> resultFromReply(
        const QByteArray &body, const std::optional<VUKWHTTPURLResponse> &response) const override;

private:
    const QString m_state;
    const QString m_nonce;
};
