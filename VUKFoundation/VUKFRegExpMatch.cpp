/*
 * Cuts a group's text out of the subject's bytes when it is asked for.
 */
#include "VUKFRegExpMatch.h"

VUKFRegExpMatch::VUKFRegExpMatch(QByteArray content, std::vector<Range> matches)
    : m_content(std::move(content)), m_matches(std::move(matches))
{
}

QString VUKFRegExpMatch::stringForMatchAtIndex(std::int64_t index) const
{
    if (index < 0 || index >= numGroups())
        return {};
    const auto [start, end] = m_matches[static_cast<std::size_t>(index)];
    // An unused group's -1 ends here; the answer is empty but not null, unlike that for a bad
    // index.
    if (start < 0 || end < start || end > m_content.size())
        return QString(QLatin1String(""));
    return QString::fromUtf8(m_content.constData() + start, static_cast<qsizetype>(end - start));
}
