/*
 * Compiles a date pattern into a list of items, each a run of one letter or a piece of literal
 * text, and reads text against that list. Reading walks the items once from left to right with a
 * single position and never goes back, so an item that does not fit ends the attempt. The values
 * gather in a Fields object and are checked against their ranges only after the whole text is used
 * up, because the hour cannot be settled before the day period is known.
 */
#include "VUKDatePattern.h"

#include <limits>

namespace {

// Nine digits make at most 999,999,999, which fits an int. The limit applies to numbers of open
// width.
constexpr int kMaximumDigits = 9;

// Decides both how read() handles an item and whether the number before it must have a fixed
// width. "MM" is a number and "MMM" a name, while E, a and Z are not plain numbers at any count.
bool isNumericField(QChar letter, int count)
{
    if (letter == u'M' || letter == u'L')
        return count <= 2;
    return letter != u'E' && letter != u'a' && letter != u'Z';
}

// The initial values are what read() uses for fields the pattern does not name.
struct Fields {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0; // as written, read with the hour letter below
    QChar hourLetter;
    // Unset counts as morning for the 12-hour letters.
    std::optional<bool> afternoon;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int offsetSeconds = 0;
};

// A case-insensitive match of the longest name at `pos`; its index or -1.
int matchName(const QString &text, qsizetype &pos, const QStringList &names)
{
    int best = -1;
    qsizetype bestLength = 0;
    for (int index = 0; index < names.size(); ++index) {
        const QString &name = names.at(index);
        // A later name must be strictly longer to win, so "March" beats "Mar" wherever they stand
        // in the list, and "ch" is not left over for the next item. On a tie the first index
        // stays.
        if (name.size() > bestLength && !name.isEmpty()
            && QStringView(text).mid(pos, name.size()).compare(name, Qt::CaseInsensitive) == 0) {
            best = index;
            bestLength = name.size();
        }
    }
    if (best >= 0)
        pos += bestLength;
    return best;
}

// Reads digits at `pos`: exactly `width` of them when `width` > 0, otherwise
// as many as are there (at most kMaximumDigits). The digit count read goes to
// `digits`.
std::optional<int> readNumber(const QString &text, qsizetype &pos, int width, int &digits)
{
    const int maximum = width > 0 ? width : kMaximumDigits;
    int value = 0;
    digits = 0;
    while (digits < maximum && pos < text.size() && text.at(pos) >= u'0' && text.at(pos) <= u'9') {
        value = value * 10 + (text.at(pos).unicode() - u'0');
        ++pos;
        ++digits;
    }
    // A fixed width with too few digits fails. The position has moved by then, which does no harm
    // because read() gives up at once.
    if (digits == 0 || (width > 0 && digits != width))
        return std::nullopt;
    return value;
}

// The order matters to read(), which works the month out from the index: two names per month, 24
// long ones and then 24 short ones.
QStringList monthNames(const QLocale &locale)
{
    QStringList names;
    for (QLocale::FormatType type : {QLocale::LongFormat, QLocale::ShortFormat}) {
        for (int month = 1; month <= 12; ++month) {
            names.append(locale.monthName(month, type));
            names.append(locale.standaloneMonthName(month, type));
        }
    }
    return names;
}

// Unlike the months, the order is free here: read() only asks whether a name matched.
QStringList dayNames(const QLocale &locale)
{
    QStringList names;
    for (QLocale::FormatType type : {QLocale::LongFormat, QLocale::ShortFormat}) {
        for (int day = 1; day <= 7; ++day) {
            names.append(locale.dayName(day, type));
            names.append(locale.standaloneDayName(day, type));
        }
    }
    return names;
}

} // namespace

QDate VUKDatePattern::defaultTwoDigitStart()
{
    return QDate::currentDate().addYears(-80);
}

std::optional<VUKDatePattern> VUKDatePattern::compile(const QString &pattern)
{
    static const QString understood = QStringLiteral("yMLdEahHkKmsSZ");
    VUKDatePattern compiled;
    compiled.m_pattern = pattern;
    // Adjoining literal characters share one item, whether quoted or not. A null letter marks the
    // item as literal.
    const auto appendLiteral = [&](QChar c) {
        if (compiled.m_items.isEmpty() || !compiled.m_items.last().letter.isNull())
            compiled.m_items.append(Item{});
        compiled.m_items.last().literal.append(c);
    };
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        // Quoted text is copied without its quotes: "d 'o''clock'" gives the item d and the
        // literal " o'clock". A quote left open runs to the end of the pattern.
        if (c == u'\'') {
            if (i + 1 < pattern.size() && pattern.at(i + 1) == u'\'') {
                appendLiteral(c);
                i += 2;
                continue;
            }
            ++i;
            while (i < pattern.size()) {
                if (pattern.at(i) == u'\'') {
                    if (i + 1 < pattern.size() && pattern.at(i + 1) == u'\'') {
                        appendLiteral(u'\'');
                        i += 2;
                        continue;
                    }
                    break;
                }
                appendLiteral(pattern.at(i++));
            }
            ++i; // the closing quote, or past the end
            continue;
        }
        // Only ASCII letters can be fields; a letter outside ASCII is literal text.
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            if (!understood.contains(c))
                return std::nullopt;
            int count = 0;
            while (i < pattern.size() && pattern.at(i) == c) {
                ++count;
                ++i;
            }
            compiled.m_items.append(Item{c, count, {}});
            continue;
        }
        appendLiteral(c);
        ++i;
    }
    // Besides the empty pattern, a lone quote also ends up here without items.
    if (compiled.m_items.isEmpty())
        return std::nullopt;
    return compiled;
}

std::optional<QDateTime> VUKDatePattern::read(const QString &text, const QLocale &locale, QDate twoDigitStart) const
{
    Fields fields;
    qsizetype pos = 0;
    for (qsizetype index = 0; index < m_items.size(); ++index) {
        const Item &item = m_items.at(index);
        if (item.letter.isNull()) {
            // Literal text must match exactly, letter case included. Near the end of the text the
            // view is cut short and so differs.
            if (QStringView(text).mid(pos, item.literal.size()) != item.literal)
                return std::nullopt;
            pos += item.literal.size();
            continue;
        }
        const QChar letter = item.letter;
        if (!isNumericField(letter, item.count)) {
            if (letter == u'M' || letter == u'L') {
                const int name = matchName(text, pos, monthNames(locale));
                if (name < 0)
                    return std::nullopt;
                // A short "Mar" has index 28: 28 % 24 is 4, half of that is 2, and adding 1 gives
                // month 3.
                fields.month = (name % 24) / 2 + 1;
            } else if (letter == u'E') {
                if (matchName(text, pos, dayNames(locale)) < 0)
                    return std::nullopt;
            } else if (letter == u'a') {
                const int period = matchName(text, pos, {locale.amText(), locale.pmText()});
                if (period < 0)
                    return std::nullopt;
                fields.afternoon = period == 1;
            } else { // Z: +HHMM
                if (pos >= text.size() || (text.at(pos) != u'+' && text.at(pos) != u'-'))
                    return std::nullopt;
                const int sign = text.at(pos++) == u'-' ? -1 : 1;
                int digits = 0;
                const std::optional<int> hhmm = readNumber(text, pos, 4, digits);
                if (!hhmm || *hhmm / 100 > 23 || *hhmm % 100 > 59)
                    return std::nullopt;
                // "+0530" is read as 530, which gives 5 hours and 30 minutes, or 19800 seconds.
                fields.offsetSeconds = sign * ((*hhmm / 100) * 3600 + (*hhmm % 100) * 60);
            }
            continue;
        }
        // Without a fixed width the first of two touching numbers would swallow the second. With
        // "yyyyMMdd", the text "19000305" gives four digits to the year and two to the month, and
        // the day takes the rest.
        const bool abuts = index + 1 < m_items.size() && !m_items.at(index + 1).letter.isNull()
            && isNumericField(m_items.at(index + 1).letter, m_items.at(index + 1).count);
        int digits = 0;
        const std::optional<int> number = readNumber(text, pos, abuts ? item.count : 0, digits);
        if (!number)
            return std::nullopt;
        switch (letter.unicode()) {
        case u'y':
            fields.year = *number;
            if (item.count == 2 && digits == 2) {
                // Only the year of the start counts. With a start in 1945, "45" becomes 1945,
                // while "44" first becomes 1944, lies before the start and moves to 2044.
                const int startYear = twoDigitStart.year();
                fields.year = (startYear / 100) * 100 + *number;
                if (fields.year < startYear)
                    fields.year += 100;
            }
            break;
        case u'M':
        case u'L': fields.month = *number; break;
        case u'd': fields.day = *number; break;
        case u'h':
        case u'H':
        case u'k':
        case u'K':
            fields.hour = *number;
            fields.hourLetter = letter;
            break;
        case u'm': fields.minute = *number; break;
        case u's': fields.second = *number; break;
        case u'S': {
            // A fraction of a second: its first three digits are milliseconds.
            int value = *number;
            // The digit count is needed because leading zeros vanish in the value: "5" is 500 ms,
            // "05" is 50 ms and "12345" is cut to 123 ms.
            for (int d = digits; d > 3; --d)
                value /= 10;
            for (int d = digits; d < 3; ++d)
                value *= 10;
            fields.millisecond = value;
            break;
        }
        }
    }
    if (pos != text.size())
        return std::nullopt;

    int hour = fields.hour;
    const QChar h = fields.hourLetter;
    // h runs from 1 to 12 and K from 0 to 11. The remainder turns 12 into 0 before the afternoon
    // is added, so 12 AM is hour 0 and 12 PM is hour 12.
    if (h == u'h' || h == u'K') {
        const int low = h == u'h' ? 1 : 0;
        if (hour < low || hour > low + 11)
            return std::nullopt;
        hour %= 12;
        if (fields.afternoon.value_or(false))
            hour += 12;
    } else if (h == u'k') {
        if (hour < 1 || hour > 24)
            return std::nullopt;
        // Hour 24 becomes hour 0 of the same date, not of the next day.
        hour %= 24;
    } else if (hour > 23) {
        // Reached with H or with no hour letter; a day period that was read has no effect here.
        return std::nullopt;
    }
    if (fields.month < 1 || fields.month > 12 || fields.minute > 59 || fields.second > 59 || fields.year < 1)
        return std::nullopt;
    const QDate date(fields.year, fields.month, fields.day);
    if (!date.isValid())
        return std::nullopt;
    const QDateTime read(date, QTime(hour, fields.minute, fields.second, fields.millisecond), Qt::UTC);
    // Local time is ahead of UTC when the offset is positive, so the offset is subtracted: 12:00
    // at +0530 is 06:30 UTC.
    return read.addSecs(-fields.offsetSeconds);
}
