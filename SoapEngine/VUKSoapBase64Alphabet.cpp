#include "VUKSoapBase64Alphabet.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#define VUK_BASE64_SSSE3 1
#endif

namespace VUKSoapBase64Alphabet {

std::size_t decodeWholeQuadsOneByOne(const unsigned char *in, std::size_t quads, char *out)
{
    for (std::size_t q = 0; q < quads; ++q, in += 4, out += 3) {
        const std::uint32_t word = kPlaced[0][in[0]] | kPlaced[1][in[1]] | kPlaced[2][in[2]] | kPlaced[3][in[3]];
        if (word & kNotSextet)
            return q;
        const std::uint32_t bytes = std::endian::native == std::endian::little ? word : __builtin_bswap32(word);
        std::memcpy(out, &bytes, sizeof bytes);
    }
    return quads;
}

#ifdef VUK_BASE64_SSSE3
namespace {

// Four quads at a time. A character's high nibble sorts it into a class
// (0x2_, 0x3_, 0x4_, 0x5_, 0x6_, 0x7_, any other); its low nibble names the
// classes in which it is no sextet. The class, with "/" told apart from "+",
// gives what to add to the character to get its sextet. The sextets of each
// quad are then joined into three bytes: pairs into twelve bits, those into
// twenty-four, put in order by a shuffle. The sixteen bytes stored hold the
// four quads' twelve and four the next quad overwrites: a block is only
// decoded while at least one quad follows it.
__attribute__((target("ssse3"))) std::size_t decodeWholeQuadsSsse3(
    const unsigned char *in, std::size_t quads, char *out)
{
    // Bit k: no sextet in class k (0x2_ .. 0x7_; bit 6: every other class).
    const __m128i invalidForLow
        = _mm_setr_epi8(0x55, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x43, 0x6A, 0x6B, 0x6B, 0x6B, 0x6A);
    const __m128i classOfHigh
        = _mm_setr_epi8(0x40, 0x40, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40);
    // Added to a character of each high nibble ("/" at index 1, "+" at 2).
    const __m128i shift = _mm_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i slash = _mm_set1_epi8('/');
    const __m128i joinPairs = _mm_set1_epi32(0x01400140); // a * 64 + b, c * 64 + d
    const __m128i joinHalves = _mm_set1_epi32(0x00011000); // ab * 4096 + cd
    const __m128i inOrder = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    std::size_t q = 0;
    for (; q + 4 < quads; q += 4, in += 16, out += 12) {
        const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
        const __m128i high = _mm_and_si128(_mm_srli_epi32(text, 4), nibble);
        const __m128i low = _mm_and_si128(text, nibble);
        const __m128i invalid
            = _mm_and_si128(_mm_shuffle_epi8(invalidForLow, low), _mm_shuffle_epi8(classOfHigh, high));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(invalid, _mm_setzero_si128())) != 0xFFFF)
            break; // a character that is no sextet: the quads one by one from here
        const __m128i sextets
            = _mm_add_epi8(text, _mm_shuffle_epi8(shift, _mm_add_epi8(_mm_cmpeq_epi8(text, slash), high)));
        const __m128i bytes
            = _mm_shuffle_epi8(_mm_madd_epi16(_mm_maddubs_epi16(sextets, joinPairs), joinHalves), inOrder);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), bytes);
    }
    return q + decodeWholeQuadsOneByOne(in, quads - q, out);
}

bool hasSsse3()
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

} // namespace
#endif

std::size_t decodeWholeQuads(const unsigned char *in, std::size_t quads, char *out)
{
#ifdef VUK_BASE64_SSSE3
    if (hasSsse3())
        return decodeWholeQuadsSsse3(in, quads, out);
#endif
    return decodeWholeQuadsOneByOne(in, quads, out);
}

} // namespace VUKSoapBase64Alphabet
