#pragma once

#include <Qt>

// Return on a button that has the keyboard presses it, in every window: a
// volunteer who works by keyboard reaches a button with Tab and expects
// Return to do what Space does. Qt gives that only to buttons in dialogs
// (their "auto default"); the main window's buttons (Download, Open, Submit,
// Return, the panes' and the page's buttons) would ignore the key.
// VUKReturnKeyButtons applies it to the program's windows.
namespace VUKReturnKey {

// What is known of the button with the keyboard when a key arrives.
struct Button {
    bool enabled = true;
    // In a dialog, whose own rules decide what Return presses (a button that
    // should not answer Return there, such as one that resets settings, says
    // so itself).
    bool inDialog = false;
    // The button presses itself on Return (a dialog's auto-default button).
    bool answersReturn = false;
};

// Whether `key` with `modifiers` presses `button`: Return or the keypad's
// Enter, with no modifier but the keypad's.
bool presses(int key, Qt::KeyboardModifiers modifiers, const Button &button);

} // namespace VUKReturnKey
