/*
 * Checks that versions are ordered by their three parts with -1, 0 or 1 as the answer, first
 * between given pairs and then for the running system.
 */
#include "VUKProcessInfoAdditions.h"

#include <gtest/gtest.h>

using namespace VUKProcessInfoAdditions;

TEST(VUKProcessInfoAdditionsTest, VersionsCompareByMajorThenMinorThenPatch)
{
    struct Case {
        OperatingSystemVersion running, given;
        std::int64_t expected;
    };
    // An earlier part outweighs all later ones: 11.0.0 is newer than 10.99.99.
    const Case cases[] = {
        {{10, 9, 5}, {10, 10, 0}, -1},
        {{10, 10, 0}, {10, 10, 0}, 0},
        {{10, 11, 0}, {10, 10, 0}, 1},
        {{10, 10, 1}, {10, 10, 0}, 1},
        {{10, 10, 0}, {10, 10, 1}, -1},
        {{11, 0, 0}, {10, 99, 99}, 1},
        {{9, 99, 99}, {10, 0, 0}, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(compareVersions(c.running, c.given), c.expected)
            << c.running.major << "." << c.running.minor << "." << c.running.patch;
}

TEST(VUKProcessInfoAdditionsTest, RunningSystemIsNewerThanTheVersionsCallersAsk)
{
    EXPECT_EQ(compareOperatingSystemVersionWithMajor(10, 10, 0), 1);
    EXPECT_EQ(compareOperatingSystemVersionWithMajor(10, 9, 0), 1);
    // Even 99.0.0 counts as older than the running system.
    EXPECT_EQ(compareOperatingSystemVersionWithMajor(99, 0, 0), 1);
}
