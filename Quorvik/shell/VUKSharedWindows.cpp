/*
 * Creates and deletes windows held in the callers' slots, always through onMainThreadAndWait();
 * the wait is also what lets the lambdas use locals by reference.
 */
#include "VUKSharedWindows.h"

#include "VUKAsyncWork.h"

#include <QCoreApplication>

namespace VUKSharedWindows {

QWidget *obtain(QPointer<QWidget> &slot, const std::function<QWidget *()> &make)
{
    QWidget *window = nullptr;
    // The slots are touched on the main thread only.
    VUKAsyncWork::onMainThreadAndWait([&] {
        if (!slot)
            slot = make();
        window = slot;
    });
    return window;
}

void release(QPointer<QWidget> &slot)
{
    VUKAsyncWork::onMainThreadAndWait([&] {
        if (QWidget *window = slot) {
            // Emptied before close(), so code that runs while the window closes finds no window in
            // the slot.
            slot = nullptr;
            window->close();
            delete window;
        }
    });
}

void releaseOnQuit(QObject *context, const std::function<void()> &release)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, context, release);
}

} // namespace VUKSharedWindows
