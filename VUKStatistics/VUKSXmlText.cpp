/*
 * Filters and escapes text for XML. One walk over the UTF-16 units joins surrogate pairs into code
 * points and drops what XML forbids; the public functions differ only in what they do with each
 * code point that is left. Filtering therefore happens in the same pass as escaping, and a caller
 * need not do it first.
 */
#include "VUKSXmlText.h"

#include <QStringView>

namespace {

// The gap between U+D7FF and U+E000 is the surrogate range.
bool isAllowedInXml(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// Calls `emit` with every allowed code point of `text`; unpaired surrogates
// count as forbidden.
template<typename Emit> void forEachAllowedCodePoint(const QString &text, Emit emit)
{
    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t unit = text.at(i).unicode();
        char32_t codePoint = unit;
        if (QChar::isHighSurrogate(unit)) {
            // Drops only the high surrogate; the unit after it is looked at by itself in the next
            // round.
            if (i + 1 >= length || !QChar::isLowSurrogate(text.at(i + 1).unicode()))
                continue;
            // For example 0xD83D followed by 0xDE00 gives U+1F600; the index then steps over the
            // second half.
            codePoint = QChar::surrogateToUcs4(unit, text.at(i + 1).unicode());
            ++i;
        } else if (QChar::isLowSurrogate(unit)) {
            continue;
        }
        if (isAllowedInXml(codePoint))
            emit(codePoint);
    }
}

void appendCodePoint(QString &out, char32_t codePoint)
{
    if (QChar::requiresSurrogates(codePoint)) {
        out.append(QChar(QChar::highSurrogate(codePoint)));
        out.append(QChar(QChar::lowSurrogate(codePoint)));
    } else {
        out.append(QChar(static_cast<char16_t>(codePoint)));
    }
}

} // namespace

QString VUKSXmlText::withoutForbiddenCharacters(const QString &text)
{
    QString out;
    out.reserve(text.size());
    forEachAllowedCodePoint(text, [&out](char32_t c) { appendCodePoint(out, c); });
    return out;
}

QString VUKSXmlText::escapedText(const QString &text)
{
    return escaped(text, false);
}

QString VUKSXmlText::escapedAttribute(const QString &text)
{
    return escaped(text, true);
}

// With `attribute` set, a"b becomes a&quot;b; without it the quotation mark breaks out of the
// switch and is appended unchanged.
QString VUKSXmlText::escaped(const QString &text, bool attribute)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    forEachAllowedCodePoint(text, [&out, attribute](char32_t c) {
        switch (c) {
        case U'&': out.append(QLatin1String("&amp;")); return;
        case U'<': out.append(QLatin1String("&lt;")); return;
        // Escaping this one too keeps the sequence "]]>", which XML does not allow in element
        // content, out of the output.
        case U'>': out.append(QLatin1String("&gt;")); return;
        case U'\r': out.append(QLatin1String("&#13;")); return;
        case U'"':
            if (attribute) {
                out.append(QLatin1String("&quot;"));
                return;
            }
            break;
        case U'\n':
            if (attribute) {
                out.append(QLatin1String("&#10;"));
                return;
            }
            break;
        case U'\t':
            if (attribute) {
                out.append(QLatin1String("&#9;"));
                return;
            }
            break;
        default: break;
        }
        appendCodePoint(out, c);
    });
    return out;
}
