/*
 * Copies text into C strings for callers and appends text to XML output. appendEscaped steps
 * through its input with xmlCharacterLength, gives runs of allowed characters to
 * VUKSoapXmlText::appendQuoted and writes the replacement character for each byte that does not
 * start one.
 */
#include "VUKAdbText.h"

#include "VUKSoapEnvironment.h"
#include "VUKSoapXmlText.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// The length of the character at `index` when it is one XML allows, else 0.
std::size_t xmlCharacterLength(std::string_view text, std::size_t index)
{
    const auto lead = static_cast<unsigned char>(text[index]);
    if (lead < 0x80)
        return lead >= 0x20 || lead == '\t' || lead == '\n' || lead == '\r' ? 1 : 0;
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    std::uint32_t minimum = 0;
    // The lead byte gives the length, its payload bits and the smallest code point that needs that
    // length. The minimum exposes overlong forms: E0 80 80 decodes to 0, below 0x800, and is
    // refused.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, codePoint = lead & 0x1F, minimum = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, codePoint = lead & 0x0F, minimum = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, codePoint = lead & 0x07, minimum = 0x10000;
    else
        return 0;
    // The character is cut off by the end of the text. The subtraction cannot wrap, because index
    // is below the size.
    if (text.size() - index < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[index + i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codePoint = codePoint << 6 | (next & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    const bool nonCharacter = codePoint == 0xFFFE || codePoint == 0xFFFF;
    if (codePoint < minimum || codePoint > 0x10FFFF || surrogate || nonCharacter)
        return 0;
    return length;
}

} // namespace

namespace VUKAdbText {

char *duplicate(std::string_view text)
{
    // The memory comes from malloc, so it must be released with std::free, not delete.
    auto *copy = static_cast<char *>(std::malloc(text.size() + 1));
    if (!copy)
        return nullptr;
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

char *handOut(VUKSoapEnvironment &env, const std::string *text)
{
    // Null for an unset text is no error; only a failed copy records NoMemory, which lets the
    // caller tell the two apart.
    if (!text)
        return nullptr;
    char *copy = duplicate(*text);
    if (!copy)
        env.fail(VUKSoapErrorCode::NoMemory);
    return copy;
}

void appendEscaped(std::string &out, std::string_view text)
{
    std::size_t runStart = 0;
    std::size_t index = 0;
    while (index < text.size()) {
        const std::size_t length = xmlCharacterLength(text, index);
        if (length > 0) {
            index += length;
            continue;
        }
        VUKSoapXmlText::appendQuoted(out, text.substr(runStart, index - runStart));
        out.append(kReplacementCharacter);
        // Only one byte is skipped, so a valid character right after a broken one survives: 'a',
        // C3, 'b' gives 'a', the replacement character, 'b'.
        runStart = ++index;
    }
    // Writes the run after the last refused byte, or the whole text when none was refused.
    VUKSoapXmlText::appendQuoted(out, text.substr(runStart));
}

} // namespace VUKAdbText
