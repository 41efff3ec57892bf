#pragma once

#include <functional>

// Hops between the main (GUI) thread and the global worker pool. The main
// thread is the thread of the Qt application object.
namespace VUKMainThread {

bool isMainThread();

// Runs `work` on the main thread: queued behind pending events, or at once when
// called on the main thread with `waitUntilDone`. With `waitUntilDone` the call
// returns after `work` has run. Without an application object `work` runs on
// the calling thread.
void perform(std::function<void()> work, bool waitUntilDone = false);

// Queues `work` on the main thread and returns at once.
inline void async(std::function<void()> work)
{
    perform(std::move(work), false);
}

// Runs `work` on the process-wide pool of worker threads.
void performInBackground(std::function<void()> work);

} // namespace VUKMainThread
