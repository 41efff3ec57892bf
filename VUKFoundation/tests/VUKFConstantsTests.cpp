/*
 * Compares exported string constants, and one font size, with the literal values they must hold. A
 * single table pairs each constant with its text and one loop checks the rows, so covering another
 * string takes only another row. The comparison is exact, letter case included, so changing one
 * letter of a value fails here.
 */
#include "VUKFConstants.h"

#include <gtest/gtest.h>

TEST(VUKFConstantsTest, ExportedNamesHaveTheirStoredValues)
{
    // Each row refers to the exported string itself, not to a copy. Letters outside ASCII are
    // written as UTF-8 bytes, and the French literal is split after \xA7 because a hex escape
    // takes in every hex digit that follows it: the "a" of "ais" would become part of the escape.
    const std::pair<const QString &, const char *> constants[] = {
        {kVUKPreferencesIsAutoComplete, "isAutoComplete"},
        {kVUKPreferencesIsReviewMatchingForms, "isReviewMatchingForms"},
        {kVUKPreferencesIsReviewMatchingFields, "isReviewMatchingFields"},
        {kVUKPreferencesUseProjectLanguage, "useProjectLanguage"},
        {kVUKPreferencesHilightColor, "hilightColor"},
        {kVUKPreferencesOrderColumn, "columnOrder"},
        {kVUKPreferencesWidthsColumn, "columnWidths"},
        {kVUKPreferencesFontSize, "fontSize"},
        {kVUKPreferencesEnglish, "English"},
        {kVUKPreferencesGerman, "German"},
        {kVUKPreferencesSpanish, "Spanish"},
        {kVUKPreferencesFrench, "French"},
        {kVUKPreferencesItalian, "Italian"},
        {kVUKPreferencesSwedish, "Swedish"},
        {kVUKPreferencesSameAsProject, "SameAsProject"},
        {kVUKPreferencesSelectedLanguage, "selectedLanguage"},
        {kVUKPreferencesEnglishOriginal, "English"},
        {kVUKPreferencesGermanOriginal, "Deutsch"},
        {kVUKPreferencesSpanishOriginal, "espa\xC3\xB1ol"},
        {kVUKPreferencesFrenchOriginal,
            "fran\xC3\xA7"
            "ais"},
        {kVUKPreferencesItalianOriginal, "italiano"},
        {kVUKPreferencesSwedishOriginal, "svenska"},
        {kVUKPreferencesSmall, "Small"},
        {kVUKPreferencesMedium, "Medium"},
        {kVUKPreferencesLarge, "Large"},
        {kVUKPreferencesExtraLarge, "ExtraLarge"},
        {kVUKPreferencesSelectedLanguageCode, "SelectedLanguageCode"},
        {kVUKPreferencesSelectedHelpLanguage, "SelectedHelpLanguage"},
        {kVUKPreferencesSelectedFontSize, "SelectedFontSize"},
        {kVUKreferencesShowFieldHelp, "ShowFieldHelp"},
        {kVUKTooltipDefaultsKey, "NoShowGSTips"},
        {kVUKTooltipAlertDefaultsKey, "NoShowGSTipsAlert"},
        {kVUKDefaultFontSizeWillChangeNotificationName, "DefaultFontSizeWillCHangeNotification"},
        {kVUKDefaultFontSizeDidChangeNotificationName, "DefaultFontSizeDidCHangeNotification"},
        {kVUKColumnsInfoDidClearNotificationName, "ColumnsInfoDidClearNotificationName"},
        {kVUKApplicationLanguage, "ApplicationLanguage"},
        {kVUKDefaultWebViewFontFamily, "Lucida Grande"},
        {kVUKFLogLevelKey, "VUKLogLevelKey"},
        {kVUKFLogFileKey, "VUKLogFileKey"},
    };
    // Rows are checked one by one, so two constants may share a value, as both "English" ones do.
    for (const auto &[constant, value] : constants)
        EXPECT_EQ(constant, QString::fromUtf8(value)) << value;
    // 12 is exact in binary floating point, so plain equality needs no tolerance.
    EXPECT_EQ(kVUKDefaultWebViewFontSize, 12.0);
}
