#pragma once

#include "VUKSoapHttpHeader.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Collects one response as libcurl hands it over: header lines (every head
// of the exchange, of which interim 1xx heads are passed over) and body
// bytes, up to a maximum body size. The body exists once its first byte has
// arrived, so a reply without body bytes has none. With a body consumer the
// body bytes go to it as they come and the body stays empty (but present).
class VUKWAXIS2HTTPResponseReader {
public:
    using BodyConsumer = std::function<bool(std::string_view bytes)>;

    explicit VUKWAXIS2HTTPResponseReader(std::size_t maximumBodySize, BodyConsumer consumer = nullptr)
        : m_maximumBodySize(maximumBodySize), m_consumer(std::move(consumer))
    {
    }

    // One header line, its line end included or not. Answers true when the
    // line completed a final (non-1xx) response head.
    bool addHeaderLine(std::string_view line);
    // Appends body bytes (or hands them to the consumer); false, keeping
    // nothing of them, when the body would grow beyond the maximum, and
    // false when the consumer refused them.
    bool addBodyBytes(std::string_view bytes);

    // True once a final response head is complete.
    bool hasHead() const { return m_headComplete; }
    int statusCode() const { return m_statusCode; }
    const std::vector<VUKSoapHttpHeader> &headers() const { return m_headers; }
    const std::optional<std::string> &body() const { return m_body; }
    bool bodyTooLarge() const { return m_bodyTooLarge; }

    std::vector<VUKSoapHttpHeader> takeHeaders() { return std::move(m_headers); }
    std::optional<std::string> takeBody();

private:
    void startHead(std::string_view statusLine);

    std::size_t m_maximumBodySize;
    BodyConsumer m_consumer;
    std::size_t m_bodySize = 0;
    bool m_inHead = false;
    bool m_headComplete = false;
    int m_statusCode = 0;
    std::vector<VUKSoapHttpHeader> m_headers;
    std::optional<std::string> m_body;
    bool m_bodyTooLarge = false;
};
