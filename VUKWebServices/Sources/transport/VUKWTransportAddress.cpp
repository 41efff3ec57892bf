/*
 * Reads an address with libcurl's own URL parser and either gives back a cleaned form or says why
 * it is refused. make checks in order that the text parses, the scheme, the host, and then plain
 * http against isLoopbackHost. Only after those checks does it remove the unwanted parts and
 * rebuild the text from what is left.
 */
#include "VUKWTransportAddress.h"

#include "VUKSoapHttpHeader.h"

#include <curl/curl.h>

#include <array>
#include <charconv>
#include <memory>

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

// A part the URL does not have gives nullopt. The text is copied into a string before CurlText
// frees libcurl's buffer.
std::optional<std::string> urlPart(CURLU *url, CURLUPart part)
{
    CurlText value;
    if (curl_url_get(url, part, &value.text, 0) != CURLUE_OK || !value.text)
        return std::nullopt;
    return std::string(value.text);
}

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

VUKWTransportAddress::Refusal refusal(VUKWURLError::Code code, std::string reason)
{
    return {code, std::move(reason)};
}

} // namespace

bool VUKWTransportAddress::isLoopbackHost(std::string_view host)
{
    return VUKSoapHttpHeader::namesEqual(host, "localhost") || host == "[::1]" || isLoopbackIPv4(host);
}

std::variant<VUKWTransportAddress, VUKWTransportAddress::Refusal> VUKWTransportAddress::make(const std::string &text)
{
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url)
        return Refusal{std::nullopt, "No memory to read the request's address."};
    // With no flags set, libcurl does not guess a scheme, so "example.com/a" is refused here.
    if (text.empty() || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
        return refusal(VUKWURLError::BadURL, "The request's address cannot be read as a URL.");
    const std::optional<std::string> scheme = urlPart(url.get(), CURLUPART_SCHEME);
    const std::optional<std::string> host = urlPart(url.get(), CURLUPART_HOST);
    if (!scheme || (*scheme != "http" && *scheme != "https"))
        return refusal(VUKWURLError::UnsupportedURL, "Requests go only to http and https addresses.");
    if (!host || host->empty())
        return refusal(VUKWURLError::BadURL, "The request's address names no host.");
    if (*scheme == "http" && !isLoopbackHost(*host))
        return refusal(VUKWURLError::AppTransportSecurityRequiresSecureConnection,
            "Plain http goes only to this computer; nothing is sent to " + *host + ".");
    // Credentials travel in the message, never as user information of the URL.
    curl_url_set(url.get(), CURLUPART_USER, nullptr, 0);
    curl_url_set(url.get(), CURLUPART_PASSWORD, nullptr, 0);
    curl_url_set(url.get(), CURLUPART_OPTIONS, nullptr, 0);
    curl_url_set(url.get(), CURLUPART_FRAGMENT, nullptr, 0);
    std::optional<std::string> cleaned = urlPart(url.get(), CURLUPART_URL);
    if (!cleaned)
        return refusal(VUKWURLError::BadURL, "The request's address cannot be read as a URL.");
    return VUKWTransportAddress(std::move(*cleaned), *host);
}
