#pragma once

#include <QString>

#include <cstdint>
#include <string_view>

// Error codes and similar tags are four characters packed big-endian into one
// integer: 'breq' is 0x62726571. One helper does the packing everywhere.
constexpr std::int32_t VUKFourCharCode(std::string_view code)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | (i < code.size() ? static_cast<unsigned char>(code[i]) : 0u);
    return static_cast<std::int32_t>(value);
}

// The four characters of a packed code, for messages and logs ("breq").
QString VUKFourCharCodeString(std::int32_t code);
