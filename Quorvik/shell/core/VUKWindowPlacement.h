#pragma once

#include <QMargins>
#include <QRect>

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

} // namespace VUKWindowPlacement
