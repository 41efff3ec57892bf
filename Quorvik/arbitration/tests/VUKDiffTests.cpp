/*
 * Checks the text difference from two sides. A table of fixed examples pins the exact items,
 * including how ties are broken and what the flags do, while a random test compares the number of
 * edits with the diff command and rebuilds the second text from the items. An item gives a start
 * and a count in A, then a start and a count in B; starts count from 0 and are positions in the
 * separate texts. Two further tests look at the codes that are compared after the flags have been
 * applied.
 */
#include "VUKDiff.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

// Found by gtest through argument-dependent lookup, which is why it stands outside the unnamed
// namespace. It prints the numbers in the order in which the table writes them.
void PrintTo(const VUKDiffItem &item, std::ostream *out)
{
    *out << "(" << item.startA << ", " << item.changesA << ", " << item.startB << ", " << item.changesB << ")";
}

namespace {

struct Flags {
    bool trim = false, space = false, lower = false, punct = false;
};

struct DiffCase {
    // Worded as the failure, since it is printed when the items do not match.
    const char *fault;
    QString a;
    QString b;
    Flags flags;
    VUKDiffItems expected;
};

// Decodes the literals as UTF-8, so a character outside the basic plane arrives as two UTF-16
// units. An empty literal gives an empty string that is not null; the null case in the table uses
// QString() instead.
QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

class VUKDiffTableTest : public testing::TestWithParam<DiffCase> { };

TEST_P(VUKDiffTableTest, AnswersTheItems)
{
    const DiffCase &c = GetParam();
    const VUKDiffItems items
        = VUKDiff::diffTextForText(c.a, c.b, c.flags.trim, c.flags.space, c.flags.lower, c.flags.punct);
    EXPECT_EQ(std::vector<VUKDiffItem>(items.begin(), items.end()),
        std::vector<VUKDiffItem>(c.expected.begin(), c.expected.end()))
        << c.fault;
}

// A const object may be left without an initializer here because the members of Flags all have
// default values.
const Flags NoFlags;
const Flags Punct{.punct = true};
const Flags Lower{.lower = true};
const Flags Trim{.trim = true};
const Flags Space{.space = true};

// To read an expected list, walk both texts. For "ab" and "ba", {0, 0, 0, 1} inserts b before A's
// a; the two a's match; {1, 1, 2, 0} then deletes A's b, when B is already used up at 2. For
// "abcabba" and "cbabac" the counts add up to three deletions and two insertions. Other scripts
// can be as short, so a change in the tie rule breaks these rows without being longer. The row
// with the Space flag pins that a single blank between letters still counts as a deletion.
INSTANTIATE_TEST_SUITE_P(Examples, VUKDiffTableTest,
    testing::Values(DiffCase{"two empty texts differ", text(""), text(""), NoFlags, {}},
        DiffCase{"an empty A loses the insertion", text(""), text("abc"), NoFlags, {{0, 0, 0, 3}}},
        DiffCase{"an empty B loses the deletion", text("abc"), text(""), NoFlags, {{0, 3, 0, 0}}},
        DiffCase{"a null text is not empty", QString(), text("abc"), NoFlags, {{0, 0, 0, 3}}},
        DiffCase{"a replacement is not one item", text("abc"), text("abd"), NoFlags, {{2, 1, 2, 1}}},
        DiffCase{"Smith/Smyth", text("Smith"), text("Smyth"), NoFlags, {{2, 1, 2, 1}}},
        DiffCase{"a deletion in the middle", text("John"), text("Jon"), NoFlags, {{2, 1, 2, 0}}},
        DiffCase{"a repeated letter is deleted at the end", text("aaa"), text("aa"), NoFlags, {{2, 1, 2, 0}}},
        DiffCase{"the tie rule of the forward pass", text("ab"), text("ba"), NoFlags, {{0, 0, 0, 1}, {1, 1, 2, 0}}},
        DiffCase{"not the shortest edit script", text("abcabba"), text("cbabac"), NoFlags,
            {{0, 1, 0, 1}, {2, 1, 2, 0}, {5, 1, 4, 0}, {7, 0, 5, 1}}},
        DiffCase{"a hyphen counts without flags", text("Mary Ann"), text("Mary-Ann"), NoFlags, {{4, 1, 4, 1}}},
        DiffCase{"punctuation is not replaced by a space", text("Mary Ann"), text("Mary-Ann"), Punct, {}},
        DiffCase{"punctuation outside ASCII", text("St\u2019Paul"), text("St Paul"), Punct, {}},
        DiffCase{"case counts without flags", text("Smith"), text("smith"), NoFlags, {{0, 1, 0, 1}}},
        DiffCase{"case is not ignored", text("Smith"), text("smith"), Lower, {}},
        DiffCase{"spaces at the ends are not trimmed", text(" Smith "), text("Smith"), Trim, {}},
        DiffCase{"ignoreSpace removes spaces", text("S mith"), text("Smith"), Space, {{1, 1, 1, 0}}},
        DiffCase{"a surrogate pair counts as one code", text("a\U0001D11Eb"), text("ab"), NoFlags, {{1, 2, 1, 0}}},
        DiffCase{
            "a combining mark is folded into its letter", text("Jose\u0301"), text("Jose"), NoFlags, {{4, 1, 4, 0}}},
        DiffCase{"a precomposed letter equals its decomposed form", text("Jos\u00E9"), text("Jose\u0301"), NoFlags,
            {{3, 1, 3, 2}}}));

// Four UTF-16 units become three codes: the surrogate pair must give one space, not two.
TEST(VUKDiffTest, PunctuationOutsideTheBasicPlaneBecomesOneSpace)
{
    // U+1BC9F, a Duployan full stop, is punctuation outside the basic plane.
    EXPECT_EQ(VUKDiff::diffCodesForText(text("a\U0001BC9Fb"), false, false, false, true), text("a b"));
}

// One unit becomes two codes, so the length of the text before lower-casing cannot be used for the
// result.
TEST(VUKDiffTest, LowerCaseMayChangeTheLength)
{
    // Capital I with dot above lower-cases to i and a combining dot.
    EXPECT_EQ(VUKDiff::diffCodesForText(text("\u0130"), false, false, true, false).size(), 2);
}

// `diff --minimal` over one character per line counts the shortest edit
// script; Myers' algorithm must find one of the same length.
TEST(VUKDiffTest, EditCountsMatchDiffMinimalOnRandomStrings)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The fixed seed gives the same hundred pairs in each run, so a failure can be repeated.
    QRandomGenerator random(20261214);
    const auto randomText = [&random](int alphabet) {
        QString result;
        // The upper bound is excluded: lengths run from 0 to 39, and empty texts can occur.
        const int length = random.bounded(0, 40);
        for (int i = 0; i < length; ++i)
            result.append(QChar(u'a' + random.bounded(alphabet)));
        return result;
    };
    // The stream closes when the lambda returns, so the file is complete before diff reads it.
    const auto writeLines = [](const QString &path, const QString &value) {
        std::ofstream out(path.toStdString());
        for (const QChar c : value)
            out << char(c.unicode()) << '\n';
    };
    for (int round = 0; round < 100; ++round) {
        // Two to five different letters give many repeats, and so many competing scripts of equal
        // length.
        const QString a = randomText(2 + round % 4);
        // In one round of five B is A with a tail, which tests a long common beginning followed by
        // pure insertion.
        const QString b = round % 5 == 0 ? a + randomText(3) : randomText(2 + round % 4);
        writeLines(folder.filePath("a"), a);
        writeLines(folder.filePath("b"), b);
        QProcess diff;
        diff.start(QStringLiteral("diff"), {QStringLiteral("--minimal"), folder.filePath("a"), folder.filePath("b")});
        // The exit code is not looked at, because diff answers 1 when the files differ. The test
        // needs a diff command that knows --minimal.
        ASSERT_TRUE(diff.waitForFinished(10000));
        qint64 expected = 0;
        // Deleted lines start with < and inserted ones with >; the rest are positions and
        // separators. A replaced letter counts twice, just as it does in changesA plus changesB.
        for (const QByteArray &line : diff.readAllStandardOutput().split('\n')) {
            if (line.startsWith('<') || line.startsWith('>'))
                ++expected;
        }
        const VUKDiffItems items = VUKDiff::diffTextForText(a, b);
        EXPECT_EQ(VUKDiff::changesA(items) + VUKDiff::changesB(items), expected)
            << a.toStdString() << " / " << b.toStdString();
        // The items rebuild B from A.
        QString rebuilt;
        qint64 a0 = 0;
        // Relies on items that are in order and do not overlap. For Smith and Smyth, {2, 1, 2, 1}
        // copies "Sm" from A, takes "y" from B and sets a0 to 3; the tail after the loop adds
        // "th".
        for (const VUKDiffItem &item : items) {
            rebuilt += a.mid(a0, item.startA - a0);
            rebuilt += b.mid(item.startB, item.changesB);
            a0 = item.startA + item.changesA;
        }
        rebuilt += a.mid(a0);
        EXPECT_EQ(rebuilt, b) << a.toStdString() << " / " << b.toStdString();
    }
}

} // namespace
