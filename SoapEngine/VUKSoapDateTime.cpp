/*
 * Converts between calendar fields, milliseconds since 1970 and dateTime text. parse() works from
 * left to right with readDigits() and expect(), which share one position and advance it on
 * success, and then leaves the range checks to fromFields(). A nonzero zone offset sends the value
 * through fieldsAsUnixMilliseconds() and fromUnixMilliseconds() to become UTC. The day-count
 * helpers use eras of 400 years, 146097 days each, and years that begin on 1 March, so the leap
 * day is the last day of its year.
 */
#include "VUKSoapDateTime.h"

#include <chrono>
#include <cstdio>

namespace {

constexpr std::int64_t kMillisecondsPerDay = 86'400'000;

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back (Howard
// Hinnant's civil-date algorithms).
std::int64_t daysFromCivil(std::int64_t year, int month, int day)
{
    // January and February count as months 10 and 11 of the year before.
    year -= month <= 2;
    // Integer division truncates toward zero, so negative years are shifted to round down: year -1
    // belongs to era -1, not 0.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 0, 31, 61, 92
    // and so on.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // The constant moves day 0 from 1 March of year 0 to 1970-01-01. That date is era 4, year 369,
    // day 306, which gives 584388 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

void civilFromDays(std::int64_t days, int &year, int &month, int &day)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    // The corrections take out the leap days before dividing by 365. The era's last day, 146096,
    // becomes 145999 and so gives year 399, where a plain division would give 400.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // Adds back the year that January and February were counted short.
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads exactly `count` digits at `position`.
bool readDigits(std::string_view text, std::size_t &position, std::size_t count, int &value)
{
    if (position + count > text.size())
        return false;
    // On a failure `value` may hold part of the number, but the position stays where it was.
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[position + i];
        if (!isDigit(c))
            return false;
        value = value * 10 + (c - '0');
    }
    position += count;
    return true;
}

bool expect(std::string_view text, std::size_t &position, char c)
{
    if (position >= text.size() || text[position] != c)
        return false;
    ++position;
    return true;
}

std::string_view trimmed(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::optional<VUKSoapDateTime> VUKSoapDateTime::fromFields(
    int year, int month, int day, int hour, int minute, int second, int millisecond, bool utc)
{
    // The month must be tested before daysInMonth() runs, as that function indexes its table with
    // month - 1.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour < 0
        || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
        return std::nullopt;
    VUKSoapDateTime value;
    value.m_year = year;
    value.m_month = month;
    value.m_day = day;
    value.m_hour = hour;
    value.m_minute = minute;
    value.m_second = second;
    value.m_millisecond = millisecond;
    value.m_utc = utc;
    return value;
}

VUKSoapDateTime VUKSoapDateTime::now()
{
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return fromUnixMilliseconds(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

VUKSoapDateTime VUKSoapDateTime::fromUnixMilliseconds(std::int64_t milliseconds)
{
    std::int64_t days = milliseconds / kMillisecondsPerDay;
    std::int64_t rest = milliseconds % kMillisecondsPerDay;
    // Division truncates toward zero, so times before 1970 leave a negative rest: -1 gives day 0
    // and rest -1, corrected to day -1 at 23:59:59.999.
    if (rest < 0) {
        rest += kMillisecondsPerDay;
        --days;
    }
    VUKSoapDateTime value;
    civilFromDays(days, value.m_year, value.m_month, value.m_day);
    value.m_hour = static_cast<int>(rest / 3'600'000);
    value.m_minute = static_cast<int>(rest / 60'000 % 60);
    value.m_second = static_cast<int>(rest / 1000 % 60);
    value.m_millisecond = static_cast<int>(rest % 1000);
    value.m_utc = true;
    return value;
}

std::int64_t VUKSoapDateTime::fieldsAsUnixMilliseconds() const
{
    return daysFromCivil(m_year, m_month, m_day) * kMillisecondsPerDay
        + ((m_hour * 60 + m_minute) * 60 + m_second) * std::int64_t(1000) + m_millisecond;
}

std::optional<VUKSoapDateTime> VUKSoapDateTime::parse(std::string_view input)
{
    const std::string_view text = trimmed(input);
    std::size_t position = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!readDigits(text, position, 4, year) || !expect(text, position, '-') || !readDigits(text, position, 2, month)
        || !expect(text, position, '-') || !readDigits(text, position, 2, day) || !expect(text, position, 'T')
        || !readDigits(text, position, 2, hour) || !expect(text, position, ':')
        || !readDigits(text, position, 2, minute) || !expect(text, position, ':')
        || !readDigits(text, position, 2, second))
        return std::nullopt;

    int millisecond = 0;
    if (position < text.size() && text[position] == '.') {
        ++position;
        std::size_t digits = 0;
        while (position < text.size() && isDigit(text[position])) {
            // Digits past the third are read but dropped, and missing ones are filled with zeros
            // below: ".5" becomes 500 and ".1239" becomes 123.
            if (digits < 3)
                millisecond = millisecond * 10 + (text[position] - '0');
            ++digits;
            ++position;
        }
        if (digits == 0)
            return std::nullopt;
        for (std::size_t i = digits; i < 3; ++i)
            millisecond *= 10;
    }

    bool utc = false;
    int offsetMinutes = 0;
    if (position < text.size()) {
        const char zone = text[position++];
        if (zone == 'Z') {
            utc = true;
        } else if (zone == '+' || zone == '-') {
            int offsetHours = 0, offsetRest = 0;
            // Offsets reach up to 14 hours either way: "+14:00" passes, "+14:01" does not.
            if (!readDigits(text, position, 2, offsetHours) || !expect(text, position, ':')
                || !readDigits(text, position, 2, offsetRest) || offsetRest > 59
                || offsetHours * 60 + offsetRest > 14 * 60)
                return std::nullopt;
            offsetMinutes = (zone == '-' ? -1 : 1) * (offsetHours * 60 + offsetRest);
            utc = true;
        } else {
            return std::nullopt;
        }
    }
    // Anything left after the zone makes the whole text invalid.
    if (position != text.size())
        return std::nullopt;

    std::optional<VUKSoapDateTime> value = fromFields(year, month, day, hour, minute, second, millisecond, utc);
    // "Z" and "+00:00" need no shift, and a value without a zone stays local.
    if (!value || offsetMinutes == 0)
        return value;
    // Local time minus its offset is UTC.
    const std::int64_t instant = value->fieldsAsUnixMilliseconds() - offsetMinutes * std::int64_t(60'000);
    VUKSoapDateTime converted = fromUnixMilliseconds(instant);
    // The shift can leave the valid years: 0001-01-01T00:00:00+01:00 lands in year 0.
    if (converted.m_year < 1 || converted.m_year > 9999)
        return std::nullopt;
    return converted;
}

std::string VUKSoapDateTime::toString() const
{
    // A four-digit year gives 24 characters. fromUnixMilliseconds() can produce years of nine
    // digits and a sign, and those 30 characters fit too.
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%s", m_year, m_month, m_day, m_hour, m_minute,
        m_second, m_millisecond, m_utc ? "Z" : "");
    return text;
}
