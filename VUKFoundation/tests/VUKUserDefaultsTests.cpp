/*
 * Checks how VUKUserDefaults layers stored values over registered defaults, what a second object
 * reads back from the same file, and which changes are announced. Each test starts by expecting no
 * stored value for the keys it uses, although both use the same file path.
 */
#include "VUKUserDefaults.h"

#include "VUKFConstants.h"
#include "VUKNotificationCenter.h"
#include "VUKTestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class VUKUserDefaultsTest : public testing::Test {
protected:
    QString file() const { return VUKTestEnvironment::homePath() + QStringLiteral("/prefs.conf"); }
};

} // namespace

TEST_F(VUKUserDefaultsTest, StoredValuesOverRegisteredDefaults)
{
    VUKUserDefaults defaults(file());
    // With neither a stored nor a registered value, the reads give an invalid variant, 0 and a
    // null string.
    EXPECT_FALSE(defaults.objectForKey(kVUKPreferencesFontSize).isValid());
    EXPECT_EQ(defaults.integerForKey(kVUKPreferencesFontSize), 0);
    EXPECT_TRUE(defaults.stringForKey(kVUKPreferencesSelectedHelpLanguage).isNull());

    defaults.registerDefaults({{kVUKPreferencesFontSize, 13}, {kVUKTooltipDefaultsKey, true},
        {kVUKPreferencesHilightColor, QByteArray("\x01\x02", 2)}});
    EXPECT_EQ(defaults.integerForKey(kVUKPreferencesFontSize), 13);
    EXPECT_TRUE(defaults.boolForKey(kVUKTooltipDefaultsKey));
    EXPECT_EQ(defaults.dataForKey(kVUKPreferencesHilightColor), QByteArray("\x01\x02", 2));

    defaults.setObject(kVUKPreferencesFontSize, 16);
    defaults.setObject(kVUKTooltipDefaultsKey, false);
    defaults.setObject(kVUKPreferencesSelectedHelpLanguage, QStringLiteral("German"));
    defaults.setObject(QStringLiteral("zoom"), 1.25);
    // The file must be written before the second object is built over it.
    ASSERT_TRUE(defaults.synchronize());

    // Another object over the same file reads what was stored, as stored text.
    VUKUserDefaults reread(file());
    EXPECT_EQ(reread.integerForKey(kVUKPreferencesFontSize), 16);
    EXPECT_FALSE(reread.boolForKey(kVUKTooltipDefaultsKey));
    EXPECT_EQ(reread.stringForKey(kVUKPreferencesSelectedHelpLanguage), QStringLiteral("German"));
    EXPECT_EQ(reread.doubleForKey(QStringLiteral("zoom")), 1.25);

    // Removing the stored 16 uncovers the registered 13 again.
    defaults.removeObjectForKey(kVUKPreferencesFontSize);
    EXPECT_EQ(defaults.integerForKey(kVUKPreferencesFontSize), 13);
    // Only stored values are dropped: the tooltip key returns from false to its registered true,
    // while zoom, which was never registered, has no value left.
    defaults.resetPersistentValues();
    EXPECT_TRUE(defaults.boolForKey(kVUKTooltipDefaultsKey));
    EXPECT_FALSE(defaults.objectForKey(QStringLiteral("zoom")).isValid());
}

TEST_F(VUKUserDefaultsTest, ChangesAreAnnounced)
{
    VUKUserDefaults defaults(file());
    defaults.registerDefaults({{kVUKPreferencesHilightColor, QByteArray("red")}});
    QStringList changedKeys;
    // Declared after changedKeys and so destroyed before it, as the callback appends to that list.
    const VUKObserverToken token(
        VUKUserDefaults::DidChangeNotification, &defaults, [&](const VUKNotification &notification) {
            changedKeys.append(notification.userInfo.value(VUKUserDefaults::KeyKey).toString());
        });

    defaults.setObject(kVUKPreferencesHilightColor, QByteArray("blue"));
    defaults.setObject(kVUKPreferencesHilightColor, QByteArray("blue")); // no change
    // Going from blue to red changes what is read, so it is announced even though red equals the
    // registered default.
    defaults.setObject(kVUKPreferencesHilightColor, QByteArray("red"));
    defaults.removeObjectForKey(kVUKPreferencesHilightColor); // still red: no change
    defaults.removeObjectForKey(QStringLiteral("never-set"));
    // The reset is announced with an empty key, which makes the third entry expected below.
    defaults.resetPersistentValues();
    EXPECT_EQ(changedKeys, QStringList({kVUKPreferencesHilightColor, kVUKPreferencesHilightColor, QString()}));
}
