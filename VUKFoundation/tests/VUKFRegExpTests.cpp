/*
 * Runs two regular-expression engines side by side, the C library's POSIX one and a
 * Perl-compatible one, and pins down where their answers agree and differ. Both search a subject
 * as UTF-8 bytes, so offsets in results count bytes while returned texts are QStrings. Around them
 * the tests cover the string helpers, which follow POSIX rules, the cache that shares compiled
 * expressions, and the conversion to UTF-8. The helper functions compile patterns afresh; the
 * cache and thread tests share one expression between callers.
 */
#include "VUKFRegExp.h"
#include "VUKFRegExpCache.h"
#include "VUKFRegExpPerl.h"
#include "VUKFUtf8Text.h"
#include "VUKStringRegExp.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <thread>
#include <vector>

namespace {

// Gives null for a pattern that does not compile. Tests that use the result without a check rely
// on a pattern known to be good.
std::unique_ptr<VUKFRegExp> posix(const QString &pattern, int options = 0)
{
    return VUKFRegExp::regExpWithPattern(pattern, options);
}

std::unique_ptr<VUKFRegExpPerl> perl(const QString &pattern, std::uint32_t options = 0)
{
    return VUKFRegExpPerl::regExpWithPattern(pattern, options);
}

// One result map in plain form. The string is the text of the whole match, while start and length
// describe the chosen group in bytes: "x1" with its first group "x" gives "x1", 0, 1. A group that
// took no part has start -1 and length 0.
struct Dictionary {
    QString string;
    qint64 start;
    qint64 length;
};

std::vector<Dictionary> dictionaries(const QList<QVariantMap> &list)
{
    std::vector<Dictionary> result;
    for (const QVariantMap &map : list) {
        // Keeps the maps to the three known keys; an extra one would otherwise go unnoticed here.
        EXPECT_EQ(map.size(), 3);
        result.push_back({map.value(kQDRNRegRexpStringKey).toString(),
            map.value(kQDRNRegRexpStringStartKey).toLongLong(), map.value(kQDRNRegRexpStringLengthKey).toLongLong()});
    }
    return result;
}

void expectDictionaries(const QList<QVariantMap> &actual, const std::vector<Dictionary> &expected)
{
    const std::vector<Dictionary> got = dictionaries(actual);
    // Has to be fatal, as the loop reads both lists by the same index.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].string, expected[i].string) << i;
        EXPECT_EQ(got[i].start, expected[i].start) << i;
        EXPECT_EQ(got[i].length, expected[i].length) << i;
    }
}

// Restores the process locale after a test changed it.
class ProcessLocale {
public:
    // A null locale only asks for the current one. The answer is copied because a later setlocale
    // may overwrite the text it points to.
    ProcessLocale() : m_saved(std::setlocale(LC_ALL, nullptr)) { }
    // Runs on each way out of the test, also when an ASSERT returns early.
    ~ProcessLocale() { std::setlocale(LC_ALL, m_saved.c_str()); }

private:
    std::string m_saved;
};

// The literal is split before "e" because that is a hex digit and would be read as part of the
// escape \x9F.
const QString groesse = QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                                          "e"); // Grüße: 5 characters, 7 bytes

} // namespace

TEST(VUKFRegExpTest, ResultKeys)
{
    EXPECT_EQ(kQDRNRegRexpStringKey, QStringLiteral("string"));
    EXPECT_EQ(kQDRNRegRexpStringStartKey, QStringLiteral("start"));
    EXPECT_EQ(kQDRNRegRexpStringLengthKey, QStringLiteral("length"));
}

TEST(VUKFRegExpTest, PatternsThatDoNotCompileGiveNoObject)
{
    // An open group, an open bracket, a range whose minimum exceeds its maximum, and a repeat with
    // nothing to repeat.
    for (const char *pattern : {"(", "[a", "a{2,1}", "*a"}) {
        EXPECT_EQ(posix(QString::fromLatin1(pattern)), nullptr) << pattern;
        EXPECT_EQ(perl(QString::fromLatin1(pattern)), nullptr) << pattern;
    }
    EXPECT_EQ(perl(QStringLiteral("(?<x")), nullptr);
    // The C library would read a pattern only up to a NUL.
    EXPECT_EQ(posix(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("|")), nullptr);

    // With a pattern that does not compile the helpers answer by their type: false, an empty
    // optional or a null string. False alone does not tell this from a plain miss; the other two
    // do, as a miss gives an empty list or the unchanged subject.
    EXPECT_FALSE(VUKStringRegExp::matchesPattern(QStringLiteral("a"), QStringLiteral("(")));
    EXPECT_FALSE(VUKStringRegExp::fullMatchPattern(QStringLiteral("a"), QStringLiteral("[")));
    EXPECT_FALSE(VUKStringRegExp::allMatchesForPattern(QStringLiteral("a"), QStringLiteral("(")).has_value());
    EXPECT_TRUE(
        VUKStringRegExp::stringByReplaceAllMatches(QStringLiteral("a"), QStringLiteral("("), QStringLiteral("b"))
            .isNull());
    EXPECT_TRUE(VUKStringRegExp::stringByRemoveAllMatches(QStringLiteral("a"), QStringLiteral("(")).isNull());
}

TEST(VUKFRegExpTest, CompiledPatternKeepsItsTextAndOptions)
{
    const auto expression = posix(QStringLiteral("(a)(b)?"), REG_ICASE);
    ASSERT_NE(expression, nullptr);
    EXPECT_EQ(expression->pattern(), QStringLiteral("(a)(b)?"));
    // REG_EXTENDED is added to the options the caller gave, so options() does not return just what
    // was passed in.
    EXPECT_EQ(expression->options(), REG_ICASE | REG_EXTENDED);
    EXPECT_EQ(expression->numberOfGroups(), 2u);
    const auto perlExpression = perl(QStringLiteral("(a)(?:b)(c)?"), VUKFRegExpPerl::Caseless);
    ASSERT_NE(perlExpression, nullptr);
    EXPECT_EQ(perlExpression->pattern(), QStringLiteral("(a)(?:b)(c)?"));
    // The group (?:b) does not capture, which leaves (a) and (c). The whole match is not counted
    // here.
    EXPECT_EQ(perlExpression->numberOfGroups(), 2u);
}

TEST(VUKFRegExpTest, MatchTestsSideBySide)
{
    struct Case {
        QString pattern;
        QString subject;
        bool posixMatches, posixFull, perlMatches, perlFull;
    };
    // On "ab" the pattern a|ab shows the difference: POSIX takes the longest match, "ab", and so
    // covers the subject, while Perl settles for the first alternative, "a". Perl's full match
    // thus asks whether the match it found spans the subject, not whether some other match could.
    // For "a*" an empty match spans the empty subject.
    const Case cases[] = {
        // Leftmost-longest against alternatives in order.
        {"a|ab", "ab", true, true, true, false},
        {"[0-9]+", "123", true, true, true, true},
        {"[0-9]+", "12a", true, false, true, false},
        {"^b", "ab", false, false, false, false},
        {"x", "", false, false, false, false},
        {"a*", "", true, true, true, true},
        // UTF-8 subjects: one character is one character, not one byte.
        {"^.{5}$", groesse, true, true, true, true},
        {QString::fromUtf8("^Gr[\xC3\xBC]\xC3\x9F"), groesse, true, false, true, false},
        {"GR..E", groesse, false, false, false, false},
        {"[[:alpha:]]+", groesse, true, true, false, false},
    };
    for (const Case &c : cases) {
        const auto p = posix(c.pattern);
        const auto q = perl(c.pattern);
        ASSERT_NE(p, nullptr) << c.pattern.toStdString();
        EXPECT_EQ(p->matchesString(c.subject), c.posixMatches) << "POSIX " << c.pattern.toStdString();
        EXPECT_EQ(p->matchesFullString(c.subject), c.posixFull) << "POSIX " << c.pattern.toStdString();
        // The row with [[:alpha:]] is for POSIX alone, and its Perl columns are not read.
        if (!c.pattern.contains(QLatin1String("[[:"))) {
            ASSERT_NE(q, nullptr) << c.pattern.toStdString();
            EXPECT_EQ(q->matchesString(c.subject), c.perlMatches) << "Perl " << c.pattern.toStdString();
            EXPECT_EQ(q->matchesFullString(c.subject), c.perlFull) << "Perl " << c.pattern.toStdString();
        }
    }
    // The pattern that failed in the table matches once case is ignored, with each dot taking one
    // two-byte character.
    EXPECT_TRUE(posix(QStringLiteral("GR..E"), REG_ICASE)->matchesFullString(groesse));
    EXPECT_TRUE(perl(QStringLiteral("GR..E"), VUKFRegExpPerl::Caseless)->matchesFullString(groesse));
}

TEST(VUKFRegExpTest, PosixTestsStopAtTheFirstNulButPerlReadsAllBytes)
{
    // The POSIX test ends at the NUL and sees only "a", yet replacing reaches the "b" behind it. A
    // false from matchesString() therefore does not promise that a replacement changes nothing.
    const QString subject = QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b");
    EXPECT_FALSE(posix(QStringLiteral("b"))->matchesString(subject));
    EXPECT_TRUE(perl(QStringLiteral("b"))->matchesString(subject));
    // The walks cover every byte.
    EXPECT_EQ(posix(QStringLiteral("b"))->replaceAllMatches(subject, QStringLiteral("c")),
        QStringLiteral("a") + QChar(u'\0') + QStringLiteral("c"));
}

TEST(VUKFRegExpTest, ReplaceAllSideBySide)
{
    struct Case {
        QString pattern, subject, replacement, posixResult, perlResult;
    };
    // For "^a" on "aab", POSIX goes on with "ab" as a new text, where ^ holds again, giving "xxb";
    // Perl knows that it is past the start and gives "xab". For "b*" on "abba" an empty match puts
    // "-" before the first a, "bb" becomes "-", and another empty match puts "-" before the last
    // a: "-a--a". No further empty match is taken at the very end.
    const Case cases[] = {
        // Each POSIX search starts a new text; Perl sees the whole subject.
        {"^a", "aab", "x", "xxb", "xab"},
        {"a$", "aa", "x", "ax", "ax"},
        // The replacement is taken literally.
        {"b", "abc", "\\1", "a\\1c", "a\\1c"},
        {"(b)", "abc", "$1", "a$1c", "a$1c"},
        {"[0-9]+", "a1b22c333", "#", "a#b#c#", "a#b#c#"},
        {QString::fromUtf8("\xC3\xBC"), groesse, "ue",
            QString::fromUtf8("Grue\xC3\x9F"
                              "e"),
            QString::fromUtf8("Grue\xC3\x9F"
                              "e")},
        {"z", "abc", "x", "abc", "abc"},
        {"a", "", "x", "", ""},
        // Empty matches advance by one whole character and end.
        {"x*", "ab", "-", "-a-b", "-a-b"},
        {"x*", QString::fromUtf8("\xC3\xBC\xE2\x82\xAC"), "-", QString::fromUtf8("-\xC3\xBC-\xE2\x82\xAC"),
            QString::fromUtf8("-\xC3\xBC-\xE2\x82\xAC")},
        {"b*", "abba", "-", "-a--a", "-a--a"},
    };
    for (const Case &c : cases) {
        const auto p = posix(c.pattern);
        const auto q = perl(c.pattern);
        ASSERT_TRUE(p && q) << c.pattern.toStdString();
        EXPECT_EQ(p->replaceAllMatches(c.subject, c.replacement), c.posixResult) << "POSIX " << c.pattern.toStdString();
        EXPECT_EQ(q->replaceAllMatches(c.subject, c.replacement), c.perlResult) << "Perl " << c.pattern.toStdString();
    }
    // Look-around, Perl only.
    EXPECT_EQ(perl(QStringLiteral("(?<=a)b"))->replaceAllMatches(QStringLiteral("abab"), QStringLiteral("x")),
        QStringLiteral("axax"));
    // The match is empty and stands before "b", so the text is inserted and "b" itself is kept.
    EXPECT_EQ(perl(QStringLiteral("(?=b)"))->replaceAllMatches(QStringLiteral("ab"), QStringLiteral("-")),
        QStringLiteral("a-b"));

    EXPECT_EQ(posix(QStringLiteral("[^a-zA-Z0-9]"))->removeAllMatches(QStringLiteral("First name (given)")),
        QStringLiteral("Firstnamegiven"));
    EXPECT_EQ(perl(QStringLiteral("\\s"))->removeAllMatches(QStringLiteral(" a b\tc ")), QStringLiteral("abc"));
    // "xxb" and not "xab": the string helpers follow the POSIX rules.
    EXPECT_EQ(
        VUKStringRegExp::stringByReplaceAllMatches(QStringLiteral("aab"), QStringLiteral("^a"), QStringLiteral("x")),
        QStringLiteral("xxb"));
    // In this form the options stand between the pattern and the replacement.
    EXPECT_EQ(VUKStringRegExp::stringByReplaceAllMatches(
                  QStringLiteral("aAb"), QStringLiteral("a"), REG_ICASE, QStringLiteral("x")),
        QStringLiteral("xxb"));
    EXPECT_EQ(VUKStringRegExp::stringByRemoveAllMatches(QStringLiteral("a.b.c"), QStringLiteral("\\.")),
        QStringLiteral("abc"));
}

TEST(VUKFRegExpTest, ListsOfMatches)
{
    EXPECT_EQ(
        posix(QStringLiteral("[a-z]+"))->allMatchesForString(QStringLiteral("ab 12 cd")), QStringList({"ab", "cd"}));
    EXPECT_EQ(posix(QStringLiteral("[a-z]+"))->allMatchesForString(QStringLiteral("12")), QStringList());
    EXPECT_EQ(VUKStringRegExp::allMatchesForPattern(QStringLiteral("x1y22"), QStringLiteral("[0-9]+")),
        QStringList({"1", "22"}));

    // The Perl list holds the first match and its groups only.
    EXPECT_EQ(perl(QStringLiteral("(a)(b)?"))->allMatchesForString(QStringLiteral("ac")), QStringList({"a", "a", ""}));
    // The two entries are the whole match and its group, both "1"; the "2" is not searched for.
    // matchesArrayForString() is the call that walks the whole subject.
    EXPECT_EQ(perl(QStringLiteral("([0-9])"))->allMatchesForString(QStringLiteral("1 2")), QStringList({"1", "1"}));
    EXPECT_EQ(perl(QStringLiteral("z"))->allMatchesForString(QStringLiteral("abc")), QStringList());
}

TEST(VUKFRegExpTest, MatchDictionariesGiveByteOffsetsOfTheChosenGroup)
{
    const QString subject = QString::fromUtf8("x1 \xC3\xBC"
                                              "2");
    const QString pattern = QStringLiteral("([^ 0-9])[0-9]");
    const auto p = posix(pattern);
    const auto q = perl(pattern);
    // In bytes the subject is x at 0, 1 at 1, a space at 2, ü at 3 and 4, and 2 at 5. The second
    // match thus starts at 3 with two bytes for group 1 and three for the whole. The string stays
    // the whole match in both lists.
    const std::vector<Dictionary> group1 = {{"x1", 0, 1},
        {QString::fromUtf8("\xC3\xBC"
                           "2"),
            3, 2}};
    const std::vector<Dictionary> group0 = {{"x1", 0, 2},
        {QString::fromUtf8("\xC3\xBC"
                           "2"),
            3, 3}};
    expectDictionaries(p->allMatchesForString(subject, 1), group1);
    expectDictionaries(q->allMatchesForString(subject, 1), group1);
    expectDictionaries(p->allMatchesForString(subject, 0), group0);
    expectDictionaries(q->allMatchesForString(subject, 0), group0);
    // Beyond the groups: POSIX takes the whole match, Perl answers nothing.
    expectDictionaries(p->allMatchesForString(subject, 5), group0);
    // The pattern has groups 0 and 1, so 2 is the first index past the end.
    EXPECT_TRUE(q->allMatchesForString(subject, 2).isEmpty());
    // Adding to or doubling this index would wrap round, so the bound has to be checked before any
    // arithmetic on it.
    EXPECT_TRUE(q->allMatchesForString(subject, std::numeric_limits<std::uint64_t>::max()).isEmpty());
    // A group that took no part.
    expectDictionaries(
        posix(QStringLiteral("(a)|b"))->allMatchesForString(QStringLiteral("ba"), 1), {{"b", -1, 0}, {"a", 1, 1}});
    expectDictionaries(
        perl(QStringLiteral("(a)|b"))->allMatchesForString(QStringLiteral("ba"), 1), {{"b", -1, 0}, {"a", 1, 1}});
}

TEST(VUKFRegExpTest, PerlMatchObjects)
{
    const auto q = perl(QStringLiteral("([a-z])([0-9])?"));
    const std::optional<VUKFRegExpPerlMatch> match = q->matchForString(QStringLiteral("12b"));
    ASSERT_TRUE(match.has_value());
    // Counts the whole match as well: two groups in the pattern make three here, whereas
    // numberOfGroups() of the expression leaves it out.
    EXPECT_EQ(match->numGroups(), 3);
    EXPECT_EQ(match->content(), QByteArray("12b"));
    // A range holds start and end, not start and length: "b" is byte 2 and ends before 3.
    EXPECT_EQ(match->matches()[0], VUKFRegExpMatch::Range(2, 3));
    EXPECT_EQ(match->stringForMatchAtIndex(0), QStringLiteral("b"));
    EXPECT_EQ(match->stringForMatchAtIndex(1), QStringLiteral("b"));
    // The optional digit is missing, so group 2 took no part. It gives an empty string that is not
    // null; null is kept for an index that does not exist, such as 3 or -1.
    EXPECT_EQ(match->stringForMatchAtIndex(2), QStringLiteral(""));
    EXPECT_FALSE(match->stringForMatchAtIndex(2).isNull());
    EXPECT_TRUE(match->stringForMatchAtIndex(3).isNull());
    EXPECT_TRUE(match->stringForMatchAtIndex(-1).isNull());
    EXPECT_FALSE(q->matchForString(QStringLiteral("123")).has_value());

    const QList<VUKFRegExpPerlMatch> all
        = perl(QStringLiteral("[0-9]+"))->matchesArrayForString(QStringLiteral("1 22 333"));
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].stringForMatchAtIndex(0), QStringLiteral("1"));
    EXPECT_EQ(all[1].stringForMatchAtIndex(0), QStringLiteral("22"));
    EXPECT_EQ(all[2].stringForMatchAtIndex(0), QStringLiteral("333"));
    // "1 22 " takes five bytes, so "333" runs from 5 up to 8. Offsets count from the start of the
    // subject, not from the previous match.
    EXPECT_EQ(all[2].matches()[0], VUKFRegExpMatch::Range(5, 8));
}

TEST(VUKFRegExpTest, EvaluatorReplacements)
{
    const auto words = posix(QStringLiteral("[a-z]+"));
    // The evaluator gets the text of each match, and what lies between matches is copied as it is.
    EXPECT_EQ(words->replaceAllMatches(QStringLiteral("ab 1 cd"),
                  VUKFRegExp::StringEvaluator([](const QString &match) { return match.toUpper(); })),
        QStringLiteral("AB 1 CD"));
    // No answer, or no evaluator, removes the match.
    EXPECT_EQ(words->replaceAllMatches(
                  QStringLiteral("ab 1 cd"), VUKFRegExp::StringEvaluator([](const QString &) { return QString(); })),
        QStringLiteral(" 1 "));
    EXPECT_EQ(words->replaceAllMatches(QStringLiteral("ab 1"), VUKFRegExp::StringEvaluator()), QStringLiteral(" 1"));
    // The context is handed unchanged to each call of the evaluator.
    EXPECT_EQ(words->replaceAllMatches(QStringLiteral("ab cd"),
                  VUKFRegExp::ContextStringEvaluator(
                      [](const QString &match, const QVariant &context) { return context.toString() + match; }),
                  QVariant(QStringLiteral("<"))),
        QStringLiteral("<ab <cd"));
    // This form passes the match itself, so the evaluator can reach the groups: "a1" becomes "1"
    // plus "a", and the "-" outside the matches stays.
    EXPECT_EQ(posix(QStringLiteral("([a-z])([0-9])"))
                  ->replaceAllMatchesWithMatchEvaluator(QStringLiteral("a1-b2"),
                      [](const VUKFRegExpMatch &match) {
                          EXPECT_EQ(match.numGroups(), 3);
                          return match.stringForMatchAtIndex(2) + match.stringForMatchAtIndex(1);
                      }),
        QStringLiteral("1a-2b"));
}

TEST(VUKFRegExpTest, SubjectsWithUnpairedSurrogatesAreMatchedSafely)
{
    // Neither surrogate has its partner, so the string has no exact form in UTF-8.
    const QString broken = QChar(0xD800) + QStringLiteral("ab") + QChar(0xDC00) + QStringLiteral("c");
    for (const QString &pattern : {QStringLiteral("b"), QStringLiteral(".")}) {
        const auto p = posix(pattern);
        const auto q = perl(pattern);
        EXPECT_TRUE(p->matchesString(broken));
        EXPECT_TRUE(q->matchesString(broken));
        EXPECT_FALSE(p->replaceAllMatches(broken, QStringLiteral("x")).isEmpty());
        EXPECT_FALSE(q->replaceAllMatches(broken, QStringLiteral("x")).isEmpty());
        EXPECT_FALSE(q->matchesArrayForString(broken).isEmpty());
    }
    EXPECT_TRUE(
        posix(QStringLiteral("b"))->replaceAllMatches(broken, QStringLiteral("x")).contains(QLatin1String("ax")));
    // Without a match the subject itself has to come back. Text decoded from the bytes would have
    // lost the unpaired surrogates.
    EXPECT_EQ(perl(QStringLiteral("z"))->replaceAllMatches(broken, QStringLiteral("x")), broken);
}

TEST(VUKFRegExpTest, DeepPerlSearchesStillAnswer)
{
    // Each repetition of the group takes a frame: far more than the compiled
    // machine code's own stack holds.
    const QString subject(20000, u'a');
    const auto expression = perl(QStringLiteral("^(a|b)*$"));
    EXPECT_TRUE(expression->matchesFullString(subject));
    // The pattern is anchored at both ends, so a single match takes all 20000 characters and one
    // "x" is left.
    EXPECT_EQ(expression->replaceAllMatches(subject, QStringLiteral("x")), QStringLiteral("x"));
}

// A pattern from outside that backtracks without end is given up within
// its limits; the same search without them would not end in a test's time.
TEST(VUKFRegExpTest, PerlSearchesWithinLimitsAreGivenUpNotWaitedFor)
{
    using Result = VUKFRegExpPerl::LimitedMatch;
    // Forty letters can be split into runs in 2 to the power of 39 ways, and the "!" at the end
    // makes each of them fail.
    const auto expression = perl("^(a+)+$");
    const QString runaway = QString(40, u'a') + u'!';
    // Giving up has a result of its own, so a caller can tell it from a true miss.
    EXPECT_EQ(expression->matchesStringWithinLimits(runaway, {}), Result::LimitReached);
    // The same letters without the "!" match at the first attempt, so it is the failing search
    // that costs time, not the length.
    EXPECT_EQ(expression->matchesStringWithinLimits(QString(40, u'a'), {}), Result::Match);
    EXPECT_EQ(expression->matchesStringWithinLimits("b", {}), Result::NoMatch);
}

TEST(VUKFRegExpTest, PerlMatchesUtf8SubjectsAsTheirText)
{
    const auto expression = perl("^\\p{Lu}\\w+$", VUKFRegExpPerl::Caseless);
    for (const char *subject : {"M\xC3\xBCller", "\xC3\x85str\xC3\xB6m", "ab1", "a b"}) {
        const QString text = QString::fromUtf8(subject);
        // Compares the two entry points with each other instead of with fixed answers: matching
        // given bytes must agree with matching the same text as a QString.
        EXPECT_EQ(expression->matchesUtf8(QByteArrayView(subject)), expression->matchesString(text)) << subject;
    }
    // The byte 0xFF does not occur in UTF-8, so this subject is no valid text and counts as not
    // matching.
    EXPECT_FALSE(expression->matchesUtf8(QByteArrayView("Ab\xff")));
}

TEST(VUKFRegExpTest, PosixMatchingReadsUtf8WhateverTheProcessLocale)
{
    // Has to come before the setlocale below, or it would save the "C" locale as the one to
    // restore.
    const ProcessLocale restore;
    // In the "C" locale a dot could stand for one byte, and the seven bytes of the subject would
    // not fit ^.{5}$.
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    const auto expression = posix(QStringLiteral("^.{5}$"));
    ASSERT_NE(expression, nullptr);
    EXPECT_TRUE(expression->matchesString(groesse));
    EXPECT_TRUE(posix(QString::fromUtf8("\xC3\x9C"), REG_ICASE)->matchesString(groesse)); // Ü folds to ü
    // Five replacements, one for each character; a walk by bytes would give seven.
    EXPECT_EQ(posix(QStringLiteral("."))->replaceAllMatches(groesse, QStringLiteral("x")), QStringLiteral("xxxxx"));
}

TEST(VUKFRegExpTest, EscapedStringsMatchThemselves)
{
    struct Case {
        QString input, escaped;
    };
    // "]" and "}" stay as they are, since without an opening bracket they stand for themselves,
    // while spaces and "#" are escaped. A tab becomes a backslash followed by the tab itself, not
    // by the letter t.
    const Case cases[] = {
        {"a.b(c)", "a\\.b\\(c\\)"},
        {"x]y}", "x]y}"},
        {"\\", "\\\\"},
        {"* + ? | { [ ^ $ #", "\\*\\ \\+\\ \\?\\ \\|\\ \\{\\ \\[\\ \\^\\ \\$\\ \\#"},
        {"\t\r\n\f\v", "\\\t\\\r\\\n\\\f\\\v"},
        {"", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(VUKStringRegExp::escapeString(c.input), c.escaped) << c.input.toStdString();
        // The row of control characters is checked by its escaped text alone, and so is the empty
        // input.
        if (!c.input.isEmpty() && !c.input.contains(u'\t') && !c.input.contains(u'\n')) {
            EXPECT_TRUE(VUKStringRegExp::fullMatchPattern(c.input, VUKStringRegExp::escapeString(c.input)))
                << c.input.toStdString();
        }
    }
    // Null stays null, so a missing string remains distinct from an empty one.
    EXPECT_TRUE(VUKStringRegExp::escapeString(QString()).isNull());
}

TEST(VUKFRegExpTest, StringAdditionTestsAndNullStrings)
{
    EXPECT_TRUE(VUKStringRegExp::matchesPattern(QStringLiteral("abc"), QStringLiteral("b")));
    EXPECT_FALSE(VUKStringRegExp::matchesPattern(QStringLiteral("abc"), QStringLiteral("B")));
    EXPECT_TRUE(VUKStringRegExp::matchesPattern(QStringLiteral("abc"), QStringLiteral("B"), REG_ICASE));
    // True because POSIX takes the longer alternative; by the order of the alternatives "a" would
    // win and fall short of the end.
    EXPECT_TRUE(VUKStringRegExp::fullMatchPattern(QStringLiteral("ab"), QStringLiteral("a|ab")));
    EXPECT_FALSE(VUKStringRegExp::fullMatchPattern(QStringLiteral("abc"), QStringLiteral("a|ab")));
    // A null subject matches nothing, not even ".*", although an empty subject does match a
    // pattern such as "a*".
    EXPECT_FALSE(VUKStringRegExp::matchesPattern(QString(), QStringLiteral(".*")));
    EXPECT_TRUE(
        VUKStringRegExp::stringByReplaceAllMatches(QString(), QStringLiteral("a"), QStringLiteral("b")).isNull());
}

TEST(VUKFRegExpTest, CacheHandsOutOneCompiledExpressionPerPatternAndOptions)
{
    VUKFRegExpCache cache(3);
    const auto first = cache.posixExpression(QStringLiteral("a+"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.posixExpression(QStringLiteral("a+")), first);
    EXPECT_NE(cache.posixExpression(QStringLiteral("a+"), REG_ICASE), first);
    EXPECT_EQ(cache.posixExpression(QStringLiteral("(")), nullptr);
    // The pattern that failed to compile takes a place too, so that it need not be compiled again:
    // "a+", "a+" without regard to case, and "(" make three.
    EXPECT_EQ(cache.count(), 3);
    const auto perlFirst = cache.perlExpression(QStringLiteral("a+"));
    ASSERT_NE(perlFirst, nullptr);
    EXPECT_EQ(cache.perlExpression(QStringLiteral("a+")), perlFirst);
    // Perl expressions are kept apart from the POSIX ones. The limit of 3 holds for each kind,
    // while count() adds both: 3 + 1.
    EXPECT_EQ(cache.count(), 4);
    // Full: starts afresh; handed-out expressions stay usable.
    cache.posixExpression(QStringLiteral("b+"));
    // The POSIX side was full, so it was emptied and took "b+"; with the Perl entry left alone
    // that makes 1 + 1.
    EXPECT_EQ(cache.count(), 2);
    // The variable first still holds the old expression, so a new one cannot come to lie at the
    // same address and look equal.
    EXPECT_NE(cache.posixExpression(QStringLiteral("a+")), first);
    EXPECT_TRUE(first->matchesString(QStringLiteral("xa")));

    // Asked for twice in a row, then dropped: the next answer is compiled anew.
    const auto again = cache.posixExpression(QStringLiteral("a+"));
    EXPECT_EQ(cache.posixExpression(QStringLiteral("a+")), again);
    // Must also forget the expression answered last, not only the stored tables, or the next
    // request would return it.
    cache.clear();
    EXPECT_EQ(cache.count(), 0);
    EXPECT_NE(cache.posixExpression(QStringLiteral("a+")), again);
}

TEST(VUKFRegExpTest, OneExpressionServesSeveralThreads)
{
    const auto perlExpression = VUKFRegExpCache::sharedCache().perlExpression(QStringLiteral("([0-9]+)-([a-z]+)"));
    const auto posixExpression = VUKFRegExpCache::sharedCache().posixExpression(QStringLiteral("([0-9]+)-([a-z]+)"));
    ASSERT_TRUE(perlExpression && posixExpression);
    std::vector<std::thread> threads;
    // Threads only count their failures, and the test judges the sum once they are done.
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                // Each thread has numbers of its own, 0 to 499, 1000 to 1499 and so on, so match
                // data mixed up between threads shows as a wrong number.
                const QString number = QString::number(t * 1000 + i);
                const QString subject = QStringLiteral("x ") + number + QStringLiteral("-ab y");
                const auto match = perlExpression->matchForString(subject);
                if (!match || match->stringForMatchAtIndex(1) != number)
                    ++failures;
                // Although group 1 is asked for, the string is the whole match, hence the "-ab".
                // With an empty list, value(0) gives an empty map, which counts as a failure and
                // does not read past the end.
                if (posixExpression->allMatchesForString(subject, 1).value(0).value(kQDRNRegRexpStringKey)
                    != number + QStringLiteral("-ab"))
                    ++failures;
            }
        });
    }
    // All threads must end before the counter is read and before the locals they refer to go away.
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST(VUKFRegExpTest, SubjectBytesAgreeWithQtUtf8)
{
    // The texts cover null, plain ASCII, characters of two to four bytes, unpaired surrogates and
    // a leading NUL. The last one takes 600 bytes, as each of its 300 characters needs two.
    const QString texts[] = {
        QString(), QStringLiteral("plain"), groesse, QString::fromUtf8("\xE2\x82\xAC \xF0\x9F\x98\x80 \xEF\xBF\xBF"),
        QChar(0xD800) + QStringLiteral("a") + QChar(0xDC00), QStringLiteral("a") + QChar(0xD83D),
        QChar(u'\0') + QStringLiteral("x"), QString(300, QChar(0x00FC)), // longer than the buffer on the stack
    };
    for (const QString &text : texts) {
        const VUKFUtf8Text bytes(text);
        EXPECT_EQ(QByteArray(bytes.data(), bytes.size()), text.toUtf8());
        // The byte after the counted ones must be a NUL, because C functions read up to it. It is
        // not part of size().
        EXPECT_EQ(bytes.data()[bytes.size()], '\0');
        // For the text that starts with a NUL this is 0, while size() is 2.
        EXPECT_EQ(bytes.sizeBeforeNul(), qstrlen(bytes.data()));
    }
}
