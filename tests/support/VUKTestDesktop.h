#pragma once

#include <QString>

#include <optional>

class QProcess;

// The desktop as a program under test meets it, for tests that start a
// program as a separate process: the top-level windows of the X display the
// test runs on (tests registered with XVFB), seen as a user sees them, by
// title, through `xwininfo`; and desktop entries.
namespace VUKTestDesktop {

// What the display says of one top-level window.
struct Window {
    QString title;
    QString instanceName; // WM_CLASS, first part
    QString className; // WM_CLASS, second part: what desktop entries match
};

// The shown window named `title`, or one named "(n) title" (the main window's
// title carries the unread-feedback count in front); nothing when none is.
std::optional<Window> find(const QString &title);

// Waits (a minute at most) for the window named `title` while `program` runs.
std::optional<Window> waitFor(const QProcess &program, const QString &title);

// The value of `key` in the group "Desktop Entry" of the desktop entry
// `file` (a null string when the file or the key is missing).
QString desktopEntryValue(const QString &file, const QString &key);

} // namespace VUKTestDesktop
