/*
 * Gives Escape to the balloon only when all three conditions allow it, else to the keyboard's
 * widget.
 */
#include "VUKTooltipEscape.h"

VUKTooltipEscape::Target VUKTooltipEscape::targetFor(bool balloonShown, bool inBalloonWindow, bool keyboardTakesEscape)
{
    return balloonShown && inBalloonWindow && !keyboardTakesEscape ? Target::Balloon : Target::Keyboard;
}
