#pragma once

#include "VUKSoapCancelFlag.h"

#include <atomic>
#include <memory>
#include <mutex>

// The cancel flag a facade hands each SOAP call it starts. cancel() raises
// the flag of every call under way and of every call started after it, which
// is then not sent, until rearm() lowers it for the calls that come later;
// invalidate() raises it for good (the program's end), and rearm() then does
// nothing. A raised flag ends a call's transfer within about a second, as
// cancelled. Any thread.
class VUKWCallCancellation {
public:
    // The flag of a call that starts now; raised when it is not to be sent.
    VUKSoapCancelFlag flag() const;
    void cancel();
    void rearm();
    void invalidate();

private:
    mutable std::mutex m_mutex;
    // Replaced, never lowered: a call keeps the flag it started with.
    std::shared_ptr<std::atomic<bool>> m_flag = std::make_shared<std::atomic<bool>>(false);
    bool m_invalidated = false;
};
