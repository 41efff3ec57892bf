#pragma once

#include "VUKFRegExpMatch.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <memory>
#include <optional>

struct pcre2_real_code_8;
struct pcre2_real_match_context_8;

// A match of a VUKFRegExpPerl; the same shape as a POSIX match.
using VUKFRegExpPerlMatch = VUKFRegExpMatch;

// A Perl-compatible regular expression (PCRE2, always in UTF-8 mode), matched
// against the UTF-8 bytes of its subjects: positions and lengths are byte
// offsets into the subject's UTF-8 form. Alternatives are tried in order ("a|ab"
// matches only the "a" of "ab").
//
// Walking the matches (replacing, removing, listing) searches the whole subject
// from the end of the previous match, so anchors and look-behind see the text
// before it: "^a" replaced by "x" in "aab" gives "xab". An empty match is taken
// as a match and then one whole character is passed over, so a walk always ends.
//
// The expression is compiled once and never changes. Every search uses match
// space of the calling thread, so one object may be used by several threads.
class VUKFRegExpPerl {
    struct Key {
        explicit Key() = default;
    };

public:
    using Range = VUKFRegExpMatch::Range;

    // Compile options that callers pass (the values of PCRE2_CASELESS etc.).
    static constexpr std::uint32_t Caseless = 0x00000008u;

    // Compiles `pattern` with the PCRE2 options `options` plus UTF-8 mode; none
    // when the pattern does not compile.
    static std::unique_ptr<VUKFRegExpPerl> regExpWithPattern(const QString &pattern, std::uint32_t options = 0);

    VUKFRegExpPerl(Key, QString pattern, std::uint32_t options, pcre2_real_code_8 *code);
    ~VUKFRegExpPerl();
    VUKFRegExpPerl(const VUKFRegExpPerl &) = delete;
    VUKFRegExpPerl &operator=(const VUKFRegExpPerl &) = delete;

    const QString &pattern() const { return m_pattern; }
    std::uint32_t options() const { return m_options; }
    // Capture groups of the pattern, not counting the whole match.
    std::size_t numberOfGroups() const { return m_groups; }

    bool matchesString(const QString &subject) const;
    // matchesString() of a subject already in UTF-8, as many stored texts
    // are: no conversion per subject. Invalid UTF-8 matches nothing.
    bool matchesUtf8(QByteArrayView subject) const;
    // Whether the first match found spans the whole subject.
    bool matchesFullString(const QString &subject) const;

    // Bounds on one search of a pattern that comes from outside, so that a
    // pattern that backtracks without end cannot hang the caller: how often
    // the matcher may try a path and how deep it may nest.
    struct MatchLimits {
        std::uint32_t match = 1000000;
        std::uint32_t depth = 10000;
    };
    enum class LimitedMatch { NoMatch, Match, LimitReached };
    // matchesString() within the limits: LimitReached when the search was
    // given up (the subject then neither matches nor fails to).
    LimitedMatch matchesStringWithinLimits(const QString &subject, MatchLimits limits) const;

    // Every match replaced by `replacement`, taken literally ("\1" stays "\1").
    QString replaceAllMatches(const QString &subject, const QString &replacement) const;
    QString removeAllMatches(const QString &subject) const;

    // The texts of the first match only: the whole match, then every capture
    // group in order (the empty string for a group that took no part); empty
    // when nothing matches.
    QStringList allMatchesForString(const QString &subject) const;
    // For every match, in order, {"string": the match's text, "start" and
    // "length": of capture group `substringIndex` (0: the whole match)}; empty
    // when the pattern has fewer groups than `substringIndex`.
    QList<QVariantMap> allMatchesForString(const QString &subject, std::uint64_t substringIndex) const;

    std::optional<VUKFRegExpPerlMatch> matchForString(const QString &subject) const;
    // Every successive match, in order.
    QList<VUKFRegExpPerlMatch> matchesArrayForString(const QString &subject) const;

private:
    // The first match at or after byte `pos` of `size` bytes at `data`; the
    // first `count` groups (at most numberOfGroups() + 1) receive -1, -1 for a
    // group that took no part.
    // With `context`, a search that hits its limits answers false and sets
    // `limitReached`.
    bool search(const char *data, qsizetype size, qsizetype pos, Range *groups, std::size_t count,
        pcre2_real_match_context_8 *context = nullptr, bool *limitReached = nullptr) const;
    // The walks' search: every group.
    bool searchFrom(const QByteArray &bytes, qsizetype pos, std::vector<Range> &groups) const;
    // The whole first match.
    bool firstMatch(const QString &subject, Range &match, qsizetype *subjectSize = nullptr) const;

    QString m_pattern;
    std::uint32_t m_options = 0;
    pcre2_real_code_8 *m_code = nullptr;
    std::size_t m_groups = 0;
};
