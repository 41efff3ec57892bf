#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

// Decodes base64 text that arrives in pieces (the text of a large element as
// the reader meets it), handing the bytes on in runs as they are made, so
// that neither the whole text nor all of its bytes need ever be held. It
// accepts exactly what VUKSoapBase64Binary::decode accepts: the standard
// alphabet, white space anywhere, "=" only in the last one or two places of
// the final quad, and nothing but white space after that quad.
//
//     VUKSoapBase64Decoder decoder([&](std::string_view bytes) { return file.write(bytes); });
//     for (piece : pieces)
//         if (!decoder.append(piece)) ...   // not base64, or the output refused
//     if (!decoder.finish()) ...            // ended inside a quad
class VUKSoapBase64Decoder {
public:
    // Receives each run of decoded bytes; answering false stops the decoding.
    using Output = std::function<bool(std::string_view bytes)>;

    explicit VUKSoapBase64Decoder(Output output) : m_output(std::move(output)) { }
    VUKSoapBase64Decoder(const VUKSoapBase64Decoder &) = delete;
    VUKSoapBase64Decoder &operator=(const VUKSoapBase64Decoder &) = delete;

    // The next piece of text; false once the text is known not to be base64
    // or the output refused bytes (every later call then answers false too).
    bool append(std::string_view text);
    // The end of the text: hands on the bytes still held; false when the text
    // ended inside a quad or the decoding had failed.
    bool finish();

    bool failed() const { return m_failed; }
    // The bytes decoded so far, handed on or not.
    std::uint64_t decodedSize() const { return m_decoded; }

private:
    bool fail();
    bool takeQuad();
    bool flush();

    Output m_output;
    std::array<char, 32 * 1024> m_buffer{};
    std::size_t m_held = 0;
    std::uint8_t m_quad[4] = {};
    int m_filled = 0;
    int m_padding = 0;
    bool m_ended = false; // a padded quad ended the text: only white space may follow
    bool m_failed = false;
    std::uint64_t m_decoded = 0;
};
