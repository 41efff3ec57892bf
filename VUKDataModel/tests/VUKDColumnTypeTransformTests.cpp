/*
 * Checks the conversions between column values and their texts in both directions. The first two
 * tests run tables of cases through valueWithString and stringWithValue, with type 7 standing for
 * a number that is no column type. The third generates dates and compares dateWithUtf8 with QDate,
 * which serves as the reference.
 */
#include "VUKDColumnTypeTransform.h"

#include "VUKDColumn.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace {

// The instant a date text is expected to mean: the texts carry no zone and are read as UTC,
// whatever the zone of the machine.
QDateTime utc(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

} // namespace

// Integers are read leniently: leading whitespace and a sign are accepted, reading stops at the
// first character that is no digit ("1,5" gives 1), a text without digits gives 0, and a number
// out of range is held at the nearest limit. Booleans ignore case but, like dates, must match as a
// whole, or the result is none. Dates put the month first and may leave out its leading zero.
TEST(VUKDColumnTypeTransformTest, ReadsTextByColumnType)
{
    constexpr qint64 maximum = std::numeric_limits<qint64>::max();
    constexpr qint64 minimum = std::numeric_limits<qint64>::min();
    const struct {
        qint32 type;
        QString text;
        QVariant expected;
    } cases[] = {
        {VUKDColumn::Int, "42", qint64(42)},
        {VUKDColumn::Int, "  \t\n-17 apples", qint64(-17)},
        {VUKDColumn::Int, "+8", qint64(8)},
        {VUKDColumn::Int, "1,5", qint64(1)},
        {VUKDColumn::Int, "12.9", qint64(12)},
        {VUKDColumn::Int, "apples", qint64(0)},
        {VUKDColumn::Int, "", qint64(0)},
        {VUKDColumn::Int, "9223372036854775807", maximum},
        {VUKDColumn::Int, "9223372036854775808", maximum},
        {VUKDColumn::Int, "-9223372036854775808", minimum},
        {VUKDColumn::Int, "-99999999999999999999", minimum},
        {VUKDColumn::Boolean, "true", true},
        {VUKDColumn::Boolean, "TRUE", true},
        {VUKDColumn::Boolean, "False", false},
        {VUKDColumn::Boolean, "yes", QVariant()},
        {VUKDColumn::Boolean, " true", QVariant()},
        {VUKDColumn::Boolean, "", QVariant()},
        {VUKDColumn::String, " as it is\n", QString(" as it is\n")},
        {VUKDColumn::String, "", QString("")},
        {VUKDColumn::DateTime, "03/01/2014 12:30:15", utc(2014, 3, 1, 12, 30, 15)},
        {VUKDColumn::DateTime, "3/1/2014 23:05:09", utc(2014, 3, 1, 23, 5, 9)},
        {VUKDColumn::DateTime, "2014-03-01 12:30:15", QVariant()},
        {VUKDColumn::DateTime, "02/30/2014 12:30:15", QVariant()},
        {VUKDColumn::DateTime, "03/01/2014 24:00:00", QVariant()},
        {VUKDColumn::DateTime, "03/01/2014 12:30", QVariant()},
        {VUKDColumn::DateTime, "03/01/2014 12:30:15 PM", QVariant()},
        {VUKDColumn::DateTime, "", QVariant()},
        {7, "42", QVariant()},
    };
    for (const auto &testCase : cases) {
        const QVariant value = VUKDColumnTypeTransform::valueWithString(testCase.text, testCase.type);
        EXPECT_EQ(value, testCase.expected) << testCase.type << " '" << testCase.text.toStdString() << "'";
        // QVariants of different numeric types can compare equal, as int 42 and qint64 42 do, so
        // the type is checked separately.
        if (testCase.expected.isValid()) {
            EXPECT_EQ(value.typeId(), testCase.expected.typeId()) << testCase.text.toStdString();
        }
    }
    // A null text is not the empty one: "" reads as 0 for Int and as "" for String, while null
    // reads as none for each type.
    for (const qint32 type : {0, 1, 2, 3, 7})
        EXPECT_FALSE(VUKDColumnTypeTransform::valueWithString(QString(), type).isValid()) << type;
}

// A missing value, a null text, an invalid date and an unknown type are all written as a null
// QString, while an empty text stays empty but not null, so that none and "" remain distinct.
TEST(VUKDColumnTypeTransformTest, WritesValuesByColumnType)
{
    const struct {
        qint32 type;
        QVariant value;
        QString expected;
    } cases[] = {
        {VUKDColumn::Int, qint64(-9000000000), "-9000000000"},
        {VUKDColumn::Int, int(12), "12"},
        {VUKDColumn::Boolean, true, "true"},
        {VUKDColumn::Boolean, false, "false"},
        {VUKDColumn::String, QString(" x\ty "), " x\ty "},
        {VUKDColumn::String, QString(""), ""},
        {VUKDColumn::String, 1.5, "1.5"},
        {VUKDColumn::DateTime, utc(2014, 3, 1, 2, 3, 4), "03/01/2014 02:03:04"},
        // A date in another zone is written as its instant in GMT.
        {VUKDColumn::DateTime, QDateTime(QDate(2014, 3, 1), QTime(1, 0), Qt::OffsetFromUTC, 3600),
            "03/01/2014 00:00:00"},
        {VUKDColumn::Int, QVariant(), QString()},
        {VUKDColumn::String, QString(), QString()},
        {VUKDColumn::DateTime, QDateTime(), QString()},
        {7, qint64(1), QString()},
    };
    for (const auto &testCase : cases) {
        const QString text = VUKDColumnTypeTransform::stringWithValue(testCase.value, testCase.type);
        EXPECT_EQ(text, testCase.expected) << testCase.type << " " << testCase.value.toString().toStdString();
        // QString() == "" holds in Qt, so the comparison above cannot tell null from empty.
        EXPECT_EQ(text.isNull(), testCase.expected.isNull());
    }
}

// Dates are read without QDate; they must be the instants QDate makes of them,
// and the days QDate refuses must be refused: every day of the years where
// the calendar's rules meet (leap centuries, year 1, the epoch, the last
// year written with four digits), and the day after each month's last.
TEST(VUKDColumnTypeTransformTest, ReadsEveryDayAsQDateDoes)
{
    // 1700, 1900 and 2100 divide by 100 but not by 400 and have no leap day, unlike 1600 and 2000:
    // 02/29/1900 must be refused and 02/29/2000 read.
    for (const int year : {1, 4, 100, 1600, 1700, 1899, 1900, 1969, 1970, 2000, 2024, 2100, 9999}) {
        for (int month = 1; month <= 12; ++month) {
            // Running to 31 in every month also tries days such as 02/30 and 04/31.
            for (int day = 1; day <= 31; ++day) {
                // Padded with zeros to full width: day 3 of month 2 in year 1 becomes 02/03/0001
                // 23:59:58.
                const std::string text = QStringLiteral("%1/%2/%3 23:59:58")
                                             .arg(month, 2, 10, QLatin1Char('0'))
                                             .arg(day, 2, 10, QLatin1Char('0'))
                                             .arg(year, 4, 10, QLatin1Char('0'))
                                             .toStdString();
                const QDate date(year, month, day);
                const std::optional<QDateTime> read = VUKDColumnTypeTransform::dateWithUtf8(text);
                ASSERT_EQ(read.has_value(), date.isValid()) << text;
                if (read) {
                    EXPECT_EQ(*read, QDateTime(date, QTime(23, 59, 58), Qt::UTC)) << text;
                }
            }
        }
    }
    // Year 0, which QDate does not have either, and months outside 1 to 12 are not reached by the
    // loops.
    EXPECT_FALSE(VUKDColumnTypeTransform::dateWithUtf8("01/01/0000 00:00:00").has_value());
    EXPECT_FALSE(VUKDColumnTypeTransform::dateWithUtf8("13/01/2000 00:00:00").has_value());
    EXPECT_FALSE(VUKDColumnTypeTransform::dateWithUtf8("00/01/2000 00:00:00").has_value());
}
