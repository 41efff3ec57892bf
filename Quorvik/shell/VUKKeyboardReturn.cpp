#include "VUKKeyboardReturn.h"

#include <QEvent>
#include <QWidget>

#include <utility>

VUKKeyboardReturn::VUKKeyboardReturn(QWidget *panel, Fallback fallback)
    : QObject(panel), m_fallback(std::move(fallback))
{
    panel->installEventFilter(this);
}

QWidget *VUKKeyboardReturn::panel() const
{
    return static_cast<QWidget *>(parent());
}

bool VUKKeyboardReturn::takesKeyboard(const QWidget *widget) const
{
    return widget && widget->isVisible() && widget->isEnabled() && widget->window() == panel()->window()
        && !panel()->isAncestorOf(widget);
}

QWidget *VUKKeyboardReturn::returnTarget() const
{
    if (takesKeyboard(m_left))
        return m_left;
    QWidget *other = m_fallback ? m_fallback() : nullptr;
    return takesKeyboard(other) ? other : nullptr;
}

bool VUKKeyboardReturn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != parent())
        return false;
    if (event->type() == QEvent::Show) {
        // The window's focus widget, even while another window is active.
        QWidget *focus = panel()->window()->focusWidget();
        if (focus && focus != panel() && !panel()->isAncestorOf(focus))
            m_left = focus;
    } else if (event->type() == QEvent::Hide && panel()->isHidden()) {
        // Closed, not hidden with its window. Sent before Qt moves the
        // keyboard out of a hidden panel: given back here, it stays there.
        QWidget *focus = panel()->window()->focusWidget();
        if (focus && (focus == panel() || panel()->isAncestorOf(focus))) {
            if (QWidget *target = returnTarget())
                target->setFocus(Qt::OtherFocusReason);
        }
        m_left = nullptr;
    }
    return false;
}
