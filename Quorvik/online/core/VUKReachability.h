#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

// Whether a host can be reached, told by flags in the form the sign-in's
// rule reads: reachable 0x2, connection required 0x4, connection on traffic
// 0x8, intervention required 0x10, local address 0x10000, direct 0x20000.
// The rule itself is a pure function; where the flags come from is a seam,
// so tests give the flags they need.
class VUKReachability {
public:
    enum Flag : std::uint32_t {
        Reachable = 0x2,
        ConnectionRequired = 0x4,
        ConnectionOnTraffic = 0x8,
        InterventionRequired = 0x10,
        IsLocalAddress = 0x10000,
        IsDirect = 0x20000,
    };

    virtual ~VUKReachability() = default;

    // Connected when the flags hold the local-address or the direct bit, or
    // when, of the reachable and the three "required" bits, exactly the
    // reachable bit is set.
    static constexpr bool isConnectedWithFlags(std::uint32_t flags)
    {
        return (flags & (IsLocalAddress | IsDirect)) != 0 || (flags & 0x1E) == Reachable;
    }

    // The flags of the host; none when they cannot be had.
    virtual std::optional<std::uint32_t> flagsForHost(const QString &host) = 0;

    // The rule over flagsForHost(); no for an empty host or no flags.
    bool isHostReachable(const QString &host);
};

// Reachability by name resolution, on this machine: a host that resolves to
// a loopback address gives "local address" with "reachable", any other that
// resolves gives "reachable", one that does not resolve none of them.
// Resolution runs on a worker thread and is waited for at most `timeout`; a
// host under ".invalid" never resolves and is not looked up. Answers are
// kept for a few seconds, so frequent calls cost nothing. Any thread.
class VUKHostReachability : public VUKReachability {
public:
    explicit VUKHostReachability(std::chrono::milliseconds timeout = std::chrono::seconds(3));
    ~VUKHostReachability() override;
    std::optional<std::uint32_t> flagsForHost(const QString &host) override;

private:
    struct Cache;
    std::chrono::milliseconds m_timeout;
    std::unique_ptr<Cache> m_cache;
};
