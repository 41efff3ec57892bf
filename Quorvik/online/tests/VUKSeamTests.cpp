#include "VUKLoginSignature.h"
#include "VUKOnlineTestTools.h"
#include "VUKReachability.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

using Persistence = VUKURLCredential::Persistence;

struct FlagCase {
    std::uint32_t flags;
    bool connected;
};

class VUKReachabilityFlagTest : public testing::TestWithParam<FlagCase> { };

TEST_P(VUKReachabilityFlagTest, FollowsTheRule)
{
    EXPECT_EQ(VUKReachability::isConnectedWithFlags(GetParam().flags), GetParam().connected)
        << std::hex << GetParam().flags;
}

INSTANTIATE_TEST_SUITE_P(Table, VUKReachabilityFlagTest,
    testing::Values(FlagCase{0x2, true}, // reachable
        FlagCase{0x6, false}, // reachable, but a connection is required
        FlagCase{0xA, false}, // a connection on traffic
        FlagCase{0x12, false}, // intervention required
        FlagCase{0x10002, true}, // a local address
        FlagCase{0x10000, true}, // a local address alone
        FlagCase{0x20000, true}, // direct
        FlagCase{0x3, true}, // the transient bit does not count
        FlagCase{0, false}));

TEST(VUKHostReachability, ResolvesLoopbackAsLocalAndNeverAsksForInvalidHosts)
{
    VUKHostReachability reachability(std::chrono::seconds(2));
    const auto local = reachability.flagsForHost(QStringLiteral("localhost"));
    ASSERT_TRUE(local);
    EXPECT_TRUE(*local & VUKReachability::IsLocalAddress);
    EXPECT_TRUE(reachability.isHostReachable(QStringLiteral("127.0.0.1")));

    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(reachability.isHostReachable(QStringLiteral("keying.example.invalid")));
    EXPECT_LT(timer.elapsed(), 100);
    EXPECT_FALSE(reachability.isHostReachable(QString()));
}

TEST(VUKLoginSignature, IsTheSha256OfUserAndPasswordTogether)
{
    const VUKURLCredential credential("tester", "test-token", Persistence::Permanent);
    const auto sum = VUKOnlineTestTools::run("sha256sum", {}, "testertest-token");
    ASSERT_EQ(sum.exitCode, 0);
    EXPECT_EQ(VUKLoginSignature::of(credential).toHex(), sum.output.left(64));

    EXPECT_TRUE(VUKLoginSignature::matches(credential, VUKLoginSignature::of(credential)));
    EXPECT_FALSE(VUKLoginSignature::matches(
        VUKURLCredential("tester", "changed-token", Persistence::Permanent), VUKLoginSignature::of(credential)));
    EXPECT_FALSE(VUKLoginSignature::matches(credential, {}));
    EXPECT_FALSE(VUKLoginSignature::matches(credential, VUKLoginSignature::of(credential).left(31)));
    EXPECT_TRUE(VUKLoginSignature::of(VUKURLCredential("tester", QString(), Persistence::Permanent)).isEmpty());
}

} // namespace
