#pragma once

#include <QCoreApplication>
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
