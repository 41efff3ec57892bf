#pragma once

#include <QObject>

class QWidget;
class QWindow;

// Keeps the program's dialogs, sheets, message boxes and panels on the
// screen and makes them look like dialogs: each is placed by
// VUKWindowPlacement when it shows (centred over its owner, wholly within
// the work area) and moved back into the work area when it grows; it is
// owned by its parent's window (or the main window when it has no parent),
// so that the window manager keeps it with that window, and its title bar
// offers close only, no minimize or maximize. The main window is left to
// itself. Installed once on the application object; it owns nothing.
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
    static void fit(QWidget *window, bool placeAnew);
};
