#include "VUKThreadPerformAdditions.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <memory>

namespace VUKThreadPerformAdditions {

namespace {

// An object living on `thread` that carries a queued call there: the
// application object on the main thread, the thread's event dispatcher on
// another one.
QObject *receiverOn(QThread *thread)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (application && application->thread() == thread)
        return application;
    return QAbstractEventDispatcher::instance(thread);
}

} // namespace

void performBlock(std::function<void()> block, QThread *thread, bool waitUntilDone)
{
    if (!block || !thread)
        return;
    if (waitUntilDone && thread == QThread::currentThread()) {
        block();
        return;
    }
    if (!thread->isRunning())
        return;
    const Qt::ConnectionType type = waitUntilDone ? Qt::BlockingQueuedConnection : Qt::QueuedConnection;
    if (QObject *receiver = receiverOn(thread)) {
        QMetaObject::invokeMethod(receiver, std::move(block), type);
        return;
    }
    // A thread that has only just started may not have made its event
    // dispatcher yet: a receiver of our own, moved there, deletes itself on
    // that thread once the block has run.
    auto owned = std::make_unique<QObject>();
    owned->moveToThread(thread);
    QObject *receiver = owned.release();
    QMetaObject::invokeMethod(
        receiver,
        [receiver, block = std::move(block)] {
            block();
            receiver->deleteLater();
        },
        type);
}

} // namespace VUKThreadPerformAdditions
