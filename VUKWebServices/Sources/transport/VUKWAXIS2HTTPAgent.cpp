#include "VUKWAXIS2HTTPAgent.h"

#include "VUKSoapEnvironment.h"
#include "VUKSoapHttpClient.h"
#include "VUKSoapHttpRequest.h"
#include "VUKSoapUrl.h"
#include "VUKSoapXmlReaderLimits.h"
#include "VUKWAXIS2HTTPRequest.h"
#include "VUKWCurlConnectionPool.h"
#include "VUKWCurlTransferOptions.h"
#include "VUKWHTTPStatusText.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kAccepted = 202;
// How much of a request body libcurl takes from us at a time. Its default
// (64 KiB) cuts a 10 MB upload into some 200 reads and socket writes; larger
// pieces halve an upload's time on a fast link. (libcurl allows 2 MiB.)
constexpr long kUploadBufferSize = 1024 * 1024;
// How much of a reply libcurl reads at a time (its default is 16 KiB).
constexpr long kReceiveBufferSize = 256 * 1024;

using VUKWCurlTransferOptions::appendHeader;
using VUKWCurlTransferOptions::HeaderList;

VUKWAXIS2HTTPAgent &agentOf(void *userData)
{
    return *static_cast<VUKWAXIS2HTTPAgent *>(userData);
}

std::size_t headerCallback(char *data, std::size_t size, std::size_t count, void *agent)
{
    agentOf(agent).receiveHeaderLine(std::string_view(data, size * count));
    return size * count;
}

std::size_t writeCallback(char *data, std::size_t size, std::size_t count, void *agent)
{
    // Answering less than was given makes libcurl end the transfer.
    return agentOf(agent).receiveBodyBytes(std::string_view(data, size * count)) ? size * count : 0;
}

std::size_t readCallback(char *buffer, std::size_t size, std::size_t count, void *agent)
{
    return agentOf(agent).readRequestBody(buffer, size * count);
}

int progressCallback(void *agent, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent)
{
    return agentOf(agent).keepGoing(received, sent) ? 0 : 1;
}

int seekCallback(void *agent, curl_off_t offset, int origin)
{
    if (origin != SEEK_SET)
        return CURL_SEEKFUNC_CANTSEEK;
    return agentOf(agent).rewindRequestBody(offset) ? CURL_SEEKFUNC_OK : CURL_SEEKFUNC_CANTSEEK;
}

} // namespace

std::unique_ptr<VUKWAXIS2HTTPAgent> VUKWAXIS2HTTPAgent::create(VUKSoapHttpClient &client, VUKSoapEnvironment &env)
{
    if (client.url().empty()) {
        env.fail(VUKSoapErrorCode::RequestUrlNotSet);
        env.log().error(env.errorMessage());
        env.log().error("Request url is not set.");
        return nullptr;
    }
    return std::make_unique<VUKWAXIS2HTTPAgent>(client, env);
}

int VUKWAXIS2HTTPAgent::sendRequest(const VUKSoapHttpRequest &request, const Settings &settings)
{
    int status = 0;
    const std::optional<VUKWAXIS2HTTPRequest> httpRequest = VUKWAXIS2HTTPRequest::make(m_client, request, m_env);
    // A request without body bytes has nothing to send, plain or chunked;
    // nor has an exchange the caller cancelled.
    if (httpRequest && m_client.isCancelled()) {
        failWith(VUKWURLError(VUKWURLError::Cancelled), httpRequest->host());
    } else if (httpRequest && !request.body().empty()) {
        status = transfer(*httpRequest, request.body(), settings);
    }
    if (status != 1)
        dropResponse();
    return status;
}

int VUKWAXIS2HTTPAgent::transfer(
    const VUKWAXIS2HTTPRequest &request, const VUKSoapByteChunks &body, const Settings &settings)
{
    VUKWCurlConnectionPool::Transfer handle
        = settings.pool ? settings.pool->borrow() : VUKWCurlConnectionPool::standalone();
    HeaderList headers;
    bool headersMade = true;
    for (const std::string &line : request.headerLines())
        headersMade = headersMade && appendHeader(headers, line.c_str());
    // No "100-continue" round trip before the body; chunked only when asked.
    headersMade = headersMade && appendHeader(headers, "Expect:");
    if (request.isChunked())
        headersMade = headersMade && appendHeader(headers, "Transfer-Encoding: chunked");
    if (!handle || !headersMade) {
        m_env.fail(VUKSoapErrorCode::NoMemory);
        return 0;
    }

    // Every option this transfer relies on is set here, defaults included.
    CURL *transfer = handle.get();
    curl_easy_setopt(transfer, CURLOPT_URL, request.url().c_str());
    VUKWCurlTransferOptions::setSecureDefaults(transfer, settings.certificateAuthorityFile, VUKSoapMaximumReplySize);
    // An idle timeout, not a total one: a long download that keeps moving is
    // never cut. The progress function also ends a transfer the caller
    // cancelled.
    m_idleTimeout.start(std::chrono::seconds(request.idleTimeoutSeconds()));
    curl_easy_setopt(transfer, CURLOPT_CONNECTTIMEOUT, static_cast<long>(request.idleTimeoutSeconds()));
    curl_easy_setopt(transfer, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(transfer, CURLOPT_XFERINFOFUNCTION, &progressCallback);
    curl_easy_setopt(transfer, CURLOPT_XFERINFODATA, this);

    m_requestBody = &body;
    m_requestBodyOffset = 0;
    m_requestBodyFailure.clear();
    curl_easy_setopt(transfer, CURLOPT_POST, 1L);
    curl_easy_setopt(transfer, CURLOPT_CUSTOMREQUEST, request.method() != "POST" ? request.method().c_str() : nullptr);
    curl_easy_setopt(transfer, CURLOPT_HTTP_VERSION,
        request.isChunked() ? static_cast<long>(CURL_HTTP_VERSION_1_1) : VUKWCurlTransferOptions::defaultHttpVersion());
    curl_easy_setopt(transfer, CURLOPT_POSTFIELDSIZE_LARGE,
        request.isChunked() ? curl_off_t{-1} : static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(transfer, CURLOPT_UPLOAD_BUFFERSIZE, kUploadBufferSize);
    curl_easy_setopt(transfer, CURLOPT_BUFFERSIZE, kReceiveBufferSize);
    curl_easy_setopt(transfer, CURLOPT_READFUNCTION, &readCallback);
    curl_easy_setopt(transfer, CURLOPT_READDATA, this);
    // libcurl sends a request again, on a new connection, when a connection
    // it reused dies after the request went out and before any reply. The
    // service may have acted on it (a set reserved or completed, an upload
    // stored), so only a request that only asks is let go twice: it may be
    // rewound. Any other goes on a new connection, on which libcurl never
    // sends again, and cannot be rewound either; a connection that dies under
    // it fails the call as the connection was lost.
    const bool idempotent = m_client.isIdempotent();
    curl_easy_setopt(transfer, CURLOPT_FRESH_CONNECT, idempotent ? 0L : 1L);
    curl_easy_setopt(transfer, CURLOPT_SEEKFUNCTION, idempotent ? &seekCallback : nullptr);
    curl_easy_setopt(transfer, CURLOPT_SEEKDATA, this);
    curl_easy_setopt(transfer, CURLOPT_HTTPHEADER, headers.get());

    // The body goes to the engine's reader as it arrives when the engine
    // reads it so; it is counted against the same maximum.
    m_response.emplace(VUKSoapMaximumReplySize,
        m_client.bodyConsumer() ? VUKWAXIS2HTTPResponseReader::BodyConsumer([this](std::string_view bytes) {
            m_client.addConsumedBodySize(bytes.size());
            return m_client.bodyConsumer()(bytes);
        })
                                : nullptr);
    curl_easy_setopt(transfer, CURLOPT_HEADERFUNCTION, &headerCallback);
    curl_easy_setopt(transfer, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(transfer, CURLOPT_WRITEFUNCTION, &writeCallback);
    curl_easy_setopt(transfer, CURLOPT_WRITEDATA, this);

    const CURLcode result = handle.perform();
    m_requestBody = nullptr;
    m_completed = true;
    m_client.setRequestSent(true);
    if (m_response->bodyTooLarge()) {
        failWith(VUKWURLError(VUKWURLError::DataLengthExceedsMaximum), request.host());
        return 0;
    }
    if (!m_requestBodyFailure.empty()) {
        failWith(VUKWURLError(VUKWURLError::CannotReadRequestBody), request.host());
        m_env.log().error(m_requestBodyFailure);
        return 0;
    }
    if (m_cancelled) {
        failWith(VUKWURLError(VUKWURLError::Cancelled), request.host());
        return 0;
    }
    if (m_idleTimeout.timedOut()) {
        failWith(VUKWURLError(VUKWURLError::TimedOut), request.host());
        return 0;
    }
    if (result != CURLE_OK) {
        failWith(VUKWURLError::fromCurlCode(result), request.host());
        return 0;
    }
    return 1;
}

void VUKWAXIS2HTTPAgent::failWith(VUKWURLError error, const std::string &host)
{
    m_completionError = error;
    m_env.fail(error.code(), error.description());
    m_env.log().error(
        "The HTTP exchange with " + host + " ended without a response: " + std::string(error.description()));
}

void VUKWAXIS2HTTPAgent::dropResponse()
{
    m_response.reset();
}

void VUKWAXIS2HTTPAgent::receiveHeaderLine(std::string_view line)
{
    if (m_response && m_response->addHeaderLine(line))
        m_client.recordResponseStatus(m_response->statusCode());
}

bool VUKWAXIS2HTTPAgent::receiveBodyBytes(std::string_view bytes)
{
    return m_response && m_response->addBodyBytes(bytes);
}

std::size_t VUKWAXIS2HTTPAgent::readRequestBody(char *buffer, std::size_t capacity)
{
    if (!m_requestBody)
        return 0;
    const std::size_t copied = m_requestBody->read(m_requestBodyOffset, buffer, capacity);
    m_requestBodyOffset += copied;
    // A body source that cannot make its bytes (a file that changed or went
    // unreadable under an upload) ends the transfer: a request cut short
    // must never reach the service as if it were whole.
    if (copied == 0 && m_requestBodyOffset < m_requestBody->size()) {
        m_requestBodyFailure = m_requestBody->failure();
        if (m_requestBodyFailure.empty())
            m_requestBodyFailure = "The request body ended early.";
        return CURL_READFUNC_ABORT;
    }
    return copied;
}

bool VUKWAXIS2HTTPAgent::keepGoing(std::int64_t received, std::int64_t sent)
{
    if (m_client.isCancelled()) {
        m_cancelled = true;
        return false;
    }
    return m_idleTimeout.keepGoing(received, sent);
}

bool VUKWAXIS2HTTPAgent::rewindRequestBody(std::int64_t offset)
{
    if (!m_requestBody || offset < 0 || static_cast<std::uint64_t>(offset) > m_requestBody->size())
        return false;
    m_requestBodyOffset = static_cast<std::size_t>(offset);
    return true;
}

int VUKWAXIS2HTTPAgent::receiveResponse()
{
    const bool usable
        = m_client.requestSent() && m_response && m_response->hasHead() && m_response->body() && !m_completionError;
    if (!usable) {
        const std::optional<VUKSoapUrl> url = VUKSoapUrl::parse(m_client.url());
        return failToReceive(static_cast<int>(VUKSoapErrorCode::ResponseMissing),
            "HTTP agent response error or response body is null for host " + (url ? url->host() : std::string("none"))
                + " and " + std::to_string(url ? url->port() : 0) + " port.");
    }

    VUKSoapHttpResponse response;
    response.statusCode = m_response->statusCode();
    response.reasonPhrase = std::string(VUKWHTTPStatusText::reasonPhrase(response.statusCode));
    response.headers = m_response->takeHeaders();
    response.body = m_response->takeBody();
    m_response.reset();
    if (response.statusCode != kAccepted && !response.header("Content-Type") && response.contentLength() != 0)
        return failToReceive(
            static_cast<int>(VUKSoapErrorCode::ResponseContentTypeMissing), "Response does not contain Content-Type.");
    const int status = response.statusCode;
    m_client.setResponse(std::move(response));
    return status;
}

int VUKWAXIS2HTTPAgent::failToReceive(int errorNumber, std::string_view reason)
{
    m_response.reset();
    m_env.setErrorNumber(errorNumber);
    m_env.setStatus(VUKSoapStatus::Failure);
    m_env.log().error(m_env.errorMessage());
    m_env.log().error(reason);
    return -1;
}
