#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Gives the keyboard back, when a panel inside a window closes, to the widget
// that had it when the panel opened. A window of its own (a dialog, a sheet,
// a message box) needs no such help: its parent window keeps its focus
// widget and gets the keyboard back with the activation. A panel that hides
// inside its window would instead pass the keyboard on to the next widget in
// the Tab chain, wherever that is.
//
// Watches `panel` (its parent): shown, it remembers the window's focus widget
// outside the panel; hidden while the keyboard is inside it, whichever way it
// was closed, it gives the keyboard to that widget, or, when that one is gone,
// hidden or disabled, to the one `fallback` answers (none: Qt's own choice).
// Whatever is to take the keyboard must be shown before the panel hides.
class VUKKeyboardReturn : public QObject {
    Q_OBJECT

public:
    using Fallback = std::function<QWidget *()>;

    explicit VUKKeyboardReturn(QWidget *panel, Fallback fallback = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *panel() const;
    // The widget that gets the keyboard back when the panel closes now; null when none.
    QWidget *returnTarget() const;
    bool takesKeyboard(const QWidget *widget) const;

    QPointer<QWidget> m_left; // had the keyboard when the panel opened
    Fallback m_fallback;
};
