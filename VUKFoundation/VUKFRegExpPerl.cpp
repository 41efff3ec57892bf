/*
 * Compiles and runs Perl-compatible patterns with PCRE2 over UTF-8 bytes. The matching methods end
 * in search(), either once from the start or repeatedly through VUKFMatchWalk, which calls
 * searchFrom() with a moving position. The compiled code belongs to the object and is only read by
 * searches, while the space a match writes to belongs to the calling thread, so several threads
 * can use one object. Results are copied out of that space before search() returns, since the
 * thread's next search overwrites them.
 */
#include "VUKFRegExpPerl.h"

#include "VUKFMatchWalk.h"
#include "VUKFUtf8Text.h"

// Has to come before pcre2.h: it makes the unsuffixed names stand for the 8-bit library, which
// takes UTF-8.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <limits>

// Callers' options go to PCRE2 unchanged, so a constant that differs from PCRE2's has to stop the
// build.
static_assert(VUKFRegExpPerl::Caseless == PCRE2_CASELESS);

namespace {

struct MatchDataFree {
    void operator()(pcre2_match_data *data) const { pcre2_match_data_free(data); }
};

// Match space of the calling thread, grown to the largest pattern it has met:
// searches on other threads never share it. The library is linked when the
// program starts, never loaded later, so its thread storage may use the
// faster initial-exec model.
pcre2_match_data *threadMatchData(std::uint32_t pairs)
{
    thread_local std::unique_ptr<pcre2_match_data, MatchDataFree> data [[gnu::tls_model("initial-exec")]];
    thread_local std::uint32_t capacity [[gnu::tls_model("initial-exec")]] = 0;
    // The space only grows: after a pattern needing 5 pairs, one needing 2 reuses it. A failed
    // allocation leaves capacity 0, so the next call tries again.
    if (!data || capacity < pairs) {
        data.reset(pcre2_match_data_create(pairs, nullptr));
        capacity = data ? pairs : 0;
    }
    return data.get();
}

} // namespace

VUKFRegExpPerl::VUKFRegExpPerl(Key, QString pattern, std::uint32_t options, pcre2_real_code_8 *code)
    : m_pattern(std::move(pattern)), m_options(options), m_code(code)
{
    std::uint32_t groups = 0;
    pcre2_pattern_info(m_code, PCRE2_INFO_CAPTURECOUNT, &groups);
    m_groups = groups;
}

VUKFRegExpPerl::~VUKFRegExpPerl()
{
    pcre2_code_free(m_code);
}

std::unique_ptr<VUKFRegExpPerl> VUKFRegExpPerl::regExpWithPattern(const QString &pattern, std::uint32_t options)
{
    // PCRE2_UTF makes whole characters the unit of matching, though offsets still count bytes.
    const std::uint32_t flags = options | PCRE2_UTF;
    const QByteArray bytes = pattern.toUtf8();
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code *code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(bytes.constData()),
        static_cast<PCRE2_SIZE>(bytes.size()), flags, &errorCode, &errorOffset, nullptr);
    if (!code)
        return nullptr;
    // Compiled to machine code where the system allows it; otherwise, and for
    // a search that outgrows the machine code's stack, PCRE2 interprets.
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    // The object takes over `code` and frees it in its destructor.
    return std::make_unique<VUKFRegExpPerl>(Key(), pattern, flags, code);
}

// The whole subject is handed over and `pos` only says where to start, so "^" and look-behind take
// the text before it into account: "^a" replaced by "x" in "aab" gives "xab", where VUKFRegExp
// gives "xxb". `limitReached` is not written on the early returns, so the caller sets it
// beforehand.
bool VUKFRegExpPerl::search(const char *data, qsizetype size, qsizetype pos, Range *groups, std::size_t count,
    pcre2_match_context *context, bool *limitReached) const
{
    if (size > std::numeric_limits<std::int32_t>::max())
        return false;
    pcre2_match_data *matchData = threadMatchData(static_cast<std::uint32_t>(m_groups + 1));
    if (!matchData)
        return false;
    const auto match = [&](std::uint32_t options) {
        return pcre2_match(m_code, reinterpret_cast<PCRE2_SPTR>(data), static_cast<PCRE2_SIZE>(size),
            static_cast<PCRE2_SIZE>(pos), options, matchData, context);
    };
    int result = match(0);
    if (result == PCRE2_ERROR_JIT_STACKLIMIT)
        result = match(PCRE2_NO_JIT);
    if (limitReached) {
        *limitReached = result == PCRE2_ERROR_MATCHLIMIT || result == PCRE2_ERROR_DEPTHLIMIT
            || result == PCRE2_ERROR_HEAPLIMIT || result == PCRE2_ERROR_JIT_STACKLIMIT
            || result == PCRE2_ERROR_NOMEMORY;
    }
    // A match answers its highest set group plus one; no match and errors are negative. Zero would
    // mean too few pairs, but there is one for each group and the whole match.
    if (result <= 0)
        return false;
    // Pairs past the count answered, and past this pattern's groups, may hold
    // values of an earlier search: only the answered ones are read.
    const PCRE2_SIZE *offsets = pcre2_get_ovector_pointer(matchData);
    for (std::size_t i = 0; i < count; ++i) {
        // "(a)|(b)" on "a" answers 2, so group 2 lies past the count; on "b" it answers 3 and
        // group 1 holds PCRE2_UNSET. Both become -1, -1.
        const bool set = i < static_cast<std::size_t>(result) && offsets[2 * i] != PCRE2_UNSET;
        groups[i] = set
            ? Range(static_cast<std::int64_t>(offsets[2 * i]), static_cast<std::int64_t>(offsets[2 * i + 1]))
            : Range(-1, -1);
    }
    return true;
}

bool VUKFRegExpPerl::searchFrom(const QByteArray &bytes, qsizetype pos, std::vector<Range> &groups) const
{
    groups.resize(m_groups + 1);
    return search(bytes.constData(), bytes.size(), pos, groups.data(), groups.size());
}

bool VUKFRegExpPerl::firstMatch(const QString &subject, Range &match, qsizetype *subjectSize) const
{
    const VUKFUtf8Text bytes(subject);
    if (subjectSize)
        *subjectSize = bytes.size();
    return search(bytes.data(), bytes.size(), 0, &match, 1);
}

bool VUKFRegExpPerl::matchesString(const QString &subject) const
{
    Range match;
    return firstMatch(subject, match);
}

bool VUKFRegExpPerl::matchesUtf8(QByteArrayView subject) const
{
    Range match;
    // PCRE2 checks the bytes itself and answers an error for invalid UTF-8, which counts as no
    // match.
    return search(subject.data(), subject.size(), 0, &match, 1);
}

VUKFRegExpPerl::LimitedMatch VUKFRegExpPerl::matchesStringWithinLimits(const QString &subject, MatchLimits limits) const
{
    struct MatchContextFree {
        void operator()(pcre2_match_context *context) const { pcre2_match_context_free(context); }
    };
    // Carries the limits of this call alone; without it the search could not be bounded, so it is
    // not run.
    const std::unique_ptr<pcre2_match_context, MatchContextFree> context(pcre2_match_context_create(nullptr));
    if (!context)
        return LimitedMatch::LimitReached;
    pcre2_set_match_limit(context.get(), limits.match);
    pcre2_set_depth_limit(context.get(), limits.depth);
    const VUKFUtf8Text bytes(subject);
    Range match;
    bool limitReached = false;
    if (search(bytes.data(), bytes.size(), 0, &match, 1, context.get(), &limitReached))
        return LimitedMatch::Match;
    return limitReached ? LimitedMatch::LimitReached : LimitedMatch::NoMatch;
}

bool VUKFRegExpPerl::matchesFullString(const QString &subject) const
{
    Range match;
    qsizetype size = 0;
    // Only the first match counts, and alternatives are tried in order: "a|ab" on "ab" finds 0 to
    // 1 against a size of 2, so the answer is false.
    return firstMatch(subject, match, &size) && match.first == 0 && match.second == size;
}

QString VUKFRegExpPerl::replaceAllMatches(const QString &subject, const QString &replacement) const
{
    return VUKFMatchWalk::replaceAllLiterally(
        subject,
        [this](const QByteArray &bytes, qsizetype pos, auto &groups) { return searchFrom(bytes, pos, groups); },
        replacement);
}

QString VUKFRegExpPerl::removeAllMatches(const QString &subject) const
{
    return replaceAllMatches(subject, QString());
}

QStringList VUKFRegExpPerl::allMatchesForString(const QString &subject) const
{
    // One search only: the list holds the first match and its groups, not later matches. "a(b)" on
    // "abab" gives "ab" and "b".
    const std::optional<VUKFRegExpPerlMatch> match = matchForString(subject);
    QStringList texts;
    if (match) {
        for (std::int64_t i = 0; i < match->numGroups(); ++i)
            texts.append(match->stringForMatchAtIndex(i));
    }
    return texts;
}

QList<QVariantMap> VUKFRegExpPerl::allMatchesForString(const QString &subject, std::uint64_t substringIndex) const
{
    // A group the pattern lacks gives an empty list, where VUKFRegExp falls back to the whole
    // match.
    if (substringIndex > m_groups)
        return {};
    return VUKFMatchWalk::matchDictionaries(
        subject,
        [this](const QByteArray &bytes, qsizetype pos, auto &groups) { return searchFrom(bytes, pos, groups); },
        static_cast<std::size_t>(substringIndex));
}

std::optional<VUKFRegExpPerlMatch> VUKFRegExpPerl::matchForString(const QString &subject) const
{
    QByteArray bytes = subject.toUtf8();
    std::vector<Range> groups;
    if (!searchFrom(bytes, 0, groups))
        return std::nullopt;
    // The bytes are moved only after the search has read them; the groups are offsets and stay
    // right.
    return VUKFRegExpPerlMatch(std::move(bytes), std::move(groups));
}

QList<VUKFRegExpPerlMatch> VUKFRegExpPerl::matchesArrayForString(const QString &subject) const
{
    const QByteArray bytes = subject.toUtf8();
    QList<VUKFRegExpPerlMatch> matches;
    VUKFMatchWalk::walk(
        bytes, [&](qsizetype pos, std::vector<Range> &groups) { return searchFrom(bytes, pos, groups); },
        [](qsizetype, qsizetype) {},
        [&](const std::vector<Range> &groups) {
            // `groups` is copied because it belongs to the walk.
            matches.append({bytes, groups});
        });
    return matches;
}
