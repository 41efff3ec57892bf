#pragma once

#include <optional>
#include <string>
#include <string_view>

// The parts of an http or https address the engine and its transport look at:
// scheme, host and port (the scheme's default when none is written). User
// information before the host is recognised and dropped from `host`.
class VUKSoapUrl {
public:
    // Null for text that is not an absolute http or https address with a host.
    static std::optional<VUKSoapUrl> parse(std::string_view text);

    const std::string &text() const { return m_text; }
    const std::string &scheme() const { return m_scheme; } // lower case
    const std::string &host() const { return m_host; } // without IPv6 brackets
    int port() const { return m_port; }
    bool isHttps() const { return m_scheme == "https"; }
    // localhost, 127.0.0.0/8 or ::1.
    bool isLoopback() const;

private:
    std::string m_text;
    std::string m_scheme;
    std::string m_host;
    int m_port = 0;
};
