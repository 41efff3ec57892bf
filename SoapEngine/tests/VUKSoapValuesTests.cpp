// Number text, date-times, base64 and XML quoting: tables of cases, run once
// in the "C" locale and once under de_DE.UTF-8.
#include "VUKSoapBase64Alphabet.h"
#include "VUKSoapBase64Binary.h"
#include "VUKSoapBase64Decoder.h"
#include "VUKSoapBase64Encoder.h"
#include "VUKSoapByteChunks.h"
#include "VUKSoapDateTime.h"
#include "VUKSoapHttpResponse.h"
#include "VUKSoapNumberText.h"
#include "VUKSoapUrl.h"
#include "VUKSoapXmlText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace {

// Base 0 lets the prefix choose: "010" is octal 8 and "0x1F" is 31, while base 10 reads "010" as
// 10 and stops "0x1F" at the x, giving 0. Reading ends at the first character that doesn't fit, so
// "12abc" gives 12. Text without digits gives 0, which a caller can't tell from a real zero.
// Numbers out of range clamp to the nearer limit instead of wrapping.
TEST(VUKSoapNumberText, ReadsIntegersLikeStrtol)
{
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    const struct {
        const char *text;
        int base;
        std::int64_t expected;
    } cases[] = {
        {"010", 0, 8},
        {"0x1F", 0, 31},
        {"0X1f", 0, 31},
        {"12abc", 0, 12},
        {"abc", 0, 0},
        {"", 0, 0},
        {"  \t-42", 0, -42},
        {"+7", 10, 7},
        {"010", 10, 10},
        {"0x1F", 10, 0},
        {"0xg", 0, 0},
        {"-", 10, 0},
        {"9223372036854775807", 10, max},
        {"9223372036854775808", 10, max},
        {"-9223372036854775808", 10, min},
        {"-99999999999999999999", 10, min},
    };
    for (const auto &c : cases)
        EXPECT_EQ(VUKSoapNumberText::parseInteger64(c.text, c.base), c.expected) << c.text << " base " << c.base;
}

// There is no base to pass here: "012" is 12, not octal 10. One past either end of the 32-bit
// range gives that end.
TEST(VUKSoapNumberText, ReadsInt32ClampedAndDecimal)
{
    // The lowest value is written as -2147483647 - 1 because 2147483648 doesn't fit a 32-bit int,
    // so negating that literal would start from a wider type.
    const struct {
        const char *text;
        std::int32_t expected;
    } cases[] = {
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"-2147483649", -2147483647 - 1},
        {" 12 ", 12},
        {"012", 12},
        {"x", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(VUKSoapNumberText::parseInteger32(c.text), c.expected) << c.text;
}

TEST(VUKSoapNumberText, ReadsAndWritesDoublesWhateverTheLocale)
{
    // "12,5" must give 12 even where the locale's decimal sign is a comma: the comma ends the
    // number like any other stray character. An exponent is read, so " -1.5e3xyz" is -1500.
    const struct {
        const char *text;
        double expected;
    } reads[] = {{"0.75", 0.75}, {" -1.5e3xyz", -1500.0}, {"12,5", 12.0}, {"abc", 0.0}, {"+3.", 3.0}};
    for (const auto &c : reads)
        EXPECT_DOUBLE_EQ(VUKSoapNumberText::parseDouble(c.text), c.expected) << c.text;

    // Six digits always follow the point and no exponent is used, even for 1e20. A tiny negative
    // value rounds to zero but keeps its sign: -0.0000004 becomes "-0.000000".
    const struct {
        double value;
        const char *expected;
    } writes[] = {
        {12.5, "12.500000"}, {-0.0000004, "-0.000000"}, {1e20, "100000000000000000000.000000"}, {2.0 / 3, "0.666667"}};
    for (const auto &c : writes)
        EXPECT_EQ(VUKSoapNumberText::formatDouble(c.value), c.expected);
    EXPECT_EQ(VUKSoapNumberText::formatInteger(-5), "-5");
}

// The whole text has to be the word: a trailing space makes it false, and so does "1", although
// XML Schema counts "1" as true.
TEST(VUKSoapNumberText, ReadsBooleansAsTrueInAnyCaseOnly)
{
    EXPECT_TRUE(VUKSoapNumberText::parseBoolean("TRUE"));
    EXPECT_TRUE(VUKSoapNumberText::parseBoolean("true"));
    EXPECT_FALSE(VUKSoapNumberText::parseBoolean("1"));
    EXPECT_FALSE(VUKSoapNumberText::parseBoolean("true "));
    EXPECT_EQ(VUKSoapNumberText::formatBoolean(false), "false");
}

TEST(VUKSoapDateTime, ReadsZonesAndFractions)
{
    // A zone offset is taken off the fields and the result is written as UTC, carrying over days,
    // months and years: 01:20:30+02:00 on 1 March 2015 becomes 23:20:30 on 28 February. Text with
    // no zone stays as it is and gets no Z. Refused are days the month lacks, hour 24, a point
    // without digits, a one-digit zone hour, an offset of 15 hours, and a time that its offset
    // would move before year 1.
    const struct {
        const char *text;
        const char *expected; // null: refused
    } cases[] = {
        {"2015-03-01T10:20:30Z", "2015-03-01T10:20:30.000Z"},
        {"2015-03-01T10:20:30.25Z", "2015-03-01T10:20:30.250Z"},
        {"2015-03-01T10:20:30.1234567Z", "2015-03-01T10:20:30.123Z"},
        {"2015-03-01T10:20:30", "2015-03-01T10:20:30.000"},
        {"2015-03-01T10:20:30+02:00", "2015-03-01T08:20:30.000Z"},
        {"2015-03-01T01:20:30+02:00", "2015-02-28T23:20:30.000Z"},
        {"2016-02-29T23:30:00-05:30", "2016-03-01T05:00:00.000Z"},
        {"2015-12-31T23:59:59.999-00:01", "2016-01-01T00:00:59.999Z"},
        {" 0001-01-01T00:00:00 ", "0001-01-01T00:00:00.000"},
        {"2015-02-29T00:00:00Z", nullptr},
        {"2015-13-01T00:00:00Z", nullptr},
        {"2015-03-01T24:00:00Z", nullptr},
        {"2015-03-01T10:20:30.Z", nullptr},
        {"2015-03-01 10:20:30Z", nullptr},
        {"2015-03-01T10:20:30+2:00", nullptr},
        {"2015-03-01T10:20:30+15:00", nullptr},
        {"2015-03-01T10:20:30Zjunk", nullptr},
        {"0001-01-01T00:30:00+01:00", nullptr},
        {"", nullptr},
    };
    for (const auto &c : cases) {
        const std::optional<VUKSoapDateTime> value = VUKSoapDateTime::parse(c.text);
        if (c.expected) {
            // The assertion leaves the test when the value is empty, so the next line never
            // dereferences an empty optional.
            ASSERT_TRUE(value) << c.text;
            EXPECT_EQ(value->toString(), c.expected) << c.text;
        } else {
            EXPECT_FALSE(value) << c.text;
        }
    }
}

TEST(VUKSoapDateTime, KeepsTheUtcFlagAndConvertsInstants)
{
    const std::optional<VUKSoapDateTime> local = VUKSoapDateTime::parse("2015-03-01T10:20:30.250");
    ASSERT_TRUE(local);
    // Without a zone the value is not marked as UTC, so what the fields mean as an instant is left
    // open.
    EXPECT_FALSE(local->isUtc());
    EXPECT_EQ(local->millisecond(), 250);
    // 1425205230250 is 1425205230 whole seconds and 250 milliseconds; converting there and back
    // must lose neither part.
    const VUKSoapDateTime instant = VUKSoapDateTime::fromUnixMilliseconds(1425205230250);
    EXPECT_EQ(instant.toString(), "2015-03-01T10:20:30.250Z");
    EXPECT_EQ(instant.fieldsAsUnixMilliseconds(), 1425205230250);
    // Instants before 1970 have to round down: -1 belongs to the last millisecond of the previous
    // day. Division that truncates toward zero would give day 0 with a negative time.
    EXPECT_EQ(VUKSoapDateTime::fromUnixMilliseconds(-1).toString(), "1969-12-31T23:59:59.999Z");
    // April has 30 days, so the fields are refused rather than rolled over to 1 May.
    EXPECT_FALSE(VUKSoapDateTime::fromFields(2015, 4, 31, 0, 0, 0, 0, true));
}

TEST(VUKSoapBase64Binary, RoundTripsEveryTailLength)
{
    // The plain side is a std::string with a stated length because the last case starts with a
    // zero byte, at which a C string would end. Its bytes 00 ff fe split into the sextets 0, 15,
    // 63 and 62, which are "AP/+", so the two non-alphanumeric characters are covered too.
    const struct {
        std::string plain;
        const char *encoded;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {std::string("\0\xff\xfe", 3), "AP/+"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(VUKSoapBase64Binary::fromPlain(c.plain).encoded(), c.encoded);
        const std::optional<VUKSoapBase64Binary> decoded = VUKSoapBase64Binary::fromEncoded(c.encoded);
        ASSERT_TRUE(decoded) << c.encoded;
        EXPECT_EQ(decoded->plain(), c.plain);
    }
}

TEST(VUKSoapBase64Binary, AcceptsWhiteSpaceAndRefusesBadText)
{
    // White space is skipped wherever it stands, even between the two padding signs. Refused are a
    // last quad that is not full, more than two padding signs, a character outside the alphabet,
    // and anything but white space after the padding: "Zg==Zg==" is not read as two values joined
    // together.
    const struct {
        const char *text;
        const char *plain; // null: refused
    } cases[] = {
        {"Zm9v\nYmFy", "foobar"},
        {" Zm 9v Yg= = ", "foob"},
        {"Zm9vYg==\r\n", "foob"},
        {"Zm9", nullptr},
        {"Zm9vY", nullptr},
        {"Zm9v!A==", nullptr},
        {"Z===", nullptr},
        {"Zg==Zg==", nullptr},
        {"Zm=v", nullptr},
        {"=Zm9", nullptr},
        {"Zm9v\x80", nullptr},
    };
    for (const auto &c : cases) {
        const std::optional<VUKSoapBase64Binary> decoded = VUKSoapBase64Binary::fromEncoded(c.text);
        if (c.plain) {
            ASSERT_TRUE(decoded) << c.text;
            EXPECT_EQ(decoded->plain(), c.plain) << c.text;
        } else {
            EXPECT_FALSE(decoded) << c.text;
        }
        // Read in two pieces cut anywhere, as a reply's text arrives, the
        // text decodes to the same bytes or is refused the same.
        const std::string_view text = c.text;
        // The cut runs from 0 up to and including the length, so an empty first piece and an empty
        // second piece are both tried.
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            std::string plain;
            VUKSoapBase64Decoder decoder([&plain](std::string_view bytes) {
                plain.append(bytes);
                return true;
            });
            // The chain stops at the first refusal. Only finish can refuse "Zm9", since until then
            // a further piece might still complete the quad.
            const bool accepted
                = decoder.append(text.substr(0, cut)) && decoder.append(text.substr(cut)) && decoder.finish();
            EXPECT_EQ(accepted, c.plain != nullptr) << c.text << " cut at " << cut;
            // Bytes are compared only for accepted text: the decoder may already have handed on
            // the good quads before it met the bad one.
            if (accepted && c.plain) {
                EXPECT_EQ(plain, c.plain) << c.text << " cut at " << cut;
            }
        }
    }
}

// Every one of the 64 sextets at each of a quad's four places, and every
// character that is none at each place of a quad that is not the last: the
// whole-value decoder answers as the piecewise one does.
TEST(VUKSoapBase64Binary, DecodesEverySextetInEveryPlaceAsThePiecewiseDecoder)
{
    // A refusal gives nullopt and drops the bytes handed over before it, so the result has the
    // same shape as the whole-value decoder's.
    const auto piecewise = [](std::string_view text) -> std::optional<std::string> {
        std::string plain;
        VUKSoapBase64Decoder decoder([&plain](std::string_view bytes) {
            plain.append(bytes);
            return true;
        });
        if (!(decoder.append(text) && decoder.finish()))
            return std::nullopt;
        return plain;
    };
    const std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string sextets;
    // Each place of the quad runs through all 64 characters as i does. The step of 17 keeps the
    // four places apart: the first quad takes indexes 0, 17, 34 and 51, "ARiz". Four shifts of 64
    // quads make 1024 characters.
    for (std::size_t shift = 0; shift < 4; ++shift) {
        for (std::size_t i = 0; i < alphabet.size(); ++i) {
            for (std::size_t place = 0; place < 4; ++place)
                sextets.push_back(alphabet[(i + place * 17 + shift) % alphabet.size()]);
        }
    }
    const std::optional<VUKSoapBase64Binary> decoded = VUKSoapBase64Binary::fromEncoded(sextets);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->plain(), piecewise(sextets));
    // Encoding gives back the identical text because 1024 is a multiple of 4 and no padding is
    // involved.
    EXPECT_EQ(VUKSoapBase64Binary::fromPlain(decoded->plain()).encoded(), sextets);

    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // never end.
    for (int character = 0; character < 256; ++character) {
        if (alphabet.find(char(character)) != std::string_view::npos)
            continue;
        for (std::size_t place = 0; place < 4; ++place) {
            // The text is made afresh for each place so that just one character is wrong. Only the
            // first of its two quads is touched, so the padding sign and white space, which are
            // also outside the alphabet, are tried where the text goes on.
            std::string text = "Zm9vYmFy";
            text[place] = char(character);
            const std::optional<VUKSoapBase64Binary> value = VUKSoapBase64Binary::fromEncoded(text);
            const std::optional<std::string> expected = piecewise(text);
            // What counts is that both decoders agree, not which way they decide.
            ASSERT_EQ(value.has_value(), expected.has_value()) << character << " at " << place;
            if (value) {
                EXPECT_EQ(value->plain(), *expected) << character << " at " << place;
            }
        }
    }
}

// How many whole quads a textbook decoder reads from the start of `text`
// before the first quad holding anything but a sextet, and their bytes.
std::pair<std::size_t, std::string> textbookWholeQuads(std::string_view text)
{
    // The padding sign is not in this alphabet, so a padded quad ends the count like any bad
    // character.
    const std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    std::size_t quads = 0;
    // One to three characters left over at the end are not looked at.
    for (; (quads + 1) * 4 <= text.size(); ++quads) {
        std::uint32_t bits = 0;
        for (const char c : text.substr(quads * 4, 4)) {
            const std::size_t sextet = alphabet.find(c);
            if (sextet == std::string_view::npos)
                return {quads, bytes};
            // Four sextets fill 24 bits, first one highest: "Zm9v" is 25, 38, 61, 47, which makes
            // 0x666f6f, the bytes of "foo". A quad that breaks off adds no bytes, because they are
            // appended only after its fourth character.
            bits = bits << 6 | std::uint32_t(sextet);
        }
        bytes += {char(bits >> 16), char(bits >> 8), char(bits)};
    }
    return {quads, bytes};
}

// Both ways of decoding a run of quads (sixteen characters at a time where
// the processor can, one quad at a time everywhere) stop at the quad a
// textbook decoder stops at, with its bytes, and write nothing past the room
// they are given: every byte value at every place of runs that end in and
// after whole blocks of sixteen.
TEST(VUKSoapBase64Alphabet, DecodesWholeQuadsAsATextbookDecoder)
{
    using Decode = std::size_t (*)(const unsigned char *, std::size_t, char *);
    // Both functions have the same signature, so one loop holds them to the same expectations, and
    // the name tells a failure's message which one it was.
    const std::pair<const char *, Decode> ways[] = {
        {"at once", &VUKSoapBase64Alphabet::decodeWholeQuads},
        {"one by one", &VUKSoapBase64Alphabet::decodeWholeQuadsOneByOne},
    };
    const std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // 4 and 8 quads are exactly one and two blocks of sixteen characters, 1 is less than a block,
    // and 5, 9, 13 and 17 leave one quad over.
    for (const std::size_t quads : {1, 4, 5, 8, 9, 13, 17}) {
        std::string valid;
        // 37 has no factor in common with 64, so the first 64 characters are all different and a
        // mixed-up place shows in the bytes.
        for (std::size_t i = 0; i < quads * 4; ++i)
            valid += alphabet[(i * 37 + quads) % alphabet.size()];
        for (std::size_t place = 0; place < valid.size(); ++place) {
            for (int character = 0; character < 256; ++character) {
                std::string text = valid;
                text[place] = char(character);
                const auto [expectedQuads, expectedBytes] = textbookWholeQuads(text);
                for (const auto &[way, decode] : ways) {
                    // One byte of room past the last quad's three, then a guard.
                    std::string out(quads * 3 + 1 + 16, '\x5a');
                    const std::size_t decoded
                        = decode(reinterpret_cast<const unsigned char *>(text.data()), quads, out.data());
                    // Assertions stop the test at the first mismatch; otherwise a single fault
                    // could be reported for thousands of combinations.
                    ASSERT_EQ(decoded, expectedQuads)
                        << way << ": " << quads << " quads, " << character << " at " << place;
                    ASSERT_EQ(out.substr(0, decoded * 3), expectedBytes) << way << ": " << character << " at " << place;
                    // The byte at quads * 3 is room the decoder may overwrite, so the check starts
                    // one after it. With 4 quads that is offset 13, and the sixteen guard bytes
                    // from there must be untouched.
                    ASSERT_EQ(out.substr(quads * 3 + 1), std::string(16, '\x5a')) << way << ": wrote past its room";
                }
            }
        }
    }
}

// Long texts, as a page image comes in a reply, in any shape and cut
// anywhere: the piecewise and the whole-value decoder give the textbook's
// bytes.
TEST(VUKSoapBase64Decoder, DecodesLongTextsOfEveryShapeAsATextbookDecoder)
{
    // 30,000 is a multiple of 3, so the text is 40,000 characters without padding.
    std::string plain(30'000, '\0');
    for (std::size_t i = 0; i < plain.size(); ++i)
        plain[i] = char(i * 2654435761u >> 13);
    const std::string text = VUKSoapBase64Binary::fromPlain(plain).encoded();
    std::string wrapped; // lines of 76 characters, as mail writes it
    for (std::size_t at = 0; at < text.size(); at += 76)
        wrapped += text.substr(at, 76) + "\r\n";
    std::string spaced; // a space after every seventh character
    for (std::size_t at = 0; at < text.size(); at += 7)
        spaced += text.substr(at, 7) + " ";
    // The reference decoder is itself checked against the encoder first. The last quad and the
    // three bytes it holds are left out on both sides.
    ASSERT_EQ(textbookWholeQuads(text.substr(0, text.size() - 4)).second, plain.substr(0, plain.size() - 3));
    // The casts give all three pointers one type, which the loop needs to deduce the list's
    // element type.
    for (const std::string *shape :
        {&text, static_cast<const std::string *>(&wrapped), static_cast<const std::string *>(&spaced)}) {
        const std::optional<VUKSoapBase64Binary> whole = VUKSoapBase64Binary::fromEncoded(*shape);
        ASSERT_TRUE(whole);
        EXPECT_EQ(whole->plain(), plain);
        // Pieces of 1, 3 and 17 characters split quads between calls, so the decoder has to carry
        // the rest over. 100,000 is longer than each of the three texts, so there everything comes
        // in one call.
        for (const std::size_t piece : {1, 3, 17, 1000, 16384, 100'000}) {
            std::string decoded;
            VUKSoapBase64Decoder decoder([&decoded](std::string_view bytes) {
                decoded.append(bytes);
                return true;
            });
            for (std::size_t at = 0; at < shape->size(); at += piece)
                ASSERT_TRUE(decoder.append(std::string_view(*shape).substr(at, piece))) << piece;
            ASSERT_TRUE(decoder.finish()) << piece;
            EXPECT_EQ(decoded, plain) << "in pieces of " << piece;
        }
    }
}

TEST(VUKSoapBase64Decoder, HandsLargeTextOnInRunsAndStopsWhenTheOutputRefuses)
{
    // 200,000 leaves a remainder of 2 when divided by 3, so this text ends in a padded quad.
    std::string plain(200'000, '\0');
    for (std::size_t i = 0; i < plain.size(); ++i)
        plain[i] = char(i * 7919 % 251);
    const std::string text = VUKSoapBase64Binary::fromPlain(plain).encoded();

    std::string received;
    std::size_t largestRun = 0;
    VUKSoapBase64Decoder decoder([&](std::string_view bytes) {
        largestRun = std::max(largestRun, bytes.size());
        received.append(bytes);
        return true;
    });
    for (std::size_t at = 0; at < text.size(); at += 300) // libxml2 hands text on in pieces of about this size
        ASSERT_TRUE(decoder.append(std::string_view(text).substr(at, 300)));
    ASSERT_TRUE(decoder.finish());
    EXPECT_EQ(received, plain);
    // A run as large as the whole value would mean the decoder had collected everything before
    // handing it on.
    EXPECT_LT(largestRun, plain.size()) << "the bytes were held until the end";
    EXPECT_EQ(decoder.decodedSize(), plain.size());

    int runs = 0;
    // This output takes the first run and refuses the second. The count must then stay at 2: after
    // a refusal the output is not called again.
    VUKSoapBase64Decoder refusing([&runs](std::string_view) { return ++runs < 2; });
    EXPECT_FALSE(refusing.append(text) && refusing.finish());
    EXPECT_EQ(runs, 2);
    // "QUJD" is good base64, so only the earlier refusal can make this fail; the failed state has
    // to last.
    EXPECT_FALSE(refusing.append("QUJD")) << "a refused decoding goes on";
    EXPECT_TRUE(refusing.failed());
}

// Bytes held in memory as a source; it gives at most `give` bytes a read and
// fails every read that reaches past `failAt`.
class MemorySource : public VUKSoapByteSource {
public:
    explicit MemorySource(std::string bytes, std::size_t give = SIZE_MAX, std::size_t failAt = SIZE_MAX)
        : m_bytes(std::move(bytes)), m_give(give), m_failAt(failAt)
    {
    }
    std::size_t size() const override { return m_bytes.size(); }
    // The offset must not exceed the size, or the subtraction wraps to a huge count. At exactly
    // the size the result is 0, the same as after a failure, so a caller needs failure() to tell
    // the two apart.
    std::size_t read(std::size_t offset, char *destination, std::size_t capacity) override
    {
        const std::size_t count = std::min({capacity, m_give, m_bytes.size() - offset});
        // A read that would cross the limit gives nothing at all, not the bytes before it. With a
        // limit of 100, reading 48 bytes at 96 fails although four of them lie below it.
        if (offset + count > m_failAt) {
            m_failure = "gone";
            return 0;
        }
        m_bytes.copy(destination, count, offset);
        return count;
    }
    std::string failure() const override { return m_failure; }

private:
    std::string m_bytes;
    std::size_t m_give;
    std::size_t m_failAt;
    std::string m_failure;
};

// The values repeat only after 251 bytes, a prime, so the pattern does not line up with blocks of
// 3, 7 or 48 and a block that is misplaced or read twice shows.
std::string someBytes(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = char(i * 7919 % 251);
    return bytes;
}

// Reads the whole source `capacity` bytes at a time.
std::string readAll(VUKSoapByteSource &source, std::size_t capacity)
{
    std::string text;
    std::string buffer(capacity, '\0');
    while (text.size() < source.size()) {
        const std::size_t count = source.read(text.size(), buffer.data(), capacity);
        // No bytes before the full size means the source failed; without the break the loop would
        // ask for the same offset forever.
        if (count == 0)
            break;
        // Only the first count bytes are fresh; the rest of the buffer may hold an earlier read.
        text.append(buffer, 0, count);
    }
    return text;
}

TEST(VUKSoapBase64Encoder, MakesTheWholeValuesTextWhateverTheBlocksAndReads)
{
    // Lengths around a block's end and whole-block multiples; blocks and
    // reads that are not multiples of 3 or 4; a plain source that gives its
    // bytes in dribbles.
    const std::size_t lengths[] = {0, 1, 2, 3, 4, 5, 47, 48, 49, 95, 96, 97, 1000};
    const std::size_t blocks[] = {3, 7, 48};
    const std::size_t reads[] = {1, 3, 5, 64, 4096};
    const std::size_t gives[] = {1, 2, SIZE_MAX};
    for (const std::size_t length : lengths) {
        const std::string plain = someBytes(length);
        const std::string expected = VUKSoapBase64Binary::fromPlain(plain).encoded();
        for (const std::size_t block : blocks) {
            for (const std::size_t give : gives) {
                for (const std::size_t capacity : reads) {
                    VUKSoapBase64Encoder text(std::make_shared<MemorySource>(plain, give), block);
                    // The size is asked for before anything is read, so it has to follow from the
                    // plain length alone: 47 bytes make 16 quads, 64 characters.
                    ASSERT_EQ(text.size(), expected.size()) << length;
                    EXPECT_EQ(readAll(text, capacity), expected)
                        << length << " bytes, block " << block << ", give " << give << ", read " << capacity;
                    EXPECT_EQ(text.failure(), "");
                }
            }
            // Going back (a transfer started over) gives the same text again.
            VUKSoapBase64Encoder text(std::make_shared<MemorySource>(plain), block);
            // For 1000 bytes the text is 1336 characters and the offsets are 668, 0 and 446. The
            // last one lies two characters into a quad, so the encoder has to start in the middle
            // of one.
            for (std::size_t offset : {expected.size() / 2, std::size_t(0), expected.size() / 3 + 1}) {
                // With an empty value the third offset would be 1, past the end, where substr
                // throws.
                offset = std::min(offset, expected.size());
                std::string part(expected.size() - offset, '\0');
                // A single read has to fill the whole rest here, however many blocks that takes; a
                // short count would leave the part shorter than the text it is compared with.
                part.resize(text.read(offset, part.data(), part.size()));
                EXPECT_EQ(part, expected.substr(offset)) << length << " from " << offset;
            }
        }
    }
    // A value made from a source writes the same text whole.
    const std::string plain = someBytes(100);
    EXPECT_EQ(VUKSoapBase64Binary::fromSource(std::make_shared<MemorySource>(plain)).encoded(),
        VUKSoapBase64Binary::fromPlain(plain).encoded());
}

TEST(VUKSoapBase64Encoder, APlainSourceThatFailsCutsTheTextAndTheBodyShortWithItsReason)
{
    const std::string plain = someBytes(300);
    // With blocks of 48 bytes, the reads at 0 and 48 succeed and the one at 96 would reach 144,
    // past the limit of 100. The pointer is kept so that the encoder can be asked for its reason
    // after the body has used it.
    auto text = std::make_shared<VUKSoapBase64Encoder>(std::make_shared<MemorySource>(plain, SIZE_MAX, 100), 48);
    VUKSoapByteChunks body;
    body.append("<a>");
    body.appendSource(text);
    body.append("</a>");
    // The body promises its full length before reading: 300 plain bytes make 400 characters, with
    // 3 before and 4 after. The failure only shows once the bytes are fetched.
    ASSERT_EQ(body.size(), 3 + 400 + 4u);
    std::string buffer(body.size(), '\0');
    const std::size_t first = body.read(0, buffer.data(), buffer.size());
    // The text of the first two blocks (96 bytes) came; nothing after the failure.
    EXPECT_EQ(first, 3 + 128u);
    EXPECT_EQ(buffer.substr(3, 128), VUKSoapBase64Binary::fromPlain(plain.substr(0, 96)).encoded());
    // Asking again from the same place gives nothing, so the closing tag never follows a text cut
    // short, and the source's reason comes up through encoder and body.
    EXPECT_EQ(body.read(first, buffer.data(), buffer.size()), 0u);
    EXPECT_EQ(body.failure(), "gone");
    EXPECT_EQ(text->failure(), "gone");

    // An empty value adds nothing to a body.
    VUKSoapByteChunks empty;
    empty.appendSource(std::make_shared<VUKSoapBase64Encoder>(std::make_shared<MemorySource>("")));
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.failure(), "");
}

TEST(VUKSoapXmlText, AcceptsOnlyWellFormedUtf8)
{
    // The second case joins characters of two, three and four bytes. ed a0 80 would be U+D800 and
    // f4 90 80 80 would be U+110000, one past the last code point; the lone 80 is a continuation
    // byte with nothing to continue.
    const struct {
        const char *bytes;
        bool valid;
    } cases[] = {
        {"plain", true},
        {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", true},
        {"\xc1\xbd", false}, // overlong '}'
        {"\xe0\x80\xaf", false}, // overlong '/'
        {"\xed\xa0\x80", false}, // surrogate
        {"\xf4\x90\x80\x80", false}, // beyond U+10FFFF
        {"\xc3", false}, // cut short
        {"\x80", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(VUKSoapXmlText::isValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(VUKSoapXmlText, QuotesTheFiveSpecialCharactersAndResolvesReferences)
{
    EXPECT_EQ(VUKSoapXmlText::quote("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&apos;f");
    EXPECT_EQ(VUKSoapXmlText::quote("plain"), "plain");
    // A carriage return has to go out as a reference because an XML parser turns a plain CR LF
    // into LF. The line feed survives as it is.
    EXPECT_EQ(VUKSoapXmlText::quote("line\r\nnext"), "line&#13;\nnext");
    // Known references are resolved, decimal or hexadecimal; an unknown name, a number beyond
    // Unicode and a lone ampersand stay as written. The expected text is split in two because the
    // A would otherwise be read as another digit of the \xa9 escape.
    EXPECT_EQ(VUKSoapXmlText::resolveReferences("1&amp;2&#233;&#x41;&lt;&unknown;&#xFFFFFF;&"),
        "1&2\xc3\xa9"
        "A<&unknown;&#xFFFFFF;&");
}

TEST(VUKSoapUrl, FindsHostPortAndWhetherTheEndpointIsSafe)
{
    // The host comes out in lower case, without user information or the brackets of an IPv6
    // address, and a missing port becomes 443 or 80 by scheme. Every 127.x.x.x address tried
    // counts as loopback, but localhost.example.org doesn't, so a matching start of the name isn't
    // enough. Another scheme, an empty host, a port above 65535 and a relative path are refused.
    const struct {
        const char *text;
        const char *host; // null: refused
        int port;
        bool https;
        bool loopback;
    } cases[] = {
        {"https://Keying.Example.org/ws/Ostrel", "keying.example.org", 443, true, false},
        {"http://127.0.0.1:8080/x?y", "127.0.0.1", 8080, false, true},
        {"http://127.4.5.6", "127.4.5.6", 80, false, true},
        {"http://user:pw@localhost:81/", "localhost", 81, false, true},
        {"http://[::1]:9000/", "::1", 9000, false, true},
        {"http://128.0.0.1/", "128.0.0.1", 80, false, false},
        {"http://localhost.example.org/", "localhost.example.org", 80, false, false},
        {"ftp://host/", nullptr, 0, false, false},
        {"https://:443/", nullptr, 0, false, false},
        {"http://host:99999/", nullptr, 0, false, false},
        {"/relative", nullptr, 0, false, false},
    };
    for (const auto &c : cases) {
        const std::optional<VUKSoapUrl> url = VUKSoapUrl::parse(c.text);
        ASSERT_EQ(url.has_value(), c.host != nullptr) << c.text;
        // Refused text has no fields to compare; the assertion above has already confirmed that
        // the refusal was expected.
        if (!url)
            continue;
        EXPECT_EQ(url->host(), c.host) << c.text;
        EXPECT_EQ(url->port(), c.port) << c.text;
        EXPECT_EQ(url->isHttps(), c.https) << c.text;
        EXPECT_EQ(url->isLoopback(), c.loopback) << c.text;
    }
}

TEST(VUKSoapHttpResponse, FindsFieldsInAnyCaseAndReadsTheContentLength)
{
    VUKSoapHttpResponse response;
    // -1 stands for a length that isn't known, which keeps it apart from a stated length of 0.
    EXPECT_EQ(response.contentLength(), -1);
    response.headers = {{"content-type", "application/soap+xml"}, {"Content-Length", " 0 "}};
    EXPECT_EQ(*response.header("Content-Type"), "application/soap+xml");
    EXPECT_EQ(response.contentLength(), 0);
    // Digits followed by something else make the length unknown, unlike parseInteger64, which
    // reads 12 from "12abc".
    response.headers[1].value = "12x";
    EXPECT_EQ(response.contentLength(), -1);
}

} // namespace
