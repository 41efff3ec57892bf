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

// Checked against independent implementations: Python's scrypt for the
// present form, the sha256sum command for the earlier one, which still
// matches once.
TEST(VUKLoginSignature, IsScryptOfUserAndPasswordTogetherWithItsOwnSalt)
{
    const VUKURLCredential credential("tester", "test-token", Persistence::Permanent);
    const QByteArray signature = VUKLoginSignature::of(credential);
    const auto derived = VUKOnlineTestTools::python(QStringLiteral(R"(
import base64, hashlib, struct, sys
scheme, log_n, r, p, salt, key = sys.argv[1].split("$")
ours = hashlib.scrypt(struct.pack(">I", 6) + b"tester" + b"test-token", salt=base64.b64decode(salt), n=1 << int(log_n), r=int(r), p=int(p),
                      maxmem=64 << 20, dklen=32)
print(scheme, log_n, r, p, len(base64.b64decode(salt)), ours == base64.b64decode(key))
)"),
        {QString::fromLatin1(signature)});
    ASSERT_EQ(derived.exitCode, 0) << derived.errors.toStdString();
    EXPECT_EQ(derived.output.trimmed(), "scrypt 15 8 1 16 True");

    const auto sum = VUKOnlineTestTools::run("sha256sum", {}, "testertest-token");
    ASSERT_EQ(sum.exitCode, 0);
    const QByteArray earlier = QByteArray::fromHex(sum.output.left(64));
    EXPECT_TRUE(VUKLoginSignature::matches(credential, earlier));
    EXPECT_TRUE(VUKLoginSignature::needsReplacing(earlier));
    EXPECT_FALSE(VUKLoginSignature::matches(credential, earlier.left(31)));
    EXPECT_FALSE(VUKLoginSignature::needsReplacing(signature));
}

} // namespace
