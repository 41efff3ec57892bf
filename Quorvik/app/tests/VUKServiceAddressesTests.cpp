/*
 * Checks which source supplies the keying service's address by adding one source at a time: the
 * bundle's value, then a stored preference, then an environment variable that lives for one block.
 */
#include "VUKServiceAddresses.h"

#include "VUKBundle.h"
#include "VUKTestEnvironment.h"
#include "VUKUserDefaults.h"

#include <gtest/gtest.h>

namespace {

// Sets the variable for the enclosing block only. The destructor unsets it and restores no earlier
// value. m_name keeps the caller's pointer, so the name must outlive the object, as a string
// literal does.
struct EnvironmentVariable {
    EnvironmentVariable(const char *name, const QByteArray &value) : m_name(name) { qputenv(name, value); }
    ~EnvironmentVariable() { qunsetenv(m_name); }
    const char *m_name;
};

} // namespace

TEST(VUKServiceAddressesTest, TheEnvironmentWinsOverThePreferenceWhichWinsOverTheBundle)
{
    VUKUserDefaults defaults(VUKTestEnvironment::homePath() + QStringLiteral("/prefs.conf"));
    const VUKBundle &bundle = VUKBundle::mainBundle();
    const QUrl shipped = VUKServiceAddresses::keyingServiceURL(bundle, defaults);
    EXPECT_EQ(shipped.toString(), bundle.objectForInfoDictionaryKey(QStringLiteral("OstrelServiceURL")).toString());
    EXPECT_EQ(shipped.scheme(), QStringLiteral("https"));

    defaults.setObject(QStringLiteral("OstrelServiceURL"), QStringLiteral("http://127.0.0.1:8080/ws/Ostrel"));
    EXPECT_EQ(VUKServiceAddresses::keyingServiceURL(bundle, defaults), QUrl("http://127.0.0.1:8080/ws/Ostrel"));
    {
        EnvironmentVariable variable(
            "QUORVIK_SERVICE_URL", "http://127.0.0.1:9/ostrelwebservice/ostrelwebservice.asmx");
        EXPECT_EQ(VUKServiceAddresses::keyingServiceURL(bundle, defaults).port(), 9);
        // The statistics service has its own variable.
        EXPECT_EQ(VUKServiceAddresses::statisticsServiceURL(bundle, defaults).toString(),
            bundle.objectForInfoDictionaryKey(QStringLiteral("OstrelStatsServiceURL")).toString());
    }
    {
        // What names no web address is passed over.
        EnvironmentVariable variable("QUORVIK_SERVICE_URL", "file:///etc/passwd");
        // Port 8080 belongs to the preference stored above, so a passed-over variable gives way to
        // the next source and not straight to the bundle.
        EXPECT_EQ(VUKServiceAddresses::keyingServiceURL(bundle, defaults).port(), 8080);
    }
}
