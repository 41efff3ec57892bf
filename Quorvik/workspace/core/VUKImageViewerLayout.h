#pragma once

#include <QRect>
#include <QSize>

// The parts of the image viewer window for the size it has: the page pane
// (the page with its tool strip) fills the whole window, however the keyer
// sizes or maximizes it, and the pop-up list of pages sits at the left end
// of the tool strip's line, as wide as its texts need (never narrower than
// it was made) but no wider than half the window, so that the strip keeps
// room beside it; the strip starts where the pop-up ends.
class VUKImageViewerLayout {
public:
    // Room kept left of the pop-up.
    static constexpr int PopUpInset = 4;

    struct Frames {
        QRect pane;
        QRect popUp;
        int toolStripLeadingOffset = 0; // where the tool strip may start
        friend bool operator==(const Frames &, const Frames &) = default;
    };

    // `window`: the viewer's inside; `popUpMinimum`: the pop-up's width as
    // made and its height; `popUpWanted`: the size its texts need.
    static Frames frames(QSize window, QSize popUpMinimum, QSize popUpWanted);
};
