#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// An xsd:base64Binary value: the decoded bytes (kept in a std::string used
// as a byte buffer) and their base64 text (standard alphabet, "=" padding,
// no line breaks).
class VUKSoapBase64Binary {
public:
    VUKSoapBase64Binary() = default;
    static VUKSoapBase64Binary fromPlain(std::string bytes);
    // Null when the text is not base64: a character outside the alphabet, a
    // length that is not a multiple of four (white space aside) or padding
    // anywhere but at the end. White space between characters is allowed.
    static std::optional<VUKSoapBase64Binary> fromEncoded(std::string_view text);

    const std::string &plain() const { return m_plain; }
    std::string takePlain() { return std::move(m_plain); }
    std::size_t size() const { return m_plain.size(); }

    std::string encoded() const;
    // Appends the base64 text to `out` (writing a large value straight into a
    // message stream).
    void appendEncoded(std::string &out) const;

    // Decodes `text` into `out` (replacing its content); false and `out`
    // unspecified for text that is not base64.
    static bool decode(std::string_view text, std::string &out);
    static std::size_t encodedLength(std::size_t plainLength) { return (plainLength + 2) / 3 * 4; }

private:
    std::string m_plain;
};
