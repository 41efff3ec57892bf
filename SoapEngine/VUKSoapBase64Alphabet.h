#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The standard base64 alphabet and the table that reads it back, shared by
// the whole-value codec and the piecewise decoder.
namespace VUKSoapBase64Alphabet {

inline constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
inline constexpr std::uint8_t kInvalid = 0xFF;
inline constexpr std::uint8_t kSpace = 0xFE;
inline constexpr std::uint8_t kPad = 0xFD;

constexpr std::array<std::uint8_t, 256> makeDecodeTable()
{
    std::array<std::uint8_t, 256> table{};
    for (auto &entry : table)
        entry = kInvalid;
    for (std::uint8_t i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = i;
    table[' '] = table['\t'] = table['\n'] = table['\r'] = kSpace;
    table['='] = kPad;
    return table;
}

// A sextet's value, or kInvalid, kSpace or kPad.
inline constexpr std::array<std::uint8_t, 256> kDecode = makeDecodeTable();

// The bits a character adds to its quad's three bytes when it stands at
// `position` (0 to 3) of the quad, already where they belong in a
// little-endian word whose three low bytes are the quad's bytes in order; a
// character that is no sextet sets kNotSextet instead, in the byte that
// carries nothing. One lookup per character and one test per quad then
// decode an unbroken run of quads.
inline constexpr std::uint32_t kNotSextet = 0x01000000;

constexpr std::array<std::uint32_t, 256> makePlacedTable(int position)
{
    std::array<std::uint32_t, 256> table{};
    for (std::size_t c = 0; c < 256; ++c) {
        const std::uint32_t v = kDecode[c];
        if (v >= 64) {
            table[c] = kNotSextet;
            continue;
        }
        switch (position) {
        case 0: table[c] = v << 2; break;
        case 1: table[c] = v >> 4 | (v & 0x0F) << 12; break;
        case 2: table[c] = (v >> 2) << 8 | (v & 0x03) << 22; break;
        default: table[c] = v << 16; break;
        }
    }
    return table;
}

inline constexpr std::array<std::uint32_t, 256> kPlaced[4]
    = {makePlacedTable(0), makePlacedTable(1), makePlacedTable(2), makePlacedTable(3)};

// Decodes up to `quads` quads of four sextets from `in` into `out`, three
// bytes a quad, and answers how many it decoded: it stops before the first
// quad holding anything but a sextet (padding and white space included).
// Each quad may be written as a word of four bytes whose fourth the next quad
// overwrites, so `out` needs one byte of room past the last quad's three.
// Sixteen characters at a time where the processor has the instructions for
// it (SSSE3), else a quad at a time.
std::size_t decodeWholeQuads(const unsigned char *in, std::size_t quads, char *out);
// The same a quad at a time, on any processor.
std::size_t decodeWholeQuadsOneByOne(const unsigned char *in, std::size_t quads, char *out);

} // namespace VUKSoapBase64Alphabet
