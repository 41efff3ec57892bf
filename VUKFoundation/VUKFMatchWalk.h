#pragma once

// The match walk shared by VUKFRegExp and VUKFRegExpPerl (internal to the
// library): every operation that replaces, removes or lists the successive
// matches of a subject is built on walk().

#include "VUKFRegExpMatch.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <vector>

namespace VUKFMatchWalk {

using Range = VUKFRegExpMatch::Range;

// Byte length of the UTF-8 character starting at `pos` (1 for a stray
// continuation byte), never reaching past `size`; 0 at the end.
qsizetype characterLength(const QByteArray &bytes, qsizetype pos);

// The dictionary {"string", "start", "length"} of one match: the whole match's
// text and the start and length of group `group` (-1 and 0 when that group took
// no part in the match).
QVariantMap matchDictionary(const QByteArray &bytes, const std::vector<Range> &groups, std::size_t group);

// Walks the matches of a subject's UTF-8 bytes from the start. `search(pos,
// groups)` looks for the next match at or after byte `pos` and fills `groups`
// with absolute offsets; `onGap(from, to)` receives the bytes between matches
// and the rest after the last one; `onMatch(groups)` every match. An empty match
// is followed by one whole character handed to `onGap`, so the walk always ends.
template<typename Search, typename OnGap, typename OnMatch>
void walk(const QByteArray &bytes, Search &&search, OnGap &&onGap, OnMatch &&onMatch)
{
    const qsizetype size = bytes.size();
    std::vector<Range> groups;
    qsizetype pos = 0;
    while (pos < size) {
        if (!search(pos, groups) || groups.empty()) {
            onGap(pos, size);
            return;
        }
        const qsizetype start = groups[0].first;
        const qsizetype end = groups[0].second;
        if (start < pos || end < start || end > size) {
            onGap(pos, size);
            return;
        }
        if (start > pos)
            onGap(pos, start);
        onMatch(groups);
        pos = end;
        if (end == start) {
            const qsizetype step = characterLength(bytes, pos);
            if (step > 0)
                onGap(pos, pos + step);
            pos += step;
        }
    }
}

// Every match replaced by what `replacement(bytes, groups, out)` appends to
// `out`; the subject itself when nothing matched.
template<typename Search, typename Replacement>
QString replaceAll(const QString &subject, Search &&search, Replacement &&replacement)
{
    const QByteArray bytes = subject.toUtf8();
    QByteArray out;
    bool matched = false;
    walk(
        bytes, [&](qsizetype pos, std::vector<Range> &groups) { return search(bytes, pos, groups); },
        [&](qsizetype from, qsizetype to) { out.append(bytes.constData() + from, to - from); },
        [&](const std::vector<Range> &groups) {
            matched = true;
            replacement(bytes, groups, out);
        });
    return matched ? QString::fromUtf8(out) : subject;
}

// Every match replaced by the fixed UTF-8 text `replacement`.
template<typename Search>
QString replaceAllLiterally(const QString &subject, Search &&search, const QString &replacement)
{
    const QByteArray literal = replacement.toUtf8();
    return replaceAll(
        subject, search, [&](const QByteArray &, const std::vector<Range> &, QByteArray &out) { out.append(literal); });
}

// The dictionaries of matchDictionary() for every match, in order.
template<typename Search>
QList<QVariantMap> matchDictionaries(const QString &subject, Search &&search, std::size_t group)
{
    const QByteArray bytes = subject.toUtf8();
    QList<QVariantMap> result;
    walk(
        bytes, [&](qsizetype pos, std::vector<Range> &groups) { return search(bytes, pos, groups); },
        [](qsizetype, qsizetype) {},
        [&](const std::vector<Range> &groups) { result.append(matchDictionary(bytes, groups, group)); });
    return result;
}

} // namespace VUKFMatchWalk
