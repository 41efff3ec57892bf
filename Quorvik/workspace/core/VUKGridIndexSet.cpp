/*
 * Keeps grid cells in an ordered set and adds, removes or lists them by rectangle. Two corners
 * given in any order are first normalised to inclusive bounds, and the cell count of those bounds
 * decides whether a rectangle is listed at all. Adding goes through that listing, while removing
 * tests the members one by one.
 */
#include "VUKGridIndexSet.h"

#include <algorithm>

namespace {

struct Bounds {
    std::uint64_t firstRow, lastRow, firstColumn, lastColumn;
};

Bounds boundsOf(VUKGridCellIndex a, VUKGridCellIndex b)
{
    return {std::min(a.row, b.row), std::max(a.row, b.row), std::min(a.column, b.column), std::max(a.column, b.column)};
}

// The number of cells of the rectangle, in unsigned arithmetic that wraps:
// 0 when a largest row or column is the largest unsigned value. Larger than
// the maximum (without overflowing) when the rectangle is too large to list.
std::uint64_t cellCount(const Bounds &bounds)
{
    // May wrap to 0 for rows 0 to the largest unsigned value; the next test returns before that 0
    // could be used as a divisor.
    const std::uint64_t rows = bounds.lastRow - bounds.firstRow + 1;
    const std::uint64_t columns = bounds.lastColumn - bounds.firstColumn + 1;
    if (bounds.lastRow + 1 == 0 || bounds.lastColumn + 1 == 0)
        return 0;
    // Dividing avoids an overflowing product: 2048 rows allow 1048576 / 2048 = 512 columns, and
    // 513 are too many.
    if (rows > VUKGridIndexSet::MaximumRectangleCells || columns > VUKGridIndexSet::MaximumRectangleCells / rows)
        return VUKGridIndexSet::MaximumRectangleCells + 1;
    return rows * columns;
}

} // namespace

bool VUKGridIndexInRect(VUKGridCellIndex cell, VUKGridCellIndex a, VUKGridCellIndex b)
{
    const Bounds bounds = boundsOf(a, b);
    return bounds.firstRow <= cell.row && cell.row <= bounds.lastRow && bounds.firstColumn <= cell.column
        && cell.column <= bounds.lastColumn;
}

VUKGridIndexSet::VUKGridIndexSet(const QList<VUKGridCellIndex> &indexes) : m_indexes(indexes.cbegin(), indexes.cend())
{
}

QList<VUKGridCellIndex> VUKGridIndexSet::indexesValues() const
{
    return QList<VUKGridCellIndex>(m_indexes.cbegin(), m_indexes.cend());
}

QList<VUKGridCellIndex> VUKGridIndexSet::indexesInsideRectangle(VUKGridCellIndex from, VUKGridCellIndex to)
{
    const Bounds bounds = boundsOf(from, to);
    const std::uint64_t count = cellCount(bounds);
    QList<VUKGridCellIndex> cells;
    if (count == 0 || count > MaximumRectangleCells)
        return cells;
    cells.reserve(qsizetype(count));
    // The inclusive loops end because a count of 0 has ruled out bounds at the largest unsigned
    // value, which no counter could pass.
    for (std::uint64_t row = bounds.firstRow; row <= bounds.lastRow; ++row) {
        for (std::uint64_t column = bounds.firstColumn; column <= bounds.lastColumn; ++column)
            cells.append({row, column});
    }
    return cells;
}

void VUKGridIndexSet::addIndexesRange(VUKGridCellIndex from, VUKGridCellIndex to)
{
    for (const VUKGridCellIndex &cell : indexesInsideRectangle(from, to))
        m_indexes.insert(cell);
}

void VUKGridIndexSet::removeIndexesRange(VUKGridCellIndex from, VUKGridCellIndex to)
{
    // Keeps removal in line with adding: such a rectangle has no cells, though the test below
    // would match members in it.
    if (cellCount(boundsOf(from, to)) == 0)
        return;
    std::erase_if(m_indexes, [&](const VUKGridCellIndex &cell) { return VUKGridIndexInRect(cell, from, to); });
}

QList<VUKGridCellIndex> VUKGridIndexSet::indexesInsideRange(VUKGridCellIndex from, VUKGridCellIndex to) const
{
    const Bounds bounds = boundsOf(from, to);
    const VUKGridCellIndex start{bounds.firstRow, bounds.firstColumn};
    const VUKGridCellIndex end{bounds.lastRow, bounds.lastColumn};
    QList<VUKGridCellIndex> stretch;
    // Starts at the first member not before `start`, so earlier members are not visited.
    for (auto it = m_indexes.lower_bound(start); it != m_indexes.end() && *it <= end; ++it)
        stretch.append(*it);
    return stretch;
}
