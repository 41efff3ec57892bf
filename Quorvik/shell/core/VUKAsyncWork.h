#pragma once

#include "VUKMainThread.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

// One round of slow work with a wait indicator: the work runs on the worker
// pool, never on the main thread; then the finishing step runs on the main
// thread, at most once per round. The work answers whether the round is
// finished (true) or paused (false: no finishing step; the owner starts a new
// round later). cancelFinish() keeps a finishing step that has not run yet
// from running, whatever the work answers; so does destroying this object.
// A new round forgets whatever was still pending of the one before.
//
// start(), cancelFinish() and destruction belong to the main thread.
//
// runThen() is the one-off form that carries a result: `work` runs on the
// worker pool, its result goes to `deliver` on the main thread, and is
// dropped when `receiver` is gone by then. later() queues a step on the main
// thread from any thread, dropped the same way; detach() runs work that
// answers nobody; onMainThreadAndWait() blocks a worker until a step has run
// on the main thread. A receiver is a QObject (a plain or guarded pointer) or
// a weak reference to whatever marks its owner's lifetime.
class VUKAsyncWork {
public:
    using Work = std::function<bool()>;
    using Finish = std::function<void()>;

    VUKAsyncWork();
    ~VUKAsyncWork();
    VUKAsyncWork(const VUKAsyncWork &) = delete;
    VUKAsyncWork &operator=(const VUKAsyncWork &) = delete;

    // An empty `work` is skipped and the round finishes; an empty `finish` does nothing when it is due.
    void start(Work work, Finish finish);
    void cancelFinish();
    // Whether the finishing step of the current round is still to run.
    bool isFinishPending() const;

    // `work` (no argument, answering a copyable result) must not touch the
    // receiver; `deliver` takes the result and runs on the main thread only
    // while `receiver` exists.
    template<typename Receiver, typename Work, typename Deliver>
    static void runThen(const Receiver &receiver, Work work, Deliver deliver)
    {
        VUKMainThread::performInBackground(
            [alive = watch(receiver), work = std::move(work), deliver = std::move(deliver)] {
                VUKMainThread::async([alive, deliver, result = work()]() mutable {
                    if (isAlive(alive))
                        deliver(std::move(result));
                });
            });
    }

    // Queues `step` (copyable, no argument) on the main thread, behind the
    // events already pending; it runs only while `receiver` exists.
    template<typename Receiver, typename Step> static void later(const Receiver &receiver, Step step)
    {
        VUKMainThread::async([alive = watch(receiver), step = std::move(step)]() mutable {
            if (isAlive(alive))
                step();
        });
    }

    // Runs `work` on the worker pool; nothing comes back from it.
    static void detach(std::function<void()> work);

    // Runs `step` on the main thread and returns once it has run; on the main
    // thread it runs at once.
    static void onMainThreadAndWait(std::function<void()> step);

private:
    static QPointer<QObject> watch(QObject *receiver) { return receiver; }
    template<typename T> static QPointer<T> watch(const QPointer<T> &receiver) { return receiver; }
    template<typename T> static std::weak_ptr<T> watch(const std::weak_ptr<T> &receiver) { return receiver; }
    template<typename T> static bool isAlive(const QPointer<T> &receiver) { return !receiver.isNull(); }
    template<typename T> static bool isAlive(const std::weak_ptr<T> &receiver) { return !receiver.expired(); }

    struct Shared {
        std::atomic<std::uint64_t> round{0};
        // The round whose finishing step is still to run; 0 for none.
        std::atomic<std::uint64_t> pendingFinish{0};
    };
    std::shared_ptr<Shared> m_shared;
};
