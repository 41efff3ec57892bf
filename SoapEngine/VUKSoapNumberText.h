#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Number and boolean text as the message layer writes and reads it, the same
// whatever the process locale (a German locale must not turn 12.5 into
// "12,500000" or misread "0.75").
namespace VUKSoapNumberText {

// Integers the way the C library's strtol reads them: leading white space, an
// optional sign, then digits in `base` up to the first character that does not
// fit. Base 0 takes a "0x"/"0X" prefix as hexadecimal and a leading 0 as octal.
// Text without digits gives 0; values beyond the range are clamped.
std::int64_t parseInteger64(std::string_view text, int base = 10);
// The same, decimal, clamped to the 32-bit range.
std::int32_t parseInteger32(std::string_view text);
// The longest leading part (after white space) that reads as a decimal number
// with optional sign, fraction and exponent, as strtod in the "C" locale
// reads it; 0 when there is none.
double parseDouble(std::string_view text);
// True for "true" in any letter case, false for anything else.
bool parseBoolean(std::string_view text);

std::string formatInteger(std::int64_t value);
// Fixed point with six decimals, as printf's "%f" in the "C" locale.
std::string formatDouble(double value);
std::string_view formatBoolean(bool value);

} // namespace VUKSoapNumberText
