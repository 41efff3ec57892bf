#pragma once

#include <chrono>
#include <cstdint>

// The idle timeout of one transfer: "no byte for that long", never a limit
// on the whole transfer and never an average. It ends a transfer only once
// the limit has passed without a byte moving either way since the last one
// did, so a long reply that keeps moving, however slowly, is read whole, and
// a reply that stops after a burst is cut on time (libcurl's low-speed limit
// averages over the last seconds and would let it hang on for several).
//
// Fed from libcurl's progress function, which libcurl calls at least once a
// second while a transfer runs, connecting included: a cut comes at most
// about a second late. One transfer's alone, on the thread that runs it.
class VUKWTransferIdleTimeout {
public:
    // Starts watching a new transfer.
    void start(std::chrono::seconds limit);
    // The bytes received and sent so far, as the progress function tells
    // them; false once none moved for the limit.
    bool keepGoing(std::int64_t received, std::int64_t sent);
    // Whether the transfer was cut for moving no byte.
    bool timedOut() const { return m_timedOut; }

private:
    std::chrono::steady_clock::duration m_limit{};
    std::chrono::steady_clock::time_point m_lastProgress;
    std::int64_t m_bytesMoved = 0;
    bool m_timedOut = false;
};
