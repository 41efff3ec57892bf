/*
 * Exercises VUKAsyncWork with real worker threads: first rounds begun with start, then the single
 * calls runThen, later, detach and onMainThreadAndWait. Finishes and deliveries reach the main
 * thread through its events, so the tests run on that thread and must process events before they
 * look for a result. Semaphores hold a worker back or report how far it has come, which settles
 * the order of steps that would otherwise race.
 */
#include "VUKAsyncWork.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <semaphore>

namespace {

// Runs the main thread's events until `done` answers true or two seconds pass.
bool spinUntil(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more after the loop, so a condition that comes true in the last round of events
    // still counts.
    return done();
}

// Lets events run for a while, for checks that something does not happen.
void spinFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(VUKAsyncWork, WorkRunsOffTheMainThreadAndTheFinishOnIt)
{
    VUKAsyncWork cycle;
    // Atomic because the worker writes it; finishThread is plain because the finish and the checks
    // share the main thread.
    std::atomic<QThread *> workThread{nullptr};
    QThread *finishThread = nullptr;
    cycle.start(
        [&] {
            workThread = QThread::currentThread();
            return true;
        },
        [&] { finishThread = QThread::currentThread(); });
    // Holds however quick the worker is: the finish needs this thread's events, and none have been
    // processed since start.
    EXPECT_TRUE(cycle.isFinishPending());
    ASSERT_TRUE(spinUntil([&] { return finishThread != nullptr; }));
    EXPECT_NE(workThread.load(), QCoreApplication::instance()->thread());
    EXPECT_EQ(finishThread, QCoreApplication::instance()->thread());
    EXPECT_FALSE(cycle.isFinishPending());
}

TEST(VUKAsyncWork, MissingWorkStillFinishes)
{
    VUKAsyncWork cycle;
    int finishes = 0;
    // Missing work counts as work that answered true, so its finish is still due.
    cycle.start(nullptr, [&] { ++finishes; });
    ASSERT_TRUE(spinUntil([&] { return finishes == 1; }));
    cycle.start([] { return true; }, nullptr); // no finishing step: nothing happens
    spinFor(50);
    EXPECT_EQ(finishes, 1);
}

TEST(VUKAsyncWork, PausedWorkRunsNoFinishUntilANewRoundFinishes)
{
    VUKAsyncWork cycle;
    std::atomic<int> works{0};
    int finishes = 0;
    cycle.start(
        [&] {
            ++works;
            return false;
        },
        [&] { ++finishes; });
    // The counter reaches 1 before the work has returned its answer, so the wait also asks for the
    // pending finish to be gone.
    ASSERT_TRUE(spinUntil([&] { return works == 1 && !cycle.isFinishPending(); }));
    spinFor(30);
    EXPECT_EQ(finishes, 0);
    cycle.start([] { return true; }, [&] { ++finishes; });
    ASSERT_TRUE(spinUntil([&] { return finishes == 1; }));
}

TEST(VUKAsyncWork, ACancelBeforeTheFinishIsDeliveredKeepsItFromRunning)
{
    VUKAsyncWork cycle;
    std::binary_semaphore workDone{0};
    bool finished = false;
    cycle.start(
        [&] {
            workDone.release();
            return true;
        },
        [&] { finished = true; });
    // The finish is queued behind this; the cancel comes first.
    workDone.acquire();
    // The semaphore is released before the work returns, so this gives the worker time to queue
    // its finish. Sleeping processes no events, so the finish cannot run before the cancel.
    QThread::msleep(20);
    cycle.cancelFinish();
    spinFor(50);
    EXPECT_FALSE(finished);
}

TEST(VUKAsyncWork, TheFinishRunsAtMostOnceAndNeverAfterItsOwnerWent)
{
    int finishes = 0;
    std::binary_semaphore release{0};
    {
        auto cycle = std::make_unique<VUKAsyncWork>();
        cycle->start(
            [&] {
                release.acquire();
                return true;
            },
            [&] { ++finishes; });
        // The work is held until the next line, so a destructor that waited for it would hang
        // here. The semaphore and the counter stand outside the block because the work outlives
        // cycle.
        cycle.reset(); // gone while its work still runs
        release.release();
    }
    spinFor(50);
    EXPECT_EQ(finishes, 0);

    // A second round started while the first one's finish is queued: only the
    // newer round's finish runs.
    VUKAsyncWork cycle;
    std::binary_semaphore firstDone{0};
    QStringList order;
    cycle.start(
        [&] {
            firstDone.release();
            return true;
        },
        [&] { order.append(QStringLiteral("first")); });
    firstDone.acquire();
    QThread::msleep(20);
    cycle.start([] { return true; }, [&] { order.append(QStringLiteral("second")); });
    ASSERT_TRUE(spinUntil([&] { return !order.isEmpty(); }));
    // The wait above ends at the first entry; these further events give a late "first" the chance
    // to show up.
    spinFor(30);
    EXPECT_EQ(order, QStringList({QStringLiteral("second")}));
}

TEST(VUKAsyncWork, AResultIsDeliveredOnTheMainThreadOnlyWhileItsReceiverLives)
{
    struct Run {
        const char *why;
        bool receiverGoes;
    };
    for (const Run &run : {Run{"the receiver stays", false}, Run{"the receiver goes first", true}}) {
        SCOPED_TRACE(run.why);
        auto receiver = std::make_unique<QObject>();
        std::binary_semaphore release{0};
        std::atomic<QThread *> workThread{nullptr};
        QThread *deliverThread = nullptr;
        QString delivered;
        VUKAsyncWork::runThen(
            receiver.get(),
            [&] {
                release.acquire();
                workThread = QThread::currentThread();
                return QStringLiteral("page.html");
            },
            [&](const QString &result) {
                deliverThread = QThread::currentThread();
                delivered = result;
            });
        // The work is still held at the semaphore, so the receiver is gone before there is a
        // result to deliver.
        if (run.receiverGoes)
            receiver.reset();
        release.release();
        // The work is done and its delivery queued; the events run it.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        // Checked in both runs: the work is carried out even when its receiver has gone, and only
        // the delivery is dropped.
        EXPECT_NE(workThread.load(), QCoreApplication::instance()->thread());
        if (run.receiverGoes) {
            EXPECT_EQ(deliverThread, nullptr);
            EXPECT_TRUE(delivered.isNull());
        } else {
            EXPECT_EQ(deliverThread, QCoreApplication::instance()->thread());
            EXPECT_EQ(delivered, QStringLiteral("page.html"));
        }
    }
}

TEST(VUKAsyncWork, AStepQueuedFromAWorkerRunsOnTheMainThreadOnlyWhileItsReceiverLives)
{
    struct Run {
        const char *why;
        bool weakReference; // the receiver marks its lifetime with a weak reference, not as a QObject
        bool receiverGoes;
    };
    for (const Run &run : {Run{"an object that stays", false, false}, Run{"an object that goes first", false, true},
             Run{"a lifetime that stays", true, false}, Run{"a lifetime that goes first", true, true}}) {
        SCOPED_TRACE(run.why);
        // Both kinds of receiver are made in each run, but only the one that weakReference picks
        // is handed to later.
        auto object = std::make_unique<QObject>();
        auto lifetime = std::make_shared<int>(0);
        QThread *stepThread = nullptr;
        std::binary_semaphore queued{0};
        VUKAsyncWork::detach([&] {
            const auto step = [&] { stepThread = QThread::currentThread(); };
            if (run.weakReference)
                VUKAsyncWork::later(std::weak_ptr<int>(lifetime), step);
            else
                VUKAsyncWork::later(object.get(), step);
            queued.release();
        });
        queued.acquire();
        // The step is queued by now but cannot have run, as this thread has processed no events
        // since. The receiver thus goes between queuing and running, not before the work ends as
        // in the test above.
        if (run.receiverGoes) {
            object.reset();
            lifetime.reset();
        }
        QCoreApplication::processEvents();
        if (run.receiverGoes)
            EXPECT_EQ(stepThread, nullptr);
        else
            EXPECT_EQ(stepThread, QCoreApplication::instance()->thread());
    }
}

TEST(VUKAsyncWork, AWorkerWaitsForItsStepOnTheMainThread)
{
    std::atomic<QThread *> stepThread{nullptr};
    std::atomic<bool> workerSawStep{false};
    std::atomic<bool> workerDone{false};
    VUKAsyncWork::detach([&] {
        // Blocks the worker until the main thread processes events, which spinUntil does below; if
        // the main thread waited on a semaphore instead, neither would get any further.
        VUKAsyncWork::onMainThreadAndWait([&] { stepThread = QThread::currentThread(); });
        // Read as soon as the call returns, so a call that came back before its step ran could be
        // caught with a null thread here.
        workerSawStep = stepThread.load() != nullptr;
        // Set last, so that once the main thread sees it, workerSawStep has its final value.
        workerDone = true;
    });
    ASSERT_TRUE(spinUntil([&] { return workerDone.load(); }));
    EXPECT_TRUE(workerSawStep.load());
    EXPECT_EQ(stepThread.load(), QCoreApplication::instance()->thread());
}

} // namespace
