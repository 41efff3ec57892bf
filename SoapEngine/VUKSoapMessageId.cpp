/*
 * Fills sixteen random bytes, stamps the version and variant bits into them and prints them as a
 * UUID URN.
 */
#include "VUKSoapMessageId.h"

#include <openssl/rand.h>

#include <cstdint>
#include <cstdio>
#include <random>

namespace VUKSoapMessageId {

std::string generate()
{
    std::uint8_t bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        // Uniqueness, not secrecy, matters here: fall back to the system's source.
        std::random_device device;
        for (std::uint8_t &byte : bytes)
            byte = static_cast<std::uint8_t>(device());
    }
    // Replaces the high four bits and keeps the low four: 0xA7 becomes 0x47.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    // The text takes 45 characters plus the terminator, so 48 bytes hold it.
    char text[48];
    std::snprintf(text, sizeof text, "urn:uuid:%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
        bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
        bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

} // namespace VUKSoapMessageId
