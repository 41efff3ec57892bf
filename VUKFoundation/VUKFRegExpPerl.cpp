#include "VUKFRegExpPerl.h"

#include "VUKFMatchWalk.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <limits>

static_assert(VUKFRegExpPerl::Caseless == PCRE2_CASELESS);

namespace {

struct MatchDataFree {
    void operator()(pcre2_match_data *data) const { pcre2_match_data_free(data); }
};

// Match space of the calling thread, grown to the largest pattern it has met:
// searches on other threads never share it.
pcre2_match_data *threadMatchData(std::uint32_t pairs)
{
    thread_local std::unique_ptr<pcre2_match_data, MatchDataFree> data;
    thread_local std::uint32_t capacity = 0;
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
    const std::uint32_t flags = options | PCRE2_UTF;
    const QByteArray bytes = pattern.toUtf8();
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code *code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(bytes.constData()),
        static_cast<PCRE2_SIZE>(bytes.size()), flags, &errorCode, &errorOffset, nullptr);
    if (!code)
        return nullptr;
    return std::make_unique<VUKFRegExpPerl>(Key(), pattern, flags, code);
}

bool VUKFRegExpPerl::search(const QByteArray &bytes, qsizetype pos, std::vector<Range> &groups) const
{
    if (bytes.size() > std::numeric_limits<std::int32_t>::max())
        return false;
    const auto pairs = static_cast<std::uint32_t>(m_groups + 1);
    pcre2_match_data *data = threadMatchData(pairs);
    if (!data)
        return false;
    const int result = pcre2_match(m_code, reinterpret_cast<PCRE2_SPTR>(bytes.constData()),
        static_cast<PCRE2_SIZE>(bytes.size()), static_cast<PCRE2_SIZE>(pos), 0, data, nullptr);
    if (result <= 0)
        return false;
    // Pairs past the count answered, and past this pattern's groups, may hold
    // values of an earlier search: only the answered ones are read.
    const PCRE2_SIZE *offsets = pcre2_get_ovector_pointer(data);
    groups.resize(pairs);
    for (std::uint32_t i = 0; i < pairs; ++i) {
        const bool set = i < static_cast<std::uint32_t>(result) && offsets[2 * i] != PCRE2_UNSET;
        groups[i] = set
            ? Range(static_cast<std::int64_t>(offsets[2 * i]), static_cast<std::int64_t>(offsets[2 * i + 1]))
            : Range(-1, -1);
    }
    return true;
}

bool VUKFRegExpPerl::matchesString(const QString &subject) const
{
    std::vector<Range> groups;
    return search(subject.toUtf8(), 0, groups);
}

bool VUKFRegExpPerl::matchesFullString(const QString &subject) const
{
    const QByteArray bytes = subject.toUtf8();
    std::vector<Range> groups;
    return search(bytes, 0, groups) && groups[0].first == 0 && groups[0].second == bytes.size();
}

QString VUKFRegExpPerl::replaceAllMatches(const QString &subject, const QString &replacement) const
{
    return VUKFMatchWalk::replaceAllLiterally(
        subject, [this](const QByteArray &bytes, qsizetype pos, auto &groups) { return search(bytes, pos, groups); },
        replacement);
}

QString VUKFRegExpPerl::removeAllMatches(const QString &subject) const
{
    return replaceAllMatches(subject, QString());
}

QStringList VUKFRegExpPerl::allMatchesForString(const QString &subject) const
{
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
    if (substringIndex > m_groups)
        return {};
    return VUKFMatchWalk::matchDictionaries(
        subject, [this](const QByteArray &bytes, qsizetype pos, auto &groups) { return search(bytes, pos, groups); },
        static_cast<std::size_t>(substringIndex));
}

std::optional<VUKFRegExpPerlMatch> VUKFRegExpPerl::matchForString(const QString &subject) const
{
    QByteArray bytes = subject.toUtf8();
    std::vector<Range> groups;
    if (!search(bytes, 0, groups))
        return std::nullopt;
    return VUKFRegExpPerlMatch(std::move(bytes), std::move(groups));
}

QList<VUKFRegExpPerlMatch> VUKFRegExpPerl::matchesArrayForString(const QString &subject) const
{
    const QByteArray bytes = subject.toUtf8();
    QList<VUKFRegExpPerlMatch> matches;
    VUKFMatchWalk::walk(
        bytes, [&](qsizetype pos, std::vector<Range> &groups) { return search(bytes, pos, groups); },
        [](qsizetype, qsizetype) {},
        [&](const std::vector<Range> &groups) {
            matches.append({bytes, groups});
        });
    return matches;
}
