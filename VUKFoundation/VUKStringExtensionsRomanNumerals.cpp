// Roman numerals of 1 to 5000.
#include "VUKStringExtensions.h"

#include <utility>

namespace VUKStringExtensions {

namespace {

struct RomanLetter {
    char16_t letter;
    std::int64_t value;
};
// Must stay in descending order: romanNumeralFromInteger() takes as many of each letter as fit
// before it moves on to the next.
constexpr RomanLetter romanLetters[]
    = {{u'M', 1000}, {u'D', 500}, {u'C', 100}, {u'L', 50}, {u'X', 10}, {u'V', 5}, {u'I', 1}};

std::int64_t romanLetterValue(QChar c)
{
    const char16_t upper = c.toUpper().unicode();
    for (const RomanLetter &letter : romanLetters) {
        if (letter.letter == upper)
            return letter.value;
    }
    // Zero marks a character that is no Roman letter; no real letter has that value.
    return 0;
}

} // namespace

QString romanNumeralFromInteger(std::uint64_t number)
{
    if (number == 0 || number > 5000)
        return QString(QLatin1String(""));
    QString numeral;
    std::uint64_t rest = number;
    // Builds the purely additive form first: 1994 becomes "MDCCCCLXXXXIIII".
    for (const RomanLetter &letter : romanLetters) {
        for (; rest >= static_cast<std::uint64_t>(letter.value); rest -= static_cast<std::uint64_t>(letter.value))
            numeral += QChar(letter.letter);
    }
    const std::pair<QLatin1String, QLatin1String> shortenings[]
        = {{QLatin1String("IIII"), QLatin1String("IV")}, {QLatin1String("VIV"), QLatin1String("IX")},
            {QLatin1String("XXXX"), QLatin1String("XL")}, {QLatin1String("LXL"), QLatin1String("XC")},
            {QLatin1String("CCCC"), QLatin1String("CD")}, {QLatin1String("DCD"), QLatin1String("CM")}};
    // The order matters, as each second rule of a pair works on what the first produced: "VIIII"
    // turns into "VIV" and then "IX". The example 1994 ends as "MCMXCIV".
    for (const auto &[from, to] : shortenings)
        numeral.replace(from, to);
    return numeral;
}

std::int64_t romanNumeralIntegerValue(const QString &string)
{
    // Written with subtraction where a smaller letter stands before a larger
    // one, then accepted only in the one form that romanNumeralFromInteger()
    // gives that value, so "IIII", "IC" or "MMMMMM" are no numerals.
    std::int64_t total = 0;
    const qsizetype size = string.size();
    for (qsizetype i = 0; i < size; ++i) {
        const std::int64_t letter = romanLetterValue(string[i]);
        if (letter == 0)
            return -1;
        const std::int64_t next = i + 1 < size ? romanLetterValue(string[i + 1]) : 0;
        // "MCM" adds 1000, subtracts 100 because a larger letter follows, and adds 1000, giving
        // 1900.
        total += next > letter ? -letter : letter;
        // Stopping here also keeps the sum from overflowing on a very long text.
        if (total > 5000)
            return -1;
    }
    // "IC" sums to 99, but 99 is written "XCIX", so it is refused. An empty text leaves the total
    // at 0 and is caught before the unsigned cast.
    if (total <= 0 || romanNumeralFromInteger(static_cast<std::uint64_t>(total)) != string.toUpper())
        return -1;
    return total;
}

} // namespace VUKStringExtensions
