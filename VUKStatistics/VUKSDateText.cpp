/*
 * Converts between instants and the date text of the statistics file. Both format() overloads move
 * the instant into a zone and pass the wall clock with its offset to formatWallClock(); parse()
 * reads fixed columns, then takes the offset away to reach UTC. Precision ends at milliseconds:
 * the four digits after them are written as zeros and dropped on reading.
 */
#include "VUKSDateText.h"

#include <QStringView>

#include <cstdlib>

namespace {

QString zeroPadded(int value, int width)
{
    // Pads but never cuts: 7 at width 2 gives "07", while a number longer than the width keeps all
    // its digits.
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// The number written by `count` ASCII digits at `position`, or -1.
int digitsAt(QStringView text, qsizetype position, qsizetype count)
{
    // Text that ends too early gives the same -1 as a stray character, so callers need only test
    // for a negative result.
    if (position + count > text.size())
        return -1;
    int value = 0;
    for (qsizetype i = position; i < position + count; ++i) {
        const char16_t c = text.at(i).unicode();
        // Compared by code unit because QChar::isDigit() would also accept the digits of other
        // scripts.
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

bool hasCharAt(QStringView text, qsizetype position, char16_t c)
{
    return position < text.size() && text.at(position).unicode() == c;
}

// "+01:00", "-05:30" or "+00:09:21" as seconds east of Greenwich; the empty text
// is Greenwich itself.
std::optional<int> parseOffset(QStringView text)
{
    if (text.isEmpty())
        return 0;
    // Six characters hold a sign, hours and minutes; nine add the seconds. Other lengths are
    // refused before any column is read.
    if (text.size() != 6 && text.size() != 9)
        return std::nullopt;
    const char16_t sign = text.at(0).unicode();
    if (sign != u'+' && sign != u'-')
        return std::nullopt;
    const int hours = digitsAt(text, 1, 2);
    const int minutes = digitsAt(text, 4, 2);
    const int seconds = text.size() == 9 ? digitsAt(text, 7, 2) : 0;
    if (!hasCharAt(text, 3, u':') || (text.size() == 9 && !hasCharAt(text, 6, u':')))
        return std::nullopt;
    // Also catches the -1 that digitsAt() returns for a bad column.
    if (hours < 0 || hours > 18 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59)
        return std::nullopt;
    // "+00:09:21" gives 9 * 60 + 21 = 561, and "-05:30" gives 19800, returned as -19800.
    const int offset = hours * 3600 + minutes * 60 + seconds;
    return sign == u'-' ? -offset : offset;
}

} // namespace

QString VUKSDateText::format(const QDateTime &instant)
{
    const QDateTime local = instant.toLocalTime();
    // The offset is taken from the converted value, so it is the one in force at that instant,
    // daylight saving time included.
    return formatWallClock(local, local.offsetFromUtc());
}

QString VUKSDateText::format(const QDateTime &instant, const QTimeZone &zone)
{
    const QDateTime local = instant.toTimeZone(zone);
    return formatWallClock(local, local.offsetFromUtc());
}

QString VUKSDateText::formatWallClock(const QDateTime &wallClock, int offsetSeconds)
{
    const QDate date = wallClock.date();
    const QTime time = wallClock.time();
    QString text = zeroPadded(date.year(), 4) + QLatin1Char('-') + zeroPadded(date.month(), 2) + QLatin1Char('-')
        + zeroPadded(date.day(), 2) + QLatin1Char('T') + zeroPadded(time.hour(), 2) + QLatin1Char(':')
        + zeroPadded(time.minute(), 2) + QLatin1Char(':') + zeroPadded(time.second(), 2) + QLatin1Char('.')
        + zeroPadded(time.msec(), 3) + QLatin1String("0000");
    if (offsetSeconds != 0) {
        // Division and remainder of a negative number would yield negative parts, so the sign is
        // written separately. For -19800 the parts are 19800 / 3600 = 5 and 330 % 60 = 30, giving
        // "-05:30".
        const int magnitude = std::abs(offsetSeconds);
        text += QLatin1Char(offsetSeconds < 0 ? '-' : '+') + zeroPadded(magnitude / 3600, 2) + QLatin1Char(':')
            + zeroPadded(magnitude / 60 % 60, 2);
        // Seconds appear only when the offset is not a whole number of minutes, which keeps the
        // usual form at six characters.
        if (magnitude % 60 != 0)
            text += QLatin1Char(':') + zeroPadded(magnitude % 60, 2);
    }
    return text;
}

std::optional<QDateTime> VUKSDateText::parse(const QString &text)
{
    const QStringView view(text);
    if (view.size() < DateTimeLength)
        return std::nullopt;
    // yyyy-MM-ddTHH:mm:ss.SSSSSSS
    const int year = digitsAt(view, 0, 4);
    const int month = digitsAt(view, 5, 2);
    const int day = digitsAt(view, 8, 2);
    const int hour = digitsAt(view, 11, 2);
    const int minute = digitsAt(view, 14, 2);
    const int second = digitsAt(view, 17, 2);
    const int millisecond = digitsAt(view, 20, 3);
    const bool separatorsMatch = hasCharAt(view, 4, u'-') && hasCharAt(view, 7, u'-') && hasCharAt(view, 10, u'T')
        && hasCharAt(view, 13, u':') && hasCharAt(view, 16, u':') && hasCharAt(view, 19, u'.');
    if (!separatorsMatch || year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 || millisecond < 0
        || digitsAt(view, 23, 4) < 0)
        return std::nullopt;
    // Ranges are left to Qt: 30 February or hour 24 makes an invalid object, which is refused
    // below.
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, millisecond);
    const std::optional<int> offset = parseOffset(view.mid(DateTimeLength));
    if (!date.isValid() || !time.isValid() || !offset)
        return std::nullopt;
    // The wall clock is first labelled as UTC, then moved back by the offset: 10:20:30 with +01:00
    // loses 3600 seconds and becomes 09:20:30.
    return QDateTime(date, time, Qt::UTC).addSecs(-*offset);
}
