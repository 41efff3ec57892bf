#pragma once

#include <QMargins>
#include <QRect>
#include <Qt>

// Where a dialog, sheet or panel goes on the screen: centred over the window
// it belongs to, else centred in the work area; and always wholly within the
// work area
// (the screen less the desktop's panels), title bar and frame included,
// shrunk to it when it is larger. Coordinates are the screen's.
namespace VUKWindowPlacement {

// The client geometry for a window whose client area is `size` and whose
// frame adds `frame`; `parentFrame` is the owner's frame (empty: none).
QRect place(const QSize &size, const QMargins &frame, const QRect &parentFrame, const QRect &available);

// `geometry` (client area) moved, and shrunk where it must be, into the work area.
QRect keptWithin(const QRect &geometry, const QMargins &frame, const QRect &available);

// Whether a window at `geometry` still stands where it was placed
// (`placed`, never placed: empty): at that place, or moved by no more than
// its frame, as a window manager moves a window it frames.
bool standsWherePlaced(const QRect &geometry, const QRect &placed, const QMargins &frame);

// Where a window that changed size goes: placed anew when it still stands
// where it was placed (its content came after it was shown, so it is
// centred again at its full size), else kept where the user moved it,
// within the work area.
QRect resized(const QRect &geometry, const QRect &placed, const QMargins &frame, const QRect &parentFrame,
    const QRect &available);

// The frame a window is placed with. A window the window manager has not
// framed yet reports none (`own` empty); it will get a frame like its
// owner's: the owner's title bar, and borders at least a third of it high
// (a maximized owner has lost its borders, the dialog will have them).
QMargins expectedFrame(const QMargins &own, const QMargins &owner);

// The width a window needs for its title bar to show `titleWidth` pixels of
// title whole, beside the window menu's icon and the minimize, maximize and
// close buttons that some window managers put on every window, each about
// as wide as a line of `lineHeight`.
int widthForTitle(int titleWidth, int lineHeight);

// The width a message's text is given so that a short message reads as one
// line and a long one as a few balanced lines: a text `advance` pixels long
// on one line (its longest paragraph) takes as few lines as MessageLineChars
// average characters (`averageCharWidth` each) allow, each of an equal share
// of it and MessageSlackChars more for the word that ends a line early.
inline constexpr int MessageLineChars = 70;
inline constexpr int MessageSlackChars = 8;
int widthForMessage(int advance, int averageCharWidth);

// Whether the fitter makes a top-level window (other than the main window) a
// dialog of its owner, kept with it and offering neither minimize nor
// maximize: every window but one that customizes its title bar with a
// minimize or maximize button (`own`, the flags the window was made with),
// as a document window does (the page viewer, which the keyer sizes beside
// the main window). A plain window's minimize and maximize buttons are Qt's
// defaults, no request.
bool becomesDialog(Qt::WindowFlags own);

} // namespace VUKWindowPlacement
