#pragma once

#include <curl/curl.h>

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

// One pool of connections for every transfer of the process. libcurl keeps
// open connections with each easy handle (its shared connection cache is not
// safe between threads), so the pool lends out easy handles: a transfer
// borrows one, runs on it alone, and gives it back with its connections still
// open for the next transfer of any thread. Resolved names, TLS sessions and
// cookies are shared by every handle of the pool, each kind under its own
// lock.
//
// A handle is not reset between transfers (libcurl's reset drops, and so
// leaks, the list that keeps a handle's cookie engine on): it keeps the
// options of its last transfer, and every transfer sets each option it
// relies on.
class VUKWCurlConnectionPool {
public:
    // Gives a borrowed handle back to its pool (cleans it up without one).
    struct HandleReturner {
        const VUKWCurlConnectionPool *pool = nullptr;
        void operator()(CURL *handle) const;
    };
    using Handle = std::unique_ptr<CURL, HandleReturner>;

    VUKWCurlConnectionPool();
    ~VUKWCurlConnectionPool();
    VUKWCurlConnectionPool(const VUKWCurlConnectionPool &) = delete;
    VUKWCurlConnectionPool &operator=(const VUKWCurlConnectionPool &) = delete;

    // An easy handle for one transfer on the calling thread, its cookie
    // engine on: an idle one of the pool when there is one. Null when no
    // handle can be made.
    Handle borrow() const;
    // A handle of no pool, cleaned up after its one transfer.
    static Handle standalone();

private:
    static Handle makeHandle(CURLSH *share, const VUKWCurlConnectionPool *pool);
    // Idle handles kept beyond this many are cleaned up instead.
    static constexpr std::size_t kMaximumIdleHandles = 8;

    void giveBack(CURL *handle) const;
    static void lock(CURL *transfer, curl_lock_data data, curl_lock_access access, void *pool);
    static void unlock(CURL *transfer, curl_lock_data data, void *pool);

    CURLSH *m_share = nullptr;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> m_locks;
    mutable std::mutex m_idleMutex;
    mutable std::vector<CURL *> m_idleHandles;
};
