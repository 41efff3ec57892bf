#pragma once

#include "VUKTestEvents.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

// Serves events until `window` (the window of the widget given) is the
// application's active window, the one whose focus widget the keyboard's
// next key reaches, or `milliseconds` passed; whether it is. False when the
// window went meanwhile.
//
// A window that opens or closes hands the keyboard over only when the window
// system answers, a turn of the event loop or more later, and later still on
// a busy machine: a test presses its next key after this has said yes,
// never right after the window came or went.
inline bool waitForKeyboardWindow(QWidget *window, int milliseconds = 10'000)
{
    const QPointer<QWidget> wanted = window ? window->window() : nullptr;
    return serveEventsUntil([&wanted] { return wanted && QApplication::activeWindow() == wanted; }, milliseconds);
}
