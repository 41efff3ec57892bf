#pragma once

#include "VUKSoapHttpHeader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An HTTP response as the transport hands it to the engine.
class VUKSoapHttpResponse {
public:
    int statusCode = 0;
    std::string reasonPhrase;
    std::vector<VUKSoapHttpHeader> headers;
    // The body bytes; null when the response had no body at all.
    std::optional<std::string> body;

    // The first field of that name (any letter case); null when none.
    const std::string *header(std::string_view name) const;
    // The Content-Length field's value; -1 when absent or unreadable.
    std::int64_t contentLength() const;
};
