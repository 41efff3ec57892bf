#pragma once

#include "VUKDateFormatter.h"
#include "VUKDictionaryStore.h"
#include "VUKError.h"
#include "VUKRecentlyUsedWords.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class VUKDictionaryKeyProvider;

// The checks behind the field rules, the dictionaries against which names and
// words are tested and from which pick lists are filled, the relation lists
// that pair values of two fields, and the user's recently used pick-list
// words. The enter-data mode makes one for its lifetime and hands it to
// every data-entry section and to the field editor; the arbitration modes
// make their own.
//
// None and empty are kept apart where the checks tell them apart: a null
// QString is none. Cultures are locale names ("en_US"); every caller passes
// "en_US". Dates are read by VUKDatePattern (patterns in the Unicode pattern
// language) or by the ten-pattern reader VUKDateFormatter.
//
// Used on the main thread, except the recently used words, which any thread
// may use (they are guarded by a lock).
class VUKValidator {
public:
    static const QString ErrorDomain;
    enum ErrorCode {
        PatternInvalid = VUKFourCharCode("vpat"), // a configured pattern that does not compile
        PatternTooCostly = VUKFourCharCode("vlim"), // a configured pattern that hit the match limits
    };

    VUKValidator();
    ~VUKValidator();
    VUKValidator(const VUKValidator &) = delete;
    VUKValidator &operator=(const VUKValidator &) = delete;

    // ---- Dictionaries ------------------------------------------------------

    // The folder of the dictionaries shipped with the application.
    QString dictionaryPath() const { return m_dictionaries.dictionaryPath(); }
    void setDictionaryPath(const QString &path) { m_dictionaries.setDictionaryPath(path); }
    // The folder of downloaded dictionaries (VUKFPathProvider's unless set).
    void setUserDictionaryPath(const QString &path) { m_dictionaries.setUserDictionaryPath(path); }
    // Where the dictionary key comes from (lent); none: no key is held.
    void setKeyProvider(const VUKDictionaryKeyProvider *keyProvider) { m_dictionaries.setKeyProvider(keyProvider); }
    VUKDictionaryStore &dictionaries() { return m_dictionaries; }

    // Loads the word list unless loaded and not forced. The word list and its
    // index are always both built, so the look-up mode asked for changes
    // nothing.
    void loadAuthorityForDictNamed(const QString &name, bool forceReload, bool useFastLookup = true);

    // Whether the value is a word of the dictionary, ignoring case; no for an
    // empty name or a value of none.
    bool isDictionaryNamed(const QString &name, const QString &value);
    // Letters, apostrophes and spaces only ("." and "," count as spaces), at
    // most `maxAllowedNames` words when that is 1 or more, each word of one
    // letter an initial (allowed or not), each longer word in the dictionary.
    bool isValidNames(
        const QString &value, const QString &dictionary, bool allowingInitials, std::int64_t maxAllowedNames);

    // ---- Ages, dates, years -----------------------------------------------

    // An English culture only: a whole number 1 to 99; a fraction n/d (an
    // optional whole digit before it) with d < 13 and n < d; or a count below
    // 51 with a unit (m, mo, mos, months, w, wks, weeks, d, days, optionally
    // followed by ".").
    bool isValidAge(const QString &value, const QString &culture);
    // Whether the age equals the completed years from the birthday to the
    // date; yes when either date cannot be read (in the international form
    // readInternationalDateTime() reads, or by the ten-pattern reader in the
    // culture's language).
    bool isValidAge(const QString &age, const QString &date, const QString &birthday, const QString &culture);
    // With a pattern: whether the value reads by it; with an empty pattern
    // nothing reads.
    bool isValidDate(const QString &value, const QString &culture, const QString &format);
    // Whether "01-01-" + the value reads: by "MM-dd-" + the pattern, or by the
    // ten-pattern reader when the pattern is empty.
    bool isValidYear(const QString &value, const QString &format);
    // Inclusive ranges (requiring start <= end) and strict comparisons.
    bool isYear(const QString &value, const QString &startYear, const QString &endYear);
    bool isYearBeforeYear(const QString &value, const QString &year);
    bool isYearAfterYear(const QString &value, const QString &year);
    bool isDate(const QString &value, const QString &startDate, const QString &endDate);
    bool isDateBeforeDate(const QString &value, const QString &date);
    bool isDateAfterDate(const QString &value, const QString &date);
    bool isAgeLessThanAge(const QString &age, const QString &limit, const QString &culture);
    bool isAgeGreaterThanAge(const QString &age, const QString &limit, const QString &culture);
    // Yes when the year text is not a whole number, else whether
    // year >= refYear - age.
    bool isValidImmigrationYear(
        const QString &yearText, std::int64_t refYear, const QString &age, const QString &culture);

    // ---- Text --------------------------------------------------------------

    // Yes for an empty value, else whether the Perl-compatible pattern
    // matches anywhere in it. The pattern comes from a configuration: it runs
    // within match limits, and one that does not compile or is given up as
    // too costly cannot judge the value, which then passes; `error` says why.
    bool isStringMatchRegex(const QString &value, const QString &pattern, VUKError *error = nullptr);
    // top <= value <= bottom in the locale's order ("en_US"), ignoring case
    // when asked.
    bool isString(const QString &value, const QString &top, const QString &bottom, bool ignoreCase);
    // Always yes.
    bool isName(const QString &value, const QString &top, const QString &bottom);
    // Always yes.
    bool isOrderedList(const QString &list, const QString &listType, std::int64_t gapsToCheck, std::int64_t gapStep);

    // ---- Relations ---------------------------------------------------------

    // No when both are none; yes without a dictionary name. When only one of
    // A and B is given: whether the relation list knows it. When both are
    // given and both known: whether B is among A's paired values (ignoring
    // case); otherwise yes (nothing to judge).
    bool isRelatedStringA(const QString &a, const QString &b, const QString &dictionary);
    // The B values paired with A, joined by ";" in file order; "" when there
    // are none or when A or the name is none.
    QString findRelation(const QString &a, const QString &dictionary);

    // ---- Pick lists and recent words ---------------------------------------

    // Dictionary words the typed text matches (VUKPickListMatcher).
    QStringList matchesForPattern(const QString &typed, const QString &dictionary, std::int64_t maxAllowedMatches,
        bool anchorEndOfWord, bool forceUppercase);
    // Recently used entries the typed text matches, with their "-".
    QStringList mostRecentStringsForPattern(const QString &typed, const QString &dictionary, std::int64_t maxMatches,
        bool anchorEndOfWord, bool forceUppercase);
    // Both, merged (VUKPickListMatcher::mixedWords()).
    QStringList mixedWordsMatchesForPattern(const QString &typed, const QString &dictionary, std::int64_t maxRecent,
        std::int64_t maxMatches, bool anchorEndOfWord, bool forceUppercase);
    void addRecentlyUsedWord(const QString &word, const QString &dictionary);
    void clearRecentlyUsedWords();
    // The recently used words file.
    QString recentlyUsedCachePath() const { return m_recentWords.path(); }
    void setRecentlyUsedCachePath(const QString &path) { m_recentWords.setPath(path); }

    // The ten-pattern date reader.
    VUKDateFormatter &dateFormatter() { return m_dateFormatter; }
    // A date and time in the international form 2001-03-24 10:45:32 +0600.
    static std::optional<QDateTime> readInternationalDateTime(const QString &text);

private:
    // The age as a whole number: its integer value, else its age in years.
    static std::int64_t ageValue(const QString &age);
    std::optional<QDateTime> readYear(const QString &year) const;

    VUKDictionaryStore m_dictionaries;
    VUKRecentlyUsedWords m_recentWords;
    VUKDateFormatter m_dateFormatter;
};

// The age in years of an age with a unit: n / 12 for months (m, mo, months),
// n / 52 for weeks (w, wks, weeks), n / 365 for days (d, days), counts of one
// to four digits, spaces ignored; 0 for anything else.
std::int64_t VUKAgeInYears(const QString &age);
