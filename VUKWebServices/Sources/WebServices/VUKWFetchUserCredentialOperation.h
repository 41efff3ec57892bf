#pragma once

#include "VUKURLCredential.h"
#include "VUKWServiceResultOperation.h"

#include <memory>

// POST "/api/exchangeocode" with the body {"code":"<authorization code>"}
// (compact JSON) and the headers "Accept: */*", "Content-Type:
// application/json; charset=utf-8" and "Content-Length": exchanges the
// code the web form gave for the user's login name and access token. No
// token is sent. The reply must be a JSON object whose "code" is "OK" and
// whose "login" and "token" are non-empty texts: the result is a credential
// of that login and token, kept no longer than the session; any other reply
// is BadServerResponse.
class VUKWFetchUserCredentialOperation : public VUKWServiceResultOperation<VUKURLCredential> {
public:
    // None for an address without scheme or host, or an empty code.
    static std::shared_ptr<VUKWFetchUserCredentialOperation> create(
        const QUrl &serviceURL, const QString &authorizationCode);

    QString endpoint() const override { return QStringLiteral("/api/exchangeocode"); }
    bool ignoresAuthorization() const override { return true; }
    const QByteArray &requestBody() const { return m_requestBody; }

    // Made by `create` only.
    class ConstructionKey {
        friend class VUKWFetchUserCredentialOperation;
        ConstructionKey() = default;
    };
    VUKWFetchUserCredentialOperation(ConstructionKey, QUrl serviceURL, QByteArray requestBody);

protected:
    std::optional<VUKWURLRequest> makeRequestForServiceAtURL(const QUrl &url, const QString &accessToken) override;
    std::optional<VUKURLCredential> resultFromReply(
        const QByteArray &body, const std::optional<VUKWHTTPURLResponse> &response) const override;

private:
    const QByteArray m_requestBody;
};
