/*
 * Answers each field check with a plain yes or no, working on the typed text as it stands. Word,
 * relation and pick-list checks look up lists in the shared dictionary store; year and date
 * comparisons first turn their texts into date-times with the shared ten-pattern reader and then
 * compare those. Ages become whole years through ageValue(), so that plain numbers and ages with
 * units can be compared. What happens when something cannot be judged differs by check:
 * comparisons of years and dates answer no, while the pattern check, the age-against-birthday
 * check, the immigration year and relations between unknown values answer yes.
 */
#include "VUKValidator.h"

#include "VUKFRegExpCache.h"
#include "VUKPickListMatcher.h"
#include "VUKStringExtensions.h"
#include "VUKStringRegExp.h"

#include <QCollator>
#include <QLocale>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(vukValidatorLog, "vuk.keying.validator")

const QString VUKValidator::ErrorDomain = QStringLiteral("VUKValidatorErrorDomain");

namespace {

using VUKStringExtensions::trim;
using VUKStringExtensions::tryParseInteger;

std::shared_ptr<const VUKFRegExpPerl> perl(const QString &pattern)
{
    // The shared pointer keeps the expression alive while the caller uses it. It can be null, so
    // each caller tests it first.
    return VUKFRegExpCache::sharedCache().perlExpression(pattern);
}

// The groups of the first match of a Perl-compatible pattern; empty when it
// does not match.
QStringList groupsOf(const QString &pattern, const QString &subject)
{
    // A missing expression gives the same empty list as a failed match, so callers need only test
    // the size. Entry 0 is the whole match and the bracketed groups follow, which is why a pattern
    // with two groups is tested for at least three entries.
    const std::shared_ptr<const VUKFRegExpPerl> expression = perl(pattern);
    return expression ? expression->allMatchesForString(subject) : QStringList();
}

QString withoutSpaces(const QString &string)
{
    // Removes U+0020 only; tabs and other white space stay and make the anchored age patterns
    // fail.
    QString result = string;
    result.remove(u' ');
    return result;
}

// Makes a full date out of a year so that the date readers can take it: "1960" becomes
// "01-01-1960". With day and month both 01, the text means the same day whether a pattern puts the
// month or the day first.
QString yearText(const QString &year)
{
    return QStringLiteral("01-01-") + year;
}

} // namespace

std::optional<QDateTime> VUKValidator::readInternationalDateTime(const QString &text)
{
    // Compiled once, on the first call, and kept. The result is used without a test, so this fixed
    // pattern must stay one that compiles. The C locale keeps the reading independent of the
    // user's language.
    static const std::optional<VUKDatePattern> pattern
        = VUKDatePattern::compile(QStringLiteral("yyyy-MM-dd HH:mm:ss Z"));
    return pattern->read(text, QLocale::c(), VUKDatePattern::defaultTwoDigitStart());
}

std::int64_t VUKAgeInYears(const QString &age)
{
    // With the spaces gone, "30 mo" is matched as "30mo", giving 30 and "mo".
    const QStringList groups
        = groupsOf(QStringLiteral("^(\\d{1,4})(m|mo|months|w|wks|weeks|d|days)$"), trim(withoutSpaces(age)));
    if (groups.size() < 3)
        return 0;
    // Whole-number division drops the part year: 30 months give 30 / 12 = 2, 104 weeks give 2 and
    // 364 days give 0. At most four digits can match, so the conversion cannot overflow.
    const std::int64_t count = groups.at(1).toLongLong();
    const QString &unit = groups.at(2);
    if (unit == u"m" || unit == u"mo" || unit == u"months")
        return count / 12;
    if (unit == u"w" || unit == u"wks" || unit == u"weeks")
        return count / 52;
    return count / 365;
}

VUKValidator::VUKValidator() = default;
VUKValidator::~VUKValidator() = default;

// ---- Dictionaries ------------------------------------------------------------

void VUKValidator::loadAuthorityForDictNamed(const QString &name, bool forceReload, bool)
{
    m_dictionaries.loadWordList(name, forceReload);
}

bool VUKValidator::isDictionaryNamed(const QString &name, const QString &value)
{
    // Only a null value is refused here; an empty one is still looked up. A dictionary for which
    // the store returns no list contains no word.
    if (name.isEmpty() || value.isNull())
        return false;
    const VUKWordList *words = m_dictionaries.wordList(name);
    return words && words->containsWord(value);
}

bool VUKValidator::isValidNames(
    const QString &value, const QString &dictionary, bool allowingInitials, std::int64_t maxAllowedNames)
{
    if (value.isEmpty())
        return false;
    // Stops and commas must become spaces before the letter test, which would otherwise refuse
    // them. "J.R. Smith" becomes "J R  Smith", then "J R Smith", and is judged as two initials and
    // one dictionary word.
    QString names = VUKStringRegExp::stringByReplaceAllMatches(value, QStringLiteral("[\\.,]"), QStringLiteral(" "));
    const std::shared_ptr<const VUKFRegExpPerl> foreign = perl(QStringLiteral("[^\\p{Ll}\\p{Lu}\\p{Lt}\\p{Lo}' ]"));
    // Refuses the value when it holds a foreign character, and also when the expression is
    // missing, since the letters could then not be tested.
    if (!foreign || foreign->matchesString(names))
        return false;
    // split() keeps empty parts, so a run of spaces left as it is would put empty words before the
    // dictionary test.
    const std::shared_ptr<const VUKFRegExpPerl> spaces = perl(QStringLiteral(" {2,}"));
    if (spaces)
        names = spaces->replaceAllMatches(names, QStringLiteral(" "));
    const QStringList words = trim(names).split(u' ');
    // Initials count towards the limit; a limit of 0 or less means none.
    if (maxAllowedNames >= 1 && words.size() > maxAllowedNames)
        return false;
    bool valid = false;
    // The first word to fail ends the check, so the loop runs to its end only when every word has
    // passed.
    for (const QString &word : words) {
        if (word.size() == 1) {
            if (!allowingInitials)
                return false;
            valid = true;
        } else {
            valid = isDictionaryNamed(dictionary, word);
            if (!valid)
                return false;
        }
    }
    return valid;
}

// ---- Ages, dates, years --------------------------------------------------------

bool VUKValidator::isValidAge(const QString &value, const QString &culture)
{
    if (!culture.toLower().startsWith(u"en"))
        return false;
    std::int64_t years = 0;
    // A whole number is settled here: "0" and "120" are refused without trying the other forms.
    if (tryParseInteger(value, years))
        return years >= 1 && years <= 99;
    const QStringList fraction = groupsOf(QStringLiteral("^\\d{0,1}\\s*(\\d{1,2})\\/(\\d{1,2})$"), trim(value));
    if (fraction.size() >= 3) {
        // "1 3/4" gives 3 and 4 and passes; the whole digit is matched but not judged. A
        // denominator of 0 fails, since no numerator is below it.
        const int numerator = fraction.at(1).toInt(), denominator = fraction.at(2).toInt();
        return denominator < 13 && numerator < denominator;
    }
    // "18 mos." is matched as "18mos." and passes; a count of 51 or more is refused whatever its
    // unit.
    const QStringList unit
        = groupsOf(QStringLiteral("^(\\d{1,2})(m|mo|mos|months|w|wks|weeks|d|days)\\.?$"), withoutSpaces(value));
    if (unit.size() >= 3)
        return unit.at(1).toInt() < 51;
    return false;
}

// "40" gives 40 and "30mo" gives 2. Text that is neither a number nor an age with a unit gives 0,
// and the comparisons below then treat it as age 0.
std::int64_t VUKValidator::ageValue(const QString &age)
{
    std::int64_t value = 0;
    return tryParseInteger(age, value) ? value : VUKAgeInYears(age);
}

bool VUKValidator::isValidAge(const QString &age, const QString &date, const QString &birthday, const QString &culture)
{
    // The culture is set on a copy, because the member reader also serves the year and date checks
    // and must keep its own locale.
    VUKDateFormatter reader = m_dateFormatter;
    reader.setLocale(QLocale(culture));
    const auto read = [&](const QString &text) {
        std::optional<QDateTime> dateTime = readInternationalDateTime(text);
        return dateTime ? dateTime : reader.dateFromString(text);
    };
    const std::optional<QDateTime> on = read(date);
    const std::optional<QDateTime> born = read(birthday);
    if (!on || !born)
        return true;
    const QDate d = on->date(), b = born->date();
    // The difference in years is one too many while the birthday is still to come in that year:
    // from 1960-05-01 to 2001-03-24 it is 41, less 1, so 40. On the birthday itself the year
    // counts as completed.
    std::int64_t years = std::int64_t(d.year()) - b.year();
    if (d.month() < b.month() || (d.month() == b.month() && d.day() < b.day()))
        --years;
    return years == ageValue(age);
}

bool VUKValidator::isValidDate(const QString &value, const QString &culture, const QString &format)
{
    const std::optional<VUKDatePattern> pattern = VUKDatePattern::compile(format);
    // Only whether the value reads matters; the date itself is dropped.
    return pattern && pattern->read(value, QLocale(culture), VUKDatePattern::defaultTwoDigitStart());
}

bool VUKValidator::isValidYear(const QString &value, const QString &format)
{
    if (format.isEmpty())
        return m_dateFormatter.dateFromString(yearText(value)).has_value();
    // For "yyyy" the pattern becomes "MM-dd-yyyy", which lines up with the "01-01-" that
    // yearText() puts in front.
    return isValidDate(yearText(value), QStringLiteral("en_US"), QStringLiteral("MM-dd-") + format);
}

std::optional<QDateTime> VUKValidator::readYear(const QString &year) const
{
    return m_dateFormatter.dateFromString(yearText(year));
}

bool VUKValidator::isYear(const QString &value, const QString &startYear, const QString &endYear)
{
    // The value must also read by the four-letter year pattern; the two bounds go through the
    // ten-pattern reader alone.
    if (!isValidYear(value, QStringLiteral("yyyy")))
        return false;
    const auto year = readYear(value), start = readYear(startYear), end = readYear(endYear);
    return year && start && end && *start <= *end && *start <= *year && *year <= *end;
}

bool VUKValidator::isYearBeforeYear(const QString &value, const QString &year)
{
    const auto read = readYear(value), limit = readYear(year);
    // An unreadable year on either side gives no, so a no here does not mean that the value is the
    // same or later.
    return read && limit && *read < *limit;
}

bool VUKValidator::isYearAfterYear(const QString &value, const QString &year)
{
    const auto read = readYear(value), limit = readYear(year);
    return read && limit && *read > *limit;
}

bool VUKValidator::isDate(const QString &value, const QString &startDate, const QString &endDate)
{
    const auto date = m_dateFormatter.dateFromString(value);
    const auto start = m_dateFormatter.dateFromString(startDate), end = m_dateFormatter.dateFromString(endDate);
    // Both ends belong to the range, and a start later than the end admits nothing.
    return date && start && end && *start <= *end && *start <= *date && *date <= *end;
}

bool VUKValidator::isDateBeforeDate(const QString &value, const QString &date)
{
    const auto read = m_dateFormatter.dateFromString(value), limit = m_dateFormatter.dateFromString(date);
    return read && limit && *read < *limit;
}

bool VUKValidator::isDateAfterDate(const QString &value, const QString &date)
{
    const auto read = m_dateFormatter.dateFromString(value), limit = m_dateFormatter.dateFromString(date);
    return read && limit && *read > *limit;
}

bool VUKValidator::isAgeLessThanAge(const QString &age, const QString &limit, const QString &)
{
    // Compares completed years: "18mo" is 1 and so less than "2", while "24mo" equals "2" and is
    // neither less nor greater.
    return ageValue(age) < ageValue(limit);
}

bool VUKValidator::isAgeGreaterThanAge(const QString &age, const QString &limit, const QString &)
{
    return ageValue(age) > ageValue(limit);
}

bool VUKValidator::isValidImmigrationYear(
    const QString &yearText, std::int64_t refYear, const QString &age, const QString &)
{
    std::int64_t year = 0;
    // With a reference year of 2001 and an age of "40", the earliest year accepted is 1961. An age
    // that cannot be read counts as 0, which makes the reference year itself the earliest.
    if (!tryParseInteger(yearText, year))
        return true;
    // In 128 bits: neither the subtraction nor the comparison can overflow.
    return static_cast<__int128>(year) >= static_cast<__int128>(refYear) - ageValue(age);
}

// ---- Text -------------------------------------------------------------------------

bool VUKValidator::isStringMatchRegex(const QString &value, const QString &pattern, VUKError *error)
{
    if (value.isEmpty())
        return true;
    const std::shared_ptr<const VUKFRegExpPerl> expression = perl(pattern);
    if (!expression) {
        // The value passes although nothing was matched, so only the error tells a caller that the
        // pattern was not applied.
        const VUKError failure = VUKError::withDescription(ErrorDomain, PatternInvalid,
            QStringLiteral("The pattern \u201c%1\u201d is not a valid regular expression; the value is not judged.")
                .arg(pattern));
        qCWarning(vukValidatorLog).noquote() << failure.localizedDescription();
        VUKSetError(error, failure);
        return true;
    }
    // A match or its absence returns at once; only a reached limit leaves the switch and is
    // reported below.
    switch (expression->matchesStringWithinLimits(value, VUKFRegExpPerl::MatchLimits())) {
    case VUKFRegExpPerl::LimitedMatch::Match: return true;
    case VUKFRegExpPerl::LimitedMatch::NoMatch: return false;
    case VUKFRegExpPerl::LimitedMatch::LimitReached: break;
    }
    const VUKError failure = VUKError::withDescription(ErrorDomain, PatternTooCostly,
        QStringLiteral("Matching the pattern \u201c%1\u201d was given up as too costly; the value is not judged.")
            .arg(pattern));
    qCWarning(vukValidatorLog).noquote() << failure.localizedDescription();
    VUKSetError(error, failure);
    return true;
}

bool VUKValidator::isString(const QString &value, const QString &top, const QString &bottom, bool ignoreCase)
{
    QCollator collator{QLocale(QStringLiteral("en_US"))};
    collator.setCaseSensitivity(ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
    // `top` is the lower bound and `bottom` the upper, both included. The order is the collator's,
    // not that of character codes.
    return collator.compare(value, top) >= 0 && collator.compare(value, bottom) <= 0;
}

bool VUKValidator::isName(const QString &, const QString &, const QString &)
{
    return true;
}

bool VUKValidator::isOrderedList(const QString &, const QString &, std::int64_t, std::int64_t)
{
    return true;
}

// ---- Relations ----------------------------------------------------------------------

bool VUKValidator::isRelatedStringA(const QString &a, const QString &b, const QString &dictionary)
{
    if (a.isNull() && b.isNull())
        return false;
    if (dictionary.isNull())
        return true;
    const VUKRelationList *relations = m_dictionaries.relationList(dictionary);
    // A missing relation list leaves both flags false, as does an empty value. Keys are looked up
    // trimmed and in lower case.
    const bool bKnown = relations && !b.isEmpty() && relations->knownB.contains(trim(b).toLower());
    const bool aKnown = relations && !a.isEmpty() && relations->pairedB.contains(trim(a).toLower());
    if (b.isNull())
        return aKnown;
    if (a.isNull())
        return bKnown;
    // Must come before the look-up below: once past it, the list is known to exist and to hold A,
    // so the pointer and the result of find() can be used untested. If A is paired with "red" and
    // "blue", a B of "green" known from another pairing gives no, while a B the list does not know
    // gives yes.
    if (!aKnown || !bKnown)
        return true;
    const QString lowerB = b.toLower();
    const QStringList &paired = relations->pairedB.find(trim(a).toLower()).value();
    return std::any_of(paired.cbegin(), paired.cend(),
        [&](const QString &value) { return value.compare(lowerB, Qt::CaseInsensitive) == 0; });
}

QString VUKValidator::findRelation(const QString &a, const QString &dictionary)
{
    // Returns an empty string rather than a null one, since null stands for none in this class.
    if (a.isNull() || dictionary.isNull())
        return QStringLiteral("");
    const VUKRelationList *relations = m_dictionaries.relationList(dictionary);
    if (!relations)
        return QStringLiteral("");
    const QStringList paired = relations->pairedB.value(trim(a).toLower());
    return paired.isEmpty() ? QStringLiteral("") : paired.join(u';');
}

// ---- Pick lists and recent words ------------------------------------------------------

QStringList VUKValidator::matchesForPattern(const QString &typed, const QString &dictionary,
    std::int64_t maxAllowedMatches, bool anchorEndOfWord, bool forceUppercase)
{
    const VUKWordList *words = m_dictionaries.wordList(dictionary);
    if (!words)
        return {};
    return VUKPickListMatcher::matchingWords(*words, typed, maxAllowedMatches, anchorEndOfWord, forceUppercase);
}

QStringList VUKValidator::mostRecentStringsForPattern(
    const QString &typed, const QString &dictionary, std::int64_t maxMatches, bool anchorEndOfWord, bool forceUppercase)
{
    return m_recentWords.mostRecentStringsForPattern(typed, dictionary, maxMatches, anchorEndOfWord, forceUppercase);
}

QStringList VUKValidator::mixedWordsMatchesForPattern(const QString &typed, const QString &dictionary,
    std::int64_t maxRecent, std::int64_t maxMatches, bool anchorEndOfWord, bool forceUppercase)
{
    // The recent words have a limit of their own, while the dictionary is asked for the full
    // `maxMatches`, so that the merged list can still be filled when there are no recent words.
    const QStringList recent
        = mostRecentStringsForPattern(typed, dictionary, maxRecent, anchorEndOfWord, forceUppercase);
    const QStringList matches = matchesForPattern(typed, dictionary, maxMatches, anchorEndOfWord, forceUppercase);
    return VUKPickListMatcher::mixedWords(recent, matches, maxMatches);
}

void VUKValidator::addRecentlyUsedWord(const QString &word, const QString &dictionary)
{
    m_recentWords.addRecentlyUsedWord(word, dictionary);
}

void VUKValidator::clearRecentlyUsedWords()
{
    m_recentWords.clearRecentlyUsedWords();
}
