// XML: characters a document may hold, and its predefined entities and character references.
#include "VUKStringExtensions.h"

#include <optional>
#include <utility>

namespace VUKStringExtensions {

QString stringByRemovingInvalidXML(const QString &string)
{
    if (string.isNull())
        return {};
    QString kept;
    kept.reserve(string.size());
    const qsizetype size = string.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = string[i].unicode();
        if (QChar::isHighSurrogate(u)) {
            // A complete pair is copied whole and the increment steps over its low half. An
            // unpaired high surrogate is dropped by the `continue`, and an unpaired low one falls
            // into the gap between the two ranges tested below.
            if (i + 1 < size && string[i + 1].isLowSurrogate()) {
                kept.append(string[i]);
                kept.append(string[++i]);
            }
            continue;
        }
        const bool allowed
            = u == 0x09 || u == 0x0A || u == 0x0D || (u >= 0x20 && u <= 0xD7FF) || (u >= 0xE000 && u <= 0xFFFD);
        if (allowed)
            kept.append(string[i]);
    }
    return kept;
}

QString stringByEscapingXMLEntities(const QString &string)
{
    if (string.isNull())
        return {};
    QString escaped;
    escaped.reserve(string.size());
    // One pass into a new string means the "&" of an entity just written is never escaped again.
    // An existing "&lt;" in the input does become "&amp;lt;", which unescapes back to "&lt;".
    for (const QChar c : string) {
        switch (c.unicode()) {
        case u'&': escaped += QLatin1String("&amp;"); break;
        case u'<': escaped += QLatin1String("&lt;"); break;
        case u'>': escaped += QLatin1String("&gt;"); break;
        case u'"': escaped += QLatin1String("&quot;"); break;
        case u'\'': escaped += QLatin1String("&apos;"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

namespace {

int digitValue(QChar c, bool hex)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    // Letters count only in hexadecimal, so the decimal reference "#1f" names no character.
    if (hex && u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (hex && u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The character a reference names ("amp", "#38", "#x26"), or none.
std::optional<char32_t> referencedCharacter(QStringView name)
{
    static const std::pair<QLatin1String, char32_t> entities[]
        = {{QLatin1String("amp"), U'&'}, {QLatin1String("lt"), U'<'}, {QLatin1String("gt"), U'>'},
            {QLatin1String("quot"), U'"'}, {QLatin1String("apos"), U'\''}};
    for (const auto &[entity, character] : entities) {
        // The comparison is case-sensitive: "AMP" is not an entity.
        if (name == entity)
            return character;
    }
    if (name.size() < 2 || name[0] != u'#')
        return std::nullopt;
    const bool hex = name[1] == u'x' || name[1] == u'X';
    const QStringView digits = name.mid(hex ? 2 : 1);
    if (digits.isEmpty())
        return std::nullopt;
    char32_t value = 0;
    for (const QChar c : digits) {
        const int digit = digitValue(c, hex);
        if (digit < 0)
            return std::nullopt;
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
        // Checked after each digit, not at the end: with `value` at most 0x10FFFF beforehand, the
        // next step stays below 0x1100000 and cannot wrap 32 bits, however many digits follow. For
        // "#x26" the value runs 2, then 2 * 16 + 6 = 38, which is "&".
        if (value > 0x10FFFF)
            return std::nullopt;
    }
    // Surrogate values are halves of a UTF-16 pair, not characters, and would leave broken text if
    // inserted.
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return value;
}

} // namespace

QString stringByUnescapingXMLEntities(const QString &string)
{
    if (string.isNull())
        return {};
    QString unescaped;
    unescaped.reserve(string.size());
    const qsizetype size = string.size();
    // The first ';' after the current '&', kept from one '&' to the next so
    // that a text of many '&' and few ';' is read once, not once per '&'.
    qsizetype nextSemicolon = 0;
    qsizetype i = 0;
    while (i < size) {
        // Searches again only when the remembered ';' lies behind the current '&'. A result of -1
        // sticks, since no later '&' can find a ';' either.
        if (string[i] == u'&' && nextSemicolon >= 0 && nextSemicolon <= i)
            nextSemicolon = string.indexOf(u';', i + 1);
        const qsizetype semicolon = string[i] == u'&' ? nextSemicolon : -1;
        const std::optional<char32_t> character
            = semicolon > i ? referencedCharacter(QStringView(string).mid(i + 1, semicolon - i - 1)) : std::nullopt;
        if (character) {
            // A character above 0xFFFF becomes two UTF-16 units here.
            unescaped += QString::fromUcs4(&*character, 1);
            // Continues behind the reference, so decoded text is not decoded again: "&amp;lt;"
            // gives "&lt;", not "<".
            i = semicolon + 1;
        } else {
            // Only the '&' itself is copied when the name is unknown, so a reference inside the
            // skipped span is still found: in "&x&amp;" the first '&' sees the name "x&amp" and
            // stays, the second decodes, giving "&x&".
            unescaped += string[i++];
        }
    }
    return unescaped;
}

} // namespace VUKStringExtensions
