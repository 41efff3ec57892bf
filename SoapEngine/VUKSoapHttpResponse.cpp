/*
 * Looks up response fields and reads the declared body length, with -1 standing for no usable
 * value.
 */
#include "VUKSoapHttpResponse.h"

#include <charconv>

const std::string *VUKSoapHttpResponse::header(std::string_view name) const
{
    return VUKSoapHttpHeader::find(headers, name);
}

std::int64_t VUKSoapHttpResponse::contentLength() const
{
    const std::string *value = header("Content-Length");
    if (!value)
        return -1;
    std::string_view text = *value;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    std::int64_t length = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), length);
    // The whole text must be a number: "12 " gives 12 after trimming, while "12, 12", "-5", an
    // empty value and an overflowing one give -1.
    if (ec != std::errc() || end != text.data() + text.size() || length < 0)
        return -1;
    return length;
}
