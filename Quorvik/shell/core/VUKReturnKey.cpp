/*
 * Tests the key, then its modifiers, then the button's state.
 */
#include "VUKReturnKey.h"

namespace VUKReturnKey {

bool presses(int key, Qt::KeyboardModifiers modifiers, const Button &button)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // Qt marks the keypad's Enter with KeypadModifier, so that flag is masked out first.
    if ((modifiers & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    return button.enabled && !button.inDialog && !button.answersReturn;
}

} // namespace VUKReturnKey
