#pragma once

#include "VUKSoapErrorCode.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class VUKSoapBase64Binary;
class VUKSoapEnvironment;
typedef struct adb_ArrayOfString adb_ArrayOfString_t;
typedef struct adb_guid adb_guid_t;

// How the response readers of both facades turn message values into the
// platform's, and request values into message values. One rule for each
// kind, so every operation reads a text, a list or bytes alike.
namespace VUKWMessageValues {

// A string made from UTF-8 text; null for no text, an empty text or text that
// is not valid UTF-8.
QString text(const char *utf8);
// The UTF-8 bytes a request field carries; null (the field left out) for a
// null text.
std::optional<QByteArray> utf8(const QString &text);
inline const char *utf8Pointer(const std::optional<QByteArray> &bytes)
{
    return bytes ? bytes->constData() : nullptr;
}

// The text of a GUID object; null for none or one without text.
QString guidText(adb_guid_t *guid, VUKSoapEnvironment &env);
// The decoded bytes of a base64 field; null when the field is absent.
QByteArray bytes(const VUKSoapBase64Binary *value);
// The texts of a string list in their order, skipping items without text or
// with text that is not valid UTF-8; empty for no list.
QStringList stringList(adb_ArrayOfString_t *list, VUKSoapEnvironment &env);

// A 32-bit request field from a wider number: its low 32 bits.
std::int32_t low32Bits(qint64 value);

// A GUID object (owned by the caller until a message takes it) for a user's
// id text; none for a null or empty text, which names no user.
adb_guid_t *guid(const QString &userId, VUKSoapEnvironment &env);

inline bool succeeded(VUKSoapStatus status)
{
    return status == VUKSoapStatus::Success;
}

// Sets a text field of a request; a null text leaves it out.
template<class Message>
bool setText(VUKSoapStatus (*setter)(Message *, VUKSoapEnvironment *, const char *), Message *message,
    VUKSoapEnvironment &env, const QString &value)
{
    if (value.isNull())
        return true;
    const QByteArray bytes = value.toUtf8();
    return succeeded(setter(message, &env, bytes.constData()));
}

// An enumeration object set by number; a number outside its table leaves it
// without a value, which is written as an empty element.
template<class Enumeration>
Enumeration *enumeration(Enumeration *(*create)(VUKSoapEnvironment *),
    VUKSoapStatus (*setNumber)(Enumeration *, VUKSoapEnvironment *, int), std::int32_t number, VUKSoapEnvironment &env)
{
    Enumeration *value = create(&env);
    if (value)
        setNumber(value, &env, number);
    return value;
}

} // namespace VUKWMessageValues
