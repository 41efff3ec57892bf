/*
 * Judges whether a host can be reached by resolving its name; no connection to it is opened. The
 * flags come from a recent cache entry or from a look-up on a detached thread, awaited no longer
 * than the given timeout. Missing flags count as unreachable, while zero flags mean that the name
 * did not resolve.
 */
#include "VUKReachability.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <condition_variable>
#include <mutex>
#include <thread>

bool VUKReachability::isHostReachable(const QString &host)
{
    if (host.isEmpty())
        return false;
    const std::optional<std::uint32_t> flags = flagsForHost(host);
    return flags && isConnectedWithFlags(*flags);
}

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto CacheLifetime = std::chrono::seconds(5);

bool isLoopback(const sockaddr *address)
{
    // The top byte in host order decides, so the whole 127 block counts as loopback.
    if (address->sa_family == AF_INET)
        return (ntohl(reinterpret_cast<const sockaddr_in *>(address)->sin_addr.s_addr) >> 24) == 127;
    if (address->sa_family == AF_INET6)
        return IN6_IS_ADDR_LOOPBACK(&reinterpret_cast<const sockaddr_in6 *>(address)->sin6_addr);
    return false;
}

std::uint32_t resolve(const QByteArray &host)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (getaddrinfo(host.constData(), nullptr, &hints, &found) != 0 || !found)
        return 0;
    std::uint32_t flags = VUKReachability::Reachable;
    // One loopback entry among several is enough to mark the host as local.
    for (const addrinfo *entry = found; entry; entry = entry->ai_next)
        if (entry->ai_addr && isLoopback(entry->ai_addr))
            flags |= VUKReachability::IsLocalAddress;
    freeaddrinfo(found);
    return flags;
}

// One look-up shared by the thread that resolves and the thread that waits;
// whichever ends last frees it, so a look-up that outlives its wait is harmless.
struct Lookup {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<std::uint32_t> flags;
};

} // namespace

struct VUKHostReachability::Cache {
    QMutex mutex;
    struct Entry {
        std::uint32_t flags;
        Clock::time_point when;
    };
    QHash<QString, Entry> entries;
};

VUKHostReachability::VUKHostReachability(std::chrono::milliseconds timeout)
    : m_timeout(timeout), m_cache(std::make_unique<Cache>())
{
}

VUKHostReachability::~VUKHostReachability() = default;

std::optional<std::uint32_t> VUKHostReachability::flagsForHost(const QString &host)
{
    const QString name = host.toLower();
    if (name.isEmpty())
        return std::nullopt;
    if (name == QLatin1String("invalid") || name.endsWith(QLatin1String(".invalid")))
        return 0u;
    {
        // The lock ends with this block, so a slow look-up holds up no other caller; two callers
        // may then resolve the same name at once.
        QMutexLocker locker(&m_cache->mutex);
        const auto entry = m_cache->entries.constFind(name);
        if (entry != m_cache->entries.cend() && Clock::now() - entry->when < CacheLifetime)
            return entry->flags;
    }
    auto lookup = std::make_shared<Lookup>();
    // The thread owns its copies of the name and the shared look-up, since it may outlive this
    // call.
    std::thread([lookup, host = name.toUtf8()] {
        const std::uint32_t flags = resolve(host);
        std::lock_guard lock(lookup->mutex);
        lookup->flags = flags;
        lookup->done.notify_all();
    }).detach();
    std::unique_lock lock(lookup->mutex);
    // The predicate also covers a look-up that finished before the wait began. A timeout caches
    // nothing, so the next call resolves afresh.
    if (!lookup->done.wait_for(lock, m_timeout, [&] { return lookup->flags.has_value(); }))
        return std::nullopt;
    const std::uint32_t flags = *lookup->flags;
    lock.unlock();
    QMutexLocker locker(&m_cache->mutex);
    // A failed look-up is cached too, as 0.
    m_cache->entries.insert(name, {flags, Clock::now()});
    return flags;
}
