/*
 * Turns byte values into base64 text and back. Decoding first runs over unbroken quads straight
 * into the output, and hands the whole text to the piecewise decoder when white space or a
 * misplaced character turns up. Encoding goes to the encoder, which reads the source when one is
 * set and the held bytes otherwise.
 */
#include "VUKSoapBase64Binary.h"

#include "VUKSoapBase64Alphabet.h"
#include "VUKSoapBase64Decoder.h"
#include "VUKSoapBase64Encoder.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

using namespace VUKSoapBase64Alphabet;

// Decodes four sextets already known to be valid.
void appendQuad(char *&out, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    // "TWFu" gives the sextets 19, 22, 5 and 46, which join to 0x4D616E, the bytes of "Man".
    const std::uint32_t bits = a << 18 | b << 12 | c << 6 | d;
    out[0] = static_cast<char>(bits >> 16);
    out[1] = static_cast<char>(bits >> 8 & 0xFF);
    out[2] = static_cast<char>(bits & 0xFF);
    out += 3;
}

// The slow path: white space may sit anywhere; padding only at the end.
bool decodeWithSpaces(std::string_view text, std::string &out)
{
    // The fast path may have left partial bytes here before giving up, so decoding starts over
    // from nothing.
    out.clear();
    out.reserve(text.size() / 4 * 3 + 3);
    VUKSoapBase64Decoder decoder([&out](std::string_view bytes) {
        out.append(bytes);
        return true;
    });
    return decoder.append(text) && decoder.finish();
}

} // namespace

VUKSoapBase64Binary VUKSoapBase64Binary::fromPlain(std::string bytes)
{
    VUKSoapBase64Binary value;
    value.m_plain = std::move(bytes);
    return value;
}

VUKSoapBase64Binary VUKSoapBase64Binary::fromSource(std::shared_ptr<VUKSoapByteSource> bytes)
{
    VUKSoapBase64Binary value;
    value.m_source = std::move(bytes);
    return value;
}

std::size_t VUKSoapBase64Binary::size() const
{
    return m_source ? m_source->size() : m_plain.size();
}

std::optional<VUKSoapBase64Binary> VUKSoapBase64Binary::fromEncoded(std::string_view text)
{
    VUKSoapBase64Binary value;
    if (!decode(text, value.m_plain))
        return std::nullopt;
    return value;
}

// `text` must not point into `out`, which is resized before the text is read; the fallback also
// reads the text again from its start.
bool VUKSoapBase64Binary::decode(std::string_view text, std::string &out)
{
    // Fast path for the usual shape: one unbroken run of quads.
    if (text.size() % 4 != 0)
        return decodeWithSpaces(text, out);
    const std::size_t quads = text.size() / 4;
    // One byte of room past the end for the last quad's word.
    out.resize(quads * 3 + 1);
    char *write = out.data();
    const auto *in = reinterpret_cast<const unsigned char *>(text.data());
    const std::size_t whole = decodeWholeQuads(in, quads, write);
    write += whole * 3;
    in += whole * 4;
    if (whole < quads) {
        // Only the last quad may hold something else: its padding.
        const std::uint8_t a = kDecode[in[0]], b = kDecode[in[1]], c = kDecode[in[2]], d = kDecode[in[3]];
        // A stop before the last quad, or a last quad of another shape, may still be due to white
        // space, so the slow path decides.
        if (whole + 1 != quads || a >= 64 || b >= 64 || d != kPad || (c >= 64 && c != kPad))
            return decodeWithSpaces(text, out);
        appendQuad(write, a, b, c == kPad ? 0 : c, 0);
        // "TQ==" writes three bytes and steps back two, leaving "M"; "TWE=" steps back one,
        // leaving "Ma".
        write -= c == kPad ? 2 : 1;
    }
    // Cuts off the spare byte; empty text gets here with no quads and gives an empty result.
    out.resize(static_cast<std::size_t>(write - out.data()));
    return true;
}

std::string VUKSoapBase64Binary::encoded() const
{
    std::string text;
    appendEncoded(text);
    return text;
}

void VUKSoapBase64Binary::appendEncoded(std::string &out) const
{
    if (!m_source) {
        appendEncoded(m_plain, out);
        return;
    }
    VUKSoapBase64Encoder(m_source).appendTo(out);
}

void VUKSoapBase64Binary::appendEncoded(std::string_view plain, std::string &out)
{
    VUKSoapBase64Encoder::appendEncoded(plain, out);
}

std::size_t VUKSoapBase64Binary::encodedLength(std::size_t plainLength)
{
    return VUKSoapBase64Encoder::encodedLength(plainLength);
}
