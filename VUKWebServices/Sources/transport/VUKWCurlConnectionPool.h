#pragma once

#include <curl/curl.h>

#include <array>
#include <mutex>

// One pool of connections for every transfer that attaches to it: open
// connections (kept alive between calls), resolved names, TLS sessions and
// cookies are shared by the transfers of all threads, each kind under its
// own lock. Transfers are attached with `attach` and use the pool until their
// handle is cleaned up.
class VUKWCurlConnectionPool {
public:
    VUKWCurlConnectionPool();
    ~VUKWCurlConnectionPool();
    VUKWCurlConnectionPool(const VUKWCurlConnectionPool &) = delete;
    VUKWCurlConnectionPool &operator=(const VUKWCurlConnectionPool &) = delete;

    // False when the pool could not be made; the transfer then runs alone.
    bool attach(CURL *transfer) const;

private:
    static void lock(CURL *transfer, curl_lock_data data, curl_lock_access access, void *pool);
    static void unlock(CURL *transfer, curl_lock_data data, void *pool);

    CURLSH *m_share = nullptr;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> m_locks;
};
