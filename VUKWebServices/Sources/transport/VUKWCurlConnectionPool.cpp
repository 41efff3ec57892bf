/*
 * Lends libcurl multi handles to transfers and takes them back for reuse, while a share object
 * carries the data common to all of them. A transfer attaches its easy handle to the borrowed
 * multi handle, drives it until nothing is running and detaches it; the multi handle returns when
 * the transfer object goes. Transfers hold the pool's address, so the pool has to outlive them.
 */
#include "VUKWCurlConnectionPool.h"

#include "VUKWCurlTransferOptions.h"

#include <utility>

namespace {

// The longest wait for the sockets between two turns of a transfer, as
// curl_easy_perform waits: libcurl's own timers (and so the progress
// function, at least once a second) shorten it.
constexpr int kPollMilliseconds = 1000;

} // namespace

VUKWCurlConnectionPool::VUKWCurlConnectionPool()
{
    VUKWCurlTransferOptions::initialiseCurl();
    // Keeps the push_back in giveBack from allocating. It runs from a destructor and a noexcept
    // move assignment, where an exception would end the process.
    m_idleHandles.reserve(kMaximumIdleHandles);
    m_share = curl_share_init();
    // Without a share object the pool still lends handles: borrow passes the null on and the
    // transfers run without the shared data.
    if (!m_share)
        return;
    curl_share_setopt(m_share, CURLSHOPT_LOCKFUNC, &VUKWCurlConnectionPool::lock);
    curl_share_setopt(m_share, CURLSHOPT_UNLOCKFUNC, &VUKWCurlConnectionPool::unlock);
    // The lock callbacks are static and find the mutexes through this address.
    curl_share_setopt(m_share, CURLSHOPT_USERDATA, this);
    for (const curl_lock_data data : {CURL_LOCK_DATA_DNS, CURL_LOCK_DATA_SSL_SESSION, CURL_LOCK_DATA_COOKIE})
        curl_share_setopt(m_share, CURLSHOPT_SHARE, data);
}

VUKWCurlConnectionPool::~VUKWCurlConnectionPool()
{
    {
        std::lock_guard lock(m_idleMutex);
        for (CURLM *multi : m_idleHandles)
            curl_multi_cleanup(multi);
        m_idleHandles.clear();
    }
    // A pool still in use (a transfer running while the process ends) is left
    // to the process's end rather than pulled from under the transfer.
    if (m_share)
        curl_share_cleanup(m_share);
}

VUKWCurlConnectionPool::Transfer VUKWCurlConnectionPool::borrow() const
{
    CURLM *multi = nullptr;
    {
        std::lock_guard lock(m_idleMutex);
        if (!m_idleHandles.empty()) {
            // The handle returned last is lent first, so its connections have been idle for the
            // shortest time.
            multi = m_idleHandles.back();
            m_idleHandles.pop_back();
        }
    }
    return Transfer(this, multi ? multi : curl_multi_init(), m_share);
}

VUKWCurlConnectionPool::Transfer VUKWCurlConnectionPool::standalone()
{
    VUKWCurlTransferOptions::initialiseCurl();
    return Transfer(nullptr, curl_multi_init(), nullptr);
}

void VUKWCurlConnectionPool::giveBack(CURLM *multi) const
{
    {
        std::lock_guard lock(m_idleMutex);
        if (m_idleHandles.size() < kMaximumIdleHandles) {
            m_idleHandles.push_back(multi); // within the capacity reserved
            return;
        }
    }
    // With 8 handles idle, a ninth one returned ends here and its connections close. This happens
    // outside the lock, so other threads can borrow meanwhile.
    curl_multi_cleanup(multi);
}

void VUKWCurlConnectionPool::lock(CURL *, curl_lock_data data, curl_lock_access, void *pool)
{
    // The kind of data is the index of its mutex. The access argument is ignored, so readers
    // exclude each other too.
    static_cast<VUKWCurlConnectionPool *>(pool)->m_locks[data].lock();
}

void VUKWCurlConnectionPool::unlock(CURL *, curl_lock_data data, void *pool)
{
    static_cast<VUKWCurlConnectionPool *>(pool)->m_locks[data].unlock();
}

VUKWCurlConnectionPool::Transfer::Transfer(const VUKWCurlConnectionPool *pool, CURLM *multi, CURLSH *share)
    : m_pool(pool), m_multi(multi)
{
    if (!m_multi)
        return;
    m_easy = curl_easy_init();
    // The multi handle stays in m_multi even without an easy handle, and release still returns it.
    if (!m_easy)
        return;
    if (share)
        curl_easy_setopt(m_easy, CURLOPT_SHARE, share);
    // Cookies in memory only.
    curl_easy_setopt(m_easy, CURLOPT_COOKIEFILE, "");
}

VUKWCurlConnectionPool::Transfer::Transfer(Transfer &&other) noexcept
    : m_pool(std::exchange(other.m_pool, nullptr)),
      m_multi(std::exchange(other.m_multi, nullptr)),
      m_easy(std::exchange(other.m_easy, nullptr))
{
}

VUKWCurlConnectionPool::Transfer &VUKWCurlConnectionPool::Transfer::operator=(Transfer &&other) noexcept
{
    if (this != &other) {
        release();
        m_pool = std::exchange(other.m_pool, nullptr);
        m_multi = std::exchange(other.m_multi, nullptr);
        m_easy = std::exchange(other.m_easy, nullptr);
    }
    return *this;
}

VUKWCurlConnectionPool::Transfer::~Transfer()
{
    release();
}

void VUKWCurlConnectionPool::Transfer::release()
{
    // The easy handle goes first: once the multi handle is given back, another thread may already
    // be running on it.
    if (m_easy)
        curl_easy_cleanup(m_easy);
    m_easy = nullptr;
    if (m_multi && m_pool)
        m_pool->giveBack(m_multi);
    else if (m_multi)
        curl_multi_cleanup(m_multi);
    // Cleared so that a second release, such as the destructor's after a move assignment, does
    // nothing.
    m_multi = nullptr;
    m_pool = nullptr;
}

CURLcode VUKWCurlConnectionPool::Transfer::perform()
{
    if (!m_easy)
        return CURLE_FAILED_INIT;
    CURLMcode status = curl_multi_add_handle(m_multi, m_easy);
    if (status != CURLM_OK)
        return status == CURLM_OUT_OF_MEMORY ? CURLE_OUT_OF_MEMORY : CURLE_FAILED_INIT;
    // Starts at 1 so that the loop makes at least one turn, which is what starts the transfer.
    int running = 1;
    while (status == CURLM_OK && running > 0) {
        status = curl_multi_perform(m_multi, &running);
        if (status == CURLM_OK && running > 0)
            status = curl_multi_poll(m_multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
    // A transfer the multi handle could not run to its end failed for a
    // reason of the process, not of the peer.
    CURLcode result = status == CURLM_OUT_OF_MEMORY ? CURLE_OUT_OF_MEMORY : CURLE_FAILED_INIT;
    // The result starts as a failure and is replaced only if the loop ended without a multi error,
    // so an interrupted transfer cannot pass for a success.
    int queued = 0;
    while (const CURLMsg *message = curl_multi_info_read(m_multi, &queued)) {
        if (status == CURLM_OK && message->msg == CURLMSG_DONE && message->easy_handle == m_easy)
            result = message->data.result;
    }
    // Comes after the reading, since removal discards the handle's pending message. It also leaves
    // the multi handle free of this transfer before the next one borrows it.
    curl_multi_remove_handle(m_multi, m_easy);
    return result;
}
