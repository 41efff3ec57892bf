#pragma once

#include <QObject>

class QMargins;
class QMessageBox;
class QWidget;
class QWindow;

// Keeps the program's dialogs, sheets, message boxes and panels on the
// screen and makes them look like dialogs: each is placed by
// VUKWindowPlacement when it shows (centred over its owner, wholly within
// the work area, its frame counted before the window manager has drawn it;
// centred again when it grows before anyone moved it, else moved back into
// the work area); a message box is made as wide as its title and a few
// balanced lines of its explanation need; it is owned by its parent's
// window (or the main window when it has no parent), so that the window
// manager keeps it with that window, and its title bar offers close only,
// no minimize or maximize -- except a window that asks for minimize or
// maximize itself (the page viewer): it stays a window of its own, only
// kept on the screen (VUKWindowPlacement::becomesDialog). The main window is
// left to itself. Installed once on the application object; it owns nothing.
class VUKWindowFitter : public QObject {
    Q_OBJECT

public:
    explicit VUKWindowFitter(QObject *parent = nullptr);

    // Whether `window` is one this fitter looks after.
    static bool isFitted(const QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void makeDialogLike(QWidget *window);
    // The native window that owns `window`: its parent's, else the shown main window's.
    static QWindow *ownerWindow(const QWidget *window);
    // Places `window` anew, or after a change of size keeps it on the screen
    // (centred again when it still stands where it was placed).
    static void fit(QWidget *window, bool placeAnew);
    // The frame `window` has or, before the window manager framed it, will have.
    static QMargins expectedFrame(const QWidget *window);
    // Widens `box` to show its whole title in the window manager's title bar
    // and its explanation in a few lines.
    static void makeRoomForTexts(QMessageBox *box);
};
