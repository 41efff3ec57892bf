#include "VUKSoapByteChunks.h"

#include <algorithm>
#include <cstring>

void VUKSoapByteChunks::append(std::string_view bytes)
{
    m_tail.append(bytes);
    m_size += bytes.size();
}

void VUKSoapByteChunks::appendBorrowed(std::string_view bytes)
{
    if (bytes.empty())
        return;
    sealTail();
    m_sealed.push_back(bytes);
    m_size += bytes.size();
}

void VUKSoapByteChunks::sealTail()
{
    if (m_tail.empty())
        return;
    m_owned.push_back(std::move(m_tail));
    m_tail.clear();
    m_sealed.push_back(m_owned.back());
}

std::vector<std::string_view> VUKSoapByteChunks::pieces() const
{
    std::vector<std::string_view> all = m_sealed;
    if (!m_tail.empty())
        all.push_back(m_tail);
    return all;
}

std::size_t VUKSoapByteChunks::read(std::size_t offset, char *destination, std::size_t capacity) const
{
    std::size_t copied = 0;
    for (std::string_view piece : pieces()) {
        if (copied == capacity)
            break;
        if (offset >= piece.size()) {
            offset -= piece.size();
            continue;
        }
        const std::size_t count = std::min(piece.size() - offset, capacity - copied);
        std::memcpy(destination + copied, piece.data() + offset, count);
        copied += count;
        offset = 0;
    }
    return copied;
}

std::string VUKSoapByteChunks::toString() const
{
    std::string all;
    all.reserve(m_size);
    for (std::string_view piece : pieces())
        all.append(piece);
    return all;
}
