/*
 * Turns a QVariant into a kind with a number or a text, and hashes keys so that equal ones hash
 * alike. The column type picks the conversion; without a column, the variant's own type stands in
 * for it.
 */
#include "VUKDValueKey.h"

#include "VUKDColumn.h"
#include "VUKDColumnTypeTransform.h"
#include "internal/VUKDStringHash.h"

#include <QDateTime>
#include <QHashFunctions>

VUKDValueKey VUKDValueKey::fromValue(const QVariant &value, qint32 columnType)
{
    VUKDValueKey key;
    if (VUKDColumnTypeTransform::isNone(value))
        return key;
    if (columnType == NoColumn) {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong: columnType = VUKDColumn::Int; break;
        case QMetaType::QDateTime: columnType = VUKDColumn::DateTime; break;
        // Other types, doubles included, compare by their text: 1.5 becomes "1.5".
        default: columnType = VUKDColumn::String; break;
        }
    }
    switch (columnType) {
    case VUKDColumn::Int:
        key.m_kind = Kind::Number;
        key.m_number = value.toLongLong();
        break;
    case VUKDColumn::Boolean:
        key.m_kind = Kind::Number;
        key.m_number = value.toBool() ? 1 : 0;
        break;
    case VUKDColumn::DateTime: {
        const QDateTime date = value.toDateTime();
        // An invalid date leaves the key as none, so it groups with missing values.
        if (date.isValid()) {
            key.m_kind = Kind::Date;
            key.m_number = date.toMSecsSinceEpoch();
        }
        break;
    }
    default:
        key.m_kind = Kind::Text;
        key.m_text = value.toString();
        break;
    }
    return key;
}

std::size_t qHash(const VUKDValueKey &key, std::size_t seed) noexcept
{
    if (key.m_kind == VUKDValueKey::Kind::Text)
        return VUKDStringHash::hash(key.m_text, seed);
    // For a Number this must equal numberHash. Mixing in the kind parts number 5 from a date 5 ms
    // after the epoch: with the same seed their low bits become 4 and 7.
    return VUKDValueKey::runHash(quint64(key.m_number), seed) ^ std::size_t(key.m_kind);
}
