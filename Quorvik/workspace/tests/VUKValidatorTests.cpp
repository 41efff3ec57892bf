// The validator's checks: names, ages, dates and years, patterns, ranges,
// and the pick lists with recently used words.
#include "VUKDateFormatter.h"
#include "VUKPickListMatcher.h"
#include "VUKValidator.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace {

const QString kEn = QStringLiteral("en_US");

// Gives each test its own temporary folder and a validator pointed at it, so dictionaries and
// recent words do not leak between tests. The folder is declared first and therefore outlives the
// validator.
class VUKValidatorTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // The general and the user dictionaries share one folder, so a list written once is found
        // under either path.
        validator.setDictionaryPath(root.path());
        validator.setUserDictionaryPath(root.path());
        // The cache folder is not created here; the first word added has to bring it into being.
        validator.setRecentlyUsedCachePath(root.filePath("cache/vcmru.bin"));
        writeDictionary("names", {"Mary", "Ann", "Smith", "O'Brien", "Zoë"});
    }

    // Words go into the XML unescaped, so they must not contain "&" or "<". The file is flushed
    // when it goes out of scope at the end, before the validator can read it.
    void writeDictionary(const QString &name, const QStringList &words)
    {
        QByteArray xml = "<Dictionary>";
        for (const QString &word : words)
            xml += "<w>" + word.toUtf8() + "</w>";
        QFile file(root.filePath(name + ".dic"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml + "</Dictionary>");
    }

    QTemporaryDir root;
    VUKValidator validator;
};

// Checks how a text is split into words, counted and looked up. Case is ignored, as the lower-case
// names show, and a single letter passes only when initials are allowed.
TEST_F(VUKValidatorTest, Names)
{
    struct Case {
        const char *value;
        bool initials;
        std::int64_t maximum;
        bool valid;
    };
    // The four-word name consists wholly of listed words, so only the maximum of 3 can refuse it;
    // with 0 the same text passes.
    const Case cases[] = {
        {"Mary Ann", true, 3, true},
        {"J. Smith", true, 3, true}, // "." becomes a space, runs of spaces one
        {"J. Smith", false, 3, false},
        {"J,Smith", true, 3, true},
        {"mary ann smith o'brien", true, 3, false}, // four words
        {"mary ann smith o'brien", true, 0, true}, // no maximum
        {"Sm1th", true, 3, false}, // a digit
        {"Smith-Jones", true, 3, false},
        {"Mary Jones", true, 3, false}, // Jones is no word of the list
        {"zoë", true, 3, true},
        {"", true, 3, false},
        {"J", true, 3, true},
        {"J", false, 3, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(validator.isValidNames(QString::fromUtf8(c.value), "names", c.initials, c.maximum), c.valid)
            << c.value << " initials " << c.initials << " max " << c.maximum;
    }
}

// Limits are pinned from both sides: 99 passes and 100 fails, 50 days pass and 51d fails. A
// fraction below one is not enough by itself, since 3/4 passes and 12/13 does not. Units are
// case-sensitive: "6 mos." is read, "6 MOS" is not.
TEST_F(VUKValidatorTest, Ages)
{
    const std::pair<const char *, bool> cases[] = {
        {"0", false},
        {"1", true},
        {"99", true},
        {"100", false},
        {"-5", false},
        {" 42 ", true},
        {"3/4", true},
        {"12/13", false},
        {"1 1/2", true},
        {"11 1/2", false},
        {"4/4", false},
        {"0/5", true},
        {"50 days", true},
        {"51d", false},
        {"6 mos.", true},
        {"6 MOS", false},
        {"3 wks", true},
        {"2 years", false},
        {"abc", false},
        {"", false},
    };
    for (const auto &[value, valid] : cases)
        EXPECT_EQ(validator.isValidAge(value, kEn), valid) << value;
    // The number 42 is fine in the English table above, so it is the locale that refuses it here.
    EXPECT_FALSE(validator.isValidAge("42", "de_DE"));
}

// Ages in smaller units become whole years, rounded down: 18m is 1 and 104 weeks are 2. Texts that
// yield no years give 0, among them "5 years" and the five-digit "12345d", though "9999d" still
// gives 27.
TEST_F(VUKValidatorTest, AgesInYears)
{
    const std::pair<const char *, std::int64_t> cases[] = {
        {"18m", 1},
        {"104 weeks", 2},
        {"400d", 1},
        {"5 years", 0},
        {"11 months", 0},
        {"9999d", 27},
        {"6 mos", 0},
        {"12345d", 0},
    };
    for (const auto &[age, years] : cases)
        EXPECT_EQ(VUKAgeInYears(age), years) << age;
    // The comparisons work on whole years and are strict. 18m counts as 1, which is below 2, but
    // 104 weeks count as exactly 2. A bare number such as "2" is taken as years.
    EXPECT_TRUE(validator.isAgeLessThanAge("18m", "2", kEn));
    EXPECT_FALSE(validator.isAgeLessThanAge("104 weeks", "2", kEn));
    EXPECT_TRUE(validator.isAgeGreaterThanAge("30", "400d", kEn));
    EXPECT_FALSE(validator.isAgeGreaterThanAge("abc", "0", kEn));
}

// Before and after are strict, whereas the range includes both of its ends. Text that is not a
// year fails instead of passing as unknown.
TEST_F(VUKValidatorTest, YearsBeforeAfterAndBetween)
{
    EXPECT_TRUE(validator.isYearBeforeYear("1899", "1900"));
    EXPECT_FALSE(validator.isYearBeforeYear("1900", "1900"));
    EXPECT_TRUE(validator.isYearAfterYear("1901", "1900"));
    // An empty limit does not mean "no limit": the comparison fails.
    EXPECT_FALSE(validator.isYearAfterYear("1900", ""));
    for (const char *year : {"1900", "1905", "1910"})
        EXPECT_TRUE(validator.isYear(year, "1900", "1910")) << year;
    for (const char *year : {"1899", "1911", "19x0", ""})
        EXPECT_FALSE(validator.isYear(year, "1900", "1910")) << year;
    // The ends are not swapped into order, so a reversed range holds no year, not even its own
    // ends.
    for (const char *year : {"1900", "1905", "1910"})
        EXPECT_FALSE(validator.isYear(year, "1910", "1900")) << "reversed range " << year;

    EXPECT_TRUE(validator.isValidYear("1900", "yyyy"));
    // The third character is a capital letter O, not a zero.
    EXPECT_FALSE(validator.isValidYear("19O0", "yyyy"));
    // An empty format does not refuse the year, unlike the empty pattern for dates further down.
    EXPECT_TRUE(validator.isValidYear("1900", ""));
    EXPECT_TRUE(validator.isValidYear("00", "yy"));
}

// The two sides of a comparison may be written differently, since each is read as a date before
// they are compared.
TEST_F(VUKValidatorTest, DatesBeforeAfterAndBetween)
{
    EXPECT_TRUE(validator.isDate("3-5-1900", "1/1/1900", "12/31/1900"));
    EXPECT_TRUE(validator.isDate("January 01, 1900", "1/1/1900", "12/31/1900"));
    // The range runs backwards, from January 1901 to December 1900, so even a value equal to one
    // of its ends is outside.
    EXPECT_FALSE(validator.isDate("12/31/1900", "1/1/1901", "12/31/1900"));
    EXPECT_TRUE(validator.isDateBeforeDate("12/31/1899", "1900-01-01"));
    // Both texts name the same day, and a day is not before itself.
    EXPECT_FALSE(validator.isDateBeforeDate("1/1/1900", "1900.01.01"));
    EXPECT_TRUE(validator.isDateAfterDate("5 March, 1900", "March 04, 1900"));
    EXPECT_FALSE(validator.isDateAfterDate("not a date", "March 04, 1900"));
}

// Checks one given pattern against the text. MM and dd accept a single digit, and MMM accepts the
// full month name, but the cut-off "Marc" fails. Dates must exist in the calendar: February 30 is
// refused, while February 29 passes in the leap year 1904. Two quotes in a pattern stand for one
// apostrophe in the text.
TEST_F(VUKValidatorTest, ConfiguredDatePatterns)
{
    struct Case {
        const char *value;
        const char *format;
        bool valid;
    };
    const Case cases[] = {
        {"03-05-1900", "MM-dd-yyyy", true},
        {"3-5-1900", "MM-dd-yyyy", true},
        {"13-05-1900", "MM-dd-yyyy", false},
        {"02-30-1900", "MM-dd-yyyy", false},
        {"02-29-1904", "MM-dd-yyyy", true},
        {"03/05/1900", "MM-dd-yyyy", false}, // configured patterns read the text as it is
        {"05 Mar 1900", "dd MMM yyyy", true},
        {"05 March 1900", "dd MMM yyyy", true},
        {"05 MARCH 1900", "dd MMMM yyyy", true},
        {"05 Marc 1900", "dd MMMM yyyy", false},
        {"19000305", "yyyyMMdd", true},
        {"190003", "yyyyMMdd", false},
        {"45-05-1900", "mm-dd-yyyy", true}, // minutes, as the pattern language says
        {"61-05-1900", "mm-dd-yyyy", false},
        {"1900-03-05 '", "yyyy-MM-dd ''", true},
        {"1900-03-05 T", "yyyy-MM-dd 'T'", true},
        {"1:30 PM", "h:mm a", true},
        {"13:30 PM", "h:mm a", false},
        {"Monday, March 5, 1900", "EEEE, MMMM d, yyyy", true},
        {"03-05-1900", "", false},
        {"03-05-1900", "MM-dd-yyyy-QQ", false}, // a letter not understood
        {"", "MM-dd-yyyy", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(validator.isValidDate(c.value, kEn, c.format), c.valid) << c.value << " / " << c.format;
}

// Unlike the configured patterns, this reader has a list of its own and accepts several
// separators. The underscore is not among them until a pattern containing it is added.
TEST(VUKDateFormatter, TriesItsPatternsInTurnAfterNormalisingSeparators)
{
    VUKDateFormatter reader;
    // Two-digit years fall in the hundred years from this day: 25/Dec/49 would lie before it in
    // 1949 and so becomes 2049, while 25/Dec/50 falls after it in 1950.
    reader.setTwoDigitStartDate(QDate(1950, 6, 1));
    struct Case {
        const char *text;
        QDate date;
    };
    const Case cases[] = {
        {"3-5-1900", QDate(1900, 3, 5)},
        {"12/25/1900", QDate(1900, 12, 25)},
        {"12.25.1900", QDate(1900, 12, 25)},
        {"1900/12/25", QDate(1900, 12, 25)},
        {"12/25/49", QDate(49, 12, 25)}, // "yyyy" reads two digits as they are
        {"25/Dec/49", QDate(2049, 12, 25)}, // "yy" places them after the start
        {"25/Dec/50", QDate(1950, 12, 25)},
        {"25/Dec/1949", QDate(1949, 12, 25)},
        {"25 Dec 99", QDate(1999, 12, 25)},
        {"March 05, 1900", QDate(1900, 3, 5)},
        {"05 March, 1900", QDate(1900, 3, 5)},
        {"5, March 05, 1900", QDate(1900, 3, 5)},
        {"1900#3#5", QDate(1900, 3, 5)},
        {"1900_3_5", QDate()},
        {"13/25/1900", QDate()},
        {"March 05 1900", QDate()},
        {"", QDate()},
    };
    for (const Case &c : cases) {
        const std::optional<QDateTime> read = reader.dateFromString(c.text);
        // Unread text is mapped to the invalid QDate, so failures fit in the same table as dates.
        EXPECT_EQ(read ? read->date() : QDate(), c.date) << c.text;
    }
    EXPECT_EQ(reader.dateFormats().size(), 10);
    // Three patterns are set but the count grows only from 10 to 11. The underscore pattern is the
    // one that counts, because "1900_3_5", which failed in the table, now reads.
    reader.setDateFormat("yyyy_MM_dd");
    reader.setDateFormat("MM/dd/yyyy");
    reader.setDateFormat("yyyy_QQ");
    EXPECT_EQ(reader.dateFormats().size(), 11);
    EXPECT_EQ(reader.dateFromString("1900_3_5")->date(), QDate(1900, 3, 5));
}

// The stated age must agree with the time between the two dates, in completed years. Born on
// 3/5/1860, a person is 39 on March 4, 1900 and 40 the day after.
TEST_F(VUKValidatorTest, AgeOnADate)
{
    EXPECT_TRUE(validator.isValidAge("40", "March 05, 1900", "3/5/1860", kEn));
    EXPECT_FALSE(validator.isValidAge("40", "March 04, 1900", "3/5/1860", kEn));
    EXPECT_TRUE(validator.isValidAge("39", "March 04, 1900", "3/5/1860", kEn));
    // Only 17 months have passed, yet 18m passes, because both come to one whole year.
    EXPECT_TRUE(validator.isValidAge("18m", "6/1/1901", "1/1/1900", kEn));
    // A date that does not read cannot judge the age.
    EXPECT_TRUE(validator.isValidAge("12", "unknown", "3/5/1860", kEn));
}

// The earliest year allowed is the given year less the age, here 1900 - 20 = 1880, and that year
// itself passes. A year that does not read is let through.
TEST_F(VUKValidatorTest, ImmigrationYearAtTheSixtyFourBitLimit)
{
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    EXPECT_TRUE(validator.isValidImmigrationYear("1880", 1900, "20", kEn));
    EXPECT_FALSE(validator.isValidImmigrationYear("1879", 1900, "20", kEn));
    EXPECT_TRUE(validator.isValidImmigrationYear("unknown", 1900, "20", kEn));
    // The subtraction would overflow here. Wrapped round, the smallest value less the largest
    // gives 1 and would refuse year 0, so the result must stay at the low end.
    EXPECT_TRUE(validator.isValidImmigrationYear("0", min, "9223372036854775807", kEn));
    // The overflow goes the other way: the limit lies beyond the largest value, far above this
    // year.
    EXPECT_FALSE(validator.isValidImmigrationYear("-9223372036854775808", max, "-9223372036854775808", kEn));
    EXPECT_TRUE(validator.isValidImmigrationYear("9223372036854775807", max, "0", kEn));
}

// A pattern can refuse only a value it was really tried on. Empty text passes although "^x$" does
// not match it, and a pattern that is broken or too costly lets the value pass and reports the
// reason through the error.
TEST_F(VUKValidatorTest, PatternsFromTheConfigurationRunWithinLimits)
{
    EXPECT_TRUE(validator.isStringMatchRegex("AB12", "^[A-Z]{2}\\d+$"));
    EXPECT_FALSE(validator.isStringMatchRegex("AB1x", "^[A-Z]{2}\\d+$"));
    EXPECT_TRUE(validator.isStringMatchRegex("", "^x$"));

    VUKError error;
    EXPECT_TRUE(validator.isStringMatchRegex("value", "([a-z", &error));
    EXPECT_EQ(error.code(), VUKValidator::PatternInvalid);

    // Catastrophic backtracking is given up, not waited for.
    error = VUKError();
    // Forty letters can be split into runs in 2^39 ways, and the closing "!" makes every one of
    // them fail.
    const QString subject = QString(40, u'a') + u'!';
    EXPECT_TRUE(validator.isStringMatchRegex(subject, "^(a+)+$", &error));
    EXPECT_EQ(error.code(), VUKValidator::PatternTooCostly);
    // Cleared so that the code left by the previous pattern cannot satisfy the next check. The
    // second alternative splits the letters into ones and twos, still about 165 million ways.
    error = VUKError();
    EXPECT_TRUE(validator.isStringMatchRegex(subject, "(x+x+)+y|(a|aa)+$", &error));
    EXPECT_EQ(error.code(), VUKValidator::PatternTooCostly);
}

// With the last argument true, case is ignored: "adams" equals the lower end and the ends are
// included.
TEST_F(VUKValidatorTest, StringsBetween)
{
    EXPECT_TRUE(validator.isString("Brown", "Adams", "Clark", false));
    EXPECT_TRUE(validator.isString("adams", "Adams", "Clark", true));
    EXPECT_FALSE(validator.isString("Davis", "Adams", "Clark", true));
    EXPECT_TRUE(validator.isName("anything", "a", "b"));
    EXPECT_TRUE(validator.isOrderedList("3,2,1", "int", 1, 1));
}

// Adds a list of towns chosen for matching: shared beginnings, characters with a meaning in
// regular expressions, and one entry padded with spaces, which are expected to be trimmed.
class VUKPickListTest : public VUKValidatorTest {
protected:
    void SetUp() override
    {
        // Must come first, as it checks the folder that the town list is written into.
        VUKValidatorTest::SetUp();
        writeDictionary(
            "towns", {"Boston", "Bolton", "Bath", "Braintree", "Salem", "A.B (c)", "a+b", "Bo?", " Boxford "});
    }
};

// In typed text "?" stands for one character and "*" for any run. Matching begins at the start of
// the entry and ignores case; unanchored text may be continued, anchored text must cover the whole
// entry. So "b*n" finds Braintree only when unanchored. Results keep the order of the dictionary.
TEST_F(VUKPickListTest, WildcardsLimitsAndCapitals)
{
    struct Case {
        const char *typed;
        std::int64_t limit;
        bool anchored;
        bool upper;
        QStringList expected;
    };
    const Case cases[] = {
        {"bo", 10, false, false, {"Boston", "Bolton", "Bo?", "Boxford"}},
        {"bo", 2, false, false, {"Boston", "Bolton"}},
        {"bo", 0, false, false, {"Boston"}}, // at least one
        {"b?t", 10, false, false, {"Bath"}},
        {"b*n", 10, true, false, {"Boston", "Bolton"}},
        {"b*n", 10, false, false, {"Boston", "Bolton", "Braintree"}},
        {"bo*", 10, true, true, {"BOSTON", "BOLTON", "BO?", "BOXFORD"}},
        {"salem", 10, true, false, {"Salem"}},
        {"ale", 10, false, false, {}}, // whole words only
        {"a.b (c", 10, false, false, {"A.B (c)"}}, // metacharacters stand for themselves
        {"a.b", 10, true, false, {}},
        {"a+b", 10, true, false, {"a+b"}},
        {"bo\\", 10, false, false, {}},
        {"^$|{}[]", 10, false, false, {}},
        {"", 10, false, false, {"Boston", "Bolton", "Bath", "Braintree", "Salem", "A.B (c)", "a+b", "Bo?", "Boxford"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(validator.matchesForPattern(c.typed, "towns", c.limit, c.anchored, c.upper), c.expected)
            << c.typed << " limit " << c.limit;
    }
    // Unanchored text gets a closing ".*", and a typed period is escaped so that it matches only
    // itself.
    EXPECT_EQ(VUKPickListMatcher::patternForTypedText("a?b*c", false), QStringLiteral("a.b.*?c.*"));
    EXPECT_EQ(VUKPickListMatcher::patternForTypedText("a*", true), QStringLiteral("a.*?"));
    EXPECT_EQ(VUKPickListMatcher::patternForTypedText("x.*", false), QStringLiteral("x\\..*?.*"));
}

// Recently used words files as Python's plistlib reads them, in one run.
QJsonArray readValidatorsWithPlistlib(const QStringList &paths)
{
    // One process loads every path, and the results come back in the order of the paths.
    QProcess python;
    python.start(QStringLiteral(VUK_PYTHON3),
        QStringList{QStringLiteral("-c"),
            QStringLiteral("import json,plistlib,sys;"
                           "print(json.dumps([plistlib.load(open(p,'rb')) for p in sys.argv[1:]]))")}
            + paths);
    // EXPECT is used because the ASSERT macros return without a value, which this function cannot
    // do. If Python fails, the array is empty and the callers' size checks stop the test.
    EXPECT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

// Reads the saved file with an independent parser, so that its format is checked as well as the
// order. Words are stored with a leading "-", and "Towns" and "towns" are the same list.
TEST_F(VUKPickListTest, RecentWordsKeepTheTwentyLatestMostRecentFirst)
{
    for (int i = 1; i <= 21; ++i)
        validator.addRecentlyUsedWord(QStringLiteral("Word%1").arg(i), "Towns");
    validator.addRecentlyUsedWord("Salem", "other");
    // Word1 has already dropped out as the twenty-first. This entry replaces Word10 despite the
    // different case, so the count stays at 20 and Word2 remains last; a plain insertion would
    // have pushed Word2 out.
    validator.addRecentlyUsedWord("WORD10", "towns");

    const QJsonObject file = readValidatorsWithPlistlib({validator.recentlyUsedCachePath()}).at(0).toObject();
    const QJsonArray towns = file.value("towns").toArray();
    ASSERT_EQ(towns.size(), 20);
    EXPECT_EQ(towns.at(0).toString(), QStringLiteral("-WORD10"));
    EXPECT_EQ(towns.at(1).toString(), QStringLiteral("-Word21"));
    EXPECT_EQ(towns.at(19).toString(), QStringLiteral("-Word2"));
    for (const QJsonValue &word : towns)
        EXPECT_NE(word.toString(), QStringLiteral("-Word10"));
    EXPECT_EQ(file.value("other").toArray(), QJsonArray({"-Salem"}));
}

// The leading "-" marks a recent word in the results but takes no part in matching. The latest
// word comes first, so a limit of 1 keeps Boxwood.
TEST_F(VUKPickListTest, RecentWordsMatchAndMixWithTheDictionary)
{
    validator.addRecentlyUsedWord("Bolton", "towns");
    validator.addRecentlyUsedWord("Boxwood", "towns");
    EXPECT_EQ(
        validator.mostRecentStringsForPattern("bo", "towns", 10, false, false), QStringList({"-Boxwood", "-Bolton"}));
    EXPECT_EQ(validator.mostRecentStringsForPattern("b?l*", "towns", 10, false, true), QStringList({"-BOLTON"}));
    EXPECT_EQ(validator.mostRecentStringsForPattern("bo", "towns", 1, false, false), QStringList({"-Boxwood"}));
    EXPECT_TRUE(validator.mostRecentStringsForPattern("bo", "salem", 10, false, false).isEmpty());
    EXPECT_TRUE(validator.mostRecentStringsForPattern("(", "towns", 10, false, false).isEmpty());

    // Bolton is both in the dictionary and recent, so only its recent form is listed, after the
    // dictionary words. With the limit of 3 below, removing it leaves two dictionary words and
    // room for one recent word, the latest.
    EXPECT_EQ(validator.mixedWordsMatchesForPattern("bo", "towns", 5, 10, false, false),
        QStringList({"Boston", "Bo?", "Boxford", "-Boxwood", "-Bolton"}));
    // The dictionary gives its first three, one of them recent.
    EXPECT_EQ(validator.mixedWordsMatchesForPattern("bo", "towns", 5, 3, false, false),
        QStringList({"Boston", "Bo?", "-Boxwood"}));
    EXPECT_EQ(validator.mixedWordsMatchesForPattern("zz", "towns", 5, 3, false, false), QStringList());

    // Clearing removes the file itself, and a missing file then reads as an empty list.
    validator.clearRecentlyUsedWords();
    EXPECT_FALSE(QFile::exists(validator.recentlyUsedCachePath()));
    EXPECT_TRUE(validator.mostRecentStringsForPattern("bo", "towns", 10, false, false).isEmpty());
}

// Damaged contents must neither stop the lookup nor block the next word from being saved. Where
// the property list still reads, usable parts survive: "-Bath" is kept beside entries of the wrong
// type, and a list that is really a string becomes an empty array.
TEST_F(VUKPickListTest, ACorruptOrWrongTypedRecentWordsFileCountsAsEmptyAndIsReplaced)
{
    const QString path = validator.recentlyUsedCachePath();
    // The test writes the file itself before any word has been added, so it has to make the
    // folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    struct Case {
        const char *fault;
        QByteArray contents;
        QJsonObject expected;
    };
    const QByteArray header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">";
    const Case cases[] = {
        {"not a property list", "\x00\x01garbage", QJsonObject{{"towns", QJsonArray{"-Salem"}}}},
        {"truncated", header + "<dict><key>towns</key><array><string>-A", QJsonObject{{"towns", QJsonArray{"-Salem"}}}},
        {"an array, not a dictionary", header + "<array><string>-A</string></array></plist>",
            QJsonObject{{"towns", QJsonArray{"-Salem"}}}},
        {"entries of the wrong type",
            header
                + "<dict><key>towns</key><array><integer>5</integer><string>-Bath</string><dict/></array>"
                  "<key>other</key><string>-x</string></dict></plist>",
            QJsonObject{{"towns", QJsonArray{"-Salem", "-Bath"}}, {"other", QJsonArray{}}}},
    };
    QStringList written;
    for (const Case &c : cases) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.contents);
        // Closed here so that the contents are on disk before the validator reads them.
        file.close();
        // None of the contents holds a word beginning with "s", so an empty answer is right even
        // where some entries survive.
        EXPECT_TRUE(validator.mostRecentStringsForPattern("s", "towns", 10, false, false).isEmpty()) << c.fault;
        validator.addRecentlyUsedWord("Salem", "towns");
        // Each rewritten file is moved aside under a number, which lets the next case start afresh
        // and leaves all of them for a single Python run.
        written.append(path + QString::number(written.size()));
        ASSERT_TRUE(QFile::rename(path, written.last()));
    }
    const QJsonArray files = readValidatorsWithPlistlib(written);
    // The loop pairs files and cases by index, so a difference in size has to stop the test first.
    ASSERT_EQ(files.size(), std::size(cases));
    for (qsizetype i = 0; i < files.size(); ++i)
        EXPECT_EQ(files.at(i).toObject(), cases[i].expected) << cases[i].fault;
}

} // namespace
