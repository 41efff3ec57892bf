#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <atomic>
#include <thread>

// Runs `work` on a worker thread while the calling (main) thread serves
// events, as a modal window does while its work runs; returns when the work
// has ended.
template<typename Work> void runServingEvents(Work work)
{
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    worker.join();
}

// Serves events until `done` holds or `milliseconds` passed; whether it holds.
template<typename Condition> bool serveEventsUntil(Condition done, int milliseconds = 10'000)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}
