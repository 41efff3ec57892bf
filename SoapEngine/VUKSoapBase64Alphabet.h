#pragma once

#include <array>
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

} // namespace VUKSoapBase64Alphabet
