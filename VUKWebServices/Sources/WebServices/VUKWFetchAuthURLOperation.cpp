/*
 * Draws two random texts before the operation exists, sends both in the query, and pairs the
 * address from the reply with the state. Both texts are constant members, so the state in the
 * result is the one that was sent, even if the request is built more than once.
 */
#include "VUKWFetchAuthURLOperation.h"

#include <openssl/rand.h>

#include <array>

namespace {

// `length` lower-case letters drawn uniformly from the cryptographic random
// source; none when it fails.
std::optional<QString> randomLetters(int length)
{
    constexpr int kLetters = 26;
    // Bytes at or above the largest multiple of 26 are drawn again, so that
    // every letter is as likely as any other.
    constexpr int kAcceptedBelow = 256 - 256 % kLetters;
    QString letters;
    while (letters.size() < length) {
        std::array<unsigned char, 16> bytes{};
        // Only a return of 1 means the buffer was filled; otherwise the zeros in it would all
        // become the letter "a".
        if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
            return std::nullopt;
        // The limit is 256 - 22 = 234. Byte 233 gives 233 % 26 = 25, a "z"; bytes 234 to 255 are
        // skipped, since they would make "a" to "v" more likely. Bytes left over once the text is
        // long enough are dropped.
        for (const unsigned char byte : bytes) {
            if (byte < kAcceptedBelow && letters.size() < length)
                letters.append(QLatin1Char(static_cast<char>('a' + byte % kLetters)));
        }
    }
    return letters;
}

} // namespace

std::shared_ptr<VUKWFetchAuthURLOperation> VUKWFetchAuthURLOperation::create(const QUrl &serviceURL)
{
    if (!canServeURL(serviceURL))
        return nullptr;
    // Two separate draws, so neither text can be worked out from the other.
    std::optional<QString> state = randomLetters(kRandomTextLength);
    std::optional<QString> nonce = randomLetters(kRandomTextLength);
    if (!state || !nonce)
        return nullptr;
    return std::make_shared<VUKWFetchAuthURLOperation>(
        ConstructionKey(), serviceURL, std::move(*state), std::move(*nonce));
}

VUKWFetchAuthURLOperation::VUKWFetchAuthURLOperation(ConstructionKey, QUrl serviceURL, QString state, QString nonce)
    : VUKWServiceResultOperation(std::move(serviceURL)), m_state(std::move(state)), m_nonce(std::move(nonce))
{
}

std::optional<VUKWURLRequest> VUKWFetchAuthURLOperation::makeRequestForServiceAtURL(const QUrl &url, const QString &)
{
    VUKWURLRequest request;
    request.url = withQuery(url, {{QStringLiteral("state"), m_state}, {QStringLiteral("nonce"), m_nonce}})
                      .toEncoded()
                      .toStdString();
    return request;
}

std::optional<VUKWAuthorizationForm> VUKWFetchAuthURLOperation::resultFromReply(
    const QByteArray &body, const std::optional<VUKWHTTPURLResponse> &) const
{
    std::optional<QUrl> address = loadableAddressFromBody(body);
    if (!address)
        return std::nullopt;
    return VUKWAuthorizationForm(std::move(*address), m_state);
}
