#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>
#include <string_view>

// Conversion of column values between their stored text and record values,
// by column type (VUKDColumn::Type):
//
//   Int       text -> qint64: the decimal integer at the start of the text after
//             any leading white space, with an optional sign (0 when the text
//             starts with none; clamped to the 64-bit range). value -> its
//             decimal text.
//   Boolean   text -> bool: "true" or "false" in any letter case; other text
//             gives none. value -> "true" or "false".
//   String    the text itself.
//   DateTime  text -> QDateTime (UTC): "MM/dd/yyyy HH:mm:ss" in GMT, the whole
//             text, each field of one or two digits (the year of one to four),
//             a valid date and time; other text gives none. value -> the same
//             pattern, zero-padded, in GMT.
//   other     none both ways.
//
// None is an invalid QVariant on the value side and a null QString on the text
// side; no text always gives none and none always gives no text. Nothing here
// depends on the process locale.
namespace VUKDColumnTypeTransform {

QVariant valueWithString(const QString &text, qint32 columnType);
QString stringWithValue(const QVariant &value, qint32 columnType);

// The reader's form: UTF-8 text, never null (an absent text is not converted).
QVariant valueWithUtf8(std::string_view text, qint32 columnType);
// Reads an Int column's text however it is written (see above).
qint64 leadingIntegerWithUtf8(std::string_view text);
// The same by type, without the QVariant (none as nullopt). (Inline: most
// numbers of a file are a few plain digits, read here; any other text is read
// by leadingIntegerWithUtf8.)
inline qint64 integerWithUtf8(std::string_view text)
{
    // Too few digits to overflow.
    constexpr std::size_t safeDigits = 18;
    if (text.empty() || text.size() > safeDigits)
        return leadingIntegerWithUtf8(text);
    qint64 value = 0;
    for (const char c : text) {
        const unsigned digit = unsigned(c) - unsigned('0');
        if (digit > 9)
            return leadingIntegerWithUtf8(text);
        value = value * 10 + qint64(digit);
    }
    return value;
}
std::optional<bool> booleanWithUtf8(std::string_view text);
std::optional<QDateTime> dateWithUtf8(std::string_view text);

// The writer's form for every type except String: the value's text, which is
// plain ASCII, written into `buffer`. Answers its length, or -1 for none (and
// for String, whose text the writer takes from the value itself).
constexpr int ScalarTextCapacity = 32;
int formatScalar(const QVariant &value, qint32 columnType, char (&buffer)[ScalarTextCapacity]);

// Whether a record value counts as none: an invalid variant, a null string or
// an invalid date. Columns holding none are not written.
bool isNone(const QVariant &value);

} // namespace VUKDColumnTypeTransform
