#include "VUKWCurlConnectionPool.h"

namespace {

// libcurl is initialised once per process, before the first handle is made.
void initialiseCurl()
{
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)initialised;
}

} // namespace

VUKWCurlConnectionPool::VUKWCurlConnectionPool()
{
    initialiseCurl();
    m_share = curl_share_init();
    if (!m_share)
        return;
    curl_share_setopt(m_share, CURLSHOPT_LOCKFUNC, &VUKWCurlConnectionPool::lock);
    curl_share_setopt(m_share, CURLSHOPT_UNLOCKFUNC, &VUKWCurlConnectionPool::unlock);
    curl_share_setopt(m_share, CURLSHOPT_USERDATA, this);
    for (const curl_lock_data data :
        {CURL_LOCK_DATA_CONNECT, CURL_LOCK_DATA_DNS, CURL_LOCK_DATA_SSL_SESSION, CURL_LOCK_DATA_COOKIE})
        curl_share_setopt(m_share, CURLSHOPT_SHARE, data);
}

VUKWCurlConnectionPool::~VUKWCurlConnectionPool()
{
    // A pool still in use (a transfer running while the process ends) is left
    // to the process's end rather than pulled from under the transfer.
    if (m_share)
        curl_share_cleanup(m_share);
}

bool VUKWCurlConnectionPool::attach(CURL *transfer) const
{
    return m_share && curl_easy_setopt(transfer, CURLOPT_SHARE, m_share) == CURLE_OK;
}

void VUKWCurlConnectionPool::lock(CURL *, curl_lock_data data, curl_lock_access, void *pool)
{
    static_cast<VUKWCurlConnectionPool *>(pool)->m_locks[data].lock();
}

void VUKWCurlConnectionPool::unlock(CURL *, curl_lock_data data, void *pool)
{
    static_cast<VUKWCurlConnectionPool *>(pool)->m_locks[data].unlock();
}
