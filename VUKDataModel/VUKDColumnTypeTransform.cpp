/*
 * Turns column text into typed values and typed values back into text, with the column type
 * choosing the conversion. Reading runs through valueWithUtf8, which hands integers, booleans and
 * dates to their own parsers; valueWithString settles null text and String columns before joining
 * that path. Writing runs through formatScalar, which fills a buffer of the caller, and
 * stringWithValue wraps the result in a QString. No state is kept between calls, and failure shows
 * in the return value: an empty optional, an invalid QVariant or a length of -1.
 */
#include "VUKDColumnTypeTransform.h"

#include "VUKDColumn.h"

#include <QDateTime>

#include <charconv>
#include <limits>
#include <optional>

namespace {

bool isAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads the sign, then digits up to the first other character, so "  -12abc" gives -12 and "abc"
// gives 0. Text after the digits is ignored, not refused.
qint64 leadingInteger(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isAsciiSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate as a negative number so that the 64-bit minimum fits.
    constexpr qint64 minimum = std::numeric_limits<qint64>::min();
    qint64 value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        const int digit = text[i] - '0';
        // Tested before the multiplication, since signed overflow is undefined. With value at
        // -922337203685477580, the digit 8 passes and lands exactly on the minimum, while 9 makes
        // the limit -922337203685477579 and clamps.
        if (value < (minimum + digit) / 10) {
            value = minimum;
            break;
        }
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    // The minimum has no positive counterpart, so negating it would overflow: 9223372036854775808
    // without a minus sign becomes the maximum, which ends in 807.
    return value == minimum ? std::numeric_limits<qint64>::max() : -value;
}

// lowerWord must already be in lower case, as only the letters of text are folded.
bool equalsIgnoringAsciiCase(std::string_view text, std::string_view lowerWord)
{
    if (text.size() != lowerWord.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != lowerWord[i])
            return false;
    }
    return true;
}

// Reads one to `maxDigits` digits at `pos`, then requires `separator` (or the
// end of the text for separator 0).
std::optional<int> dateField(std::string_view text, std::size_t &pos, int maxDigits, char separator)
{
    int value = 0;
    int digits = 0;
    while (pos < text.size() && isDigit(text[pos]) && digits < maxDigits) {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    if (separator == 0)
        return pos == text.size() ? std::optional<int>(value) : std::nullopt;
    // A digit beyond maxDigits is still at pos and fails here: with two digits allowed, "123/"
    // reads 12 and then finds 3 where the slash should be.
    if (pos >= text.size() || text[pos] != separator)
        return std::nullopt;
    ++pos;
    return value;
}

// The days from 1970-01-01 to a date of the Gregorian calendar (as QDate
// counts them: years from 1, none before), or none for a date that does not
// exist. Computed here rather than through QDate: a file's dates are read by
// the hundred thousand.
std::optional<qint64> daysSinceEpoch(int year, int month, int day)
{
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return std::nullopt;
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month was checked above, so the index stays within the table.
    if (day > monthDays[month - 1] + (month == 2 && leap ? 1 : 0))
        return std::nullopt;
    // Years counted from March, so that the leap day ends a year.
    const int y = month <= 2 ? year - 1 : year;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    // With March as month 0, (153 * m + 2) / 5 gives the days before month m: 31 for April, 61 for
    // May, 306 for January.
    const int dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days, and 719468 is the count reached by 1970-01-01: 4 eras
    // give 584388 and the day within the era is 135080, so that date comes out as 0.
    return qint64(era) * 146097 + dayOfEra - 719468;
}

// The two digits at `at` as a number; -1 when they are not two digits.
int twoDigits(std::string_view text, std::size_t at)
{
    // The caller must make sure that at + 1 is inside the text. Characters below '0' wrap round to
    // huge unsigned values, so the one test against 9 refuses them as well.
    const unsigned tens = unsigned(text[at]) - unsigned('0');
    const unsigned ones = unsigned(text[at + 1]) - unsigned('0');
    return tens > 9 || ones > 9 ? -1 : int(tens * 10 + ones);
}

// The instant of a date and time in UTC; none when either does not exist.
std::optional<QDateTime> instant(int year, int month, int day, int hour, int minute, int second)
{
    const std::optional<qint64> days = daysSinceEpoch(year, month, day);
    // Only upper limits are tested for the time, as fields read from digits cannot be negative. A
    // second of 60 is refused, so a leap second gives none.
    if (!days || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    // The instant itself: cheaper than the date and time apart, the same value.
    constexpr qint64 msecsPerDay = 24 * 60 * 60 * 1000;
    const qint64 msecs = *days * msecsPerDay + ((qint64(hour) * 60 + minute) * 60 + second) * 1000;
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

// Fills width characters from the right, so 7 with width 2 becomes 07. It writes no terminating
// zero and returns the place for the next character.
char *writeDigits(char *out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
    return out + width;
}

// Writes 19 characters, well within the buffer, and drops any milliseconds. The caller has to pass
// a valid date.
int formatDate(const QDateTime &value, char (&buffer)[VUKDColumnTypeTransform::ScalarTextCapacity])
{
    const QDateTime utc = value.toUTC();
    const QDate date = utc.date();
    const QTime time = utc.time();
    const int year = date.year();
    if (year < 1 || year > 9999)
        return -1; // no four-digit form that reads back
    char *out = buffer;
    out = writeDigits(out, date.month(), 2);
    *out++ = '/';
    out = writeDigits(out, date.day(), 2);
    *out++ = '/';
    out = writeDigits(out, year, 4);
    *out++ = ' ';
    out = writeDigits(out, time.hour(), 2);
    *out++ = ':';
    out = writeDigits(out, time.minute(), 2);
    *out++ = ':';
    out = writeDigits(out, time.second(), 2);
    return int(out - buffer);
}

} // namespace

namespace VUKDColumnTypeTransform {

QVariant valueWithUtf8(std::string_view text, qint32 columnType)
{
    switch (columnType) {
    case VUKDColumn::Int: return QVariant(integerWithUtf8(text));
    case VUKDColumn::Boolean: {
        const std::optional<bool> value = booleanWithUtf8(text);
        return value ? QVariant(*value) : QVariant();
    }
    case VUKDColumn::String: return QVariant(QString::fromUtf8(text.data(), qsizetype(text.size())));
    case VUKDColumn::DateTime: {
        const std::optional<QDateTime> value = dateWithUtf8(text);
        return value ? QVariant(*value) : QVariant();
    }
    default: return QVariant();
    }
}

qint64 leadingIntegerWithUtf8(std::string_view text)
{
    return leadingInteger(text);
}

std::optional<bool> booleanWithUtf8(std::string_view text)
{
    if (equalsIgnoringAsciiCase(text, "true"))
        return true;
    if (equalsIgnoringAsciiCase(text, "false"))
        return false;
    return std::nullopt;
}

std::optional<QDateTime> dateWithUtf8(std::string_view text)
{
    // The form the writer gives every date, "MM/dd/yyyy HH:mm:ss", read at
    // once; any other text field by field below.
    if (text.size() == 19 && text[2] == '/' && text[5] == '/' && text[10] == ' ' && text[13] == ':'
        && text[16] == ':') {
        const int month = twoDigits(text, 0);
        const int day = twoDigits(text, 3);
        const int century = twoDigits(text, 6);
        const int yearOfCentury = twoDigits(text, 8);
        const int hour = twoDigits(text, 11);
        const int minute = twoDigits(text, 14);
        const int second = twoDigits(text, 17);
        // A failed twoDigits gives -1, whose sign bit survives the bitwise or, so one comparison
        // covers all seven fields. Text that fails here goes on to the field reader below.
        if ((month | day | century | yearOfCentury | hour | minute | second) >= 0)
            return instant(century * 100 + yearOfCentury, month, day, hour, minute, second);
    }
    std::size_t pos = 0;
    const auto month = dateField(text, pos, 2, '/');
    // Each field is read only if the one before it matched, so a failure anywhere leaves second
    // empty. "3/7/2024 9:05:00" is read this way, being 16 characters long.
    const auto day = month ? dateField(text, pos, 2, '/') : std::nullopt;
    const auto year = day ? dateField(text, pos, 4, ' ') : std::nullopt;
    const auto hour = year ? dateField(text, pos, 2, ':') : std::nullopt;
    const auto minute = hour ? dateField(text, pos, 2, ':') : std::nullopt;
    const auto second = minute ? dateField(text, pos, 2, 0) : std::nullopt;
    if (!second)
        return std::nullopt;
    return instant(*year, *month, *day, *hour, *minute, *second);
}

QVariant valueWithString(const QString &text, qint32 columnType)
{
    // Null and empty differ: a null text gives none, while an empty one is converted and gives 0
    // for an Int column.
    if (text.isNull())
        return QVariant();
    if (columnType == VUKDColumn::String)
        return QVariant(text);
    const QByteArray utf8 = text.toUtf8();
    return valueWithUtf8(std::string_view(utf8.constData(), std::size_t(utf8.size())), columnType);
}

int formatScalar(const QVariant &value, qint32 columnType, char (&buffer)[ScalarTextCapacity])
{
    if (isNone(value))
        return -1;
    switch (columnType) {
    case VUKDColumn::Int: {
        // The longest result, -9223372036854775808, takes 20 of the 32 characters, so the error
        // code needs no check.
        const auto result = std::to_chars(buffer, buffer + ScalarTextCapacity, value.toLongLong());
        return int(result.ptr - buffer);
    }
    case VUKDColumn::Boolean: {
        const std::string_view word = value.toBool() ? "true" : "false";
        word.copy(buffer, word.size());
        return int(word.size());
    }
    case VUKDColumn::DateTime: {
        const QDateTime date = value.toDateTime();
        return date.isValid() ? formatDate(date, buffer) : -1;
    }
    default: return -1;
    }
}

QString stringWithValue(const QVariant &value, qint32 columnType)
{
    if (isNone(value))
        return QString();
    if (columnType == VUKDColumn::String)
        return value.toString();
    char buffer[ScalarTextCapacity];
    const int length = formatScalar(value, columnType, buffer);
    // The length is passed along because the buffer has no terminating zero.
    return length < 0 ? QString() : QString::fromLatin1(buffer, length);
}

// Looks at the stored object in place, without copying it out of the variant. An empty but
// non-null string, 0 and false are values, not none.
bool isNone(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType: return true;
    case QMetaType::QString: return static_cast<const QString *>(value.constData())->isNull();
    case QMetaType::QDateTime: return !static_cast<const QDateTime *>(value.constData())->isValid();
    default: return false;
    }
}

} // namespace VUKDColumnTypeTransform
