#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

// Windows the application keeps once for the whole process (the About panel,
// the handwriting palette, the validation notice). Each is made on the main
// thread at its first request, whichever thread asks: a request from another
// thread waits for the main thread (which must not itself be waiting for the
// asking thread), so two requests never make two windows.
namespace VUKSharedWindows {

// The window in `slot`, made by `make` (on the main thread) when the slot is empty.
QWidget *obtain(QPointer<QWidget> &slot, const std::function<QWidget *()> &make);

template<class T> T *obtain(QPointer<QWidget> &slot, const std::function<T *()> &make)
{
    return static_cast<T *>(obtain(slot, std::function<QWidget *()>([&make]() -> QWidget * { return make(); })));
}

// Closes and deletes the window in `slot` (on the main thread) and empties it.
void release(QPointer<QWidget> &slot);

// Runs `release` when the application is about to quit, unless `context` went first.
void releaseOnQuit(QObject *context, const std::function<void()> &release);

} // namespace VUKSharedWindows
