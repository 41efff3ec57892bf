#pragma once

#include "VUKSoapCancelFlag.h"
#include "VUKSoapHttpResponse.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The engine's HTTP client for one exchange: what the transport operations
// read (the address, the timeout, whether the caller has cancelled, whether
// the request may be sent twice) and where
// they leave their results (the request-sent mark, the status of the response
// head, the response).
class VUKSoapHttpClient {
public:
    VUKSoapHttpClient(std::string url, std::int64_t timeoutMilliseconds)
        : m_url(std::move(url)), m_timeoutMilliseconds(timeoutMilliseconds)
    {
    }
    VUKSoapHttpClient(const VUKSoapHttpClient &) = delete;
    VUKSoapHttpClient &operator=(const VUKSoapHttpClient &) = delete;

    // The endpoint address; may be empty when the caller set none.
    const std::string &url() const { return m_url; }
    std::int64_t timeoutMilliseconds() const { return m_timeoutMilliseconds; }

    // Whether the caller has raised the exchange's cancel flag: the
    // transport then sends nothing more and ends the transfer as cancelled.
    bool isCancelled() const { return m_cancelFlag && m_cancelFlag->load(); }
    void setCancelFlag(VUKSoapCancelFlag flag) { m_cancelFlag = std::move(flag); }

    // Whether the request only asks, so that the transport may send it again
    // when its connection dies before the reply; otherwise it never goes out
    // twice (VUKSoapOptions::isIdempotent).
    bool isIdempotent() const { return m_idempotent; }
    void setIdempotent(bool idempotent) { m_idempotent = idempotent; }

    bool requestSent() const { return m_requestSent; }
    void setRequestSent(bool sent) { m_requestSent = sent; }

    // The status of a response head as soon as it arrived, kept even when the
    // exchange then failed (a 401 without a body must still read as 401).
    void recordResponseStatus(int statusCode) { m_recordedStatus = statusCode; }
    std::optional<int> recordedResponseStatus() const { return m_recordedStatus; }

    // Where a transport that reads the body as it arrives hands its bytes
    // (those of the final response only), instead of keeping them in the
    // response: the engine reads the reply while it arrives. Null when the
    // engine wants the body whole. The consumer answers false once it wants
    // no more bytes; the transport may then end the exchange.
    using BodyConsumer = std::function<bool(std::string_view bytes)>;
    const BodyConsumer &bodyConsumer() const { return m_bodyConsumer; }
    void setBodyConsumer(BodyConsumer consumer) { m_bodyConsumer = std::move(consumer); }
    // How many body bytes went to the consumer.
    std::uint64_t consumedBodySize() const { return m_consumedBodySize; }
    void addConsumedBodySize(std::uint64_t size) { m_consumedBodySize += size; }

    void setResponse(VUKSoapHttpResponse response);
    const std::optional<VUKSoapHttpResponse> &response() const { return m_response; }
    std::optional<VUKSoapHttpResponse> takeResponse();

private:
    std::string m_url;
    std::int64_t m_timeoutMilliseconds;
    VUKSoapCancelFlag m_cancelFlag;
    bool m_idempotent = false;
    bool m_requestSent = false;
    std::optional<int> m_recordedStatus;
    std::optional<VUKSoapHttpResponse> m_response;
    BodyConsumer m_bodyConsumer;
    std::uint64_t m_consumedBodySize = 0;
};
