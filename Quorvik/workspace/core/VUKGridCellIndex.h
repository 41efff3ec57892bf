#pragma once

#include <QHashFunctions>

#include <compare>
#include <cstdint>

// One cell of a data-entry grid: its row from 0 and its column from 0, counted
// over every column of the grid including the row-header column. Cells order
// in reading order (row by row, then by column, both unsigned), which is what
// the defaulted comparison gives.
struct VUKGridCellIndex {
    // The "not found" value of both fields: the largest signed 64-bit number.
    // A grid uses none() while no cell is selected. It is not the largest
    // unsigned number (what -1 becomes), which makes a rectangle empty.
    static constexpr std::uint64_t NotFound = 0x7FFFFFFFFFFFFFFFull;

    std::uint64_t row = 0;
    std::uint64_t column = 0;

    static constexpr VUKGridCellIndex none() { return {NotFound, NotFound}; }
    constexpr bool isNone() const { return row == NotFound && column == NotFound; }

    friend constexpr bool operator==(const VUKGridCellIndex &, const VUKGridCellIndex &) = default;
    friend constexpr std::strong_ordering operator<=>(const VUKGridCellIndex &, const VUKGridCellIndex &) = default;
};

inline size_t qHash(const VUKGridCellIndex &index, size_t seed = 0) noexcept
{
    return qHashMulti(seed, index.row, index.column);
}

// Whether `cell` lies in the rectangle spanned by the corners `a` and `b`
// (given in any order), edges included, comparing unsigned numbers.
bool VUKGridIndexInRect(VUKGridCellIndex cell, VUKGridCellIndex a, VUKGridCellIndex b);
