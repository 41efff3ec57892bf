#pragma once

#include <QList>

// One place where two compared texts differ: `changesA` codes of A from
// `startA` on are removed and `changesB` codes of B from `startB` on are
// inserted. A run of removals directly followed by a run of insertions is one
// item.
struct VUKDiffItem {
    qint64 startA = 0;
    qint64 changesA = 0;
    qint64 startB = 0;
    qint64 changesB = 0;

    friend bool operator==(const VUKDiffItem &, const VUKDiffItem &) = default;
};
using VUKDiffItems = QList<VUKDiffItem>;
