/*
 * Spots a stalled transfer by comparing the total of bytes moved with the total at the previous
 * call; start must run before the first keepGoing.
 */
#include "VUKWTransferIdleTimeout.h"

void VUKWTransferIdleTimeout::start(std::chrono::seconds limit)
{
    m_limit = limit;
    m_lastProgress = std::chrono::steady_clock::now();
    m_bytesMoved = 0;
    m_timedOut = false;
}

bool VUKWTransferIdleTimeout::keepGoing(std::int64_t received, std::int64_t sent)
{
    const auto now = std::chrono::steady_clock::now();
    if (received + sent != m_bytesMoved) {
        m_bytesMoved = received + sent;
        m_lastProgress = now;
        return true;
    }
    m_timedOut = now - m_lastProgress >= m_limit;
    return !m_timedOut;
}
