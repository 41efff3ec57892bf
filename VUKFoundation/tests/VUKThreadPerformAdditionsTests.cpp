/*
 * Exercises performBlock() in its waiting and queued forms: to a worker, back to the main thread,
 * onto the calling thread, and onto targets that cannot run a block. The tests treat the thread
 * that runs them as the main thread, and blocks queued to it run only while spinUntil() or
 * processEvents() turns its event loop.
 */
#include "VUKThreadPerformAdditions.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>

using VUKThreadPerformAdditions::performBlock;

namespace {

// A worker thread running its own event loop, stopped and joined at the end.
class Worker {
public:
    Worker() { m_thread.start(); }
    ~Worker()
    {
        m_thread.quit();
        // A QThread must not be destroyed while it still runs, so the destructor blocks here until
        // the loop has ended.
        m_thread.wait();
    }
    QThread *thread() { return &m_thread; }

private:
    QThread m_thread;
};

// Runs the main thread's event loop until `done` or five seconds have passed.
void spinUntil(const std::atomic<bool> &done)
{
    QEventLoop loop;
    QTimer poll;
    // Setting the flag wakes no event loop, so a 1 ms timer looks at it from inside the loop.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done)
            loop.quit();
    });
    poll.start(1);
    // Bounds the wait, so that a lost hop shows up as a failed check on the flag and not as a
    // hang.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

TEST(VUKThreadPerformAdditionsTest, WaitingHopToAWorkerRunsThereBeforeReturning)
{
    Worker worker;
    QThread *ranOn = nullptr;
    int value = 0;
    // The block writes plain locals by reference; this is sound only because a waiting call
    // returns after the block has run.
    performBlock(
        [&] {
            ranOn = QThread::currentThread();
            value = 42;
        },
        worker.thread(), true);
    EXPECT_EQ(ranOn, worker.thread());
    EXPECT_EQ(value, 42);
}

TEST(VUKThreadPerformAdditionsTest, WorkerHopsBackToTheMainThread)
{
    Worker worker;
    QThread *main = QThread::currentThread();
    std::atomic<bool> done{false};
    QThread *backOn = nullptr;
    QThread *waitedOn = nullptr;
    bool waitedBlockRanFirst = false;
    // This outer hop must be queued. Its block waits for the main thread, which could not serve it
    // while blocked here itself, and both threads would hang.
    performBlock(
        [&] {
            // Waiting: the worker continues only after the main thread ran it.
            bool ran = false;
            performBlock(
                [&] {
                    waitedOn = QThread::currentThread();
                    ran = true;
                },
                main, true);
            waitedBlockRanFirst = ran;
            performBlock(
                [&] {
                    backOn = QThread::currentThread();
                    // Set last, so that the other results are already written when spinUntil()
                    // sees the flag.
                    done = true;
                },
                main, false);
        },
        worker.thread(), false);
    spinUntil(done);
    EXPECT_TRUE(done);
    EXPECT_EQ(waitedOn, main);
    EXPECT_TRUE(waitedBlockRanFirst);
    EXPECT_EQ(backOn, main);
}

TEST(VUKThreadPerformAdditionsTest, HopsToTheCallingThread)
{
    bool ran = false;
    performBlock([&] { ran = true; }, QThread::currentThread(), true);
    EXPECT_TRUE(ran) << "a waiting hop to the own thread runs at once";

    ran = false;
    performBlock([&] { ran = true; }, QThread::currentThread(), false);
    EXPECT_FALSE(ran) << "a queued hop waits for the event loop";
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

TEST(VUKThreadPerformAdditionsTest, ThreadWithoutEventLoopNeverBlocksTheCaller)
{
    // Never started, so it has no event loop to run a block. A waiting call must still return, as
    // it must for a null thread or an empty block.
    QThread stopped;
    bool ran = false;
    performBlock([&] { ran = true; }, &stopped, true);
    performBlock([&] { ran = true; }, &stopped, false);
    performBlock([&] { ran = true; }, nullptr, true);
    performBlock({}, QThread::currentThread(), true);
    // Gives a block that was wrongly queued to this thread its chance to run before the check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

TEST(VUKThreadPerformAdditionsTest, ManyQueuedHopsToAWorkerRunInOrder)
{
    std::vector<int> order;
    {
        Worker worker;
        for (int i = 0; i < 100; ++i)
            performBlock([&order, i] { order.push_back(i); }, worker.thread(), false);
        // A waiting hop queued behind the hundred blocks holds the test until they have run.
        // Without it, the destructor's quit() could end the loop with blocks still pending.
        performBlock([] {}, worker.thread(), true);
    }
    // The worker has been joined by now, so nothing else touches the vector.
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}
