/*
 * Checks the date text of the statistics file in both directions: formatting an instant in a given
 * or the current zone, and parsing the text back. Expected texts are written out in full, because
 * the exact form matters and not just the instant. Zones are named explicitly or set through a
 * guard, so the results do not depend on the computer's own setting.
 */
#include "VUKSDateText.h"
#include "VUKSTimeZoneGuard.h"

#include <gtest/gtest.h>

namespace {

QDateTime utc(int year, int month, int day, int hour, int minute, int second, int msec)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec), Qt::UTC);
}

} // namespace

// Each row is checked both ways. The rows without an offset also show that such a text is read as
// UTC.
TEST(VUKSDateTextTest, FormatsWallClockWithSevenFractionDigitsAndTheOffset)
{
    struct Case {
        QDateTime instant;
        QTimeZone zone;
        const char *text;
    };
    // The rows cover whole-hour, half-hour and negative offsets; the St John's row also moves the
    // wall clock into the previous year. In the last row 561 seconds are 9 minutes and 21 seconds,
    // so the offset needs a seconds part.
    const Case cases[] = {
        {utc(2015, 3, 4, 9, 20, 30, 123), QTimeZone("Europe/Paris"), "2015-03-04T10:20:30.1230000+01:00"},
        // A zone at Greenwich gets no offset: exactly 27 characters.
        {utc(2015, 3, 4, 9, 20, 30, 123), QTimeZone("UTC"), "2015-03-04T09:20:30.1230000"},
        {utc(2015, 3, 4, 9, 20, 30, 123), QTimeZone("Europe/London"), "2015-03-04T09:20:30.1230000"},
        {utc(2015, 7, 1, 12, 0, 0, 0), QTimeZone("Europe/London"), "2015-07-01T13:00:00.0000000+01:00"},
        {utc(2015, 7, 1, 12, 0, 0, 0), QTimeZone("Europe/Paris"), "2015-07-01T14:00:00.0000000+02:00"},
        {utc(2015, 3, 4, 9, 20, 30, 123), QTimeZone("America/New_York"), "2015-03-04T04:20:30.1230000-05:00"},
        {utc(2015, 3, 4, 9, 20, 30, 123), QTimeZone("Asia/Kolkata"), "2015-03-04T14:50:30.1230000+05:30"},
        {utc(2015, 1, 1, 0, 0, 0, 5), QTimeZone("America/St_Johns"), "2014-12-31T20:30:00.0050000-03:30"},
        {utc(2015, 1, 1, 0, 0, 0, 0), QTimeZone(561), "2015-01-01T00:09:21.0000000+00:09:21"},
    };
    for (const Case &c : cases) {
        // Stops the test when the system does not know a zone, since the comparisons below would
        // then mean nothing.
        ASSERT_TRUE(c.zone.isValid()) << c.text;
        EXPECT_EQ(VUKSDateText::format(c.instant, c.zone), QLatin1String(c.text));
        EXPECT_EQ(VUKSDateText::parse(QLatin1String(c.text)), c.instant) << c.text;
    }
}

// Uses the overload without a zone. Each guard has its own block, so the first is gone before the
// second sets its zone.
TEST(VUKSDateTextTest, FormatsInTheComputersCurrentZone)
{
    const QDateTime instant = utc(2015, 3, 4, 9, 20, 30, 123);
    {
        const VUKSTimeZoneGuard zone("Europe/Paris");
        EXPECT_EQ(VUKSDateText::format(instant), QStringLiteral("2015-03-04T10:20:30.1230000+01:00"));
    }
    {
        const VUKSTimeZoneGuard zone("UTC");
        EXPECT_EQ(VUKSDateText::format(instant), QStringLiteral("2015-03-04T09:20:30.1230000"));
    }
}

TEST(VUKSDateTextTest, RoundTripsAcrossZonesAndDaylightSavingChanges)
{
    // In Paris the two October instants both read 02:30 on the clock, first at +02:00 and then at
    // +01:00, so only the offset tells them apart. The last instant lies just past the largest
    // second count that a signed 32-bit number holds.
    const QDateTime instants[] = {
        utc(2015, 3, 29, 0, 59, 59, 999), // just before Paris moves its clocks forward
        utc(2015, 3, 29, 1, 0, 0, 1),
        utc(2015, 10, 25, 0, 30, 0, 0), // the hour Paris repeats in autumn
        utc(2015, 10, 25, 1, 30, 0, 0),
        utc(1999, 12, 31, 23, 59, 59, 0),
        utc(2038, 1, 19, 3, 14, 8, 500),
    };
    // Lord Howe shifts its clocks by half an hour rather than a full one.
    for (const char *zoneName : {"UTC", "Europe/Paris", "America/New_York", "Australia/Lord_Howe"}) {
        const QTimeZone zone(zoneName);
        for (const QDateTime &instant : instants) {
            const QString text = VUKSDateText::format(instant, zone);
            EXPECT_EQ(VUKSDateText::parse(text), instant) << zoneName << " " << text.toStdString();
        }
    }
}

// Parsing is strict: a wrong number of fraction digits, a "Z", a day or time that does not exist,
// a malformed or out-of-range offset and trailing characters each give no value rather than a near
// guess.
TEST(VUKSDateTextTest, TextsNotOfTheWrittenFormGiveNoDate)
{
    const char *texts[] = {
        "",
        "2015-03-04T09:20:30.123",
        "2015-03-04T09:20:30.123Z",
        "2015-03-04 09:20:30.1230000",
        "2015-13-04T09:20:30.1230000",
        "2015-02-30T09:20:30.1230000",
        "2015-03-04T24:00:00.0000000",
        "2015-03-04T09:60:30.1230000",
        "2015-03-04T09:20:30.12a0000",
        "2015-03-04T09:20:30.1230000Z",
        "2015-03-04T09:20:30.1230000+1",
        "2015-03-04T09:20:30.1230000+01:00x",
        "2015-03-04T09:20:30.1230000+25:00",
        "2015-03-04T09:20:30.1230000GMT+01:00",
        "+015-03-04T09:20:30.1230000",
    };
    for (const char *text : texts)
        EXPECT_FALSE(VUKSDateText::parse(QString::fromUtf8(text)).has_value()) << text;
    // Digits other than ASCII ones are not digits of this form.
    EXPECT_FALSE(
        VUKSDateText::parse(QString::fromUtf8("\xD9\xA2\xD9\xA0\xD9\xA1\xD9\xA5-03-04T09:20:30.1230000")).has_value());
}
