/*
 * Derives test values from a key and later compares an object with the same values worked out
 * afresh. The functions of VUKAdbSample are pure arithmetic on the key, so nothing has to be
 * stored between making an object and checking it. The check methods take either the expected
 * value or, for dates and binary data, the key itself. A mismatch is appended to faults and
 * checking goes on, so one run can report several differences.
 */
#include "VUKAdbRoundTrip.h"

#include "VUKSoapBase64Binary.h"
#include "VUKSoapDateTime.h"

#include <cstdio>
#include <memory>

namespace VUKAdbSample {

namespace {

// Keeps int32 in range: for a seed of zero or more the largest key is 1'000'002, which gives
// 1'009'102'018 before the sign.
constexpr std::int64_t kKeys = 1'000'003;

std::int64_t sign(std::int64_t key)
{
    return key % 2 ? -1 : 1;
}

} // namespace

// Neighbouring indexes get neighbouring keys, hence alternating signs and booleans: seed 1 gives
// 132 for index 0 and 133 for index 1.
std::int64_t key(std::int64_t seed, int index)
{
    return (seed * 131 + index + 1) % kKeys;
}

// The size is at least five thousand million, so a value cut to 32 bits cannot compare equal.
std::int64_t int64(std::int64_t key)
{
    return sign(key) * (5'000'000'000 + key * 1'000'003);
}

std::int32_t int32(std::int64_t key)
{
    return static_cast<std::int32_t>(sign(key) * (100'000 + key * 1'009));
}

std::int16_t int16(std::int64_t key)
{
    return static_cast<std::int16_t>(sign(key) * (key % 30'000));
}

double real(std::int64_t key)
{
    // Quarters are exact in binary and in six decimals.
    return static_cast<double>(sign(key)) * (static_cast<double>(key % 100'000) + 0.25);
}

bool boolean(std::int64_t key)
{
    return key % 2 == 0;
}

std::string text(std::int64_t key)
{
    return "<&\"'> é\r\n" + std::to_string(key);
}

std::string guid(std::int64_t key)
{
    // The text takes 36 characters and the terminator, as a key below 1'000'003 fits the twelve
    // padded digits.
    char text[40];
    std::snprintf(text, sizeof text, "3f2504e0-4f89-41d3-9a0c-%012lld", static_cast<long long>(key));
    return text;
}

// The caller owns the result. Days stop at 28 so that the date exists in every month; key 132
// gives 21 January 2002, 12:12:18 and 132 milliseconds.
VUKSoapDateTime *dateTime(std::int64_t key)
{
    return std::make_unique<VUKSoapDateTime>(
        *VUKSoapDateTime::fromFields(static_cast<int>(1990 + key % 40), static_cast<int>(1 + key % 12),
            static_cast<int>(1 + key % 28), static_cast<int>(key % 24), static_cast<int>(key % 60),
            static_cast<int>(key / 7 % 60), static_cast<int>(key % 1000), key % 3 != 0))
        .release();
}

std::string dateTimeText(std::int64_t key)
{
    const std::unique_ptr<VUKSoapDateTime> value(dateTime(key));
    return value->toString();
}

std::string binaryBytes(std::int64_t key)
{
    // One to seven bytes: every padding of the base64 text.
    std::string bytes;
    // Key 8 gives two bytes, 8 and 105.
    for (std::int64_t i = 0; i <= key % 7; ++i)
        bytes.push_back(static_cast<char>((key + i * 97) % 256));
    return bytes;
}

VUKSoapBase64Binary *binary(std::int64_t key)
{
    return std::make_unique<VUKSoapBase64Binary>(VUKSoapBase64Binary::fromPlain(binaryBytes(key))).release();
}

} // namespace VUKAdbSample

bool VUKAdbRoundTripCheck::present(const std::string &path, const void *object)
{
    if (!object)
        faults.push_back(path + " is missing");
    return object != nullptr;
}

void VUKAdbRoundTripCheck::nil(const std::string &path, bool isNil, bool expected)
{
    if (isNil != expected)
        faults.push_back(path + (expected ? " is set" : " is unset"));
}

void VUKAdbRoundTripCheck::integer(const std::string &path, std::int64_t value, std::int64_t expected)
{
    if (value != expected)
        faults.push_back(path + " is " + std::to_string(value) + ", expected " + std::to_string(expected));
}

void VUKAdbRoundTripCheck::real(const std::string &path, double value, double expected)
{
    // Exact comparison is intended, since the sample values have no rounding to forgive.
    if (value != expected)
        faults.push_back(path + " is " + std::to_string(value) + ", expected " + std::to_string(expected));
}

void VUKAdbRoundTripCheck::text(const std::string &path, const char *value, const std::string &expected)
{
    // The null test must come first, because comparing a null pointer with a string is undefined.
    if (!value)
        faults.push_back(path + " has no text");
    else if (value != expected)
        faults.push_back(path + " is '" + value + "', expected '" + expected + "'");
}

void VUKAdbRoundTripCheck::dateTime(const std::string &path, const VUKSoapDateTime *value, std::int64_t key)
{
    // When the object is missing, present records the fault and the short circuit keeps value from
    // being dereferenced.
    if (present(path, value) && value->toString() != VUKAdbSample::dateTimeText(key))
        faults.push_back(path + " is " + value->toString() + ", expected " + VUKAdbSample::dateTimeText(key));
}

void VUKAdbRoundTripCheck::binary(const std::string &path, const VUKSoapBase64Binary *value, std::int64_t key)
{
    if (present(path, value) && value->plain() != VUKAdbSample::binaryBytes(key))
        faults.push_back(path + " holds other bytes");
}

void VUKAdbRoundTripCheck::sameProperty(const std::string &path, bool same)
{
    if (!same)
        faults.push_back(path + ": get_property differs from the field's getter");
}
