/*
 * Cuts an http or https address into lower-case scheme, lower-case host and numeric port, and
 * tells whether that host is the local machine. parse() narrows the text step by step, from scheme
 * to authority to host and port, and answers nullopt at the first part that does not fit.
 * isLoopback() looks only at the host that parse() stored and resolves no names.
 */
#include "VUKSoapUrl.h"

#include <arpa/inet.h>

#include <charconv>

namespace {

std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    for (char &c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

} // namespace

std::optional<VUKSoapUrl> VUKSoapUrl::parse(std::string_view text)
{
    const std::size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos)
        return std::nullopt;
    VUKSoapUrl url;
    url.m_text = std::string(text);
    url.m_scheme = lowerCase(text.substr(0, schemeEnd));
    if (url.m_scheme != "http" && url.m_scheme != "https")
        return std::nullopt;
    std::string_view authority = text.substr(schemeEnd + 3);
    // Cutting at the first slash, question mark or hash keeps an @ or colon in a path or query
    // from being taken for user information or a port.
    authority = authority.substr(0, authority.find_first_of("/?#"));
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos)
        authority.remove_prefix(at + 1);

    std::string_view host = authority;
    std::string_view port;
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        host = authority.substr(1, close - 1);
        const std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':')
                return std::nullopt;
            port = rest.substr(1);
        }
    } else if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty())
        return std::nullopt;
    url.m_host = lowerCase(host);
    url.m_port = url.isHttps() ? 443 : 80;
    // An empty port, as in "host:", keeps the scheme's default.
    if (!port.empty()) {
        int value = 0;
        const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        // from_chars stops at the first character that is no digit, so the end check refuses
        // "80x", which would otherwise pass as 80.
        if (ec != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535)
            return std::nullopt;
        url.m_port = value;
    }
    return url;
}

bool VUKSoapUrl::isLoopback() const
{
    if (m_host == "localhost")
        return true;
    in_addr v4{};
    if (inet_pton(AF_INET, m_host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, m_host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}
