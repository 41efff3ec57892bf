/*
 * Hands work to the application object's thread or to Qt's global thread pool, and ignores an
 * empty function.
 */
#include "VUKMainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QThreadPool>

namespace VUKMainThread {

bool isMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void perform(std::function<void()> work, bool waitUntilDone)
{
    if (!work)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        work();
        return;
    }
    if (waitUntilDone) {
        // A blocking queued call from the main thread to itself would wait for ever, so the work
        // runs directly.
        if (QThread::currentThread() == app->thread())
            work();
        else
            QMetaObject::invokeMethod(app, std::move(work), Qt::BlockingQueuedConnection);
        return;
    }
    // Queued even when called on the main thread, so the work waits for the event loop.
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

void performInBackground(std::function<void()> work)
{
    if (work)
        QThreadPool::globalInstance()->start(std::move(work));
}

} // namespace VUKMainThread
