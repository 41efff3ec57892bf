/*
 * Turns what a user types into dictionary matches and merges them with recent words. Typed text
 * without wildcards goes to the word list's prefix lookup. Text with "?" or "*" becomes a regular
 * expression that is tried on one word after another until the limit is reached. The merging step
 * works on finished lists and touches neither dictionary nor file.
 */
#include "VUKPickListMatcher.h"

#include "VUKFRegExpCache.h"
#include "VUKStringExtensions.h"
#include "VUKWordList.h"

#include <algorithm>

// Unanchored, "a.b?" becomes "a\.b..*": the typed dot is escaped, "?" becomes a dot and the final
// ".*" lets any text follow.
QString VUKPickListMatcher::patternForTypedText(const QString &typed, bool anchorEndOfWord)
{
    static const QString special = QStringLiteral("\\^$.|+()[]{}");
    QString pattern;
    pattern.reserve(typed.size() * 2 + 2);
    for (const QChar c : typed) {
        if (c == u'?') {
            pattern.append(u'.');
        } else if (c == u'*') {
            pattern.append(u".*?");
        } else {
            if (special.contains(c))
                pattern.append(u'\\');
            pattern.append(c);
        }
    }
    if (!anchorEndOfWord && !pattern.endsWith(u".*"))
        pattern.append(u".*");
    return pattern;
}

QStringList VUKPickListMatcher::matchingWords(const VUKWordList &words, const QString &typed,
    std::int64_t maxAllowedMatches, bool anchorEndOfWord, bool forceUppercase)
{
    // A limit of zero or less counts as 1, which also fits the loop below, where the size is
    // tested only after a word was added.
    const std::int64_t limit = std::max<std::int64_t>(maxAllowedMatches, 1);
    // Text without wildcards is a prefix (or the whole word): the word list's
    // sorted index answers it without a scan.
    if (!typed.contains(u'?') && !typed.contains(u'*')) {
        QStringList matches = words.wordsWithPrefix(typed, qsizetype(limit), anchorEndOfWord);
        for (QString &match : matches) {
            match = VUKStringExtensions::trim(match);
            if (forceUppercase)
                match = match.toUpper();
        }
        return matches;
    }
    // The group makes both anchors apply to the whole pattern, so even the lazy ".*?" must stretch
    // until the word ends.
    const QString pattern
        = QStringLiteral("\\A(?:") + patternForTypedText(typed, anchorEndOfWord) + QStringLiteral(")\\z");
    const std::shared_ptr<const VUKFRegExpPerl> expression
        = VUKFRegExpCache::sharedCache().perlExpression(pattern, VUKFRegExpPerl::Caseless);
    QStringList matches;
    if (!expression)
        return matches;
    for (const QByteArrayView word : words) {
        if (!expression->matchesUtf8(word))
            continue;
        const QString trimmed = VUKStringExtensions::trim(QString::fromUtf8(word));
        matches.append(forceUppercase ? trimmed.toUpper() : trimmed);
        if (matches.size() >= limit)
            break;
    }
    return matches;
}

QStringList VUKPickListMatcher::mixedWords(
    const QStringList &recent, const QStringList &matches, std::int64_t maxMatches)
{
    QStringList merged;
    const auto isRecent = [&](const QString &word) {
        return std::any_of(recent.cbegin(), recent.cend(), [&](const QString &entry) {
            return QStringView(entry).sliced(entry.startsWith(u'-') ? 1 : 0).compare(word, Qt::CaseInsensitive) == 0;
        });
    };
    for (const QString &match : matches) {
        if (!isRecent(match))
            merged.append(match);
    }
    // Recent entries go last, so the cut below drops them first. Recent "-Rome" with matches
    // "Paris" and "rome" gives "Paris", "-Rome"; with maxMatches 1 only "Paris" stays. A negative
    // maxMatches means no cut.
    merged.append(recent);
    if (maxMatches >= 0 && merged.size() > maxMatches)
        merged.resize(qsizetype(maxMatches));
    return merged;
}
