#pragma once

#include "VUKWURLError.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

// An address a transfer of the library may go to: an absolute http or https
// URL with a host, plain http only to this computer (localhost, 127.0.0.0/8,
// ::1), and without the user information (which libcurl would otherwise send
// unasked as Basic credentials) or the fragment. The SOAP transport and the
// JSON session both take their addresses through here.
class VUKWTransportAddress {
public:
    // Why an address is refused: the URL error to report and a sentence for
    // the log, naming at most the host. No code: no memory to read it.
    struct Refusal {
        std::optional<VUKWURLError::Code> code;
        std::string reason;
    };

    static std::variant<VUKWTransportAddress, Refusal> make(const std::string &text);

    // localhost (any case), a dotted quad 127.a.b.c or [::1], as libcurl
    // writes the host of an address it read.
    static bool isLoopbackHost(std::string_view host);

    // The address as it is sent.
    const std::string &url() const { return m_url; }
    const std::string &host() const { return m_host; }

private:
    VUKWTransportAddress(std::string url, std::string host) : m_url(std::move(url)), m_host(std::move(host)) { }

    std::string m_url;
    std::string m_host;
};
