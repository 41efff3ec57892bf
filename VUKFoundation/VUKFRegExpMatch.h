#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

// One match of a regular expression (POSIX or Perl-compatible): the subject's
// UTF-8 bytes, shared with every other match of the same subject, and for each
// group its start and end byte offsets into those bytes. Group 0 is the whole
// match; a group that took no part in the match holds -1, -1.
class VUKFRegExpMatch {
public:
    using Range = std::pair<std::int64_t, std::int64_t>;

    VUKFRegExpMatch(QByteArray content, std::vector<Range> matches);

    const QByteArray &content() const { return m_content; }
    // Groups including the whole match.
    std::int64_t numGroups() const { return static_cast<std::int64_t>(m_matches.size()); }
    const std::vector<Range> &matches() const { return m_matches; }

    // The text of group `index`, decoded from the subject's bytes: a null string
    // when `index` is not a group of this match, the empty string for a group
    // that took no part in it.
    QString stringForMatchAtIndex(std::int64_t index) const;

private:
    QByteArray m_content;
    std::vector<Range> m_matches;
};
