/*
 * Encodes UTF-16 as UTF-8 in one pass over a buffer sized for the worst case, noting on the way
 * where the first NUL character falls.
 */
#include "VUKFUtf8Text.h"

VUKFUtf8Text::VUKFUtf8Text(QStringView text)
{
    // One UTF-16 unit never takes more than three bytes.
    const qsizetype length = text.size();
    // A surrogate pair takes four bytes for two units, so three per unit plus the terminator is
    // enough and the loop writes without bounds checks: 10 units reserve 31 bytes.
    m_bytes.resize(length * 3 + 1);
    const char16_t *in = text.utf16();
    auto *out = reinterpret_cast<unsigned char *>(m_bytes.data());
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t unit = in[i];
        if (unit < 0x80) {
            // Still negative means no NUL was seen yet, so later ones don't move the mark: "a",
            // NUL, "b" gives 1, with a size of 3.
            if (unit == 0 && m_sizeBeforeNul < 0)
                m_sizeBeforeNul = reinterpret_cast<char *>(out) - m_bytes.data();
            *out++ = static_cast<unsigned char>(unit);
        } else if (unit < 0x800) {
            *out++ = static_cast<unsigned char>(0xC0 | (unit >> 6));
            *out++ = static_cast<unsigned char>(0x80 | (unit & 0x3F));
        } else if (QChar::isHighSurrogate(unit) && i + 1 < length && QChar::isLowSurrogate(in[i + 1])) {
            // The increment consumes the low surrogate as well: D83D DE00 becomes F0 9F 98 80.
            const char32_t code = QChar::surrogateToUcs4(unit, in[++i]);
            *out++ = static_cast<unsigned char>(0xF0 | (code >> 18));
            *out++ = static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | (code & 0x3F));
        } else if (QChar::isSurrogate(unit)) {
            *out++ = '?';
        } else {
            *out++ = static_cast<unsigned char>(0xE0 | (unit >> 12));
            *out++ = static_cast<unsigned char>(0x80 | ((unit >> 6) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | (unit & 0x3F));
        }
    }
    m_size = reinterpret_cast<char *>(out) - m_bytes.data();
    m_bytes[m_size] = '\0';
    if (m_sizeBeforeNul < 0)
        m_sizeBeforeNul = m_size;
}
