#include "VUKEditDistance.h"

#include "VUKStringExtensions.h"

#include <algorithm>
#include <memory>

qint64 VUKEditDistance::changesAmount(const QString &from, const QString &to)
{
    return levenshtein(VUKStringExtensions::trim(from.toLower()), VUKStringExtensions::trim(to.toLower()));
}

qint64 VUKEditDistance::levenshtein(QStringView from, QStringView to)
{
    // A shared beginning and end change nothing.
    while (!from.isEmpty() && !to.isEmpty() && from.front() == to.front()) {
        from = from.sliced(1);
        to = to.sliced(1);
    }
    while (!from.isEmpty() && !to.isEmpty() && from.back() == to.back()) {
        from.chop(1);
        to.chop(1);
    }
    // The rows run along the shorter text.
    if (to.size() > from.size())
        std::swap(from, to);
    const qsizetype columns = to.size();
    if (columns == 0)
        return from.size();

    // previous[j]: distance of the first i-1 units of `from` to the first j
    // units of `to`; current[j] the same for the first i units.
    const auto previous = std::make_unique<qsizetype[]>(std::size_t(columns) + 1);
    const auto current = std::make_unique<qsizetype[]>(std::size_t(columns) + 1);
    qsizetype *above = previous.get();
    qsizetype *row = current.get();
    for (qsizetype column = 0; column <= columns; ++column)
        above[column] = column;
    for (qsizetype line = 1; line <= from.size(); ++line) {
        const QChar unit = from[line - 1];
        row[0] = line;
        for (qsizetype column = 1; column <= columns; ++column) {
            const qsizetype substitution = above[column - 1] + (unit == to[column - 1] ? 0 : 1);
            row[column] = std::min({above[column] + 1, row[column - 1] + 1, substitution});
        }
        std::swap(above, row);
    }
    return above[columns];
}
