/*
 * Finds a phrase for an HTTP status code in a fixed table and falls back on the code's hundreds
 * when the table has no entry. The views returned point to string literals, so they stay valid for
 * the whole process.
 */
#include "VUKWHTTPStatusText.h"

namespace {

struct StatusText {
    int code;
    std::string_view text;
};

// Searched from the top with the first match winning, so the order matters only if a code is
// entered twice.
constexpr StatusText kStatusTexts[] = {
    {100, "Continue"},
    {101, "Switching Protocols"},
    {200, "OK"},
    {201, "Created"},
    {202, "Accepted"},
    {203, "Non-Authoritative Information"},
    {204, "No Content"},
    {205, "Reset Content"},
    {206, "Partial Content"},
    {300, "Multiple Choices"},
    {301, "Moved Permanently"},
    {302, "Found"},
    {303, "See Other"},
    {304, "Not Modified"},
    {307, "Temporary Redirect"},
    {308, "Permanent Redirect"},
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {406, "Not Acceptable"},
    {408, "Request Timeout"},
    {409, "Conflict"},
    {410, "Gone"},
    {411, "Length Required"},
    {413, "Content Too Large"},
    {414, "URI Too Long"},
    {415, "Unsupported Media Type"},
    {429, "Too Many Requests"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
    {504, "Gateway Timeout"},
    {505, "HTTP Version Not Supported"},
};

} // namespace

namespace VUKWHTTPStatusText {

std::string_view reasonPhrase(int statusCode)
{
    for (const StatusText &entry : kStatusTexts) {
        if (entry.code == statusCode)
            return entry.text;
    }
    // 418 is not in the table and 418 / 100 is 4, giving "Client Error"; 0, 99, 600 or a negative
    // code matches no case and gives "Unknown Status".
    switch (statusCode / 100) {
    case 1: return "Informational";
    case 2: return "Success";
    case 3: return "Redirection";
    case 4: return "Client Error";
    case 5: return "Server Error";
    }
    return "Unknown Status";
}

} // namespace VUKWHTTPStatusText
