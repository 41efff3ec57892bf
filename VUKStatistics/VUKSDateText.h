#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

// The date text of the statistics file: the wall-clock time with seven
// fraction digits (milliseconds and four zeros) and the zone offset, with no
// offset at all in a zone that is at Greenwich:
//
//     2015-03-04T10:20:30.1230000+01:00
//     2015-03-04T09:20:30.1230000
//
// The first 27 characters always hold date, time and fraction. Written and read
// by hand: the text must not depend on the process locale.
class VUKSDateText {
public:
    static constexpr qsizetype DateTimeLength = 27;

    // `instant` in the computer's current time zone.
    static QString format(const QDateTime &instant);
    // `instant` in `zone`.
    static QString format(const QDateTime &instant, const QTimeZone &zone);

    // The instant a date text names, in UTC; no value when the text is not of
    // the form above (too short, a field out of range, stray characters).
    static std::optional<QDateTime> parse(const QString &text);

private:
    static QString formatWallClock(const QDateTime &wallClock, int offsetSeconds);
};
