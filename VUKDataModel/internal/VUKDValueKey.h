#pragma once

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

private:
    enum class Kind : quint8 { None, Number, Date, Text };

    Kind m_kind = Kind::None;
    qint64 m_number = 0;
    QString m_text;
};
