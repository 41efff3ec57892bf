/*
 * Exercises hops between the main thread and workers. Work is either queued for the event loop or,
 * with the waiting flag, finished before the call returns. Where a worker depends on the main
 * thread, the test runs an event loop there to serve it.
 */
#include "VUKMainThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

TEST(VUKMainThreadTest, HopsToTheWorkerPoolAndBackToTheMainThread)
{
    ASSERT_TRUE(VUKMainThread::isMainThread());
    QThread *main = QThread::currentThread();
    QThread *worker = nullptr;
    QThread *back = nullptr;
    QEventLoop loop;
    VUKMainThread::performInBackground([&] {
        worker = QThread::currentThread();
        EXPECT_FALSE(VUKMainThread::isMainThread());
        VUKMainThread::async([&] {
            back = QThread::currentThread();
            loop.quit();
        });
    });
    // If a hop is lost, the loop ends after five seconds and the checks below fail instead of the
    // test hanging.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_NE(worker, nullptr);
    EXPECT_NE(worker, main);
    EXPECT_EQ(back, main);
}

TEST(VUKMainThreadTest, WaitingHopRunsBeforeReturning)
{
    // On the main thread a waiting hop runs at once.
    bool ran = false;
    VUKMainThread::perform([&] { ran = true; }, true);
    EXPECT_TRUE(ran);

    // From a worker it blocks until the main thread has run the work.
    std::atomic<bool> sawResult{false};
    std::unique_ptr<QThread> thread(QThread::create([&] {
        // The work writes to the worker's stack, which is sound only because the waiting hop
        // returns after the work has run.
        int value = 0;
        VUKMainThread::perform([&] { value = 7; }, true);
        sawResult = value == 7;
    }));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    thread->wait();
    EXPECT_TRUE(sawResult.load());
}

TEST(VUKMainThreadTest, QueuedHopRunsLater)
{
    bool ran = false;
    VUKMainThread::async([&] { ran = true; });
    EXPECT_FALSE(ran) << "queued work waits for the event loop";
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}
