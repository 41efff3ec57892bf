#pragma once

#include "VUKSoapByteSource.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The base64 text of the bytes of another source (a file of megabytes), made
// a block at a time while it is read, so that neither the bytes nor their
// text are ever held whole. The text is exactly what VUKSoapBase64Binary
// writes for the same bytes: standard alphabet, "=" padding, no line breaks.
// Reading from an earlier offset again (a transfer started over) encodes the
// block there again. A plain source that falls short fails this one with its
// reason.
//
//     auto text = std::make_shared<VUKSoapBase64Encoder>(fileSource);
//     request.body().appendSource(text);   // text->size() == (n + 2) / 3 * 4
class VUKSoapBase64Encoder : public VUKSoapByteSource {
public:
    // `blockSize`: how many plain bytes are read and encoded at a time (a
    // multiple of 3; other values are rounded down, at least 3).
    explicit VUKSoapBase64Encoder(std::shared_ptr<VUKSoapByteSource> plain, std::size_t blockSize = 192 * 1024);

    // The base64 text of `plain`, appended to `out` whole.
    static void appendEncoded(std::string_view plain, std::string &out);
    static std::size_t encodedLength(std::size_t plainLength) { return (plainLength + 2) / 3 * 4; }

    std::size_t size() const override { return m_size; }
    std::size_t read(std::size_t offset, char *destination, std::size_t capacity) override;
    std::string failure() const override;

private:
    bool encodeBlockAt(std::size_t offset);

    std::shared_ptr<VUKSoapByteSource> m_plain;
    std::size_t m_blockSize;
    std::size_t m_size;
    std::vector<char> m_bytes;
    std::string m_text; // the encoded block that starts at m_textStart
    std::size_t m_textStart = 0;
    std::string m_failure;
};
