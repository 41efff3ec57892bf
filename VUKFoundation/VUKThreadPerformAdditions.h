#pragma once

#include <functional>

class QThread;

// Runs work on another thread's event loop.
namespace VUKThreadPerformAdditions {

// Queues `block` on the event loop of `thread` (the main thread or a QThread
// that runs an event loop). With `waitUntilDone` the caller waits until the
// block has run; called so on `thread` itself, the block runs at once. Without
// it the call returns at once, and the block runs when the target's loop next
// processes events (also when that is the caller's own thread). A thread that
// has no running event loop never runs the block; waiting for it would never
// end, so nothing is queued when `thread` is null or not running. Waiting from
// a thread that the target is itself blocked on deadlocks, as with any
// blocking hop.
void performBlock(std::function<void()> block, QThread *thread, bool waitUntilDone);

} // namespace VUKThreadPerformAdditions
