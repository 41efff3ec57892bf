/*
 * Checks the numbers behind the drawing of a tab strip: where segments, title, content and lines
 * go, which colours a segment has, and when the scroll arrows show and work. The functions are
 * given plain sizes and answer plain values, so no widget is needed. Most expectations share a
 * strip 26 high with a slash, the slanted right edge of a segment, 15 wide.
 */
#include "VUKTabScrollState.h"
#include "VUKTabViewGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(VUKTabViewGeometry, SegmentsLaidOutFromTheRightStartAtTheStripsLeftEdge)
{
    // The strip of 80, 90 and 100 with slash 15 is 280 wide.
    const QList<QRectF> rects = VUKTabViewGeometry::segmentRects(280, 26, {80, 90, 100}, 1, 15);
    ASSERT_EQ(rects.size(), 3);
    // A segment starts one point after its left neighbour ends: 0 + 80 + 1 = 81, then 81 + 90 + 1
    // = 172. Unselected ones start one point lower and are 25 high, so the selected one stands
    // out.
    EXPECT_EQ(rects.at(0), QRectF(0, 1, 80, 25));
    EXPECT_EQ(rects.at(1), QRectF(81, 0, 90, 26)); // selected: full height
    EXPECT_EQ(rects.at(2), QRectF(172, 1, 100, 25));
    // The last segment ends at 272. The remaining 8 points are half the slash, 7.5, rounded up,
    // and leave room for its slanted edge.
    EXPECT_EQ(rects.at(2).right() + 8, 280);
}

TEST(VUKTabViewGeometry, TheSelectedOutlineStaysOpenTowardTheContent)
{
    const QRectF segment(10, 0, 80, 26);
    const QPainterPath open = VUKTabViewGeometry::segmentOutline(segment, 15, true);
    const QPainterPath closed = VUKTabViewGeometry::segmentOutline(segment, 15, false);
    // The outline starts at the bottom left, climbs the left side, follows the top and comes down
    // the slant. Without the closing element the bottom is not stroked, and the tab runs into its
    // content.
    ASSERT_EQ(open.elementCount(), 6);
    EXPECT_EQ(QPointF(open.elementAt(0)), QPointF(10.5, 26));
    EXPECT_EQ(QPointF(open.elementAt(2)), QPointF(12.5, 0.5));
    // 7.5 is half the slash: the top edge ends at 81.5, and the next point, one lower, is at 84.5.
    EXPECT_EQ(QPointF(open.elementAt(3)), QPointF(10 + 80 - 7.5 - 1, 0.5));
    EXPECT_EQ(QPointF(open.elementAt(4)), QPointF(10 + 80 - 7.5 + 2, 1.5));
    // The slanted edge ends half a slash past the segment's width, at the bottom.
    EXPECT_EQ(QPointF(open.elementAt(5)), QPointF(10 + 80 + 7.5 - 1, 26));
    EXPECT_EQ(closed.elementCount(), 7); // closed back to the start
    EXPECT_EQ(QPointF(closed.elementAt(6)), QPointF(10.5, 26));
}

TEST(VUKTabViewGeometry, LayoutRectanglesAndLines)
{
    const QRectF bounds(0, 0, 400, 300);
    // One point stays free on each side and below the strip: the top is 26 + 1 = 27, the width 400
    // - 2 = 398 and the height 300 - 26 - 2 = 272.
    EXPECT_EQ(VUKTabViewGeometry::subviewFrame(bounds, 26), QRectF(1, 27, 398, 272));
    EXPECT_EQ(VUKTabViewGeometry::titleFrame(bounds, 66, 16, 26), QRectF(0, 4, 66, 16));
    // The title's width, then each tab before the selected one with the one-point gap after it: 66
    // + 81 + 91 = 238.
    EXPECT_EQ(VUKTabViewGeometry::lineLengthBeforeSelectedTab(66, {80, 90, 100}, 2), 66 + 81 + 91);
    EXPECT_EQ(VUKTabViewGeometry::lineLengthBeforeSelectedTab(0, {80, 90}, 0), 0);
    const auto [from, to] = VUKTabViewGeometry::focusLine(QRectF(81, 0, 90, 26), 15);
    EXPECT_EQ(from, QPointF(84.5, 3));
    EXPECT_EQ(to, QPointF(81 + 90 - 8 - 0.5, 3));
}

TEST(VUKTabViewGeometry, SegmentColoursByStateAndSize)
{
    EXPECT_EQ(VUKTabViewGeometry::segmentColors(true, false, 1)->first, QColor::fromRgbF(1, 1, 1));
    // QColor stores its channels as integers, so a fraction does not come back exactly; hence the
    // tolerance.
    EXPECT_NEAR(VUKTabViewGeometry::segmentColors(false, false, 0)->first.redF(), 0.463, 0.002);
    EXPECT_NEAR(VUKTabViewGeometry::segmentColors(false, true, 0)->second.blueF(), 0.322, 0.002);
    EXPECT_NEAR(VUKTabViewGeometry::segmentColors(false, true, 1)->first.greenF(), 0.53, 0.002);
    // Size 2 has no colours, so a caller has to test the result before reading the pair.
    EXPECT_FALSE(VUKTabViewGeometry::segmentColors(false, false, 2).has_value());
}

TEST(VUKTabScrollState, ArrowsShowOnlyForAStripWiderThanItsContainer)
{
    struct Case {
        const char *fault;
        // The first four values are the container's width, the strip's width, the scroll offset
        // and whether the arrows hide by themselves.
        VUKTabScrollState::Input input;
        bool hidden;
        bool left;
        bool right;
    };
    const QList<Case> cases = {
        {"a strip that fits hides the arrows", {300, 280, 0, true, false}, true, false, false},
        {"a strip exactly as wide as the container still fits", {300, 300, 0, true, false}, true, false, false},
        {"a wider strip shows them, the left one disabled at the start", {300, 500, 0, true, false}, false, false,
            true},
        {"scrolled to the end only the left one scrolls", {300, 500, 243, true, false}, false, true, false},
        {"half way both scroll", {300, 500, 85, true, false}, false, true, true},
        {"without automatic hiding the arrows keep their state", {300, 100, 0, false, false}, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        const VUKTabScrollState::Output out = VUKTabScrollState::validate(c.input);
        EXPECT_EQ(out.arrowsHidden, c.hidden);
        // The arrows take 43 points from the container. In one of 300 that leaves 257 for the
        // strip, so a strip of 500 is at its end at offset 500 - 257 = 243, where the right arrow
        // goes off.
        EXPECT_EQ(out.scrollViewWidth, c.hidden ? c.input.containerWidth : c.input.containerWidth - 43);
        EXPECT_EQ(out.leftEnabled, c.left);
        EXPECT_EQ(out.rightEnabled, c.right);
    }
    EXPECT_EQ(VUKTabScrollState::scrolled(0, 85, true), 85);
    EXPECT_EQ(VUKTabScrollState::scrolled(85, 85, false), 0);
}

} // namespace
