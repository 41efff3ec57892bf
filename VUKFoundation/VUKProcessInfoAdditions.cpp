/*
 * Compares version triples by scanning for the first part that differs; the question about the
 * running system goes through that same scan with maximum values in place of a real system
 * version.
 */
#include "VUKProcessInfoAdditions.h"

#include <limits>

namespace VUKProcessInfoAdditions {

std::int64_t compareVersions(const OperatingSystemVersion &running, const OperatingSystemVersion &given)
{
    const std::uint64_t left[] = {running.major, running.minor, running.patch};
    const std::uint64_t right[] = {given.major, given.minor, given.patch};
    for (int i = 0; i < 3; ++i) {
        // 10.2.0 against 9.9.9 gives 1 at the major number; the later parts are not looked at.
        if (left[i] != right[i])
            return left[i] < right[i] ? -1 : 1;
    }
    return 0;
}

std::int64_t compareOperatingSystemVersionWithMajor(std::uint64_t major, std::uint64_t minor, std::uint64_t patch)
{
    constexpr std::uint64_t newest = std::numeric_limits<std::uint64_t>::max();
    return compareVersions({newest, newest, newest}, {major, minor, patch});
}

} // namespace VUKProcessInfoAdditions
