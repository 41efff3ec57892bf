#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// An xsd:dateTime value: calendar fields down to the millisecond and whether
// they are in UTC. Read with a "Z" or a numeric offset, the value is converted
// to UTC and flagged so; read without a zone, the fields are kept as written
// (local time) and the flag is clear. Text in and out is independent of the
// process locale.
class VUKSoapDateTime {
public:
    VUKSoapDateTime() = default; // 1970-01-01T00:00:00.000Z
    // Null when a field is out of range (month 1-12, a day of that month,
    // hour 0-23, minute 0-59, second 0-59, millisecond 0-999, year 1-9999).
    static std::optional<VUKSoapDateTime> fromFields(
        int year, int month, int day, int hour, int minute, int second, int millisecond, bool utc);
    // The current time in UTC.
    static VUKSoapDateTime now();
    static VUKSoapDateTime fromUnixMilliseconds(std::int64_t milliseconds);

    // Reads "YYYY-MM-DDThh:mm:ss[.fraction][Z|(+|-)hh:mm]" with surrounding
    // white space; any number of fraction digits (kept to milliseconds,
    // truncated). Null for anything else, including impossible dates.
    static std::optional<VUKSoapDateTime> parse(std::string_view text);
    // "YYYY-MM-DDThh:mm:ss.sss" followed by "Z" when in UTC.
    std::string toString() const;

    int year() const { return m_year; }
    int month() const { return m_month; }
    int day() const { return m_day; }
    int hour() const { return m_hour; }
    int minute() const { return m_minute; }
    int second() const { return m_second; }
    int millisecond() const { return m_millisecond; }
    bool isUtc() const { return m_utc; }

    // Milliseconds since 1970-01-01T00:00:00 of these fields, read as UTC
    // (whatever the flag says).
    std::int64_t fieldsAsUnixMilliseconds() const;

    bool operator==(const VUKSoapDateTime &) const = default;

private:
    int m_year = 1970;
    int m_month = 1;
    int m_day = 1;
    int m_hour = 0;
    int m_minute = 0;
    int m_second = 0;
    int m_millisecond = 0;
    bool m_utc = true;
};
