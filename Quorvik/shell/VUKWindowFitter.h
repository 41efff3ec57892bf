#pragma once

#include <QObject>

class QWidget;

// Keeps the program's dialogs, sheets, message boxes and panels on the
// screen and makes them look like dialogs: each is placed by
// VUKWindowPlacement when it shows (centred over its owner, wholly within
// the work area) and moved back into the work area when it grows; its title
// bar offers close only, no minimize or maximize. The main window is left
// to itself. Installed once on the application object; it owns nothing.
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
    static void fit(QWidget *window, bool placeAnew);
};
