#pragma once

#include "VUKReachability.h"

#include <atomic>

// The network as a road switches it: while on, every host is a local,
// reachable one; while off, none can be had.
class VUKRoadReachability : public VUKReachability {
public:
    std::atomic<bool> online{true};
    std::optional<std::uint32_t> flagsForHost(const QString &) override
    {
        return online ? std::optional<std::uint32_t>(Reachable | IsLocalAddress) : std::nullopt;
    }
};
