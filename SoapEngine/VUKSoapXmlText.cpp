/*
 * Converts between plain text and its escaped XML form, and checks bytes for proper UTF-8. Writing
 * goes through appendQuoted(), which copies stretches of ordinary characters whole and puts an
 * entity in place of each special one. Reading goes through resolveReferences(), which replaces
 * what appendReference() recognises and copies everything else. The functions keep no state
 * between calls.
 */
#include "VUKSoapXmlText.h"

#include <charconv>
#include <cstdint>

namespace {

// An empty result means that the character is written as it is.
std::string_view entityFor(char c)
{
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&apos;";
    // A reader turns a carriage return written as such into a line feed.
    case '\r': return "&#13;";
    default: return {};
    }
}

// Writes the lead byte and then six bits per following byte. U+20AC takes three: 0xE0 | 2 = E2,
// 0x80 | 0x02 = 82, 0x80 | 0x2C = AC. The caller must keep the value at or below 0x10FFFF.
void appendUtf8(std::string &out, std::uint32_t codePoint)
{
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

// The replacement of one reference "&name;" (without the delimiters), or
// false when it is not a predefined entity or a valid character reference.
bool appendReference(std::string &out, std::string_view name)
{
    if (name == "amp")
        out.push_back('&');
    else if (name == "lt")
        out.push_back('<');
    else if (name == "gt")
        out.push_back('>');
    else if (name == "quot")
        out.push_back('"');
    else if (name == "apos")
        out.push_back('\'');
    else if (name.size() > 1 && name[0] == '#') {
        // Only a lower-case x marks hexadecimal, as XML has it. "#x41" gives the digits 41 and
        // code point 0x41, the letter A; in "#X41" the X is taken for a decimal digit and refused.
        const bool hex = name[1] == 'x';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        std::uint32_t codePoint = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), codePoint, hex ? 16 : 10);
        // Refuses "#x" without digits, a number too large for 32 bits and trailing characters.
        // Nothing has been appended by then, so on false the caller finds `out` unchanged.
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || codePoint > 0x10FFFF)
            return false;
        appendUtf8(out, codePoint);
    } else {
        return false;
    }
    return true;
}

} // namespace

namespace VUKSoapXmlText {

std::string quote(std::string_view text)
{
    std::string out;
    appendQuoted(out, text);
    return out;
}

// `text` must not be a view of `out`, whose buffer may move as it grows.
void appendQuoted(std::string &out, std::string_view text)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string_view entity = entityFor(text[i]);
        if (entity.empty())
            continue;
        // Copies the ordinary characters since the last special one. For "a<b" this appends "a"
        // and "&lt;" and sets `start` to 2; the "b" follows after the loop.
        out.append(text.substr(start, i - start));
        out.append(entity);
        start = i + 1;
    }
    out.append(text.substr(start));
}

bool isValidUtf8(std::string_view bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t codePoint = 0;
        std::uint32_t minimum = 0;
        // C0 and C1 are left out because they could only begin overlong forms, and leads above F4
        // because they lie beyond U+10FFFF.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, codePoint = lead & 0x1F, minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, codePoint = lead & 0x0F, minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, codePoint = lead & 0x07, minimum = 0x10000;
        } else {
            return false;
        }
        // Must come before the loop below, which would otherwise read past the end of a sequence
        // cut short.
        if (static_cast<std::size_t>(end - p) < length)
            return false;
        for (std::size_t i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            codePoint = codePoint << 6 | (p[i] & 0x3F);
        }
        // The minimum catches overlong forms that the lead byte does not show: E0 80 AF decodes to
        // 0x2F, below the 0x800 at which three bytes begin.
        if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        p += length;
    }
    return true;
}

std::string resolveReferences(std::string_view text)
{
    std::string out;
    // A reference is never shorter than the bytes it stands for, so the result fits into this
    // reservation.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t amp = text.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, amp - i));
        const std::size_t semicolon = text.find(';', amp + 1);
        // The replacement is not scanned again: "&amp;lt;" becomes "&lt;" and stays so.
        if (semicolon != std::string_view::npos && appendReference(out, text.substr(amp + 1, semicolon - amp - 1))) {
            i = semicolon + 1;
        } else {
            // Only the ampersand is passed, so a reference after it is still found: "&x&lt;"
            // becomes "&x<".
            out.push_back('&');
            i = amp + 1;
        }
    }
    return out;
}

} // namespace VUKSoapXmlText
