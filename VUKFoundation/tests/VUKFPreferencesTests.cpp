/*
 * Checks the fixed language and location lists and the texts looked up for them in strings tables.
 * Tests that need known texts write and install their own tables; the last one reads the tables
 * the build ships.
 */
#include "VUKFPreferences.h"

#include "VUKTestResources.h"

#include <QSet>

#include <gtest/gtest.h>

TEST(VUKFPreferencesTest, LanguageList)
{
    EXPECT_EQ(VUKFPreferences::langList(), QStringList({"*", "EN", "FR", "DE", "IT", "ES", "SV"}));
}

TEST(VUKFPreferencesTest, LocationCodes)
{
    const QStringList codes = VUKFPreferences::locationCodes();
    ASSERT_EQ(codes.size(), 80);
    // A set drops duplicates, so an equal size proves that the codes are distinct.
    EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), 80);
    EXPECT_EQ(codes.first(), QStringLiteral("AUS"));
    EXPECT_EQ(codes[23], QStringLiteral("OTH"));
    EXPECT_EQ(codes[28], QStringLiteral("UKI"));
    EXPECT_EQ(codes[29], QStringLiteral("USA"));
    EXPECT_EQ(codes[30], QStringLiteral("USAAK"));
    EXPECT_EQ(codes.last(), QStringLiteral("USAWY"));
    // Indexes 0 to 29 hold three-letter codes, and 30 to 79 hold fifty codes of "USA" plus two
    // letters. A code added to the first part moves this border and the indexes above.
    for (qsizetype i = 0; i < codes.size(); ++i) {
        EXPECT_EQ(codes[i].size(), i < 30 ? 3 : 5) << codes[i].toStdString();
        if (i >= 30) {
            EXPECT_TRUE(codes[i].startsWith(QLatin1String("USA"))) << codes[i].toStdString();
        }
    }
}

TEST(VUKFPreferencesTest, LocationNamesComeFromTheStringsTable)
{
    VUKTestResources resources;
    resources.writeStrings(
        QStringLiteral("Localizable"), {{"Location_AUS", "Australien"}, {"Location_USATX", "Texas"}});
    resources.install();
    const QMap<QString, QString> locations = VUKFPreferences::locationDictinary();
    EXPECT_EQ(locations.size(), 80);
    EXPECT_EQ(locations.value(QStringLiteral("AUS")), QStringLiteral("Australien"));
    EXPECT_EQ(locations.value(QStringLiteral("USATX")), QStringLiteral("Texas"));
    EXPECT_EQ(locations.value(QStringLiteral("OTH")), QStringLiteral("Location_OTH")) << "a missing text shows its key";
    // A second call must give the same map as the first.
    EXPECT_EQ(VUKFPreferences::locationDictinary(), locations);
}

TEST(VUKFPreferencesTest, SystemLanguageFromTheLibraryTable)
{
    VUKTestResources resources;
    resources.install();
    // No table was written, so the key itself comes back as the text.
    EXPECT_EQ(VUKFPreferences::systemLanguage(), QStringLiteral("ApplicationLanguage"));
    VUKTestResources other;
    other.writeStrings(QStringLiteral("VUKFoundation"), {{"ApplicationLanguage", "sv"}});
    // Installed while the first resources still exist: the newer ones win, and the earlier answer
    // must not be kept.
    other.install();
    EXPECT_EQ(VUKFPreferences::systemLanguage(), QStringLiteral("sv"));
}

TEST(VUKFPreferencesTest, ShippedTablesNameTheLanguageAndEveryLocation)
{
    // The default resource folder of the build.
    EXPECT_EQ(VUKFPreferences::systemLanguage(), QStringLiteral("en"));
    const QMap<QString, QString> locations = VUKFPreferences::locationDictinary();
    // A missing text shows its key, so a value that still begins with "Location_" means that the
    // shipped table lacks that code.
    for (auto it = locations.cbegin(); it != locations.cend(); ++it)
        EXPECT_FALSE(it.value().startsWith(QLatin1String("Location_"))) << it.key().toStdString();
    EXPECT_EQ(locations.value(QStringLiteral("UKI")), QStringLiteral("United Kingdom"));
}
