/*
 * Checks free functions on strings: trimming, searching, XML clean-up and escaping, number and
 * boolean parsing, Roman numerals, and the ordering of language and location codes by display
 * name. Most tests run a table of inputs and expected results through one function. The parsers
 * return success separately from the value they write, so their tests preset the output and check
 * both. The ordering tests share a fixture that installs localized strings and puts the default
 * locale back afterwards.
 */
#include "VUKStringExtensions.h"

#include "VUKTestResources.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <limits>

using namespace VUKStringExtensions;

TEST(VUKStringExtensionsTest, Trimming)
{
    struct Case {
        QString input, trimmed, trimmedAtEnd;
    };
    const Case cases[] = {
        {"  a b  ", "a b", "  a b"},
        {"\ta\t", "a", "\ta"},
        {"\na\n", "\na\n", "\na\n"}, // line breaks stay
        {QString::fromUtf8("\xC2\xA0"
                           "a\xE2\x80\x83"),
            "a",
            QString::fromUtf8("\xC2\xA0"
                              "a")}, // other space separators go
        {"   ", "", ""},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(trim(c.input), c.trimmed) << c.input.toStdString();
        EXPECT_EQ(trimEnd(c.input), c.trimmedAtEnd) << c.input.toStdString();
    }
    // With an explicit set, trimming stops at the first character outside it: "xy" goes from the
    // front and "y" from the back, but the inner "x" stays because "b" shields it.
    EXPECT_EQ(trim(QStringLiteral("xyaxby"), QStringLiteral("xy")), QStringLiteral("axb"));
    EXPECT_EQ(trimEnd(QStringLiteral("xyaxby"), QStringLiteral("xy")), QStringLiteral("xyaxb"));
    EXPECT_EQ(trim(QStringLiteral("--"), QStringLiteral("-")), QStringLiteral(""));
}

TEST(VUKStringExtensionsTest, ProperStringAndSearching)
{
    EXPECT_EQ(properString(QStringLiteral("")), QStringLiteral(""));
    EXPECT_EQ(properString(QStringLiteral("hELLO wORLD")), QStringLiteral("Hello world"));
    // The non-ASCII first letter shows that the upper-casing covers more than A to Z.
    EXPECT_EQ(properString(QString::fromUtf8("\xC3\xA9"
                                             "COLE")),
        QString::fromUtf8("\xC3\x89"
                          "cole"));
    EXPECT_EQ(properString(QStringLiteral("a")), QStringLiteral("A"));

    EXPECT_TRUE(containsString(QStringLiteral("abc"), QStringLiteral("bc")));
    // An empty substring counts as not found, unlike in QString::contains, and indexOfSubstring
    // agrees by answering -1.
    EXPECT_FALSE(containsString(QStringLiteral("abc"), QStringLiteral("")));
    EXPECT_FALSE(containsString(QStringLiteral("abc"), QStringLiteral("d")));

    struct Case {
        QString string, substring;
        std::int64_t from, expected;
    };
    // A negative start counts as 0, and a start at or past the end finds nothing. The emoji takes
    // two UTF-16 units, so the "x" after it is at 2.
    const Case cases[] = {
        {"abcabc", "c", 0, 2}, {"abcabc", "c", 3, 5}, {"abcabc", "c", -5, 2}, {"abc", "c", 3, -1}, // start at the end
        {"abc", "c", 10, -1}, {"abc", "", 0, -1}, {"abc", "x", 0, -1},
        {QString::fromUtf8("\xF0\x9F\x98\x80x"), "x", 0, 2}, // UTF-16 positions
    };
    for (const Case &c : cases)
        EXPECT_EQ(indexOfSubstring(c.string, c.substring, c.from), c.expected)
            << c.string.toStdString() << " " << c.from;
    EXPECT_EQ(indexOfSubstring(QStringLiteral("abcb"), QStringLiteral("b")), 1);
    // Starting at 2 skips the match at 1 and finds the one at 3.
    EXPECT_EQ(indexOfCharacter(QStringLiteral("abcb"), u'b', 2), 3);
    EXPECT_EQ(indexOfCharacter(QStringLiteral("abcb"), u'z'), -1);
}

TEST(VUKStringExtensionsTest, RemovingCharactersXmlForbids)
{
    const QString smiley = QString::fromUtf8("\xF0\x9F\x98\x80");
    struct Case {
        QString input, expected;
    };
    // Tab, line feed and carriage return are the control characters below U+0020 that stay. A
    // surrogate goes when it stands alone, as D800 does before "y", while the pair that forms the
    // smiley is kept.
    const Case cases[] = {
        {QStringLiteral("a\u0001b\u0009c\u000Ad\u000De\u001F"), QStringLiteral("ab\tc\nd\re")},
        {QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y") + QChar(0xDC00), QStringLiteral("xy")},
        {smiley, smiley},
        {QStringLiteral("\uFFFE\uFFFFa\uFFFD"), QStringLiteral("a\uFFFD")},
        {QChar(u'\0') + QStringLiteral("\u007F\u0085\uE000"), QStringLiteral("\u007F\u0085\uE000")},
        {"plain", "plain"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(stringByRemovingInvalidXML(c.input), c.expected);
    // A null string must stay null and not turn into an empty one.
    EXPECT_TRUE(stringByRemovingInvalidXML(QString()).isNull());
}

TEST(VUKStringExtensionsTest, XmlEntities)
{
    // The ampersands that escaping itself adds must not be escaped again: "<" gives "&lt;", not
    // "&amp;lt;".
    EXPECT_EQ(stringByEscapingXMLEntities(QStringLiteral("a<b>&\"'c")), QStringLiteral("a&lt;b&gt;&amp;&quot;&apos;c"));
    struct Case {
        QString input, expected;
    };
    // Whatever is not a complete, known reference passes through unchanged, including numeric ones
    // for zero, a surrogate or a value above 10FFFF. A stray ampersand must not swallow what
    // follows: in "&&lt;" the first stays and the second still starts a reference, giving "&<".
    const Case cases[] = {
        {"&lt;&gt;&amp;&quot;&apos;", "<>&\"'"},
        {"&#65;&#x42;&#X43;&#x1F600;", QStringLiteral("ABC") + QString::fromUtf8("\xF0\x9F\x98\x80")},
        {"&amp;lt;", "&lt;"}, // one pass
        {"a & b", "a & b"},
        {"&amp", "&amp"},
        {"&bogus; &AMP; &#; &#x; &#xZZ; &#12a;", "&bogus; &AMP; &#; &#x; &#xZZ; &#12a;"},
        {"&#0; &#xD800; &#x110000;", "&#0; &#xD800; &#x110000;"},
        {"&#99999999999999999999999999;", "&#99999999999999999999999999;"},
        {"&&lt;", "&<"},
        {"&x & y;&lt; & &#65", "&x & y;< & &#65"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(stringByUnescapingXMLEntities(c.input), c.expected) << c.input.toStdString();
    const QString mixed = QStringLiteral("<a href=\"x\">&'</a>");
    EXPECT_EQ(stringByUnescapingXMLEntities(stringByEscapingXMLEntities(mixed)), mixed);
}

TEST(VUKStringExtensionsTest, StrictIntegerParsing)
{
    // A marker that no row parses to, so a value still equal to it shows that nothing was written.
    constexpr std::int64_t untouched = 777;
    struct Case {
        QString text;
        bool answer;
        std::int64_t value;
    };
    // The answer and the written value are separate: "42abc" fails yet leaves 42 behind, while a
    // number outside the 64-bit range fails and writes nothing. The two longest accepted rows are
    // the exact limits.
    const Case cases[] = {
        {" 42 ", true, 42},
        {"42abc", false, 42}, // the number is written all the same
        {"1.5", false, 1},
        {"-7", true, -7},
        {"+7", true, 7},
        {"\n 12\r\n", true, 12},
        {"9223372036854775807", true, std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", true, std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", false, untouched},
        {"99999999999999999999999999", false, untouched},
        {"abc", false, untouched},
        {"", false, untouched},
        {"-", false, untouched},
        {"- 5", false, untouched},
    };
    for (const Case &c : cases) {
        std::int64_t value = untouched;
        EXPECT_EQ(tryParseInteger(c.text, value), c.answer) << c.text.toStdString();
        EXPECT_EQ(value, c.value) << c.text.toStdString();
        std::int64_t longValue = untouched;
        EXPECT_EQ(tryParseLongLong(c.text, longValue), c.answer) << c.text.toStdString();
        EXPECT_EQ(longValue, c.value) << c.text.toStdString();
    }
}

TEST(VUKStringExtensionsTest, StrictRealParsing)
{
    constexpr double untouched = 777;
    struct Case {
        QString text;
        bool answer;
        double value;
    };
    // Unlike the integer parser, a failure here writes nothing, even when a number leads the text
    // as in "1.5x". The 0.1 row needs the float cast, because 0.1f widened to double differs from
    // the double 0.1.
    const Case cases[] = {
        {"1.5", true, 1.5},
        {" -2.5e3 ", true, -2500},
        {".5", true, 0.5},
        {"5.", true, 5},
        {"+3", true, 3},
        {"0.1", true, static_cast<double>(0.1f)}, // read as a 32-bit number
        {"1,5", false, untouched}, // never the user's decimal comma
        {"1.5x", false, untouched},
        {"1e", false, untouched},
        {"1e40", false, untouched}, // beyond 32 bits
        {"1e999", false, untouched},
        {"abc", false, untouched},
        {"", false, untouched},
        {".", false, untouched},
    };
    for (const Case &c : cases) {
        double value = untouched;
        EXPECT_EQ(tryParseFloat(c.text, value), c.answer) << c.text.toStdString();
        EXPECT_EQ(value, c.value) << c.text.toStdString();
    }
}

TEST(VUKStringExtensionsTest, BooleanParsing)
{
    struct Case {
        QString text;
        bool answer;
        bool value; // expected out value; the start value is its opposite
        bool written;
    };
    // Blank text reads as true. Otherwise leading white space is skipped and the start of the word
    // decides in either case, so "Trueish" is true. "yes" and "1" are refused.
    const Case cases[] = {
        {"  true", true, true, true},
        {"", true, true, true},
        {" \n", true, true, true},
        {"TRUE", true, true, true},
        {"Trueish", true, true, true},
        {"FALSE", true, false, true},
        {"\n false!", true, false, true},
        {"yes", false, false, false},
        {"1", false, false, false},
    };
    for (const Case &c : cases) {
        // Starting from the opposite value makes a missing write visible. Rows that expect no
        // write start at true and must still be true afterwards.
        const bool start = c.written ? !c.value : true;
        bool value = start;
        EXPECT_EQ(tryParseBool(c.text, value), c.answer) << c.text.toStdString();
        EXPECT_EQ(value, c.written ? c.value : start) << c.text.toStdString();
    }
}

TEST(VUKStringExtensionsTest, RomanNumerals)
{
    // Zero and numbers above 5000 give an empty string. Thousands simply repeat M, so 4000 is
    // "MMMM".
    const std::pair<std::uint64_t, const char *> numerals[]
        = {{0, ""}, {1, "I"}, {4, "IV"}, {9, "IX"}, {14, "XIV"}, {40, "XL"}, {49, "XLIX"}, {90, "XC"}, {400, "CD"},
            {900, "CM"}, {1990, "MCMXC"}, {3999, "MMMCMXCIX"}, {4000, "MMMM"}, {4999, "MMMMCMXCIX"}, {5000, "MMMMM"},
            {5001, ""}, {std::numeric_limits<std::uint64_t>::max(), ""}};
    for (const auto &[number, numeral] : numerals)
        EXPECT_EQ(romanNumeralFromInteger(number), QString::fromLatin1(numeral)) << number;

    // Starts at 1 because 0 has no numeral to read back: it formats as empty text, which parses to
    // -1. ASSERT stops at the first mismatch instead of reporting thousands.
    for (std::uint64_t n = 1; n <= 5000; ++n)
        ASSERT_EQ(romanNumeralIntegerValue(romanNumeralFromInteger(n)), static_cast<std::int64_t>(n)) << n;

    // Lower case is accepted, but the spelling must be the standard one: "IIII" is refused
    // although "IV" means the same. Spaces are not trimmed, and six Ms exceed the 5000 limit.
    const std::pair<const char *, std::int64_t> texts[] = {{"xiv", 14}, {"MCMXC", 1990}, {"IIII", -1}, {"IC", -1},
        {"VX", -1}, {"MMMMMM", -1}, {"", -1}, {"X IV", -1}, {" XIV", -1}, {"ABC", -1}, {"12", -1}};
    for (const auto &[text, value] : texts)
        EXPECT_EQ(romanNumeralIntegerValue(QString::fromLatin1(text)), value) << text;
}

// Gives the ordering tests known display names, so the results don't depend on the strings of a
// real installation.
class VUKStringExtensionsOrderingTest : public testing::Test {
protected:
    void SetUp() override
    {
        // "canada" and "CANADA" differ only in case, to show that case is ignored. "Zz unknown"
        // sorts behind the other names, so an unknown code lands last.
        m_resources.writeStrings(QStringLiteral("Localizable"),
            {{"OtherLanguage", "Other"}, {"UnknownLanguage", "Unknown"}, {"Location_AUS", "Australia"},
                {"Location_AUT", "Austria"}, {"Location_CAN", "canada"}, {"Location_CHE", "CANADA"},
                {"Location_Multiple", "Multiple"}, {"UnknownLocation", "Zz unknown"}});
        m_resources.install();
    }
    // The default locale belongs to the whole process, so leaving it changed would affect later
    // tests.
    void TearDown() override { QLocale::setDefault(m_locale); }

    VUKTestResources m_resources;
    // A default-constructed QLocale takes the current default, so this holds the locale from
    // before the test body changes it.
    QLocale m_locale;
};

TEST_F(VUKStringExtensionsOrderingTest, LanguagesByDisplayName)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(languageLocalizedCompare(QStringLiteral("DE"), QStringLiteral("EN")), std::weak_ordering::greater);
    // Swedish comes after Spanish in English, but Schwedisch comes before Spanisch in German, so
    // the same pair flips below.
    EXPECT_EQ(languageLocalizedCompare(QStringLiteral("SV"), QStringLiteral("ES")), std::weak_ordering::greater);
    // German names in a German locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(languageLocalizedCompare(QStringLiteral("DE"), QStringLiteral("EN")), std::weak_ordering::less);
    EXPECT_EQ(languageLocalizedCompare(QStringLiteral("SV"), QStringLiteral("ES")), std::weak_ordering::less);

    // "XX" reads as "Other", codes outside the list as "Unknown" (list codes
    // match exactly: "en" is not "EN").
    EXPECT_EQ(languageLocalizedCompare(QStringLiteral("xx"), QStringLiteral("XX")), std::weak_ordering::equivalent);
    EXPECT_EQ(languageLocalizedCompare(QStringLiteral("QQ"), QStringLiteral("en")), std::weak_ordering::equivalent);
    // "Other" sorts before "Unknown".
    EXPECT_EQ(languageLocalizedCompare(QStringLiteral("XX"), QStringLiteral("QQ")), std::weak_ordering::less);
    EXPECT_EQ(languageLocalizedCompare(QStringLiteral("*"), QStringLiteral("*")), std::weak_ordering::equivalent);
}

TEST_F(VUKStringExtensionsOrderingTest, LocationsByDisplayName)
{
    struct Case {
        QString left, right;
        std::weak_ordering expected;
    };
    // Several codes joined by semicolons read as "Multiple - " plus their names in the given
    // order, with an unknown code adding nothing. Order therefore matters: "AustraliaAustria"
    // precedes "AustriaAustralia", since they first differ at "a" against "i".
    const Case cases[] = {
        {"AUS", "AUT", std::weak_ordering::less},
        {"CAN", "CHE", std::weak_ordering::equivalent}, // case is ignored
        {"QQQ", "ZZZ", std::weak_ordering::equivalent}, // both unknown
        {"QQQ", "AUS", std::weak_ordering::greater},
        // "Multiple - AustraliaAustria" against "Multiple - Australia".
        {"AUS;AUT", "AUS;QQQ", std::weak_ordering::greater},
        {"AUS;AUT", "AUT;AUS", std::weak_ordering::less},
        {"AUS;AUT", "AUS;AUT", std::weak_ordering::equivalent},
        // "Multiple - ..." sorts after "canada".
        {"AUS;AUT", "CAN", std::weak_ordering::greater},
    };
    for (const Case &c : cases)
        EXPECT_EQ(locationLocalizedCompare(c.left, c.right), c.expected)
            << c.left.toStdString() << " " << c.right.toStdString();
}
