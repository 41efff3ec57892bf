#pragma once

#include <QHashFunctions>
#include <QString>
#include <QVariant>

#include <cstddef>

// A record value reduced to what makes two values equal for a column: the key
// of a record in its manager, and the key of the value indexes. Values compare
// as the column's type reads and writes them, so qint64(5) and int(5) in an
// Int column are the same key, and a date is its instant.
class VUKDValueKey {
public:
    // `columnType` is a VUKDColumn::Type, or NoColumn for a property that no
    // column maps (the variant's own type decides then).
    static constexpr qint32 NoColumn = -1;
    static VUKDValueKey fromValue(const QVariant &value, qint32 columnType);
    // The key of an integer in an Int column (what fromValue makes of it).
    static VUKDValueKey fromNumber(qint64 number)
    {
        VUKDValueKey key;
        key.m_kind = Kind::Number;
        key.m_number = number;
        return key;
    }

    bool isNone() const { return m_kind == Kind::None; }

    friend bool operator==(const VUKDValueKey &a, const VUKDValueKey &b)
    {
        return a.m_kind == b.m_kind && a.m_number == b.m_number && a.m_text == b.m_text;
    }
    friend std::size_t qHash(const VUKDValueKey &key, std::size_t seed) noexcept;
    // qHash of fromNumber(number), without making the key.
    static std::size_t numberHash(qint64 number, std::size_t seed) noexcept
    {
        return runHash(quint64(number), seed) ^ std::size_t(Kind::Number);
    }

private:
    enum class Kind : quint8 { None, Number, Date, Text };

    // Numbers that follow one another (the keys of records read or written
    // one after the other, and their children's references to them) land in
    // neighbouring buckets, so that filling or walking a large table in key
    // order stays within the cache. Each run of 256 numbers is placed by the
    // seeded hash of the rest, so no choice of keys collides more than with
    // that hash alone.
    static std::size_t runHash(quint64 bits, std::size_t seed) noexcept
    {
        constexpr int runBits = 8;
        const std::size_t run = qHash(bits >> runBits, seed) << runBits;
        return run | std::size_t(bits & ((1u << runBits) - 1));
    }

    Kind m_kind = Kind::None;
    qint64 m_number = 0;
    QString m_text;
};
