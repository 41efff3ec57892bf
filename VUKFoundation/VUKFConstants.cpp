/*
 * Defines, once for the whole program, the strings that the header declares. The header has to be
 * included here: a const at namespace scope has internal linkage unless an earlier extern
 * declaration says otherwise, and other files would then fail to link. Code that runs while
 * another file's globals are being initialized must not count on these strings being constructed
 * already.
 */
#include "VUKFConstants.h"

const QString kVUKPreferencesIsAutoComplete = QStringLiteral("isAutoComplete");
const QString kVUKPreferencesIsReviewMatchingForms = QStringLiteral("isReviewMatchingForms");
const QString kVUKPreferencesIsReviewMatchingFields = QStringLiteral("isReviewMatchingFields");
const QString kVUKPreferencesUseProjectLanguage = QStringLiteral("useProjectLanguage");
const QString kVUKPreferencesHilightColor = QStringLiteral("hilightColor");
// The words of the text stand in the opposite order to those of the constant's name, here and in
// the next line.
const QString kVUKPreferencesOrderColumn = QStringLiteral("columnOrder");
const QString kVUKPreferencesWidthsColumn = QStringLiteral("columnWidths");
const QString kVUKPreferencesFontSize = QStringLiteral("fontSize");
const QString kVUKPreferencesSelectedLanguage = QStringLiteral("selectedLanguage");
// From here the key texts start with a capital; "selectedLanguage" above does not, so the case
// cannot be derived from a pattern.
const QString kVUKPreferencesSelectedLanguageCode = QStringLiteral("SelectedLanguageCode");
const QString kVUKPreferencesSelectedHelpLanguage = QStringLiteral("SelectedHelpLanguage");
const QString kVUKPreferencesSelectedFontSize = QStringLiteral("SelectedFontSize");
const QString kVUKreferencesShowFieldHelp = QStringLiteral("ShowFieldHelp");
const QString kVUKTooltipDefaultsKey = QStringLiteral("NoShowGSTips");
const QString kVUKTooltipAlertDefaultsKey = QStringLiteral("NoShowGSTipsAlert");

const QString kVUKPreferencesEnglish = QStringLiteral("English");
const QString kVUKPreferencesGerman = QStringLiteral("German");
const QString kVUKPreferencesSpanish = QStringLiteral("Spanish");
const QString kVUKPreferencesFrench = QStringLiteral("French");
const QString kVUKPreferencesItalian = QStringLiteral("Italian");
const QString kVUKPreferencesSwedish = QStringLiteral("Swedish");
const QString kVUKPreferencesSameAsProject = QStringLiteral("SameAsProject");
// Same text as kVUKPreferencesEnglish, so a comparison cannot tell the two apart; for the other
// languages the two forms differ.
const QString kVUKPreferencesEnglishOriginal = QStringLiteral("English");
const QString kVUKPreferencesGermanOriginal = QStringLiteral("Deutsch");
// The escape keeps the source in ASCII, so the text does not depend on the compiler's source
// encoding.
const QString kVUKPreferencesSpanishOriginal = QStringLiteral("espa\u00F1ol");
const QString kVUKPreferencesFrenchOriginal = QStringLiteral("fran\u00E7ais");
const QString kVUKPreferencesItalianOriginal = QStringLiteral("italiano");
const QString kVUKPreferencesSwedishOriginal = QStringLiteral("svenska");

const QString kVUKPreferencesSmall = QStringLiteral("Small");
const QString kVUKPreferencesMedium = QStringLiteral("Medium");
const QString kVUKPreferencesLarge = QStringLiteral("Large");
const QString kVUKPreferencesExtraLarge = QStringLiteral("ExtraLarge");

const QString kVUKDefaultFontSizeWillChangeNotificationName = QStringLiteral("DefaultFontSizeWillCHangeNotification");
const QString kVUKDefaultFontSizeDidChangeNotificationName = QStringLiteral("DefaultFontSizeDidCHangeNotification");
// Unlike the two texts above, this one ends in "NotificationName".
const QString kVUKColumnsInfoDidClearNotificationName = QStringLiteral("ColumnsInfoDidClearNotificationName");

const QString kVUKApplicationLanguage = QStringLiteral("ApplicationLanguage");

const QString kVUKDefaultWebViewFontFamily = QStringLiteral("Lucida Grande");

// The texts here lack the F that the constants' names have.
const QString kVUKFLogLevelKey = QStringLiteral("VUKLogLevelKey");
const QString kVUKFLogFileKey = QStringLiteral("VUKLogFileKey");
