#pragma once

#include <curl/curl.h>

#include <array>
#include <cstddef>
#include <mutex>
#include <vector>

// One pool of connections for every transfer of the process. libcurl keeps
// open connections with the multi handle that ran them (its shared connection
// cache is not safe between threads), so the pool lends out multi handles: a
// transfer borrows one, runs on it alone, and gives it back with its
// connections still open for the next transfer of any thread. Resolved names,
// TLS sessions and cookies are shared by every transfer of the pool, each kind
// under its own lock.
//
// Each transfer has an easy handle of its own, made for it and cleaned up
// after it: libcurl before 8.1 keeps, across the transfers of one easy
// handle, a pointer to the last response header it stored although it frees
// that header when the next transfer starts, so a reply whose first header
// line is folded (starts with a space or a tab) would have it read and
// reallocate freed memory. On a new easy handle such a reply is refused.
class VUKWCurlConnectionPool {
public:
    // One transfer's easy handle, its cookie engine on, and the multi handle
    // that runs it; gives the multi handle back to its pool (cleans it up
    // without one) when it goes.
    class Transfer {
    public:
        Transfer() = default;
        Transfer(Transfer &&other) noexcept;
        Transfer &operator=(Transfer &&other) noexcept;
        ~Transfer();

        // Null when no handle could be made.
        CURL *get() const { return m_easy; }
        explicit operator bool() const { return m_easy != nullptr; }

        // Runs the transfer to its end on the calling thread, as
        // curl_easy_perform does, with the connections of the multi handle.
        CURLcode perform();

    private:
        friend class VUKWCurlConnectionPool;
        Transfer(const VUKWCurlConnectionPool *pool, CURLM *multi, CURLSH *share);
        void release();

        const VUKWCurlConnectionPool *m_pool = nullptr;
        CURLM *m_multi = nullptr;
        CURL *m_easy = nullptr;
    };

    VUKWCurlConnectionPool();
    ~VUKWCurlConnectionPool();
    VUKWCurlConnectionPool(const VUKWCurlConnectionPool &) = delete;
    VUKWCurlConnectionPool &operator=(const VUKWCurlConnectionPool &) = delete;

    // A transfer on the calling thread over the connections of an idle multi
    // handle of the pool when there is one. Null when no handle can be made.
    Transfer borrow() const;
    // A transfer of no pool: its connections close when it goes.
    static Transfer standalone();

private:
    // Idle multi handles kept beyond this many are cleaned up instead.
    static constexpr std::size_t kMaximumIdleHandles = 8;

    void giveBack(CURLM *multi) const;
    static void lock(CURL *transfer, curl_lock_data data, curl_lock_access access, void *pool);
    static void unlock(CURL *transfer, curl_lock_data data, void *pool);

    CURLSH *m_share = nullptr;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> m_locks;
    mutable std::mutex m_idleMutex;
    mutable std::vector<CURLM *> m_idleHandles;
};
