#pragma once

// When the main window's frame ("MainWindowFrame") is taken from the
// preferences and when it is written back, as the window reports its life.
//
// A start restores the stored frame; a frame left maximized, and the first
// start (none stored), are maximized only as the window shows (a hidden
// window made maximized would be put on the screen at once, before the
// sign-in ends). Closing writes the frame only when the window was shown in
// this run: a window the user never saw (a sign-in cancelled or failed at
// start) has only the normal frame it was given, and writing it would
// replace the maximized frame the user left.
class VUKMainWindowFrame {
public:
    // The start: whether a stored frame was restored, and whether it was maximized.
    void started(bool restored, bool maximized);
    // The window shows: true (once) when it is to be maximized now.
    bool showing();
    // Whether closing writes the window's frame.
    bool storesOnClose() const { return m_shown; }
    // Whether the window is still to be maximized when it first shows.
    bool maximizesWhenShown() const { return m_maximizeWhenShown; }

private:
    bool m_maximizeWhenShown = false;
    bool m_shown = false;
};
