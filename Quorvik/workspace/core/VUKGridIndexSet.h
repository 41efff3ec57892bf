#pragma once

#include "VUKGridCellIndex.h"

#include <QList>

#include <cstdint>
#include <set>

// The cells selected in one grid, always available in reading order. The grid
// view builds, merges and cuts rectangles of cells with it; the data-entry
// section reads the selected cells of a record row from it.
//
// A set is a value: copying it gives an independent set. Members are kept
// ordered, so the reading order needs no cache. Used on the main thread only.
//
// Rectangles are spanned by two corners in any order. A rectangle whose
// largest row or largest column is the largest unsigned 64-bit value (what
// -1 becomes) has no cells, so that "rows 0 to count - 1" of a grid without
// rows is empty. A rectangle of more than MaximumRectangleCells cells (one
// reaching a "none" corner, say) is listed and added as empty rather than
// exhausting memory; removing a rectangle works on the members, so it needs
// no such limit.
class VUKGridIndexSet {
public:
    static constexpr std::uint64_t MaximumRectangleCells = 1u << 20;

    using const_iterator = std::set<VUKGridCellIndex>::const_iterator;

    VUKGridIndexSet() = default;
    explicit VUKGridIndexSet(const QList<VUKGridCellIndex> &indexes);

    std::uint64_t count() const { return m_indexes.size(); }
    bool isEmpty() const { return m_indexes.empty(); }
    // The members in reading order.
    QList<VUKGridCellIndex> indexesValues() const;
    const_iterator begin() const { return m_indexes.begin(); }
    const_iterator end() const { return m_indexes.end(); }

    bool containsIndex(VUKGridCellIndex index) const { return m_indexes.contains(index); }
    // Adding a member that is present, or removing one that is absent, changes nothing.
    void addIndex(VUKGridCellIndex index) { m_indexes.insert(index); }
    void removeIndex(VUKGridCellIndex index) { m_indexes.erase(index); }
    void removeAllIndexes() { m_indexes.clear(); }

    // Adds / removes every cell of the rectangle spanned by the two corners.
    void addIndexesRange(VUKGridCellIndex from, VUKGridCellIndex to);
    void removeIndexesRange(VUKGridCellIndex from, VUKGridCellIndex to);

    // Every cell of the rectangle spanned by the two corners: rows ascending,
    // and within a row columns ascending.
    static QList<VUKGridCellIndex> indexesInsideRectangle(VUKGridCellIndex from, VUKGridCellIndex to);
    // The members lying, in reading order, from (smallest row, smallest
    // column) to (largest row, largest column) of the two corners, both ends
    // included. A reading-order stretch, not a rectangle: a member in a row
    // strictly between the two rows is included whatever its column. Callers
    // use it for a single row, where the two agree.
    QList<VUKGridCellIndex> indexesInsideRange(VUKGridCellIndex from, VUKGridCellIndex to) const;

    friend bool operator==(const VUKGridIndexSet &, const VUKGridIndexSet &) = default;

private:
    std::set<VUKGridCellIndex> m_indexes;
};
