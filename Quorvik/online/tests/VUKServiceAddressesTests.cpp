/*
 * Checks how the keying, statistics and news addresses are chosen when several sources offer one.
 * Each test sets up some of environment variable, preference, staging switch and shipped bundle
 * entry, then compares the address that comes back. Environment variables belong to the whole
 * process, so a scoped object sets each one and removes it before the next case reads it.
 */
#include "VUKServiceAddresses.h"

#include "VUKBundle.h"
#include "VUKTestEnvironment.h"
#include "VUKUserDefaults.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Holds a variable for one scope. A null value sets nothing, which is how a row asks for the
// variable to be absent; the destructor unsets the name in either case.
struct EnvironmentVariable {
    EnvironmentVariable(const char *name, const QByteArray &value) : m_name(name)
    {
        if (!value.isNull())
            qputenv(name, value);
    }
    ~EnvironmentVariable() { qunsetenv(m_name); }
    // Only the pointer is kept, so the name must outlive the object.
    const char *m_name;
};

struct AddressCase {
    const char *fault;
    QByteArray environment; // null: unset
    QString preference; // null: unset
    bool staging;
    // What the keying address must be; "bundle" for the shipped one.
    QString expected;
};

} // namespace

// From strongest to weakest the order is environment, preference, staging switch, shipped address.
// The last row falls through two steps: the environment's address has no host, the preference is
// ftp, so the shipped one is left.
TEST(VUKServiceAddressesTest, EachSourceWinsOverTheOnesBelowItAndUnusableAddressesArePassedOver)
{
    const VUKBundle &bundle = VUKBundle::mainBundle();
    const QString shipped = bundle.objectForInfoDictionaryKey(VUKServiceAddresses::KeyingKey).toString();
    // Without this check a missing bundle entry would make both sides of the fall-back rows empty,
    // and they would agree without proving anything.
    ASSERT_TRUE(shipped.startsWith(QStringLiteral("https://")));
    const QString staging = QStringLiteral("https://keying-staging.quorvik.org/ws/Ostrel");
    const AddressCase cases[] = {
        {"nothing set must give the shipped address", {}, {}, false, shipped},
        {"the preference must win over the shipped address", {}, "http://127.0.0.1:8080/ws/Ostrel", false,
            "http://127.0.0.1:8080/ws/Ostrel"},
        {"the environment must win over the preference", "http://127.0.0.1:9/o.asmx", "http://127.0.0.1:8080/ws/Ostrel",
            true, "http://127.0.0.1:9/o.asmx"},
        {"the staging switch must win over the shipped address", {}, {}, true, staging},
        {"an address of the preference must win over the staging switch", {}, "http://127.0.0.1:8080/x", true,
            "http://127.0.0.1:8080/x"},
        {"a file address must be passed over", "file:///etc/passwd", {}, false, shipped},
        {"an address without a host must be passed over", "http:///nohost", "ftp://example.org/x", false, shipped},
    };
    for (const AddressCase &row : cases) {
        const QString file = VUKTestEnvironment::homePath() + QStringLiteral("/addresses.conf");
        // A preference left from the row before would win over the staging switch and spoil the
        // fourth row.
        QFile::remove(file);
        VUKUserDefaults defaults(file);
        if (!row.preference.isNull())
            defaults.setObject(VUKServiceAddresses::KeyingKey, row.preference);
        defaults.setObject(VUKServiceAddresses::StagingKey, row.staging);
        // Declared inside the loop so that it is unset before the next row starts.
        EnvironmentVariable variable(VUKServiceAddresses::KeyingVariable, row.environment);
        EXPECT_EQ(VUKServiceAddresses::keyingServiceURL(bundle, defaults).toString(), row.expected) << row.fault;
    }
}

TEST(VUKServiceAddressesTest, TheStatisticsServiceHasItsOwnVariableAndStagingPath)
{
    const VUKBundle &bundle = VUKBundle::mainBundle();
    VUKUserDefaults defaults(VUKTestEnvironment::homePath() + QStringLiteral("/statistics.conf"));
    // Set for the whole test to show that the keying variable does not touch the statistics
    // address.
    EnvironmentVariable keying(VUKServiceAddresses::KeyingVariable, "http://127.0.0.1:9/o.asmx");
    EXPECT_EQ(VUKServiceAddresses::statisticsServiceURL(bundle, defaults).toString(),
        bundle.objectForInfoDictionaryKey(VUKServiceAddresses::StatisticsKey).toString());
    defaults.setObject(VUKServiceAddresses::StagingKey, true);
    EXPECT_EQ(VUKServiceAddresses::statisticsServiceURL(bundle, defaults).toString(),
        QStringLiteral("https://keying-staging.quorvik.org/ws/OstrelStats"));
    // The staging switch is still on here, and port 10 occurs only in this address, so the port
    // alone shows which source won.
    EnvironmentVariable statistics(VUKServiceAddresses::StatisticsVariable, "http://127.0.0.1:10/s.asmx");
    EXPECT_EQ(VUKServiceAddresses::statisticsServiceURL(bundle, defaults).port(), 10);
}

TEST(VUKServiceAddressesTest, TheNewsComeFromALocalServiceWhenTheProgramIsPointedAtOne)
{
    const QString shipped = VUKBundle::text(QStringLiteral("NewsUrl"));
    ASSERT_TRUE(shipped.startsWith(QStringLiteral("https://")));
    struct Case {
        const char *fault;
        QByteArray environment; // null: unset
        QString expected;
    };
    const Case cases[] = {
        {"the demonstration's news tab names an outside address", "http://127.0.0.1:8080/news",
            QStringLiteral("http://127.0.0.1:8080/news")},
        {"the program's own news are lost", {}, shipped},
        {"a file address is shown as the news", "file:///etc/passwd", shipped},
        {"an address without a host is shown as the news", "http:///news", shipped},
    };
    for (const Case &c : cases) {
        // The shipped address goes in as an argument and must come back unchanged when the
        // variable is unset or unusable.
        EnvironmentVariable variable(VUKServiceAddresses::NewsVariable, c.environment);
        EXPECT_EQ(VUKServiceAddresses::newsAddress(shipped), c.expected) << c.fault;
    }
}
