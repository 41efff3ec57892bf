/*
 * Serves base64 text by offset while holding just one encoded block. read() copies out of that
 * block as long as the offset lies inside it and otherwise has encodeBlockAt() replace it, with
 * appendEncoded() doing the conversion. A plain block is a multiple of 3 bytes, so padding can
 * appear only in the last block and a text offset maps to a plain offset by arithmetic alone.
 */
#include "VUKSoapBase64Encoder.h"

#include "VUKSoapBase64Alphabet.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// The length is taken from `plain` once, here, so the source must not be null. A block size of 100
// becomes 99, and 0 to 2 become 3.
VUKSoapBase64Encoder::VUKSoapBase64Encoder(std::shared_ptr<VUKSoapByteSource> plain, std::size_t blockSize)
    : m_plain(std::move(plain)),
      m_blockSize(std::max<std::size_t>(blockSize / 3 * 3, 3)),
      m_size(encodedLength(m_plain->size()))
{
}

std::string VUKSoapBase64Encoder::failure() const
{
    return m_failure;
}

bool VUKSoapBase64Encoder::encodeBlockAt(std::size_t offset)
{
    // With 6 plain bytes a block, a text block has 8 characters: offset 17 falls in block 2, which
    // starts at plain byte 12 and text offset 16.
    const std::size_t textBlock = m_blockSize / 3 * 4;
    const std::size_t block = offset / textBlock;
    const std::size_t plainStart = block * m_blockSize;
    const std::size_t wanted = std::min(m_blockSize, m_plain->size() - plainStart);
    m_bytes.resize(wanted);
    std::size_t got = 0;
    // The plain source may deliver less than asked, so reading goes on until the block is full;
    // only a count of 0 ends it as a failure.
    while (got < wanted) {
        const std::size_t count = m_plain->read(plainStart + got, m_bytes.data() + got, wanted - got);
        if (count == 0) {
            m_failure = m_plain->failure();
            if (m_failure.empty())
                m_failure = "The data to send ended early.";
            // Empty text makes the next read() see no held block and try again.
            m_text.clear();
            return false;
        }
        got += count;
    }
    m_text.clear();
    appendEncoded(std::string_view(m_bytes.data(), wanted), m_text);
    m_textStart = block * textBlock;
    return true;
}

std::size_t VUKSoapBase64Encoder::read(std::size_t offset, char *destination, std::size_t capacity)
{
    std::size_t copied = 0;
    while (copied < capacity && offset < m_size) {
        const bool held = offset >= m_textStart && offset < m_textStart + m_text.size();
        if (!held && !encodeBlockAt(offset))
            break;
        const std::size_t from = offset - m_textStart;
        const std::size_t count = std::min(m_text.size() - from, capacity - copied);
        std::memcpy(destination + copied, m_text.data() + from, count);
        copied += count;
        offset += count;
    }
    return copied;
}

void VUKSoapBase64Encoder::appendEncoded(std::string_view plain, std::string &out)
{
    using VUKSoapBase64Alphabet::kAlphabet;
    const std::size_t start = out.size();
    out.resize(start + encodedLength(plain.size()));
    char *write = out.data() + start;
    // Unsigned bytes keep values above 0x7F from being sign-extended into the other bits.
    const auto *in = reinterpret_cast<const unsigned char *>(plain.data());
    std::size_t remaining = plain.size();
    for (; remaining >= 3; remaining -= 3, in += 3, write += 4) {
        const std::uint32_t bits = std::uint32_t(in[0]) << 16 | std::uint32_t(in[1]) << 8 | in[2];
        write[0] = kAlphabet[bits >> 18];
        write[1] = kAlphabet[bits >> 12 & 0x3F];
        write[2] = kAlphabet[bits >> 6 & 0x3F];
        write[3] = kAlphabet[bits & 0x3F];
    }
    // One byte left gives two characters and "==", two give three and "=": the single byte 0x41
    // becomes "QQ==".
    if (remaining > 0) {
        const std::uint32_t bits = std::uint32_t(in[0]) << 16 | (remaining == 2 ? std::uint32_t(in[1]) << 8 : 0);
        write[0] = kAlphabet[bits >> 18];
        write[1] = kAlphabet[bits >> 12 & 0x3F];
        write[2] = remaining == 2 ? kAlphabet[bits >> 6 & 0x3F] : '=';
        write[3] = '=';
    }
}
