#include "VUKThreadPerformAdditions.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <memory>

namespace VUKThreadPerformAdditions {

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
    // A receiver living on the target thread carries the call there; it
    // deletes itself on that thread once the block has run.
    auto receiver = std::make_unique<QObject>();
    receiver->moveToThread(thread);
    QObject *context = receiver.release();
    QMetaObject::invokeMethod(
        context,
        [context, block = std::move(block)] {
            block();
            context->deleteLater();
        },
        waitUntilDone ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}

} // namespace VUKThreadPerformAdditions
