#pragma once

#include "VUKSoapByteChunks.h"
#include "VUKSoapHttpHeader.h"

#include <string>
#include <string_view>
#include <vector>

// An HTTP request as the engine hands it to the transport: method, header
// fields in order and the body. The engine sets no framing headers
// (Content-Length, Transfer-Encoding, Host): the transport frames the body,
// whose size is known, as it sees fit. The body may reference the message
// tree it was written from, which the engine keeps alive for the exchange.
class VUKSoapHttpRequest {
public:
    const std::string &method() const { return m_method; }
    void setMethod(std::string method) { m_method = std::move(method); }

    const std::vector<VUKSoapHttpHeader> &headers() const { return m_headers; }
    void addHeader(std::string name, std::string value);
    // The first field of that name (any letter case); null when none.
    const std::string *header(std::string_view name) const;

    const VUKSoapByteChunks &body() const { return m_body; }
    VUKSoapByteChunks &body() { return m_body; }

private:
    std::string m_method = "POST";
    std::vector<VUKSoapHttpHeader> m_headers;
    VUKSoapByteChunks m_body;
};
