#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class VUKSoapByteSource;

// Serialised bytes kept as a sequence of pieces: small writes are copied into
// pieces of its own, large blocks (the text of a data source holding a base64
// upload) are only referenced, so a big message is not copied once more on its
// way to the transport. Referenced bytes must outlive the chunks. A piece may
// also be a byte source (a file's base64 text), read only when the bytes are
// read: its size counts from the start, its bytes are never held.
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
    void appendSource(std::shared_ptr<VUKSoapByteSource> source);

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    // Copies up to `capacity` bytes starting at `offset` into `destination` and
    // answers how many were copied (0 at the end): the shape of a streaming
    // upload's read callback. Fewer bytes than there are only when a source
    // could not make its bytes: failure() says why.
    std::size_t read(std::size_t offset, char *destination, std::size_t capacity) const;
    // The first failure of a source, empty when none failed.
    std::string failure() const;
    // All bytes in one string (for tests and small messages).
    std::string toString() const;

private:
    struct Piece {
        std::string_view bytes;
        VUKSoapByteSource *source = nullptr; // when set, the piece's bytes are its
        std::size_t size() const;
    };
    // The pieces in order; the last one may be the growing tail.
    std::vector<Piece> pieces() const;
    void sealTail();

    std::deque<std::string> m_owned; // stable element addresses
    std::vector<std::shared_ptr<VUKSoapByteSource>> m_sources;
    std::vector<Piece> m_sealed;
    std::string m_tail;
    std::size_t m_size = 0;
};
