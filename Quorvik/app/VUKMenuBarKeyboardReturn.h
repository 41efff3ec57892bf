#pragma once

#include <QObject>
#include <QPointer>

class QMenu;
class QMenuBar;
class QWidget;

// Escape in a menu of the menu bar closes the menu and gives the keyboard
// back to the widget that had it before the menu bar took it (Alt+letter,
// or Alt alone and an arrow), with one key. Left alone, Qt's menu bar would
// keep the keyboard after the menu closes, its title highlighted until a
// second Escape: a keyer typing on would lose the letters to it, or open the
// menu a letter names.
//
// Escape from a menu opened with the mouse closes it as before; the
// keyboard never left its widget. Everything else of the menu bar stays Qt's:
// the arrows between the menus, Alt+letter, Escape on the bar itself, the
// items' keys.
class VUKMenuBarKeyboardReturn : public QObject {
    Q_OBJECT

public:
    // Watches the menus `bar` holds now; lives as long as `bar`.
    explicit VUKMenuBarKeyboardReturn(QMenuBar *bar);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMenuBar *bar() const;
    void closeAndGiveBack(QMenu *menu);

    QPointer<QWidget> m_left; // had the keyboard when the menu bar took it
};
