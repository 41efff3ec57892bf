/*
 * Checks the translation between numbers and names through tables of value and name rows. One test
 * turns values into names, the other turns comma-separated names back into a value with an error
 * flag. Both run over the small tables below, which a row with a null name normally ends.
 */
#include "VUKFEnumUtils.h"

#include <gtest/gtest.h>

namespace {

constexpr VUKFEnumString rowTypes[] = {{0, "column"}, {1, "line"}, {2, "none"}, {0x7fffffff, nullptr}};
constexpr VUKFEnumString threeFlags[] = {{1, "A"}, {2, "B"}, {3, "AB"}, {0x7fffffff, nullptr}};
// No row here is exactly 1, so 1 answers the rows that contain its bit: 3 and 7, giving "AB, ABC".
constexpr VUKFEnumString supersets[] = {{2, "B"}, {3, "AB"}, {7, "ABC"}, {0x7fffffff, nullptr}};
constexpr VUKFEnumString empty[] = {{0x7fffffff, nullptr}};
// A table without its ending row is read to the end of the array only.
constexpr VUKFEnumString unterminated[] = {{4, "four"}, {8, "eight"}};

} // namespace

TEST(VUKFEnumUtilsTest, ValueToName)
{
    struct Case {
        std::span<const VUKFEnumString> table;
        std::int64_t value;
        const char *expected; // null: no name
    };
    // An exact row wins over a combination: 3 in threeFlags is "AB", not "A, B". The ending row
    // must not match either, although 0x7fffffff contains the bits of 3 and 8.
    const Case cases[] = {
        {rowTypes, 0, "column"},
        {rowTypes, 1, "line"},
        {rowTypes, 2, "none"},
        {rowTypes, 3, nullptr},
        {threeFlags, 1, "A"},
        {threeFlags, 3, "AB"},
        {supersets, 1, "AB, ABC"},
        {supersets, 2, "B"},
        {supersets, 8, nullptr},
        {empty, 0, nullptr},
        {unterminated, 8, "eight"},
        {unterminated, 16, nullptr},
    };
    for (const Case &c : cases) {
        const QString name = VUKFEnumUtils::stringWithEnumStrings(c.table, c.value);
        if (c.expected)
            EXPECT_EQ(name, QString::fromUtf8(c.expected)) << c.value;
        else
            EXPECT_TRUE(name.isNull()) << c.value << " gave " << name.toStdString();
    }
}

TEST(VUKFEnumUtilsTest, NameToValue)
{
    struct Case {
        QString text;
        std::int64_t value;
        bool hasErrors;
    };
    // Names are joined by bitwise or, so "line, none" is 1 | 2 = 3. The separator is a comma with
    // a space; without the space the text is one unknown name. Unknown and repeated names raise
    // the flag but keep the value found.
    const Case cases[] = {
        {"line", 1, false},
        {"Line", 0, true},
        {"column, none", 2, false},
        {"line, none", 3, false},
        {"line,none", 0, true},
        {"line, bogus", 1, true},
        {"line, line", 1, true},
        {"", 0, true},
    };
    for (const Case &c : cases) {
        // Starts as the opposite of the expected flag, so a call that never writes it fails.
        bool hasErrors = !c.hasErrors;
        EXPECT_EQ(VUKFEnumUtils::enumValueWithStrings(rowTypes, c.text, &hasErrors), c.value) << c.text.toStdString();
        EXPECT_EQ(hasErrors, c.hasErrors) << c.text.toStdString();
    }
    EXPECT_EQ(VUKFEnumUtils::enumValueWithStrings(threeFlags, QStringLiteral("A, B")), 3);
}
