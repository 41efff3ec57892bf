#pragma once

#include "VUKSoapHttpResponse.h"

#include <cstdint>
#include <optional>
#include <string>

// The engine's HTTP client for one exchange: what the transport operations
// read (the address, the timeout) and where they leave their results (the
// request-sent mark, the status of the response head, the response).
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

    bool requestSent() const { return m_requestSent; }
    void setRequestSent(bool sent) { m_requestSent = sent; }

    // The status of a response head as soon as it arrived, kept even when the
    // exchange then failed (a 401 without a body must still read as 401).
    void recordResponseStatus(int statusCode) { m_recordedStatus = statusCode; }
    std::optional<int> recordedResponseStatus() const { return m_recordedStatus; }

    void setResponse(VUKSoapHttpResponse response);
    const std::optional<VUKSoapHttpResponse> &response() const { return m_response; }
    std::optional<VUKSoapHttpResponse> takeResponse();

private:
    std::string m_url;
    std::int64_t m_timeoutMilliseconds;
    bool m_requestSent = false;
    std::optional<int> m_recordedStatus;
    std::optional<VUKSoapHttpResponse> m_response;
};
