/*
 * Turns an authorization code into a credential. The JSON body is built once, when the operation
 * is created, and kept as bytes; the request sends those bytes, and the reply is checked member by
 * member before a credential is made from it.
 */
#include "VUKWFetchUserCredentialOperation.h"

#include "VUKWJSONAPINames.h"

#include <QJsonDocument>
#include <QJsonObject>

std::shared_ptr<VUKWFetchUserCredentialOperation> VUKWFetchUserCredentialOperation::create(
    const QUrl &serviceURL, const QString &authorizationCode)
{
    if (!canServeURL(serviceURL) || authorizationCode.isEmpty())
        return nullptr;
    // Building the body as a JSON document escapes the code where needed: a quote inside it
    // becomes \" instead of ending the text early.
    const QByteArray body = QJsonDocument(
        QJsonObject{{QLatin1String(kVUKWJSONCredentialCodeKey),
            authorizationCode}}).toJson(QJsonDocument::Compact);
    return std::make_shared<VUKWFetchUserCredentialOperation>(ConstructionKey(), serviceURL, body);
}

VUKWFetchUserCredentialOperation::VUKWFetchUserCredentialOperation(
    ConstructionKey, QUrl serviceURL, QByteArray requestBody)
    : VUKWServiceResultOperation(std::move(serviceURL)), m_requestBody(std::move(requestBody))
{
}

std::optional<VUKWURLRequest> VUKWFetchUserCredentialOperation::makeRequestForServiceAtURL(
    const QUrl &url, const QString &)
{
    VUKWURLRequest request;
    request.method = "POST";
    request.url = url.toEncoded().toStdString();
    // The length counts the encoded bytes of the same array that becomes the body below, so the
    // two agree.
    request.headerLines = {"Accept: */*", std::string("Content-Type: ") + kJSONContentType,
        "Content-Length: " + std::to_string(m_requestBody.size())};
    request.body = m_requestBody.toStdString();
    return request;
}

std::optional<VUKURLCredential> VUKWFetchUserCredentialOperation::resultFromReply(
    const QByteArray &body, const std::optional<VUKWHTTPURLResponse> &) const
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject reply = document.object();
    // The request's key is used again, but in the reply it holds the outcome, not the
    // authorization code.
    const QJsonValue code = reply.value(QLatin1String(kVUKWJSONCredentialCodeKey));
    const QJsonValue login = reply.value(QLatin1String(kVUKWJSONCredentialLoginKey));
    const QJsonValue token = reply.value(QLatin1String(kVUKWJSONCredentialTokenKey));
    // toString() gives a null text for a missing member or one that is not a string, so such a
    // "code" fails the comparison too.
    if (code.toString() != QLatin1String(kVUKWJSONCredentialSuccessCode) || !login.isString()
        || login.toString().isEmpty() || !token.isString() || token.toString().isEmpty())
        return std::nullopt;
    return VUKURLCredential(login.toString(), token.toString(), VUKURLCredential::Persistence::None);
}
