#pragma once

// Who an Escape pressed while a getting-started balloon shows goes to. The
// balloon closes on Escape wherever the keyboard is in its window, except
// where the widget that has the keyboard takes Escape itself (it asks for
// the key first, as a widget does for a shortcut it overrides): a field being
// edited drops its pick list, puts its value back or ends the edit before a
// balloon is closed. A key in another window is not the balloon's.
namespace VUKTooltipEscape {

enum class Target {
    Keyboard, // the widget that has the keyboard
    Balloon, // the balloon closes; the key goes no further
};

Target targetFor(bool balloonShown, bool inBalloonWindow, bool keyboardTakesEscape);

} // namespace VUKTooltipEscape
