#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// Values of the archived form of lines and tables: a dictionary a property
// list can hold. An optional value is written only when set, so that reading
// it back gives none again; numbers are 64-bit.
namespace VUKArchiveValues {

void encodeObject(QVariantMap &coder, const QString &key, std::optional<qint64> value);
void encodeObject(QVariantMap &coder, const QString &key, std::optional<bool> value);
// A null text is not written.
void encodeObject(QVariantMap &coder, const QString &key, const QString &value);

// 0 when the key is absent or holds no number.
qint64 decodeInteger(const QVariantMap &coder, const QString &key);
// None when the key is absent or holds no number (or no flag).
std::optional<qint64> decodeOptionalInteger(const QVariantMap &coder, const QString &key);
std::optional<bool> decodeOptionalFlag(const QVariantMap &coder, const QString &key);

} // namespace VUKArchiveValues
