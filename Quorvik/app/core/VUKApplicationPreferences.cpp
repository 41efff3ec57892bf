/*
 * Keeps the user's choices in the preferences object it is given and turns them into the positions
 * and texts the pop-ups show. Setters synchronize as soon as they have stored a value, so no
 * separate save is needed. Only the font size also has a copy in the object: fontSize() refreshes
 * it from the store, and setFontSize() and fontSizePosition() work from that copy, so read the
 * size first.
 */
#include "VUKApplicationPreferences.h"

#include "VUKApplicationDefaults.h"
#include "VUKBundle.h"
#include "VUKFConstants.h"
#include "VUKHighlightColor.h"
#include "VUKNotificationCenter.h"
#include "VUKUserDefaults.h"

#include <cmath>

VUKApplicationPreferences::VUKApplicationPreferences(VUKUserDefaults &defaults) : m_defaults(defaults)
{
}

QStringList VUKApplicationPreferences::fontSizeTitles()
{
    return {VUKBundle::text(kVUKPreferencesSmall), VUKBundle::text(kVUKPreferencesMedium),
        VUKBundle::text(kVUKPreferencesLarge), VUKBundle::text(kVUKPreferencesExtraLarge)};
}

QStringList VUKApplicationPreferences::projectLanguageTitles()
{
    return {VUKBundle::text(kVUKPreferencesEnglish), VUKBundle::text(kVUKPreferencesSameAsProject)};
}

QList<QKeySequence> VUKApplicationPreferences::showWindowShortcuts(const QList<QKeySequence> &standard)
{
    QList<QKeySequence> keys;
    for (const QKeySequence &key : standard)
        if (!key.isEmpty() && !keys.contains(key))
            keys.append(key);
    // The added key goes last and only once, so the desktop's first key stays first: an empty list
    // gives just Ctrl+Comma, and a list that already holds it gains nothing.
    const QKeySequence ownKey(Qt::CTRL | Qt::Key_Comma);
    if (!keys.contains(ownKey))
        keys.append(ownKey);
    return keys;
}

int VUKApplicationPreferences::positionForFontSize(double size)
{
    // The loop stops before the last size because position 3 takes whatever is larger: 12 exceeds
    // 9 and 11 but fits 13, giving position 2, while 20 falls through to 3.
    for (int position = 0; position < 3; ++position) {
        if (size <= FontSizes[position])
            return position;
    }
    return 3;
}

double VUKApplicationPreferences::fontSize()
{
    const auto stored = m_defaults.integerForKey(kVUKPreferencesFontSize);
    m_fontSize = stored < 1 ? VUKApplicationDefaults::RegularFontSize : static_cast<double>(stored);
    return m_fontSize;
}

void VUKApplicationPreferences::setFontSize(double size)
{
    if (size == m_fontSize)
        return;
    m_fontSize = size;
    // Fractions are dropped, so 12.7 is written as 12. The store is updated before the
    // notification, so that an observer reading the preference in answer finds the new size.
    m_defaults.setObject(kVUKPreferencesFontSize, static_cast<qlonglong>(std::trunc(size)));
    m_defaults.synchronize();
    VUKNotificationCenter::defaultCenter().postNotificationName(kVUKDefaultFontSizeDidChangeNotificationName, this);
}

void VUKApplicationPreferences::chooseFont(int position)
{
    if (position < 0 || position >= static_cast<int>(FontSizes.size()))
        return;
    // The size shown may not be the one stored: read it first, so that
    // choosing what is stored changes nothing.
    fontSize();
    // A stored 12 is shown at position 2, yet choosing that position writes 13, since the two
    // sizes differ.
    setFontSize(FontSizes[position]);
}

void VUKApplicationPreferences::chooseProjectHelp(int position)
{
    const bool useProject = position != 0;
    m_defaults.setObject(kVUKPreferencesUseProjectLanguage, useProject);
    // Flag and text are written together because projectHelpPosition() reads the flag alone; both
    // must tell the same choice.
    m_defaults.setObject(
        kVUKPreferencesSelectedHelpLanguage, useProject ? kVUKPreferencesSameAsProject : kVUKPreferencesEnglish);
    m_defaults.synchronize();
}

int VUKApplicationPreferences::projectHelpPosition() const
{
    return m_defaults.boolForKey(kVUKPreferencesUseProjectLanguage) ? 1 : 0;
}

QColor VUKApplicationPreferences::hilightColor() const
{
    return VUKHighlightColor::color(m_defaults);
}

void VUKApplicationPreferences::setHilightColor(const QColor &color)
{
    // An invalid colour would be stored under the name of black. With no colour stored,
    // hilightColor() answers red, so choosing red writes nothing.
    if (!color.isValid() || color == hilightColor())
        return;
    m_defaults.setObject(kVUKPreferencesHilightColor, color.name());
    m_defaults.synchronize();
}

bool VUKApplicationPreferences::isAutoComplete() const
{
    return m_defaults.boolForKey(kVUKPreferencesIsAutoComplete);
}

bool VUKApplicationPreferences::isReviewMatchingForms() const
{
    return m_defaults.boolForKey(kVUKPreferencesIsReviewMatchingForms);
}

bool VUKApplicationPreferences::isReviewMatchingFields() const
{
    return m_defaults.boolForKey(kVUKPreferencesIsReviewMatchingFields);
}

void VUKApplicationPreferences::setAutoComplete(bool on)
{
    setBool(kVUKPreferencesIsAutoComplete, on);
}

void VUKApplicationPreferences::setReviewMatchingForms(bool on)
{
    setBool(kVUKPreferencesIsReviewMatchingForms, on);
}

void VUKApplicationPreferences::setReviewMatchingFields(bool on)
{
    setBool(kVUKPreferencesIsReviewMatchingFields, on);
}

void VUKApplicationPreferences::setBool(const QString &key, bool on)
{
    m_defaults.setObject(key, on);
    m_defaults.synchronize();
}

QStringList VUKApplicationPreferences::languages()
{
    const QStringList natives
        = {kVUKPreferencesEnglishOriginal, kVUKPreferencesGermanOriginal, kVUKPreferencesSpanishOriginal,
            kVUKPreferencesFrenchOriginal, kVUKPreferencesItalianOriginal, kVUKPreferencesSwedishOriginal};
    const QStringList english = {kVUKPreferencesEnglish, kVUKPreferencesGerman, kVUKPreferencesSpanish,
        kVUKPreferencesFrench, kVUKPreferencesItalian, kVUKPreferencesSwedish};
    QStringList result;
    // One index pairs the lists, so they need the same length and order; languageCodes() follows
    // it too: index 1 is German here and "de" there.
    for (qsizetype i = 0; i < natives.size(); ++i)
        result.append(QStringLiteral("%1 / %2").arg(natives[i], english[i]));
    return result;
}

QStringList VUKApplicationPreferences::languageCodes()
{
    return {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("es"), QStringLiteral("fr"),
        QStringLiteral("it"), QStringLiteral("sv")};
}
