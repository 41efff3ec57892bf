// Numbers in configuration texts read and write the same in every locale (the
// suite runs again under de_DE.UTF-8).
#include "VUKCTextValues.h"

#include <gtest/gtest.h>

#include <limits>

using namespace VUKCTextValues;

// Reading stops at the first character that doesn't fit: "2,5" gives 2 even where the comma is the
// decimal sign, and "0.5e2" is 0 as an integer but 50 as a real. Integers that are too large stop
// at the limits of qint64, while a real that overflows, such as "1e999", gives 0.
TEST(VUKCTextValuesTest, LeadingNumbers)
{
    const struct {
        const char *text;
        qint64 integer;
        double real;
    } cases[] = {
        {"1700.000000", 1700, 1700.0},
        {"  -12abc", -12, -12.0},
        {"+7", 7, 7.0},
        {"2,5", 2, 2.0},
        {"0.5e2", 0, 50.0},
        {"abc", 0, 0.0},
        {"", 0, 0.0},
        {"99999999999999999999", std::numeric_limits<qint64>::max(), 1e20},
        {"-99999999999999999999", std::numeric_limits<qint64>::min(), -1e20},
        {"1e999", 1, 0.0},
        {"nan", 0, 0.0},
    };
    for (const auto &number : cases) {
        SCOPED_TRACE(number.text);
        EXPECT_EQ(leadingInteger(QString::fromUtf8(number.text)), number.integer);
        EXPECT_DOUBLE_EQ(leadingReal(QString::fromUtf8(number.text)), number.real);
    }
    // The result is the single-precision number widened to double, so it is compared with 0.1f and
    // not 0.1.
    EXPECT_EQ(leadingFloat("0.1"), double(0.1f));
}

TEST(VUKCTextValuesTest, BooleansAndVariants)
{
    // After spaces, a sign and zeros, the first character decides: Y, T or a digit other than 0
    // means true, so " 007" is true and "-0" false.
    for (const char *yes : {"YES", "true", "T", "y", "1", " 007", "+3"})
        EXPECT_TRUE(leadingBool(QString::fromUtf8(yes))) << yes;
    for (const char *no : {"NO", "false", "0", "", " ", "-0", "x1"})
        EXPECT_FALSE(leadingBool(QString::fromUtf8(no))) << no;

    EXPECT_EQ(integerValue(QVariant(qint64(42))), 42);
    EXPECT_EQ(integerValue(QVariant(true)), 1);
    EXPECT_EQ(integerValue(QVariant(QStringLiteral("12px"))), 12);
    EXPECT_EQ(integerValue(QVariant(-2.9)), -2);
    // Doubles out of range are held at 9.2e18 either way, just inside the limits of qint64.
    EXPECT_EQ(integerValue(QVariant(1e300)), qint64(9.2e18));
    EXPECT_EQ(integerValue(QVariant(-1e300)), qint64(-9.2e18));
    EXPECT_EQ(integerValue(QVariant(std::numeric_limits<double>::quiet_NaN())), 0);
    EXPECT_TRUE(boolValue(QVariant(QStringLiteral("true"))));
    EXPECT_FALSE(boolValue(QVariant(qint64(0))));
    EXPECT_EQ(floatValue(QVariant(QStringLiteral("10.25"))), 10.25);
    EXPECT_EQ(floatValue(QVariant(2.5)), 2.5);
}

TEST(VUKCTextValuesTest, WrittenNumbers)
{
    EXPECT_EQ(sixDecimals(1700), "1700.000000");
    EXPECT_EQ(sixDecimals(-0.5), "-0.500000");
    // Large numbers are written out in full, without an exponent.
    EXPECT_EQ(sixDecimals(1e20), "100000000000000000000.000000");
    EXPECT_EQ(shortestFloatText(0.95f), "0.95");
    EXPECT_EQ(shortestFloatText(12.0f), "12");
}

TEST(VUKCTextValuesTest, CaseInsensitiveEquality)
{
    EXPECT_TRUE(equalsIgnoringCase("Baptism", "bAPTISM"));
    EXPECT_FALSE(equalsIgnoringCase("Größe", "GRÖSSE"));
    EXPECT_TRUE(equalsIgnoringCase("ÄRA", "ära"));
    EXPECT_TRUE(equalsIgnoringCase("", ""));
    // A null text equals nothing, not even another null, whereas two empty texts are equal.
    EXPECT_FALSE(equalsIgnoringCase(QString(), QString()));
    EXPECT_FALSE(equalsIgnoringCase(QString(), ""));
    EXPECT_FALSE(equalsIgnoringCase("Burial", "Burial Extra"));
}
