#pragma once

#include <functional>

// A single-shot timer on the main thread, used and fired there: starting it
// again replaces the pending shot. The application's is a QTimer
// (VUKMainThreadSyncTimer); tests fire it by hand.
class VUKSyncTimer {
public:
    virtual ~VUKSyncTimer() = default;
    // Runs `shot` once after `seconds`, in place of any pending shot.
    virtual void start(int seconds, std::function<void()> shot) = 0;
    // Drops the pending shot, if any.
    virtual void cancel() = 0;
};
