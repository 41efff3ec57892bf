/*
 * Checks, without widgets, the decision whether a key press should click the focused button, given
 * the key, its modifiers and three facts about the button.
 */
#include "VUKReturnKey.h"

#include <gtest/gtest.h>

TEST(VUKReturnKeyTest, ReturnPressesTheFocusedButtonOfAWindowThatIsNoDialog)
{
    using Button = VUKReturnKey::Button;
    // The rows below give the three facts in the order enabled, in a dialog, answers Return
    // itself. A default Button is enabled and neither of the others.
    const Button plain{};
    struct Case {
        const char *fault;
        int key;
        // The keypad's Enter arrives with KeypadModifier, so that modifier must not count against
        // the press as Ctrl and Shift do.
        Qt::KeyboardModifiers modifiers;
        Button button;
        bool pressed;
    };
    const Case cases[] = {
        {"Return on the main window's button does nothing", Qt::Key_Return, Qt::NoModifier, plain, true},
        {"the keypad's Enter does nothing", Qt::Key_Enter, Qt::KeypadModifier, plain, true},
        {"a disabled button is pressed", Qt::Key_Return, Qt::NoModifier, Button{false, false, false}, false},
        {"a dialog's rules are overridden", Qt::Key_Return, Qt::NoModifier, Button{true, true, false}, false},
        {"a button that answers Return itself is pressed twice", Qt::Key_Return, Qt::NoModifier,
            Button{true, false, true}, false},
        {"Ctrl+Return, a command's key, presses the button", Qt::Key_Return, Qt::ControlModifier, plain, false},
        {"Shift+Return presses the button", Qt::Key_Return, Qt::ShiftModifier, plain, false},
        {"Space is taken from the button", Qt::Key_Space, Qt::NoModifier, plain, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VUKReturnKey::presses(c.key, c.modifiers, c.button), c.pressed) << c.fault;
}
