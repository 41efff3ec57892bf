#include "VUKImageGuidesGeometry.h"

#include <gtest/gtest.h>

using namespace VUKImageGuidesGeometry;

namespace {

TEST(VUKImageGuidesGeometry, RulersAndScrollArea)
{
    const QSizeF bounds(800, 600);
    EXPECT_EQ(horizontalRulerRect(bounds), QRectF(17.5, 0, 782.5, 17.5));
    EXPECT_EQ(verticalRulerRect(bounds), QRectF(0, 17.5, 17.5, 582.5));
    EXPECT_EQ(scrollViewRect(bounds, true), QRectF(18.5, 18.5, 781.5, 581.5));
    EXPECT_EQ(scrollViewRect(bounds, false), QRectF(0, 0, 800, 600));
}

TEST(VUKImageGuidesGeometry, GuideFramesHandlesAndLines)
{
    EXPECT_EQ(verticalGuideFrame(100, 600), QRectF(98, 0, 5, 600));
    EXPECT_EQ(horizontalGuideFrame(100, 800), QRectF(0, 102, 800, 5));
    EXPECT_EQ(guideHandleRect(true, QSizeF(5, 600)), QRectF(0, 0, 5, 17));
    EXPECT_EQ(guideLineRect(true, QSizeF(5, 600)), QRectF(3, 17.5, 2, 567.5));
    EXPECT_EQ(guideHandleRect(false, QSizeF(800, 5)), QRectF(0, 0, 17, 5));
    EXPECT_EQ(guideLineRect(false, QSizeF(800, 5)), QRectF(17.5, 3, 767.5, 2));
    EXPECT_EQ(draggedGuideOrigin(true, QPointF(40, 300), QPointF(98, 0)), QPointF(38, 0));
    EXPECT_EQ(draggedGuideOrigin(false, QPointF(40, 300), QPointF(0, 102)), QPointF(0, 298));
}

TEST(VUKImageGuidesGeometry, AGuideDroppedOnItsRulerGoes)
{
    // Pointer x 10 puts the guide at 8, x 20 at 18.
    EXPECT_TRUE(isOnRuler(true, draggedGuideOrigin(true, QPointF(10, 300), QPointF(98, 0))));
    EXPECT_FALSE(isOnRuler(true, draggedGuideOrigin(true, QPointF(20, 300), QPointF(98, 0))));
    EXPECT_TRUE(isOnRuler(false, QPointF(0, 17)));
    EXPECT_FALSE(isOnRuler(false, QPointF(0, 17.5)));
    EXPECT_FALSE(isOnRuler(false, QPointF(3, 200))); // only its own ruler counts
}

TEST(VUKImageGuidesGeometry, RulerTicksEveryFivePointsLongEveryFifty)
{
    const QList<Tick> ticks = rulerTicks(110);
    ASSERT_EQ(ticks.size(), 18); // 21.5, 26.5, ..., 106.5
    EXPECT_DOUBLE_EQ(ticks.first().position, 21.5);
    EXPECT_DOUBLE_EQ(ticks.last().position, 106.5);
    for (const Tick &tick : ticks) {
        const bool longTick = tick.position == 51.5 || tick.position == 101.5;
        EXPECT_DOUBLE_EQ(tick.end, longTick ? 0.0 : 12.5) << tick.position;
    }
    EXPECT_TRUE(rulerTicks(21.5).isEmpty());
}

TEST(VUKImageGuidesGeometry, BandAreas)
{
    EXPECT_EQ(defaultBandFrame(640), QRectF(0, 53, 640, 30));
    const QSizeF band(640, 30);
    EXPECT_EQ(bandHandleRect(band), QRectF(0, 0, 20, 29));
    EXPECT_EQ(bandHandleShadowRect(band), QRectF(1, 2, 20, 29));
    EXPECT_EQ(bandMoveArea(band), QRectF(0, 0, 20, 25));
    EXPECT_EQ(bandTopLine(band), QRectF(17.5, 0, 607.5, 2));
    EXPECT_EQ(bandResizeArea(band), QRectF(0, 25, 20, 5));
    EXPECT_EQ(bandResizeArea(QSizeF(640, 3)), QRectF(0, 0, 20, 5));
}

TEST(VUKImageGuidesGeometry, BandLimits)
{
    EXPECT_DOUBLE_EQ(resizedBandHeight(160, 100), 60);
    EXPECT_DOUBLE_EQ(resizedBandHeight(103, 100), 6); // never below 6 points
    EXPECT_DOUBLE_EQ(resizedBandHeight(50, 100), 6);
    EXPECT_DOUBLE_EQ(movedBandY(200, 10, 600), 188);
    EXPECT_DOUBLE_EQ(movedBandY(5, 10, 600), 17.5); // stops below the ruler
    EXPECT_DOUBLE_EQ(movedBandY(900, 10, 600), 582.5);
}

TEST(VUKImageGuidesGeometry, BandInImageUnits)
{
    // Scroll area at y 18.5, 500 high: its bottom edge at 518.5. The band's
    // top 100 points above it with the visible area 40 points above the
    // page view's bottom, at scale 2: (100 + 40) / 2 = 70 units up.
    const QRectF scroll(18.5, 18.5, 700, 500);
    const QPointF content = bandToContent(418.5, 30, scroll, 40, 2);
    EXPECT_DOUBLE_EQ(content.x(), 70);
    EXPECT_DOUBLE_EQ(content.y(), 15);
    // A band 3 image units high is reported 5 high.
    EXPECT_DOUBLE_EQ(bandToContent(418.5, 6, scroll, 40, 2).y(), 5);
    EXPECT_EQ(bandToContent(418.5, 30, scroll, 40, 0), QPointF(0, 5));
}

TEST(VUKImageGuidesGeometry, PlacingTheBandScrollsItIntoView)
{
    const QRectF scroll(18.5, 18.5, 700, 500);
    // Within the page: scrolled to the band's height, half a view lower when
    // the band would sit on the bottom edge.
    BandPlacement placed = contentToBand(QPointF(300, 20), scroll, 2000, 500, 1.0);
    EXPECT_DOUBLE_EQ(placed.scrollBottom, 50);
    EXPECT_DOUBLE_EQ(placed.bandTop, 518.5 - 250);
    EXPECT_DOUBLE_EQ(placed.bandHeight, 20);
    // Near the bottom of the page nothing lower exists: the band sits low.
    placed = contentToBand(QPointF(10, 20), scroll, 2000, 500, 1.0);
    EXPECT_DOUBLE_EQ(placed.scrollBottom, 0);
    EXPECT_DOUBLE_EQ(placed.bandTop, 508.5);
    // Near the top the view cannot scroll further up.
    placed = contentToBand(QPointF(1900, 20), scroll, 2000, 500, 1.0);
    EXPECT_DOUBLE_EQ(placed.scrollBottom, 1500);
    EXPECT_DOUBLE_EQ(placed.bandTop, 518.5 - 400);
    // Above the page: scrolled to the top.
    placed = contentToBand(QPointF(2500, 20), scroll, 2000, 500, 1.0);
    EXPECT_DOUBLE_EQ(placed.scrollBottom, 1500);
    // The scale multiplies both.
    placed = contentToBand(QPointF(300, 20), scroll, 4000, 500, 2.0);
    EXPECT_DOUBLE_EQ(placed.bandHeight, 40);
    EXPECT_DOUBLE_EQ(placed.bandTop, 518.5 - (600 - placed.scrollBottom));
}

} // namespace
