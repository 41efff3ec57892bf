#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// Serialised bytes kept as a sequence of pieces: small writes are copied into
// pieces of its own, large blocks (the text of a data source holding a base64
// upload) are only referenced, so a big message is not copied once more on its
// way to the transport. Referenced bytes must outlive the chunks.
class VUKSoapByteChunks {
public:
    VUKSoapByteChunks() = default;
    // A copy would reference the pieces the original owns; moving keeps them.
    VUKSoapByteChunks(const VUKSoapByteChunks &) = delete;
    VUKSoapByteChunks &operator=(const VUKSoapByteChunks &) = delete;
    VUKSoapByteChunks(VUKSoapByteChunks &&) = default;
    VUKSoapByteChunks &operator=(VUKSoapByteChunks &&) = default;

    void append(std::string_view bytes);
    void appendBorrowed(std::string_view bytes);

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    // Copies up to `capacity` bytes starting at `offset` into `destination` and
    // answers how many were copied (0 at the end): the shape of a streaming
    // upload's read callback.
    std::size_t read(std::size_t offset, char *destination, std::size_t capacity) const;
    // All bytes in one string (for tests and small messages).
    std::string toString() const;

private:
    // The pieces in order; the last one may be the growing tail.
    std::vector<std::string_view> pieces() const;
    void sealTail();

    std::deque<std::string> m_owned; // stable element addresses
    std::vector<std::string_view> m_sealed;
    std::string m_tail;
    std::size_t m_size = 0;
};
