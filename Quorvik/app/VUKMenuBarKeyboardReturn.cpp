#include "VUKMenuBarKeyboardReturn.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

VUKMenuBarKeyboardReturn::VUKMenuBarKeyboardReturn(QMenuBar *bar) : QObject(bar)
{
    for (QAction *title : bar->actions()) {
        if (QMenu *menu = title->menu())
            menu->installEventFilter(this);
    }
    // The menu bar takes the keyboard for itself when a key opens it, and
    // only then; a menu opened with the mouse leaves the keyboard where it is.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (now == this->bar())
            m_left = old && old->window() == now->window() ? old : nullptr;
    });
}

QMenuBar *VUKMenuBarKeyboardReturn::bar() const
{
    return static_cast<QMenuBar *>(parent());
}

bool VUKMenuBarKeyboardReturn::eventFilter(QObject *watched, QEvent *event)
{
    auto *menu = qobject_cast<QMenu *>(watched);
    if (!menu || event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
        return false;
    closeAndGiveBack(menu);
    return true;
}

void VUKMenuBarKeyboardReturn::closeAndGiveBack(QMenu *menu)
{
    // Hidden, the menu ends the bar's pop-up; the menu's own Escape would
    // instead hand the keyboard to the bar's titles.
    menu->hide();
    QMenuBar *bar = this->bar();
    if (!bar->hasFocus())
        return;
    QWidget *left = m_left;
    m_left = nullptr;
    // Losing the keyboard, the bar leaves its keyboard mode and drops its highlight.
    if (left && left->isVisible() && left->isEnabled() && left->window() == bar->window())
        left->setFocus(Qt::MenuBarFocusReason);
    else
        bar->clearFocus();
}
