/*
 * Checks how the preferences turn a user's choice into stored values and back, and that a choice
 * which changes nothing is not announced. The fixture puts the preferences on top of a defaults
 * object with the registered values in place, and counts the font size notifications. Tests write
 * through the preferences and read the defaults, or the other way round, so both directions are
 * covered. The rules for roles, languages and shortcuts are static functions and are checked by
 * their results alone.
 */
#include "VUKApplicationPreferences.h"

#include "VUKApplicationDefaults.h"
#include "VUKFConstants.h"
#include "VUKNotificationCenter.h"
#include "VUKTestEnvironment.h"
#include "VUKUserDefaults.h"

#include <gtest/gtest.h>

namespace {

// The observer's callback writes to fontNotifications through this. The token is declared last and
// so is destroyed first, before the counter goes away.
class PreferencesTest : public testing::Test {
protected:
    PreferencesTest()
    {
        // Without the registered values, a test that reads a setting before writing it, as the
        // highlight colour's does, would have no default to find.
        VUKApplicationDefaults::registerDefaults(defaults);
        m_observer = VUKObserverToken(kVUKDefaultFontSizeDidChangeNotificationName, nullptr,
            [this](const VUKNotification &) { ++fontNotifications; });
    }

    VUKUserDefaults defaults{VUKTestEnvironment::homePath() + QStringLiteral("/prefs.conf")};
    VUKApplicationPreferences preferences{defaults};
    int fontNotifications = 0;

private:
    VUKObserverToken m_observer;
};

} // namespace

TEST_F(PreferencesTest, TheFourChoicesStoreNineElevenThirteenAndFifteen)
{
    const int expected[] = {9, 11, 13, 15};
    for (int position = 0; position < 4; ++position) {
        preferences.chooseFont(position);
        EXPECT_EQ(defaults.integerForKey(kVUKPreferencesFontSize), expected[position]) << position;
        EXPECT_EQ(preferences.fontSizePosition(), position);
    }
    // Each size in 9, 11, 13, 15 differs from the one before it, so every choice is announced
    // once.
    EXPECT_EQ(fontNotifications, 4);
    const int before = fontNotifications;
    // Position 3 is already stored, and 4 and -1 lie outside the four choices; all three calls
    // must leave the 15 in place and announce nothing.
    preferences.chooseFont(3);
    preferences.chooseFont(4);
    preferences.chooseFont(-1);
    EXPECT_EQ(fontNotifications, before);
    EXPECT_EQ(defaults.integerForKey(kVUKPreferencesFontSize), 15);
}

TEST_F(PreferencesTest, AStoredSizeSelectsTheChoiceThatCoversIt)
{
    struct Case {
        int stored;
        int position;
        double readAs;
    };
    // The position is that of the first choice at least as large as the stored size: 10 selects 11
    // at position 1 and 12 selects 13 at position 2. A size above them all, such as 20, selects
    // the last. The size itself is read back unrounded, but zero and negative values read as the
    // default of 13.
    const Case cases[] = {{9, 0, 9}, {10, 1, 10}, {12, 2, 12}, {13, 2, 13}, {20, 3, 20}, {0, 2, 13}, {-4, 2, 13}};
    for (const Case &c : cases) {
        defaults.setObject(kVUKPreferencesFontSize, c.stored);
        EXPECT_EQ(preferences.fontSize(), c.readAs) << c.stored;
        EXPECT_EQ(preferences.fontSizePosition(), c.position) << c.stored;
    }
    EXPECT_EQ(VUKApplicationPreferences::fontSizeTitles().size(), 4);
}

TEST_F(PreferencesTest, ChoosingTheStoredSizeWritesAndAnnouncesNothing)
{
    defaults.setObject(kVUKPreferencesFontSize, 11);
    preferences.fontSize();
    // Position 1 stands for 11, the size stored above, so nothing changes.
    preferences.chooseFont(1);
    EXPECT_EQ(fontNotifications, 0);
    preferences.setFontSize(11);
    EXPECT_EQ(fontNotifications, 0);
    preferences.chooseFont(2);
    EXPECT_EQ(fontNotifications, 1);
    // The size is stored as a whole number.
    preferences.setFontSize(12.7);
    EXPECT_EQ(defaults.integerForKey(kVUKPreferencesFontSize), 12);
    // The file holds it at once.
    VUKUserDefaults reread(VUKTestEnvironment::homePath() + QStringLiteral("/prefs.conf"));
    EXPECT_EQ(reread.integerForKey(kVUKPreferencesFontSize), 12);
}

TEST_F(PreferencesTest, TheHighlightColourChangesLiveAndOnlyWhenItChanges)
{
    int changes = 0;
    // The defaults announce changes under one name, so the callback picks out the highlight colour
    // by the key in userInfo. The token is kept in a named variable to last for the whole test.
    const VUKObserverToken watcher(
        VUKUserDefaults::DidChangeNotification, &defaults, [&changes](const VUKNotification &notification) {
            if (notification.userInfo.value(VUKUserDefaults::KeyKey).toString() == kVUKPreferencesHilightColor)
                ++changes;
        });
    // Nothing has been set yet; red is the registered default "#ff0000".
    EXPECT_EQ(preferences.hilightColor(), QColor(Qt::red));
    preferences.setHilightColor(QColor(Qt::red));
    EXPECT_EQ(changes, 0);
    preferences.setHilightColor(QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(defaults.stringForKey(kVUKPreferencesHilightColor), QStringLiteral("#123456"));
    EXPECT_EQ(preferences.hilightColor(), QColor(0x12, 0x34, 0x56));
    // A default-constructed QColor is invalid and must be ignored, not stored as a colour.
    preferences.setHilightColor(QColor());
    EXPECT_EQ(changes, 1);
}

TEST_F(PreferencesTest, TheHelpLanguageIsStoredUntranslated)
{
    preferences.chooseProjectHelp(1);
    // One choice writes two settings, the language and the flag for the project's language, and
    // they have to stay in step.
    EXPECT_EQ(defaults.stringForKey(kVUKPreferencesSelectedHelpLanguage), QStringLiteral("SameAsProject"));
    EXPECT_TRUE(defaults.boolForKey(kVUKPreferencesUseProjectLanguage));
    EXPECT_EQ(preferences.projectHelpPosition(), 1);
    preferences.chooseProjectHelp(0);
    EXPECT_EQ(defaults.stringForKey(kVUKPreferencesSelectedHelpLanguage), QStringLiteral("English"));
    EXPECT_FALSE(defaults.boolForKey(kVUKPreferencesUseProjectLanguage));
}

TEST_F(PreferencesTest, ReviewOptionsAreForReviewersOnly)
{
    EXPECT_FALSE(VUKApplicationPreferences::reviewOptionsEnabledForRole(0));
    EXPECT_FALSE(VUKApplicationPreferences::reviewOptionsEnabledForRole(1));
    EXPECT_TRUE(VUKApplicationPreferences::reviewOptionsEnabledForRole(2));
    struct Case {
        const char *fault;
        std::int32_t role;
        bool failed;
        // An empty optional means that the options are to be left as they are, which differs from
        // false, where they are switched off.
        std::optional<bool> enabled;
    };
    const Case cases[] = {
        {"a reviewer's answer leaves the options off", 2, false, true},
        {"a keyer's answer leaves the options on", 1, false, false},
        {"no role leaves the options on", 0, false, false},
        {"a failed request changes the options", 0, true, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VUKApplicationPreferences::reviewOptionsForRoleAnswer(c.role, c.failed), c.enabled) << c.fault;
    preferences.setReviewMatchingForms(true);
    // Forms and fields are separate options: setting one leaves the other alone.
    EXPECT_TRUE(preferences.isReviewMatchingForms());
    EXPECT_FALSE(preferences.isReviewMatchingFields());
}

TEST(VUKApplicationPreferencesLanguages, SixLanguagesWithTheirCodes)
{
    const QStringList languages = VUKApplicationPreferences::languages();
    ASSERT_EQ(languages.size(), 6);
    EXPECT_EQ(languages.at(1), QStringLiteral("Deutsch / German"));
    // Names and codes have the same count, so a position in one list is also valid in the other.
    EXPECT_EQ(VUKApplicationPreferences::languageCodes().size(), 6);
}

TEST(ApplicationPreferencesKeysTest, ThePreferencesHaveAKeyOnEveryDesktop)
{
    const QKeySequence own(Qt::CTRL | Qt::Key_Comma);
    const QKeySequence kde(Qt::CTRL | Qt::SHIFT | Qt::Key_Comma);
    struct Case {
        const char *fault;
        QList<QKeySequence> standard;
        QList<QKeySequence> keys;
    };
    // The desktop's keys come first and our own is added after them, so {kde} gives {kde, own}.
    // Empty sequences are left out, and our key is not added again when the desktop already uses
    // it.
    const Case cases[] = {
        {"a desktop that names no key leaves the preferences without one", {}, {own}},
        {"an empty standard key is offered", {QKeySequence()}, {own}},
        {"the desktop's own key is lost or not shown first", {kde}, {kde, own}},
        {"the desktop's key and ours are offered twice", {own}, {own}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VUKApplicationPreferences::showWindowShortcuts(c.standard), c.keys) << c.fault;
}
