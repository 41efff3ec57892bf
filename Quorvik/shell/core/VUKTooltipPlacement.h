#pragma once

#include <QLine>
#include <QList>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <optional>

// Where a getting-started balloon goes in its window: beside its anchor
// with the arrow touching the anchor's edge, on the side asked for when the
// balloon fits there without covering a button (the keyer must be able to
// reach every button while a tip shows), else on the first other side that
// does (bottom, top, right, left); where every side covers one, a little
// away from its anchor (at most MaximumGap) past the buttons beside it, on
// the first side where that frees them all, still pointing at its anchor
// (a tip at a button in a row of tools goes below the row); and when that
// fails too, on the side that covers the fewest. A side where the balloon,
// kept inside the window, would cover its own anchor comes last. The balloon always stays inside the window;
// its arrow follows the side chosen. Coordinates of the window, y downward.
namespace VUKTooltipPlacement {

// How far a balloon may be moved away from its anchor to leave buttons uncovered.
constexpr int MaximumGap = 64;

struct Placement {
    QRect frame;
    std::int32_t arrowType = 0; // VUKTooltipBalloon::ArrowType
    int coveredButtons = 0;
};

// `size` is the balloon's frame with its arrow room; `arrowInset` how far
// the arrow's tip lies inside the frame's edge.
Placement place(const QRect &anchor, const QSize &size, const QRect &window, const QList<QRect> &buttons,
    Qt::Edge preferredEdge, int arrowInset);

// The arrow's way on across the gap of a balloon at `frame` that lies away
// from its anchor: from the tip of its arrow (`arrowType`, drawn with no
// inset) to the anchor's facing edge, so that it points at the anchor rather
// than at what lies in the gap; none when the tip touches the anchor (a pixel
// away at most) or there is no arrow.
std::optional<QLine> leader(const QRect &frame, std::int32_t arrowType, const QRect &anchor);

} // namespace VUKTooltipPlacement
