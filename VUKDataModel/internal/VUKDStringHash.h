#pragma once

#include <QStringView>

#include <cstddef>
#include <cstdint>

// A quick hash (FNV-1a over the UTF-16 units) for the short texts the store
// looks up all the time: table, column and property names, and text keys.
// Far cheaper than the general-purpose string hash for such names.
struct VUKDStringHash {
    std::size_t operator()(QStringView text) const noexcept { return hash(text, 0); }

    static std::size_t hash(QStringView text, std::size_t seed) noexcept
    {
        std::uint64_t value = 14695981039346656037ULL ^ seed;
        for (const QChar c : text) {
            value ^= c.unicode();
            value *= 1099511628211ULL;
        }
        return std::size_t(value);
    }
};
