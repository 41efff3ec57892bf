#include "VUKWCurlConnectionPool.h"

#include "VUKWCurlTransferOptions.h"

VUKWCurlConnectionPool::VUKWCurlConnectionPool()
{
    VUKWCurlTransferOptions::initialiseCurl();
    m_idleHandles.reserve(kMaximumIdleHandles);
    m_share = curl_share_init();
    if (!m_share)
        return;
    curl_share_setopt(m_share, CURLSHOPT_LOCKFUNC, &VUKWCurlConnectionPool::lock);
    curl_share_setopt(m_share, CURLSHOPT_UNLOCKFUNC, &VUKWCurlConnectionPool::unlock);
    curl_share_setopt(m_share, CURLSHOPT_USERDATA, this);
    for (const curl_lock_data data : {CURL_LOCK_DATA_DNS, CURL_LOCK_DATA_SSL_SESSION, CURL_LOCK_DATA_COOKIE})
        curl_share_setopt(m_share, CURLSHOPT_SHARE, data);
}

VUKWCurlConnectionPool::~VUKWCurlConnectionPool()
{
    {
        std::lock_guard lock(m_idleMutex);
        for (CURL *handle : m_idleHandles)
            curl_easy_cleanup(handle);
        m_idleHandles.clear();
    }
    // A pool still in use (a transfer running while the process ends) is left
    // to the process's end rather than pulled from under the transfer.
    if (m_share)
        curl_share_cleanup(m_share);
}

VUKWCurlConnectionPool::Handle VUKWCurlConnectionPool::borrow() const
{
    {
        std::lock_guard lock(m_idleMutex);
        if (!m_idleHandles.empty()) {
            CURL *handle = m_idleHandles.back();
            m_idleHandles.pop_back();
            return Handle(handle, HandleReturner{this});
        }
    }
    return makeHandle(m_share, this);
}

VUKWCurlConnectionPool::Handle VUKWCurlConnectionPool::standalone()
{
    VUKWCurlTransferOptions::initialiseCurl();
    return makeHandle(nullptr, nullptr);
}

VUKWCurlConnectionPool::Handle VUKWCurlConnectionPool::makeHandle(CURLSH *share, const VUKWCurlConnectionPool *pool)
{
    Handle handle(curl_easy_init(), HandleReturner{pool});
    if (!handle)
        return handle;
    if (share)
        curl_easy_setopt(handle.get(), CURLOPT_SHARE, share);
    // Cookies in memory only; set once, as each setting adds to a list the
    // handle keeps until it is cleaned up.
    curl_easy_setopt(handle.get(), CURLOPT_COOKIEFILE, "");
    return handle;
}

void VUKWCurlConnectionPool::giveBack(CURL *handle) const
{
    {
        std::lock_guard lock(m_idleMutex);
        if (m_idleHandles.size() < kMaximumIdleHandles) {
            m_idleHandles.push_back(handle); // within the capacity reserved
            return;
        }
    }
    curl_easy_cleanup(handle);
}

void VUKWCurlConnectionPool::HandleReturner::operator()(CURL *handle) const
{
    if (pool)
        pool->giveBack(handle);
    else
        curl_easy_cleanup(handle);
}

void VUKWCurlConnectionPool::lock(CURL *, curl_lock_data data, curl_lock_access, void *pool)
{
    static_cast<VUKWCurlConnectionPool *>(pool)->m_locks[data].lock();
}

void VUKWCurlConnectionPool::unlock(CURL *, curl_lock_data data, void *pool)
{
    static_cast<VUKWCurlConnectionPool *>(pool)->m_locks[data].unlock();
}
