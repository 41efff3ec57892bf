#pragma once

#include <cstddef>
#include <string>

// Bytes of a length known up front that are made when they are asked for
// instead of being held: the base64 text of a file that a request body
// carries, read from the file while the transport sends it. A request body
// asks in order and may go back to an earlier offset (a transfer that is
// started again), so a source answers any offset below its size.
class VUKSoapByteSource {
public:
    virtual ~VUKSoapByteSource();

    // The exact number of bytes, fixed before the first read.
    virtual std::size_t size() const = 0;
    // Copies up to `capacity` bytes from `offset` into `destination` and
    // answers how many. Fewer than min(capacity, size() - offset) only when
    // the bytes cannot be made; failure() then says why.
    virtual std::size_t read(std::size_t offset, char *destination, std::size_t capacity) = 0;
    // Why a read fell short, in a sentence for logs and messages; empty while none did.
    virtual std::string failure() const = 0;

    // Appends all its bytes to `out` (those made before a failure).
    void appendTo(std::string &out);
};
