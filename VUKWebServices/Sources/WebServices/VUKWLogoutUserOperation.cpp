#include "VUKWLogoutUserOperation.h"

std::shared_ptr<VUKWLogoutUserOperation> VUKWLogoutUserOperation::create(const QUrl &serviceURL)
{
    if (!canServeURL(serviceURL))
        return nullptr;
    return std::make_shared<VUKWLogoutUserOperation>(ConstructionKey(), serviceURL);
}

VUKWLogoutUserOperation::VUKWLogoutUserOperation(ConstructionKey, QUrl serviceURL)
    : VUKWServiceResultOperation(std::move(serviceURL))
{
}

std::optional<VUKWURLRequest> VUKWLogoutUserOperation::makeRequestForServiceAtURL(
    const QUrl &url, const QString &accessToken)
{
    VUKWURLRequest request;
    request.url = url.toEncoded().toStdString();
    if (!accessToken.isEmpty()) {
        std::optional<std::string> authorization = headerLine("Authorization", accessToken);
        if (!authorization)
            return std::nullopt;
        request.headerLines.push_back(std::move(*authorization));
    }
    return request;
}

std::optional<QUrl> VUKWLogoutUserOperation::resultFromReply(
    const QByteArray &body, const std::optional<VUKWHTTPURLResponse> &) const
{
    if (body.isEmpty())
        return QUrl();
    return loadableAddressFromBody(body);
}
