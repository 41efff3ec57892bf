#include "VUKTooltipPlacement.h"

#include "VUKTooltipBalloon.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace VUKTooltipPlacement {

namespace {

// Of the three arrows on the side of `middle`, the one whose tip lies
// nearest `target`: a balloon pushed back into the window near its edge
// still points at its anchor.
std::int32_t arrowNearest(const QRect &frame, std::int32_t middle, const QPoint &target)
{
    const double room = VUKTooltipBalloon::ArrowRoom;
    const bool across = middle == VUKTooltipBalloon::TopMiddle || middle == VUKTooltipBalloon::BottomMiddle;
    const double start = across ? frame.x() : frame.y();
    const double length = (across ? frame.width() : frame.height()) - 2 * room;
    const double wanted = across ? target.x() : target.y();
    std::int32_t nearest = middle;
    double distance = 0;
    for (const std::int32_t type : {middle, middle - 1, middle + 1}) {
        // The arrow is 40 wide; its tip is 20 past its offset.
        const double tip = start + room + VUKTooltipBalloon::arrowOffset(type, length) + 20;
        if (type == middle || std::abs(tip - wanted) < distance) {
            nearest = type;
            distance = std::abs(tip - wanted);
        }
    }
    return nearest;
}

Placement onEdge(const QRect &anchor, const QSize &size, const QRect &window, Qt::Edge edge, int arrowInset)
{
    Placement placement;
    QPoint topLeft;
    switch (edge) {
    case Qt::TopEdge:
        topLeft = QPoint(anchor.center().x() - size.width() / 2, anchor.top() - size.height() + arrowInset);
        placement.arrowType = VUKTooltipBalloon::BottomMiddle;
        break;
    case Qt::LeftEdge:
        topLeft = QPoint(anchor.left() - size.width() + arrowInset, anchor.center().y() - size.height() / 2);
        placement.arrowType = VUKTooltipBalloon::RightMiddle;
        break;
    case Qt::RightEdge:
        topLeft = QPoint(anchor.right() - arrowInset, anchor.center().y() - size.height() / 2);
        placement.arrowType = VUKTooltipBalloon::LeftMiddle;
        break;
    case Qt::BottomEdge:
        topLeft = QPoint(anchor.center().x() - size.width() / 2, anchor.bottom() - arrowInset);
        placement.arrowType = VUKTooltipBalloon::TopMiddle;
        break;
    }
    topLeft.setX(std::clamp(topLeft.x(), window.left(), std::max(window.left(), window.right() + 1 - size.width())));
    topLeft.setY(std::clamp(topLeft.y(), window.top(), std::max(window.top(), window.bottom() + 1 - size.height())));
    placement.frame = QRect(topLeft, size);
    placement.arrowType = arrowNearest(placement.frame, placement.arrowType, anchor.center());
    return placement;
}

// The placement moved `gap` further away from its anchor, across its side.
Placement movedAway(Placement placement, Qt::Edge edge, int gap)
{
    const QPoint step = edge == Qt::TopEdge ? QPoint(0, -gap)
        : edge == Qt::BottomEdge            ? QPoint(0, gap)
        : edge == Qt::LeftEdge              ? QPoint(-gap, 0)
                                            : QPoint(gap, 0);
    placement.frame.translate(step);
    return placement;
}

// How far a balloon on `edge` must move away from its anchor to leave the
// buttons it covers behind (in the direction it moves).
int gapPast(const QRect &balloon, Qt::Edge edge, const QList<QRect> &covered)
{
    int gap = 0;
    for (const QRect &button : covered) {
        switch (edge) {
        case Qt::TopEdge: gap = std::max(gap, balloon.bottom() - button.top() + 1); break;
        case Qt::BottomEdge: gap = std::max(gap, button.bottom() - balloon.top() + 1); break;
        case Qt::LeftEdge: gap = std::max(gap, balloon.right() - button.left() + 1); break;
        case Qt::RightEdge: gap = std::max(gap, button.right() - balloon.left() + 1); break;
        }
    }
    return gap;
}

} // namespace

Placement place(const QRect &anchor, const QSize &size, const QRect &window, const QList<QRect> &buttons,
    Qt::Edge preferredEdge, int arrowInset)
{
    // The balloon is drawn inside its frame; what it covers is that inner part.
    constexpr int room = int(VUKTooltipBalloon::ArrowRoom);
    QList<Qt::Edge> edges{preferredEdge};
    for (Qt::Edge edge : {Qt::BottomEdge, Qt::TopEdge, Qt::RightEdge, Qt::LeftEdge})
        if (edge != preferredEdge)
            edges.append(edge);
    const auto inner = [](const Placement &placement) { return placement.frame.adjusted(room, room, -room, -room); };
    const auto coveredBy = [&buttons](const QRect &balloon) {
        QList<QRect> covered;
        for (const QRect &button : buttons)
            if (balloon.intersects(button))
                covered.append(button);
        return covered;
    };
    // Pushed back into the window near its edge, a balloon may come to lie
    // over its own anchor: the worst place of all, whatever else it covers.
    // The arrow's tip touching the anchor's edge is no cover.
    const QRect anchorInside = anchor.adjusted(2, 2, -2, -2);
    const auto cost = [&](const Placement &placement) {
        return std::pair(inner(placement).intersects(anchorInside), placement.coveredButtons);
    };
    Placement best;
    bool found = false;
    const auto consider = [&](Placement placement) {
        placement.coveredButtons = int(coveredBy(inner(placement)).size());
        if (!found || cost(placement) < cost(best)) {
            best = placement;
            found = true;
        }
        return cost(best) == std::pair(false, 0);
    };
    // Touching its anchor on the first side where it covers nothing.
    for (Qt::Edge edge : edges) {
        if (consider(onEdge(anchor, size, window, edge, arrowInset)))
            return best;
    }
    // Else a little away from its anchor, past the buttons beside it (a
    // row of tools along the anchor's side), still pointing at it; its arrow
    // crosses the gap, not the buttons.
    for (Qt::Edge edge : edges) {
        Placement placement = onEdge(anchor, size, window, edge, arrowInset);
        int gap = 0;
        for (QList<QRect> covered = coveredBy(placement.frame); !covered.isEmpty() && gap <= MaximumGap;
             covered = coveredBy(placement.frame)) {
            const int more = gapPast(placement.frame, edge, covered);
            gap += more;
            placement = movedAway(placement, edge, more);
        }
        if (gap > 0 && gap <= MaximumGap && window.contains(placement.frame) && consider(placement))
            return best;
    }
    return best;
}

std::optional<QLine> leader(const QRect &frame, std::int32_t arrowType, const QRect &anchor)
{
    using namespace VUKTooltipBalloon;
    constexpr int room = int(ArrowRoom);
    if (arrowType < TopStart || arrowType > LeftEnd)
        return std::nullopt;
    const bool across = arrowType <= TopEnd || (arrowType >= BottomStart && arrowType <= BottomEnd);
    // The arrow is 40 wide; its tip is 20 past its offset, on the frame's edge.
    const int along = (across ? frame.x() : frame.y()) + room
        + int(arrowOffset(arrowType, (across ? frame.width() : frame.height()) - 2 * room)) + 20;
    const auto within = [](int value, int low, int high) { return std::clamp(value, low, std::max(low, high)); };
    QPoint tip;
    QPoint target;
    int gap = 0;
    if (arrowType <= TopEnd) {
        tip = QPoint(along, frame.top());
        target = QPoint(within(along, anchor.left() + 2, anchor.right() - 2), anchor.bottom());
        gap = frame.top() - anchor.bottom();
    } else if (arrowType <= RightEnd) {
        tip = QPoint(frame.right(), along);
        target = QPoint(anchor.left(), within(along, anchor.top() + 2, anchor.bottom() - 2));
        gap = anchor.left() - frame.right();
    } else if (arrowType <= BottomEnd) {
        tip = QPoint(along, frame.bottom());
        target = QPoint(within(along, anchor.left() + 2, anchor.right() - 2), anchor.top());
        gap = anchor.top() - frame.bottom();
    } else {
        tip = QPoint(frame.left(), along);
        target = QPoint(anchor.right(), within(along, anchor.top() + 2, anchor.bottom() - 2));
        gap = frame.left() - anchor.right();
    }
    if (gap <= 1)
        return std::nullopt;
    return QLine(tip, target);
}

} // namespace VUKTooltipPlacement
