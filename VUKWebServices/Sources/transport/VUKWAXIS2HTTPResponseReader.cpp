/*
 * Builds one status code, header list and body from the header lines and byte runs of an HTTP
 * exchange. Each status line restarts the head, so what is left belongs to the last head begun.
 * Header lines outside a head are ignored, which drops the trailer fields that may follow a
 * chunked body. Body bytes are counted against the maximum before they are stored or handed on.
 */
#include "VUKWAXIS2HTTPResponseReader.h"

#include <charconv>

namespace {

std::string_view withoutLineEnd(std::string_view line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The status code of "HTTP/1.1 200 OK" or "HTTP/2 200"; 0 when unreadable.
int statusCodeOf(std::string_view statusLine)
{
    const std::size_t space = statusLine.find(' ');
    if (space == std::string_view::npos)
        return 0;
    // "HTTP/1.1 200 OK" leaves "200 OK" and then "200"; a shorter code such as "20" fails the
    // length test below and gives 0.
    const std::string_view digits = trimmed(statusLine.substr(space + 1)).substr(0, 3);
    int code = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
    return error == std::errc() && end == digits.data() + digits.size() && digits.size() == 3 ? code : 0;
}

} // namespace

bool VUKWAXIS2HTTPResponseReader::addHeaderLine(std::string_view line)
{
    line = withoutLineEnd(line);
    if (line.rfind("HTTP/", 0) == 0) {
        startHead(line);
        return false;
    }
    if (!m_inHead)
        return false;
    if (line.empty()) {
        m_inHead = false;
        // An interim head (100 Continue, 103 Early Hints) is followed by the real one.
        if (m_statusCode >= 200)
            m_headComplete = true;
        return m_headComplete;
    }
    if ((line.front() == ' ' || line.front() == '\t') && !m_headers.empty()) {
        // An obsolete folded line continues the previous field's value.
        m_headers.back().value += ' ';
        m_headers.back().value += trimmed(line);
        return false;
    }
    const std::size_t colon = line.find(':');
    // A line without a colon or without a name is passed over; it does not fail the response.
    if (colon == std::string_view::npos || colon == 0)
        return false;
    m_headers.push_back({std::string(trimmed(line.substr(0, colon))), std::string(trimmed(line.substr(colon + 1)))});
    return false;
}

void VUKWAXIS2HTTPResponseReader::startHead(std::string_view statusLine)
{
    m_inHead = true;
    m_headComplete = false;
    m_statusCode = statusCodeOf(statusLine);
    m_headers.clear();
}

bool VUKWAXIS2HTTPResponseReader::addBodyBytes(std::string_view bytes)
{
    // The subtraction cannot wrap, since m_bodySize grows only after this test. With a maximum of
    // 10 and 8 bytes counted, 2 more pass and 3 are refused.
    if (bytes.size() > m_maximumBodySize - m_bodySize) {
        m_bodyTooLarge = true;
        return false;
    }
    if (bytes.empty())
        return true;
    m_bodySize += bytes.size();
    if (!m_body)
        m_body.emplace();
    if (m_consumer)
        return m_consumer(bytes);
    m_body->append(bytes);
    return true;
}

std::optional<std::string> VUKWAXIS2HTTPResponseReader::takeBody()
{
    std::optional<std::string> body = std::move(m_body);
    // A moved-from optional still holds a (moved-from) string, so without the reset body() would
    // go on reporting a body.
    m_body.reset();
    return body;
}
