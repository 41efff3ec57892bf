/*
 * Holds the request to maximize from the start until the window's first showing consumes it.
 */
#include "VUKMainWindowFrame.h"

void VUKMainWindowFrame::started(bool restored, bool maximized)
{
    m_maximizeWhenShown = !restored || maximized;
}

bool VUKMainWindowFrame::showing()
{
    m_shown = true;
    const bool maximize = m_maximizeWhenShown;
    m_maximizeWhenShown = false;
    return maximize;
}
