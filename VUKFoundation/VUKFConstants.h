#pragma once

#include <QString>

// Names shared by the application's parts: preference keys, the words stored
// for preference choices, notification names, the default web-view font and the
// logger's environment variables. The texts are stored in preference files and
// compared by other parts: they never change.

// Preference keys.
extern const QString kVUKPreferencesIsAutoComplete; // "isAutoComplete"
extern const QString kVUKPreferencesIsReviewMatchingForms; // "isReviewMatchingForms"
extern const QString kVUKPreferencesIsReviewMatchingFields; // "isReviewMatchingFields"
extern const QString kVUKPreferencesUseProjectLanguage; // "useProjectLanguage"
extern const QString kVUKPreferencesHilightColor; // "hilightColor"
extern const QString kVUKPreferencesOrderColumn; // "columnOrder"
extern const QString kVUKPreferencesWidthsColumn; // "columnWidths"
extern const QString kVUKPreferencesFontSize; // "fontSize"
extern const QString kVUKPreferencesSelectedLanguage; // "selectedLanguage"
extern const QString kVUKPreferencesSelectedLanguageCode; // "SelectedLanguageCode"
extern const QString kVUKPreferencesSelectedHelpLanguage; // "SelectedHelpLanguage"
extern const QString kVUKPreferencesSelectedFontSize; // "SelectedFontSize"
extern const QString kVUKreferencesShowFieldHelp; // "ShowFieldHelp" (spelled without the P)
extern const QString kVUKTooltipDefaultsKey; // "NoShowGSTips"
extern const QString kVUKTooltipAlertDefaultsKey; // "NoShowGSTipsAlert"

// Language choices, in English and in their own language.
extern const QString kVUKPreferencesEnglish; // "English"
extern const QString kVUKPreferencesGerman; // "German"
extern const QString kVUKPreferencesSpanish; // "Spanish"
extern const QString kVUKPreferencesFrench; // "French"
extern const QString kVUKPreferencesItalian; // "Italian"
extern const QString kVUKPreferencesSwedish; // "Swedish"
extern const QString kVUKPreferencesSameAsProject; // "SameAsProject"
extern const QString kVUKPreferencesEnglishOriginal; // "English"
extern const QString kVUKPreferencesGermanOriginal; // "Deutsch"
extern const QString kVUKPreferencesSpanishOriginal; // "español"
extern const QString kVUKPreferencesFrenchOriginal; // "français"
extern const QString kVUKPreferencesItalianOriginal; // "italiano"
extern const QString kVUKPreferencesSwedishOriginal; // "svenska"

// Font size choices.
extern const QString kVUKPreferencesSmall; // "Small"
extern const QString kVUKPreferencesMedium; // "Medium"
extern const QString kVUKPreferencesLarge; // "Large"
extern const QString kVUKPreferencesExtraLarge; // "ExtraLarge"

// Notification names (with the capital H of "CHange").
extern const QString kVUKDefaultFontSizeWillChangeNotificationName; // "DefaultFontSizeWillCHangeNotification"
extern const QString kVUKDefaultFontSizeDidChangeNotificationName; // "DefaultFontSizeDidCHangeNotification"
extern const QString kVUKColumnsInfoDidClearNotificationName; // "ColumnsInfoDidClearNotificationName"

// The strings-table key whose text is the user interface's language code.
extern const QString kVUKApplicationLanguage; // "ApplicationLanguage"

// The default font of the application's web views.
extern const QString kVUKDefaultWebViewFontFamily; // "Lucida Grande"
inline constexpr double kVUKDefaultWebViewFontSize = 12.0;

// Environment variables read by the file logger.
extern const QString kVUKFLogLevelKey; // "VUKLogLevelKey"
extern const QString kVUKFLogFileKey; // "VUKLogFileKey"
