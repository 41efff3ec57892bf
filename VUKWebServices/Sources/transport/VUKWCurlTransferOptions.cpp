#include "VUKWCurlTransferOptions.h"

#include <cstdlib>

namespace {

// Loopback never goes through a proxy; other hosts follow the proxy
// variables of the environment, as the platform's own sessions do.
std::string noProxyHosts()
{
    std::string hosts = "localhost,127.0.0.0/8,::1";
    for (const char *name : {"no_proxy", "NO_PROXY"}) {
        if (const char *value = std::getenv(name); value && *value) {
            hosts += ',';
            hosts += value;
            break;
        }
    }
    return hosts;
}

// libcurl's default certificate authorities (the system's store): null when
// it has no built-in bundle and reads the certificate folder instead.
const char *systemCertificateStore(CURL *transfer)
{
    char *path = nullptr;
    return curl_easy_getinfo(transfer, CURLINFO_CAINFO, &path) == CURLE_OK ? path : nullptr;
}

} // namespace

namespace VUKWCurlTransferOptions {

void initialiseCurl()
{
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)initialised;
}

void setSecureDefaults(
    CURL *transfer, const std::optional<std::string> &certificateAuthorityFile, std::int64_t maximumReplySize)
{
    const std::string noProxy = noProxyHosts(); // libcurl keeps a copy
    curl_easy_setopt(transfer, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(transfer, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(transfer, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(transfer, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(transfer, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(transfer, CURLOPT_CAINFO,
        certificateAuthorityFile ? certificateAuthorityFile->c_str() : systemCertificateStore(transfer));
    curl_easy_setopt(transfer, CURLOPT_NOPROXY, noProxy.c_str());
    curl_easy_setopt(transfer, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(transfer, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maximumReplySize));
}

bool appendHeader(HeaderList &list, const char *line)
{
    curl_slist *grown = curl_slist_append(list.get(), line);
    if (!grown)
        return false;
    (void)list.release();
    list.reset(grown);
    return true;
}

long defaultHttpVersion()
{
    const curl_version_info_data *info = curl_version_info(CURLVERSION_NOW);
    return static_cast<long>(
        info && (info->features & CURL_VERSION_HTTP2) ? CURL_HTTP_VERSION_2TLS : CURL_HTTP_VERSION_1_1);
}

} // namespace VUKWCurlTransferOptions
