#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class VUKSoapByteSource;

// An xsd:base64Binary value: the decoded bytes (kept in a std::string used
// as a byte buffer) and their base64 text (standard alphabet, "=" padding,
// no line breaks). A value to send may instead name a source of its bytes
// (a file), which is then read and encoded only while the request goes out.
class VUKSoapBase64Binary {
public:
    VUKSoapBase64Binary() = default;
    static VUKSoapBase64Binary fromPlain(std::string bytes);
    static VUKSoapBase64Binary fromSource(std::shared_ptr<VUKSoapByteSource> bytes);
    // Null when the text is not base64: a character outside the alphabet, a
    // length that is not a multiple of four (white space aside) or padding
    // anywhere but at the end. White space between characters is allowed.
    static std::optional<VUKSoapBase64Binary> fromEncoded(std::string_view text);

    // The bytes of a value made from bytes; empty for one made from a source.
    const std::string &plain() const { return m_plain; }
    std::string takePlain() { return std::move(m_plain); }
    // The source of a value made from one, else null.
    const std::shared_ptr<VUKSoapByteSource> &source() const { return m_source; }
    std::size_t size() const;

    std::string encoded() const;
    // Appends the base64 text to `out` (writing a large value straight into a
    // message stream); a source is read whole for it.
    void appendEncoded(std::string &out) const;
    // Appends the base64 text of `plain` to `out`.
    static void appendEncoded(std::string_view plain, std::string &out);

    // Decodes `text` into `out` (replacing its content); false and `out`
    // unspecified for text that is not base64.
    static bool decode(std::string_view text, std::string &out);
    static std::size_t encodedLength(std::size_t plainLength);

private:
    std::string m_plain;
    std::shared_ptr<VUKSoapByteSource> m_source;
};
