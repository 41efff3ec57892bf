#include "VUKSharedWindows.h"

#include "VUKMainThread.h"

#include <QCoreApplication>

namespace VUKSharedWindows {

QWidget *obtain(QPointer<QWidget> &slot, const std::function<QWidget *()> &make)
{
    QWidget *window = nullptr;
    // The slots are touched on the main thread only.
    VUKMainThread::perform(
        [&] {
            if (!slot)
                slot = make();
            window = slot;
        },
        true);
    return window;
}

void release(QPointer<QWidget> &slot)
{
    VUKMainThread::perform(
        [&] {
            if (QWidget *window = slot) {
                slot = nullptr;
                window->close();
                delete window;
            }
        },
        true);
}

void releaseOnQuit(QObject *context, const std::function<void()> &release)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, context, release);
}

} // namespace VUKSharedWindows
