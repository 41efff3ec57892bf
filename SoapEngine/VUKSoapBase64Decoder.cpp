#include "VUKSoapBase64Decoder.h"

#include "VUKSoapBase64Alphabet.h"

#include <algorithm>

bool VUKSoapBase64Decoder::fail()
{
    m_failed = true;
    return false;
}

bool VUKSoapBase64Decoder::flush()
{
    if (m_held == 0)
        return true;
    const std::string_view run(m_buffer.data(), m_held);
    m_held = 0;
    return m_output(run) || fail();
}

// The four sextets in m_quad, of which the last m_padding were "=".
bool VUKSoapBase64Decoder::takeQuad()
{
    if (m_held + 3 > m_buffer.size() && !flush())
        return false;
    const std::uint32_t bits
        = std::uint32_t(m_quad[0]) << 18 | std::uint32_t(m_quad[1]) << 12 | std::uint32_t(m_quad[2]) << 6 | m_quad[3];
    char *out = m_buffer.data() + m_held;
    out[0] = static_cast<char>(bits >> 16);
    out[1] = static_cast<char>(bits >> 8 & 0xFF);
    out[2] = static_cast<char>(bits & 0xFF);
    const std::size_t made = std::size_t(3 - m_padding);
    m_held += made;
    m_decoded += made;
    m_filled = 0;
    m_ended = m_padding > 0;
    return true;
}

bool VUKSoapBase64Decoder::append(std::string_view text)
{
    using namespace VUKSoapBase64Alphabet;
    if (m_failed)
        return false;
    const auto *in = reinterpret_cast<const unsigned char *>(text.data());
    const auto *end = in + text.size();
    while (in < end) {
        // The usual shape first: whole quads of the alphabet, decoded
        // straight into the buffer while it has room for them.
        if (m_filled == 0 && !m_ended) {
            while (end - in >= 4) {
                // A quad's word takes four bytes of the buffer, its last one
                // left for the next quad.
                const std::size_t room = m_buffer.size() - m_held;
                if (room < 4) {
                    if (!flush())
                        return false;
                    continue;
                }
                const std::size_t quads = std::min(std::size_t(end - in) / 4, (room - 1) / 3);
                const std::size_t whole = decodeWholeQuads(in, quads, m_buffer.data() + m_held);
                m_held += whole * 3;
                m_decoded += whole * 3;
                in += whole * 4;
                if (whole < quads)
                    break; // white space, padding or no base64: one character at a time
            }
            if (in == end)
                break;
        }
        const std::uint8_t value = kDecode[*in++];
        if (value == kSpace)
            continue;
        if (value == kInvalid || m_ended)
            return fail();
        if (value == kPad) {
            // "=" may fill the last one or two places of the final quad.
            if (m_filled < 2)
                return fail();
            ++m_padding;
            m_quad[m_filled++] = 0;
        } else {
            if (m_padding > 0)
                return fail();
            m_quad[m_filled++] = value;
        }
        if (m_filled == 4 && !takeQuad())
            return false;
    }
    return true;
}

bool VUKSoapBase64Decoder::finish()
{
    if (m_failed)
        return false;
    if (m_filled != 0)
        return fail();
    return flush();
}
