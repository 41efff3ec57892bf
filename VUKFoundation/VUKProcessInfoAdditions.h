#pragma once

#include <cstdint>

// The running operating system's version, compared with a given one.
namespace VUKProcessInfoAdditions {

struct OperatingSystemVersion {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
};

// -1 when `running` is older than `given`, 0 when equal, 1 when newer: major,
// then minor, then patch decide.
std::int64_t compareVersions(const OperatingSystemVersion &running, const OperatingSystemVersion &given);

// The callers ask whether the system is at least the first version that had a
// platform service they use; on Linux every such service is there, so the
// running system answers as newer than every version asked about (1), unless
// asked about the largest version there is.
std::int64_t compareOperatingSystemVersionWithMajor(std::uint64_t major, std::uint64_t minor, std::uint64_t patch);

} // namespace VUKProcessInfoAdditions
