/*
 * Signs out with the token stored at creation; the token handed in when the request is built is
 * ignored. The reply is either empty or an address to visit.
 */
#include "VUKWLogoutUserOperation.h"

std::shared_ptr<VUKWLogoutUserOperation> VUKWLogoutUserOperation::create(const QUrl &serviceURL, QString accessToken)
{
    if (!canServeURL(serviceURL))
        return nullptr;
    return std::make_shared<VUKWLogoutUserOperation>(ConstructionKey(), serviceURL, std::move(accessToken));
}

VUKWLogoutUserOperation::VUKWLogoutUserOperation(ConstructionKey, QUrl serviceURL, QString accessToken)
    : VUKWServiceResultOperation(std::move(serviceURL)), m_accessToken(std::move(accessToken))
{
}

std::optional<VUKWURLRequest> VUKWLogoutUserOperation::makeRequestForServiceAtURL(const QUrl &url, const QString &)
{
    VUKWURLRequest request;
    request.url = url.toEncoded().toStdString();
    // Without a token the request still goes out, just without the header. A token that cannot
    // form a header line stops the request instead.
    if (!m_accessToken.isEmpty()) {
        std::optional<std::string> authorization = headerLine("Authorization", m_accessToken);
        if (!authorization)
            return std::nullopt;
        request.headerLines.push_back(std::move(*authorization));
    }
    return request;
}

std::optional<QUrl> VUKWLogoutUserOperation::resultFromReply(
    const QByteArray &body, const std::optional<VUKWHTTPURLResponse> &) const
{
    // An empty QUrl is a present result meaning success with nothing to visit; no value would mean
    // a bad reply.
    if (body.isEmpty())
        return QUrl();
    return loadableAddressFromBody(body);
}
