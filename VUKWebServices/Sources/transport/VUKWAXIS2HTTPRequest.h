#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class VUKSoapEnvironment;
class VUKSoapHttpClient;
class VUKSoapHttpRequest;

// What the transport sends for one engine request: the address (without user
// information, which libcurl would otherwise send unasked as Basic
// credentials), the method, the header lines and the idle timeout. The body
// stays in the engine request and is streamed from there.
//
// Only http and https addresses are sent, and plain http only to this
// computer (localhost, 127.0.0.0/8, ::1). Framing header fields of the engine
// (Content-Length, Transfer-Encoding, Host, Expect, Connection) are not
// passed on: the transport frames the body itself, chunked when the engine
// request's first Transfer-Encoding field is exactly "chunked".
class VUKWAXIS2HTTPRequest {
public:
    // The idle timeout when the client asks for less than a second.
    static constexpr int kDefaultIdleTimeoutSeconds = 60;

    // The request, or null with a URL error code set as the environment's
    // error number (and the reason logged, naming at most the host) when the
    // address or a header field cannot be sent.
    static std::optional<VUKWAXIS2HTTPRequest> make(
        const VUKSoapHttpClient &client, const VUKSoapHttpRequest &request, VUKSoapEnvironment &env);

    // Whole seconds of a client timeout of 1000 ms or more, rounded down;
    // the default below that.
    static int idleTimeoutSeconds(std::int64_t clientTimeoutMilliseconds);

    const std::string &url() const { return m_url; }
    const std::string &host() const { return m_host; }
    const std::string &method() const { return m_method; }
    // "Name: value" lines in the engine's order, a repeated name's values
    // joined by ", " on the line of its first field.
    const std::vector<std::string> &headerLines() const { return m_headerLines; }
    bool isChunked() const { return m_chunked; }
    int idleTimeoutSeconds() const { return m_idleTimeoutSeconds; }

private:
    VUKWAXIS2HTTPRequest() = default;

    bool takeUrl(const std::string &text, VUKSoapEnvironment &env);
    bool takeMethod(const std::string &method, VUKSoapEnvironment &env);
    bool takeHeaders(const VUKSoapHttpRequest &request, VUKSoapEnvironment &env);

    std::string m_url;
    std::string m_host;
    std::string m_method;
    std::vector<std::string> m_headerLines;
    bool m_chunked = false;
    int m_idleTimeoutSeconds = kDefaultIdleTimeoutSeconds;
};
