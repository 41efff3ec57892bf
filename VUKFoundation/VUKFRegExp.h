#pragma once

#include "VUKFRegExpMatch.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>

#include <regex.h>

// Keys of the dictionaries made by allMatchesForString(subject, substringIndex)
// of VUKFRegExp and VUKFRegExpPerl: the whole match's text, and the chosen
// group's start byte offset and byte length (numbers).
extern const QString kQDRNRegRexpStringKey; // "string"
extern const QString kQDRNRegRexpStringStartKey; // "start"
extern const QString kQDRNRegRexpStringLengthKey; // "length"

// A POSIX extended regular expression of the C library, matched against the
// UTF-8 bytes of its subjects: every position and length it reports is a byte
// offset into the subject's UTF-8 form, and every text it cuts out is decoded
// from those bytes.
//
// Walking the matches (replacing, removing, listing) searches from the end of
// the previous match, and each such search treats its first byte as the start
// of the text: "^a" replaced by "x" in "aab" gives "xxb". An empty match is
// taken as a match and then one whole character is passed over, so a walk
// always ends.
//
// The expression is compiled once and never changes; one object may be used by
// several threads at once.
class VUKFRegExp {
public:
    using Range = VUKFRegExpMatch::Range;
    // Answers the text that replaces one match; a null string removes the match.
    using StringEvaluator = std::function<QString(const QString &match)>;
    using ContextStringEvaluator = std::function<QString(const QString &match, const QVariant &context)>;
    using MatchEvaluator = std::function<QString(const VUKFRegExpMatch &match)>;

    // Compiles `pattern` with the C library's flags `options` (REG_ICASE,
    // REG_NEWLINE) plus REG_EXTENDED; none when the pattern does not compile.
    static std::unique_ptr<VUKFRegExp> regExpWithPattern(const QString &pattern, int options = 0);

private:
    struct Key {
        explicit Key() = default;
    };

public:
    VUKFRegExp(Key, QString pattern, int options);
    ~VUKFRegExp();
    VUKFRegExp(const VUKFRegExp &) = delete;
    VUKFRegExp &operator=(const VUKFRegExp &) = delete;

    const QString &pattern() const { return m_pattern; }
    int options() const { return m_options; }
    // Parenthesised groups of the pattern, not counting the whole match.
    std::size_t numberOfGroups() const { return m_expression.re_nsub; }

    // Whether the expression matches anywhere in the subject's text up to its
    // first NUL character.
    bool matchesString(const QString &subject) const;
    // Whether the first match found spans the whole subject (leftmost-longest:
    // "a|ab" matches all of "ab").
    bool matchesFullString(const QString &subject) const;

    // Every match replaced by `replacement`, taken literally ("\1" stays "\1").
    QString replaceAllMatches(const QString &subject, const QString &replacement) const;
    QString removeAllMatches(const QString &subject) const;
    // Every match replaced by what the evaluator answers for its text.
    QString replaceAllMatches(const QString &subject, const StringEvaluator &evaluator) const;
    QString replaceAllMatches(
        const QString &subject, const ContextStringEvaluator &evaluator, const QVariant &context) const;
    // Every match replaced by what the evaluator answers for the match and its groups.
    QString replaceAllMatchesWithMatchEvaluator(const QString &subject, const MatchEvaluator &evaluator) const;

    // The text of every match, in order.
    QStringList allMatchesForString(const QString &subject) const;
    // For every match, in order, {"string": the match's text, "start" and
    // "length": of group `substringIndex`, or of the whole match when the
    // pattern has fewer groups}.
    QList<QVariantMap> allMatchesForString(const QString &subject, std::uint64_t substringIndex) const;

private:
    // The first match in bytes [pos, end) of `data`, searched as if byte `pos`
    // began the text; the first `count` groups (at most numberOfGroups() + 1)
    // receive absolute offsets (-1, -1 for a group that took no part).
    bool search(const char *data, qsizetype pos, qsizetype end, Range *groups, std::size_t count) const;
    // The walks' search: every group, from `pos` to the end of `bytes`.
    bool searchFrom(const QByteArray &bytes, qsizetype pos, std::vector<Range> &groups) const;
    // Whether the subject's text up to its first NUL character matches; `match`,
    // when given, receives the whole first match.
    bool firstMatch(const QString &subject, Range *match, qsizetype *subjectSize = nullptr) const;

    QString m_pattern;
    int m_options = 0;
    regex_t m_expression{};
};
