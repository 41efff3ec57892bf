/*
 * Converts numbers and booleans to and from text without consulting the process locale. Integers
 * go through a hand-written parser that clamps instead of overflowing; doubles are read with
 * strtod_l and written with to_chars. The parsers report no errors: text that does not fit gives 0
 * or false, and whatever follows a number is ignored.
 */
#include "VUKSoapNumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    // Higher than any base up to 36, so a character that is no digit ends the digit loop.
    return 99;
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

locale_t cLocale()
{
    // Created on first use and kept until the process ends; the language makes this initialisation
    // thread-safe.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

namespace VUKSoapNumberText {

std::int64_t parseInteger64(std::string_view text, int base)
{
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const bool hexPrefix = i + 1 < text.size() && text[i] == '0' && lower(text[i + 1]) == 'x';
    // The prefix counts only when a hexadecimal digit follows. "0x1F" gives 31, while "0xg" gives
    // 0 because parsing stops at the x.
    if ((base == 0 || base == 16) && hexPrefix && i + 2 < text.size() && digitValue(text[i + 2]) < 16) {
        base = 16;
        i += 2;
    } else if (base == 0) {
        base = i < text.size() && text[i] == '0' ? 8 : 10;
    }
    // Accumulate as a negative number, whose range is the larger one.
    constexpr std::int64_t minimum = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    bool overflow = false;
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text[i]);
        if (digit >= base)
            break;
        // Tested before the multiplication, which therefore cannot overflow. In base 10 with value
        // at -922337203685477580, a further 8 lands exactly on the minimum and passes, while a 9
        // sets the flag.
        if (value < (minimum + digit) / base)
            overflow = true;
        else
            value = value * base - digit;
    }
    if (overflow)
        return negative ? minimum : std::numeric_limits<std::int64_t>::max();
    // The minimum has no positive counterpart, so an unsigned "9223372036854775808" becomes the
    // maximum instead of being negated.
    if (!negative)
        return value == minimum ? std::numeric_limits<std::int64_t>::max() : -value;
    return value;
}

std::int32_t parseInteger32(std::string_view text)
{
    // The 64-bit parser has already clamped its result, so one more clamp is enough: "3000000000"
    // gives 2147483647.
    const std::int64_t value = parseInteger64(text, 10);
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value < low ? low : value > high ? high : value);
}

double parseDouble(std::string_view text)
{
    // strtod needs a terminated string; the "C" locale object keeps the
    // decimal point a dot whatever the process locale says.
    const std::string terminated(text);
    return strtod_l(terminated.c_str(), nullptr, cLocale());
}

bool parseBoolean(std::string_view text)
{
    constexpr std::string_view word = "true";
    if (text.size() != word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (lower(text[i]) != word[i])
            return false;
    }
    return true;
}

std::string formatInteger(std::int64_t value)
{
    // The longest value, the 64-bit minimum, takes 20 characters. to_chars writes no terminator,
    // so the string is built up to the end pointer.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string formatDouble(double value)
{
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    char buffer[400]; // room for the largest double in fixed notation
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

std::string_view formatBoolean(bool value)
{
    return value ? "true" : "false";
}

} // namespace VUKSoapNumberText
