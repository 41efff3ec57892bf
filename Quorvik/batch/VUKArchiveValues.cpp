/*
 * Writes optional values to a QVariantMap and reads them back, with an absent key standing for
 * "none". The encoders leave the map untouched for an unset value, so a key already in the map
 * keeps its old entry.
 */
#include "VUKArchiveValues.h"

namespace VUKArchiveValues {

void encodeObject(QVariantMap &coder, const QString &key, std::optional<qint64> value)
{
    if (value)
        coder.insert(key, *value);
}

void encodeObject(QVariantMap &coder, const QString &key, std::optional<bool> value)
{
    if (value)
        coder.insert(key, *value);
}

void encodeObject(QVariantMap &coder, const QString &key, const QString &value)
{
    // Null and empty differ here: an empty, non-null text is written.
    if (!value.isNull())
        coder.insert(key, value);
}

qint64 decodeInteger(const QVariantMap &coder, const QString &key)
{
    // An absent key and a stored 0 both give 0; use decodeOptionalInteger where the two must be
    // told apart.
    return decodeOptionalInteger(coder, key).value_or(0);
}

std::optional<qint64> decodeOptionalInteger(const QVariantMap &coder, const QString &key)
{
    bool isNumber = false;
    const qint64 number = coder.value(key).toLongLong(&isNumber);
    return isNumber ? std::optional<qint64>(number) : std::nullopt;
}

std::optional<bool> decodeOptionalFlag(const QVariantMap &coder, const QString &key)
{
    const QVariant value = coder.value(key);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    bool isNumber = false;
    const qint64 number = value.toLongLong(&isNumber);
    // A value that is not a bool is read as a number: 0 gives false, 1 or 2 gives true, and text
    // such as "yes" gives none.
    return isNumber ? std::optional<bool>(number != 0) : std::nullopt;
}

} // namespace VUKArchiveValues
