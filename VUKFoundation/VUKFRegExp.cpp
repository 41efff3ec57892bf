/*
 * Compiles and runs POSIX patterns through regcomp and regexec. The matching methods turn their
 * subject into UTF-8 and end in search(): the yes-or-no questions through firstMatch(), which
 * stops at a NUL, and the replacing and listing ones through searchFrom(), which VUKFMatchWalk
 * calls with a moving start position. Both the compiling and each search run under a
 * VUKFUtf8LocaleScope, because the C library decodes characters by the current locale.
 */
#include "VUKFRegExp.h"

#include "VUKFMatchWalk.h"
#include "VUKFUtf8LocaleScope.h"
#include "VUKFUtf8Text.h"

#include <QVarLengthArray>

const QString kQDRNRegRexpStringKey = QStringLiteral("string");
const QString kQDRNRegRexpStringStartKey = QStringLiteral("start");
const QString kQDRNRegRexpStringLengthKey = QStringLiteral("length");

VUKFRegExp::VUKFRegExp(Key, QString pattern, int options) : m_pattern(std::move(pattern)), m_options(options)
{
}

VUKFRegExp::~VUKFRegExp()
{
    // Also reached when compiling failed; the cleared regex_t then gives regfree() nothing but
    // null pointers.
    regfree(&m_expression);
}

std::unique_ptr<VUKFRegExp> VUKFRegExp::regExpWithPattern(const QString &pattern, int options)
{
    // Matches must report their offsets, so "no sub-matches" is never honoured.
    const int flags = (options | REG_EXTENDED) & ~REG_NOSUB;
    const QByteArray bytes = pattern.toUtf8();
    // The C library reads the pattern up to its first NUL: a pattern holding
    // one would silently compile as a shorter one.
    if (bytes.contains('\0'))
        return nullptr;
    // The object keeps the flags as used, so options() includes REG_EXTENDED even when 0 was
    // passed.
    auto expression = std::make_unique<VUKFRegExp>(Key(), pattern, flags);
    const VUKFUtf8LocaleScope utf8;
    if (regcomp(&expression->m_expression, bytes.constData(), flags) != 0) {
        // A failed regcomp leaves nothing to free.
        expression->m_expression = regex_t{};
        return nullptr;
    }
    return expression;
}

bool VUKFRegExp::search(const char *data, qsizetype pos, qsizetype end, Range *groups, std::size_t count) const
{
    // The range to search travels in the first slot even when no group is
    // asked for; without groups the C library may stop at the first match
    // instead of finding the longest.
    QVarLengthArray<regmatch_t, 16> found(static_cast<qsizetype>(std::max<std::size_t>(count, 1)));
    // glibc counts the text before a REG_STARTEND range as context (so "^"
    // would not match at its start): hand over the text from `pos` instead.
    found[0].rm_so = 0;
    // Relative to `pos`, as the text handed over begins there.
    found[0].rm_eo = static_cast<regoff_t>(end - pos);
    int result;
    {
        const VUKFUtf8LocaleScope utf8;
        result = regexec(&m_expression, data + pos, count, found.data(), REG_STARTEND);
    }
    if (result != 0)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        const regmatch_t &group = found[static_cast<qsizetype>(i)];
        // Offsets come back relative to `pos`: with `pos` 3, a group at 1 to 2 becomes 4 to 5. The
        // test for a negative start comes first, or an unused group would turn into a plausible
        // position.
        groups[i] = group.rm_so < 0 ? Range(-1, -1) : Range(group.rm_so + pos, group.rm_eo + pos);
    }
    return true;
}

bool VUKFRegExp::searchFrom(const QByteArray &bytes, qsizetype pos, std::vector<Range> &groups) const
{
    // One slot more than the pattern's groups, as slot 0 takes the whole match.
    groups.resize(m_expression.re_nsub + 1);
    return search(bytes.constData(), pos, bytes.size(), groups.data(), groups.size());
}

bool VUKFRegExp::firstMatch(const QString &subject, Range *match, qsizetype *subjectSize) const
{
    const VUKFUtf8Text bytes(subject);
    if (subjectSize)
        *subjectSize = bytes.size();
    // The search ends at the first NUL while `subjectSize` is the full size, so
    // matchesFullString() is false for a subject holding a NUL.
    return search(bytes.data(), 0, bytes.sizeBeforeNul(), match, match ? 1 : 0);
}

bool VUKFRegExp::matchesString(const QString &subject) const
{
    return firstMatch(subject, nullptr);
}

bool VUKFRegExp::matchesFullString(const QString &subject) const
{
    Range match;
    qsizetype size = 0;
    // firstMatch() has to run first, as it fills both `match` and `size`. Both count bytes: "a" on
    // "ab" matches 0 to 1 against a size of 2 and fails.
    return firstMatch(subject, &match, &size) && match.first == 0 && match.second == size;
}

QString VUKFRegExp::replaceAllMatches(const QString &subject, const QString &replacement) const
{
    return VUKFMatchWalk::replaceAllLiterally(
        subject,
        [this](const QByteArray &bytes, qsizetype pos, auto &groups) { return searchFrom(bytes, pos, groups); },
        replacement);
}

QString VUKFRegExp::removeAllMatches(const QString &subject) const
{
    return replaceAllMatches(subject, QString());
}

QString VUKFRegExp::replaceAllMatchesWithMatchEvaluator(const QString &subject, const MatchEvaluator &evaluator) const
{
    return VUKFMatchWalk::replaceAll(
        subject,
        [this](const QByteArray &bytes, qsizetype pos, auto &groups) { return searchFrom(bytes, pos, groups); },
        [&](const QByteArray &bytes, const std::vector<Range> &groups, QByteArray &out) {
            // Without an evaluator nothing is appended, which removes the match just as a null
            // answer does.
            if (evaluator)
                out.append(evaluator(VUKFRegExpMatch(bytes, groups)).toUtf8());
        });
}

QString VUKFRegExp::replaceAllMatches(const QString &subject, const StringEvaluator &evaluator) const
{
    return replaceAllMatchesWithMatchEvaluator(subject, [&](const VUKFRegExpMatch &match) {
        return evaluator ? evaluator(match.stringForMatchAtIndex(0)) : QString();
    });
}

QString VUKFRegExp::replaceAllMatches(
    const QString &subject, const ContextStringEvaluator &evaluator, const QVariant &context) const
{
    return replaceAllMatchesWithMatchEvaluator(subject, [&](const VUKFRegExpMatch &match) {
        return evaluator ? evaluator(match.stringForMatchAtIndex(0), context) : QString();
    });
}

QStringList VUKFRegExp::allMatchesForString(const QString &subject) const
{
    // Kept for the whole walk, because the reported offsets index these bytes.
    const QByteArray bytes = subject.toUtf8();
    QStringList texts;
    VUKFMatchWalk::walk(
        bytes, [&](qsizetype pos, std::vector<Range> &groups) { return searchFrom(bytes, pos, groups); },
        [](qsizetype, qsizetype) {},
        [&](const std::vector<Range> &groups) {
            texts.append(QString::fromUtf8(bytes.constData() + groups[0].first, groups[0].second - groups[0].first));
        });
    return texts;
}

QList<QVariantMap> VUKFRegExp::allMatchesForString(const QString &subject, std::uint64_t substringIndex) const
{
    // Compared in 64 bits before the narrowing. With two groups, 2 is kept and 3 becomes 0, the
    // whole match.
    const std::size_t group = substringIndex > numberOfGroups() ? 0 : static_cast<std::size_t>(substringIndex);
    return VUKFMatchWalk::matchDictionaries(
        subject,
        [this](const QByteArray &bytes, qsizetype pos, auto &groups) { return searchFrom(bytes, pos, groups); }, group);
}
