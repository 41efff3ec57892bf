/*
 * Converts between Qt values and the C strings and generated types of the SOAP messages. Absent
 * input becomes a null text, a null array or an empty list, so callers need not test pointers
 * first.
 */
#include "VUKWMessageValues.h"

#include "VUKSoapBase64Binary.h"
#include "adb_ArrayOfString.h"
#include "adb_guid.h"

#include <QUtf8StringView>

#include <cstring>

namespace VUKWMessageValues {

QString text(const char *utf8)
{
    // An empty text counts as absent and comes back null, as does one that is not valid UTF-8.
    if (!utf8 || !*utf8)
        return {};
    const QUtf8StringView view(utf8, static_cast<qsizetype>(std::strlen(utf8)));
    if (!view.isValidUtf8())
        return {};
    return view.toString();
}

std::optional<QByteArray> utf8(const QString &text)
{
    if (text.isNull())
        return std::nullopt;
    return text.toUtf8();
}

QString guidText(adb_guid_t *guid, VUKSoapEnvironment &env)
{
    return guid ? text(adb_guid_get_guid(guid, &env)) : QString();
}

QByteArray bytes(const VUKSoapBase64Binary *value)
{
    if (!value)
        return {};
    const std::string &plain = value->plain();
    // An empty value is present all the same: an empty, non-null array.
    return plain.empty() ? QByteArray("") : QByteArray(plain.data(), static_cast<qsizetype>(plain.size()));
}

QStringList stringList(adb_ArrayOfString_t *list, VUKSoapEnvironment &env)
{
    QStringList texts;
    const int count = list ? adb_ArrayOfString_sizeof_string(list, &env) : 0;
    for (int i = 0; i < count; ++i) {
        const QString item = text(adb_ArrayOfString_get_string_at(list, &env, i));
        // Items that text() turns into null are left out, so positions can shift: "a", "", "b"
        // gives "a", "b".
        if (!item.isNull())
            texts.append(item);
    }
    return texts;
}

std::int32_t low32Bits(qint64 value)
{
    // Keeps the low 32 bits and drops the rest: 4294967297 becomes 1, and 2147483648 becomes
    // -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

adb_guid_t *guid(const QString &userId, VUKSoapEnvironment &env)
{
    if (userId.isEmpty())
        return nullptr;
    const QByteArray bytes = userId.toUtf8();
    // The pointer passed here is valid only while the local array lives.
    return adb_guid_create_with_values(&env, bytes.constData());
}

} // namespace VUKWMessageValues
