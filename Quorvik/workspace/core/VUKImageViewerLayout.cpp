/*
 * Works out the viewer's frames afresh from the sizes passed in, keeping nothing between calls.
 */
#include "VUKImageViewerLayout.h"

#include <algorithm>

VUKImageViewerLayout::Frames VUKImageViewerLayout::frames(QSize window, QSize popUpMinimum, QSize popUpWanted)
{
    Frames frames;
    frames.pane = QRect(QPoint(0, 0), window.expandedTo(QSize(0, 0)));
    const int widest = std::max(0, window.width() / 2 - PopUpInset);
    // The half-window limit comes last and beats the minimum: a window 400 wide caps the pop-up at
    // 196.
    const int width = std::min(std::max(popUpMinimum.width(), popUpWanted.width()), widest);
    frames.popUp = QRect(PopUpInset, 0, width, std::max(popUpMinimum.height(), popUpWanted.height()));
    frames.toolStripLeadingOffset = frames.popUp.x() + frames.popUp.width();
    return frames;
}
