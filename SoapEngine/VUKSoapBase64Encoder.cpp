#include "VUKSoapBase64Encoder.h"

#include "VUKSoapBase64Binary.h"

#include <algorithm>
#include <cstring>

VUKSoapBase64Encoder::VUKSoapBase64Encoder(std::shared_ptr<VUKSoapByteSource> plain, std::size_t blockSize)
    : m_plain(std::move(plain)),
      m_blockSize(std::max<std::size_t>(blockSize / 3 * 3, 3)),
      m_size(VUKSoapBase64Binary::encodedLength(m_plain->size()))
{
}

std::string VUKSoapBase64Encoder::failure() const
{
    return m_failure;
}

bool VUKSoapBase64Encoder::encodeBlockAt(std::size_t offset)
{
    const std::size_t textBlock = m_blockSize / 3 * 4;
    const std::size_t block = offset / textBlock;
    const std::size_t plainStart = block * m_blockSize;
    const std::size_t wanted = std::min(m_blockSize, m_plain->size() - plainStart);
    m_bytes.resize(wanted);
    std::size_t got = 0;
    while (got < wanted) {
        const std::size_t count = m_plain->read(plainStart + got, m_bytes.data() + got, wanted - got);
        if (count == 0) {
            m_failure = m_plain->failure();
            if (m_failure.empty())
                m_failure = "The data to send ended early.";
            m_text.clear();
            return false;
        }
        got += count;
    }
    m_text.clear();
    VUKSoapBase64Binary::appendEncoded(std::string_view(m_bytes.data(), wanted), m_text);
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
