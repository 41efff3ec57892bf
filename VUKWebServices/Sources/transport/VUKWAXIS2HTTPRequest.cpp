#include "VUKWAXIS2HTTPRequest.h"

#include "VUKSoapEnvironment.h"
#include "VUKSoapHttpClient.h"
#include "VUKSoapHttpHeader.h"
#include "VUKSoapHttpRequest.h"
#include "VUKWURLError.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <string_view>

namespace {

struct UrlDeleter {
    void operator()(CURLU *url) const { curl_url_cleanup(url); }
};

struct CurlText {
    char *text = nullptr;
    CurlText() = default;
    CurlText(const CurlText &) = delete;
    CurlText &operator=(const CurlText &) = delete;
    ~CurlText() { curl_free(text); }
};

std::optional<std::string> urlPart(CURLU *url, CURLUPart part)
{
    CurlText value;
    if (curl_url_get(url, part, &value.text, 0) != CURLUE_OK || !value.text)
        return std::nullopt;
    return std::string(value.text);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return VUKSoapHttpHeader::namesEqual(a, b);
}

// A dotted quad 127.a.b.c, as libcurl writes any IPv4 address it parsed.
bool isLoopbackIPv4(std::string_view host)
{
    std::array<int, 4> parts{};
    const char *cursor = host.data();
    const char *end = host.data() + host.size();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto [next, error] = std::from_chars(cursor, end, parts[i]);
        if (error != std::errc() || next == cursor || parts[i] > 255)
            return false;
        cursor = next;
        if (i + 1 < parts.size()) {
            if (cursor == end || *cursor != '.')
                return false;
            ++cursor;
        }
    }
    return cursor == end && parts[0] == 127;
}

bool isLoopbackHost(std::string_view host)
{
    return equalsIgnoringCase(host, "localhost") || host == "[::1]" || isLoopbackIPv4(host);
}

bool isTokenCharacter(char c)
{
    static constexpr std::string_view kSeparators = "!#$%&'*+-.^_`|~";
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
        || kSeparators.find(c) != std::string_view::npos;
}

bool isToken(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), isTokenCharacter);
}

// A field value may not end the line early: no CR, LF or NUL.
bool isFieldValue(std::string_view text)
{
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool isFramingField(std::string_view name)
{
    for (const std::string_view framing : {"Content-Length", "Transfer-Encoding", "Host", "Expect", "Connection"}) {
        if (equalsIgnoringCase(name, framing))
            return true;
    }
    return false;
}

void refuse(VUKSoapEnvironment &env, VUKWURLError::Code code, const std::string &reason)
{
    env.setErrorNumber(code);
    env.setStatus(VUKSoapStatus::Failure);
    env.log().error(reason);
}

} // namespace

std::optional<VUKWAXIS2HTTPRequest> VUKWAXIS2HTTPRequest::make(
    const VUKSoapHttpClient &client, const VUKSoapHttpRequest &request, VUKSoapEnvironment &env)
{
    VUKWAXIS2HTTPRequest made;
    if (!made.takeUrl(client.url(), env) || !made.takeMethod(request.method(), env) || !made.takeHeaders(request, env))
        return std::nullopt;
    made.m_idleTimeoutSeconds = idleTimeoutSeconds(client.timeoutMilliseconds());
    return made;
}

int VUKWAXIS2HTTPRequest::idleTimeoutSeconds(std::int64_t clientTimeoutMilliseconds)
{
    if (clientTimeoutMilliseconds < 1000)
        return kDefaultIdleTimeoutSeconds;
    const std::int64_t seconds = clientTimeoutMilliseconds / 1000;
    return static_cast<int>(std::min<std::int64_t>(seconds, 24 * 60 * 60));
}

bool VUKWAXIS2HTTPRequest::takeUrl(const std::string &text, VUKSoapEnvironment &env)
{
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url) {
        env.fail(VUKSoapErrorCode::NoMemory);
        return false;
    }
    if (text.empty() || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
        refuse(env, VUKWURLError::BadURL, "The request's address cannot be read as a URL.");
        return false;
    }
    const std::optional<std::string> scheme = urlPart(url.get(), CURLUPART_SCHEME);
    const std::optional<std::string> host = urlPart(url.get(), CURLUPART_HOST);
    if (!scheme || (*scheme != "http" && *scheme != "https")) {
        refuse(env, VUKWURLError::UnsupportedURL, "Requests go only to http and https addresses.");
        return false;
    }
    if (!host || host->empty()) {
        refuse(env, VUKWURLError::BadURL, "The request's address names no host.");
        return false;
    }
    if (*scheme == "http" && !isLoopbackHost(*host)) {
        refuse(env, VUKWURLError::AppTransportSecurityRequiresSecureConnection,
            "Plain http goes only to this computer; nothing is sent to " + *host + ".");
        return false;
    }
    // Credentials travel in the message, never as user information of the URL.
    curl_url_set(url.get(), CURLUPART_USER, nullptr, 0);
    curl_url_set(url.get(), CURLUPART_PASSWORD, nullptr, 0);
    curl_url_set(url.get(), CURLUPART_OPTIONS, nullptr, 0);
    curl_url_set(url.get(), CURLUPART_FRAGMENT, nullptr, 0);
    const std::optional<std::string> cleaned = urlPart(url.get(), CURLUPART_URL);
    if (!cleaned) {
        refuse(env, VUKWURLError::BadURL, "The request's address cannot be read as a URL.");
        return false;
    }
    m_url = *cleaned;
    m_host = *host;
    return true;
}

bool VUKWAXIS2HTTPRequest::takeMethod(const std::string &method, VUKSoapEnvironment &env)
{
    if (!isToken(method)) {
        refuse(env, VUKWURLError::BadURL, "The request's method cannot be sent to " + m_host + ".");
        return false;
    }
    m_method = method;
    return true;
}

bool VUKWAXIS2HTTPRequest::takeHeaders(const VUKSoapHttpRequest &request, VUKSoapEnvironment &env)
{
    std::vector<std::pair<std::string, std::string>> fields;
    bool transferEncodingSeen = false;
    for (const VUKSoapHttpHeader &header : request.headers()) {
        if (header.name.empty() || header.value.empty())
            continue;
        if (!isToken(header.name) || !isFieldValue(header.value)) {
            refuse(env, VUKWURLError::BadURL, "A header field of the request to " + m_host + " cannot be sent.");
            return false;
        }
        if (equalsIgnoringCase(header.name, "Transfer-Encoding") && !transferEncodingSeen) {
            transferEncodingSeen = true;
            m_chunked = header.value == "chunked";
        }
        if (isFramingField(header.name))
            continue;
        const auto same = std::find_if(fields.begin(), fields.end(),
            [&](const auto &field) { return equalsIgnoringCase(field.first, header.name); });
        if (same != fields.end())
            same->second += ", " + header.value;
        else
            fields.emplace_back(header.name, header.value);
    }
    m_headerLines.clear();
    for (const auto &[name, value] : fields)
        m_headerLines.push_back(name + ": " + value);
    return true;
}
