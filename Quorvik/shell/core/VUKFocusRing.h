#pragma once

#include <QRect>
#include <QSize>
#include <Qt>

// Where the keys go is marked by a ring around the widget that has the
// keyboard (VUKKeyboardFocusRing draws it): the styles' own marks are faint
// or missing (a web page, the tab strip, a list without a current row), and
// a volunteer who works by keyboard must see where the next key lands.
namespace VUKFocusRing {

// Whether the ring marks a widget that got the keyboard for `reason`: after
// Tab, a key command, a window coming to the front or the program moving
// the keyboard; not after a click, where the pointer shows the place.
bool marks(Qt::FocusReason reason);

// How wide the ring is.
inline constexpr int Width = 2;

// Where the ring goes around a widget at `target` in a parent of
// `parentSize`: just outside it, or, where the parent has no room left (a
// page that fills its pane), along the inside of the parent's edge, so that
// no side of the ring is cut away.
QRect ringRect(const QRect &target, const QSize &parentSize);

} // namespace VUKFocusRing
