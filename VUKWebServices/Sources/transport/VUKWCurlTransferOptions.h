#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The options every transfer of the library sets on its libcurl handle,
// whether it carries a SOAP exchange or a JSON call: http and https only, no
// signals, no redirect followed, certificates and host names verified
// against the system's store (or, in tests, the one authority given), this
// computer never reached through a proxy, every content encoding libcurl
// knows accepted, and a reply announcing more than `maximumReplySize` bytes
// refused before its body is read.
//
// Each transfer sets these, its own options and its callbacks on an easy
// handle made for it alone.
namespace VUKWCurlTransferOptions {

// Initialises libcurl once per process, before its first handle is made.
void initialiseCurl();

void setSecureDefaults(
    CURL *transfer, const std::optional<std::string> &certificateAuthorityFile, std::int64_t maximumReplySize);

// A list of request header lines as libcurl takes them.
struct HeaderListDeleter {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;
// Adds `line` ("Name: value"); false, with the list unchanged, without memory.
bool appendHeader(HeaderList &list, const char *line);

// libcurl's default HTTP version: HTTP/2 over TLS where it was built with it.
long defaultHttpVersion();

} // namespace VUKWCurlTransferOptions
