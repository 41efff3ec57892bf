/*
 * Measures the character that walk() steps over after an empty match, and describes a match by its
 * group. Offsets and lengths count UTF-8 bytes, so in "éa" the match "a" starts at 2.
 */
#include "VUKFMatchWalk.h"

#include "VUKFRegExp.h"

namespace VUKFMatchWalk {

qsizetype characterLength(const QByteArray &bytes, qsizetype pos)
{
    const qsizetype size = bytes.size();
    if (pos >= size)
        return 0;
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    qsizetype length = 1;
    if (lead >= 0xF0)
        length = 4;
    else if (lead >= 0xE0)
        length = 3;
    else if (lead >= 0xC0)
        length = 2;
    // A character cut off by the end counts only the bytes present: lead byte 0xE2 with one byte
    // after it gives 2.
    return std::min(length, size - pos);
}

QVariantMap matchDictionary(const QByteArray &bytes, const std::vector<Range> &groups, std::size_t group)
{
    // The groups must not be empty; walk() stops before onMatch when they are.
    const auto [start, end] = groups[0];
    const auto [groupStart, groupEnd] = group < groups.size() ? groups[group] : Range(-1, -1);
    const bool groupTookPart = groupStart >= 0 && groupEnd >= groupStart;
    QVariantMap dictionary;
    dictionary.insert(kQDRNRegRexpStringKey, QString::fromUtf8(bytes.constData() + start, end - start));
    dictionary.insert(kQDRNRegRexpStringStartKey, static_cast<qint64>(groupTookPart ? groupStart : -1));
    dictionary.insert(kQDRNRegRexpStringLengthKey, static_cast<qint64>(groupTookPart ? groupEnd - groupStart : 0));
    return dictionary;
}

} // namespace VUKFMatchWalk
