/*
 * Builds one ordered byte sequence from copied text, borrowed views and byte sources, and reads it
 * back by offset. Copied text gathers in m_tail; adding a borrowed block or a source seals that
 * tail first, which keeps the bytes in the order of the calls.
 */
#include "VUKSoapByteChunks.h"

#include "VUKSoapByteSource.h"

#include <algorithm>
#include <cstring>

std::size_t VUKSoapByteChunks::Piece::size() const
{
    return source ? source->size() : bytes.size();
}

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
    m_sealed.push_back({bytes});
    m_size += bytes.size();
}

void VUKSoapByteChunks::appendSource(std::shared_ptr<VUKSoapByteSource> source)
{
    if (!source || source->size() == 0)
        return;
    sealTail();
    // The piece holds a bare pointer; the entry in m_sources keeps the source alive.
    m_sealed.push_back({{}, source.get()});
    m_size += source->size();
    m_sources.push_back(std::move(source));
}

void VUKSoapByteChunks::sealTail()
{
    if (m_tail.empty())
        return;
    // The view is taken after the move, from the deque's own element, because a short string may
    // store its characters inside the object.
    m_owned.push_back(std::move(m_tail));
    m_tail.clear();
    m_sealed.push_back({m_owned.back()});
}

std::vector<VUKSoapByteChunks::Piece> VUKSoapByteChunks::pieces() const
{
    std::vector<Piece> all = m_sealed;
    // This view is good only until the tail is appended to or sealed.
    if (!m_tail.empty())
        all.push_back({m_tail});
    return all;
}

std::size_t VUKSoapByteChunks::read(std::size_t offset, char *destination, std::size_t capacity) const
{
    std::size_t copied = 0;
    for (const Piece &piece : pieces()) {
        if (copied == capacity)
            break;
        const std::size_t size = piece.size();
        // With pieces of 5 and 10 bytes, offset 7 skips the first and becomes 2 in the second.
        if (offset >= size) {
            offset -= size;
            continue;
        }
        const std::size_t count = std::min(size - offset, capacity - copied);
        if (piece.source) {
            const std::size_t made = piece.source->read(offset, destination + copied, count);
            copied += made;
            if (made < count)
                break; // the source failed: nothing after it may follow
        } else {
            std::memcpy(destination + copied, piece.bytes.data() + offset, count);
            copied += count;
        }
        // Pieces after the first one touched are read from their beginning.
        offset = 0;
    }
    return copied;
}

std::string VUKSoapByteChunks::failure() const
{
    for (const auto &source : m_sources) {
        if (std::string reason = source->failure(); !reason.empty())
            return reason;
    }
    return {};
}

std::string VUKSoapByteChunks::toString() const
{
    std::string all(m_size, '\0');
    // Cuts off the zero filling when a source fell short.
    all.resize(read(0, all.data(), all.size()));
    return all;
}
