/*
 * Watches key events and clicks the focused button when VUKReturnKey::presses() agrees. A key
 * press may come as two events: accepting the ShortcutOverride claims the key, and the KeyPress
 * after it does the click. Both ask pressedButton(), so they follow the same rule.
 */
#include "VUKReturnKeyButtons.h"

#include "VUKReturnKey.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace {

// The button `watched` is when it has the keyboard and Return would press it.
QAbstractButton *pressedButton(QObject *watched, const QKeyEvent &key)
{
    auto *button = qobject_cast<QAbstractButton *>(watched);
    // Check boxes and radio buttons are QAbstractButtons too, but are left to their own key
    // handling.
    if (!button || !button->hasFocus()
        || (!qobject_cast<QPushButton *>(button) && !qobject_cast<QToolButton *>(button)))
        return nullptr;
    VUKReturnKey::Button state;
    state.enabled = button->isEnabled() && button->isVisible();
    state.inDialog = qobject_cast<QDialog *>(button->window()) != nullptr;
    // Only push buttons have these properties; for a tool button answersReturn keeps its initial
    // value.
    if (const auto *push = qobject_cast<QPushButton *>(button))
        state.answersReturn = push->autoDefault() || push->isDefault();
    return VUKReturnKey::presses(key.key(), key.modifiers(), state) ? button : nullptr;
}

} // namespace

VUKReturnKeyButtons::VUKReturnKeyButtons(QObject *parent) : QObject(parent)
{
}

bool VUKReturnKeyButtons::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // The key is the button's before any window-wide shortcut takes it.
        if (pressedButton(watched, *static_cast<QKeyEvent *>(event))) {
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (QAbstractButton *button = pressedButton(watched, *static_cast<QKeyEvent *>(event))) {
            // Returning true after the click keeps the event from the button, which might
            // otherwise answer the same key again.
            button->click();
            return true;
        }
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
