/*
 * Pins down the arithmetic that places a page picture in its view, using plain numbers and no
 * widgets. A zoom mode gives a scale, scale and angle give the size of the drawn page, and that
 * size with the visible area gives the frame. The conversions between image and view coordinates
 * assume the page is centred in that frame. Further tests cover scrolling, pan and highlight
 * steps, and the results for empty sizes and a scale of zero.
 */
#include "VUKImageGeometry.h"

#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>

using namespace VUKImageGeometry;

namespace {

// A mode either yields a scale or yields nothing, and numbers outside the known modes belong to
// the second group.
TEST(VUKImageGeometry, ScaleForEveryZoomMode)
{
    const QSizeF content(500, 500);
    const QSizeF page(1000, 2000);
    struct Case {
        std::int32_t mode;
        std::optional<double> scale;
    };
    // The page would fit at 500 / 1000 = 0.5 by width and 500 / 2000 = 0.25 by height, and
    // FitImage takes the smaller so that all of it shows. TypedZoom returns the current scale of
    // 1.0. The long digits are 1 plus and 1 minus 0.1 held as a float; a plain 1.1 or 0.9 would
    // not compare equal.
    const Case cases[] = {
        {FitImage, 0.25},
        {FitWidth, 0.5},
        {FitHeight, 0.25},
        {Zoom25, 0.25},
        {Zoom50, 0.5},
        {Zoom75, 0.75},
        {Zoom100, 1.0},
        {Zoom150, 1.5},
        {Zoom200, 2.0},
        {Zoom300, 3.0},
        {Zoom400, 4.0},
        {11, std::nullopt},
        {TypedZoom, 1.0},
        {ZoomIn, 1.1000000014901161},
        {ZoomOut, 0.8999999985098839},
        {15, std::nullopt},
        {-1, std::nullopt},
    };
    for (const Case &c : cases) {
        const std::optional<double> scale = scaleForZoomMode(c.mode, 1.0, content, page);
        // ASSERT ends the test on a mismatch, so the expected value below is not read when it is
        // empty.
        ASSERT_EQ(scale.has_value(), c.scale.has_value()) << c.mode;
        if (scale) {
            EXPECT_DOUBLE_EQ(*scale, *c.scale) << c.mode;
        }
    }
}

TEST(VUKImageGeometry, FitImageComparesAspectRatiosAsFloats)
{
    // A wide page in a tall area fits its width; a tall page its height.
    EXPECT_DOUBLE_EQ(*scaleForZoomMode(FitImage, 1, QSizeF(400, 800), QSizeF(2000, 1000)), 0.2);
    EXPECT_DOUBLE_EQ(*scaleForZoomMode(FitImage, 1, QSizeF(800, 400), QSizeF(1000, 2000)), 0.2);
    // Equal ratios take the height.
    EXPECT_DOUBLE_EQ(*scaleForZoomMode(FitImage, 1, QSizeF(300, 300), QSizeF(600, 600)), 0.5);
}

// An empty optional tells the caller that there is no new scale. A page of size zero would
// otherwise be a divisor, and an empty area would give a scale of 0.
TEST(VUKImageGeometry, FitModesKeepTheScaleWithoutAPictureOrArea)
{
    for (std::int32_t mode : {FitImage, FitWidth, FitHeight}) {
        EXPECT_FALSE(scaleForZoomMode(mode, 1.0, QSizeF(500, 500), QSizeF(0, 0))) << mode;
        EXPECT_FALSE(scaleForZoomMode(mode, 1.0, QSizeF(0, 0), QSizeF(100, 100))) << mode;
    }
}

// Just one full turn is added or taken away, at 360 and beyond: -450 becomes -90, but 800 becomes
// 440 and 720 becomes 360. Callers cannot count on a result below 360.
TEST(VUKImageGeometry, AnglesAreFoldedOnce)
{
    const std::pair<double, double> cases[]
        = {{360, 0}, {-450, -90}, {800, 440}, {359, 359}, {-360, 0}, {-359, -359}, {90, 90}, {720, 360}};
    for (const auto &[angle, folded] : cases)
        EXPECT_DOUBLE_EQ(foldAngle(angle), folded) << angle;
}

TEST(VUKImageGeometry, TurnedSizeIsTheBoundingBox)
{
    // QSizeF compares with a tolerance, so the tiny rounding errors of sine and cosine at quarter
    // turns do not matter.
    EXPECT_EQ(turnedSize(QSizeF(1000, 2000), 90), QSizeF(2000, 1000));
    EXPECT_EQ(turnedSize(QSizeF(1000, 2000), -270), QSizeF(2000, 1000));
    EXPECT_EQ(turnedSize(QSizeF(1000, 2000), 180), QSizeF(1000, 2000));
    const QSizeF diagonal = turnedSize(QSizeF(100, 100), 45);
    EXPECT_NEAR(diagonal.width(), 100 * std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(diagonal.height(), 100 * std::sqrt(2.0), 1e-9);
    // Scaled first to 500 x 1000, then turned, which swaps the sides.
    EXPECT_EQ(transformedSize(QSizeF(1000, 2000), 0.5, 90), QSizeF(1000, 500));
}

// Angles close to a quarter turn count as one: 89.6 draws no box, while 3 and -87, both 3 degrees
// off, do. The tolerance therefore lies between 0.4 and 3 degrees.
TEST(VUKImageGeometry, CornerBoxOnlyForAnglesOffTheQuarters)
{
    const std::pair<double, bool> cases[]
        = {{45, true}, {3, true}, {-87, true}, {0, false}, {90, false}, {180, false}, {-270, false}, {89.6, false}};
    for (const auto &[angle, box] : cases)
        EXPECT_EQ(drawsCornerBox(angle), box) << angle;
}

TEST(VUKImageGeometry, FrameSizeFollowsTheZoomMode)
{
    const QSizeF requested(500, 400);
    const QSizeF transformed(800, 300);
    const QSizeF clip(500, 400);
    // FitImage takes the last argument as it is. The fixed zooms take the larger of picture and
    // visible area on each side, here 800 from the picture and 400 from the area, so a small
    // picture still fills the view.
    EXPECT_EQ(frameSize(FitImage, requested, transformed, clip, QSizeF(510, 410)), QSizeF(510, 410));
    EXPECT_EQ(frameSize(FitWidth, requested, transformed, clip, clip), QSizeF(500, 400));
    EXPECT_EQ(frameSize(FitHeight, requested, transformed, clip, clip), QSizeF(800, 400));
    EXPECT_EQ(frameSize(Zoom200, requested, transformed, clip, clip), QSizeF(800, 400));
    EXPECT_EQ(frameSize(TypedZoom, requested, QSizeF(900, 1200), clip, clip), QSizeF(900, 1200));
    EXPECT_EQ(frameSize(11, requested, transformed, clip, clip), QSizeF(800, 400));
    // Modes 11 and 15 both have no scale of their own, yet they differ here: 11 is sized like a
    // fixed zoom, 15 keeps the requested size.
    EXPECT_EQ(frameSize(15, requested, transformed, clip, clip), requested);
    EXPECT_TRUE(frameResizeRecomputesScale(Zoom50));
    // These three start from the current scale. Working ZoomIn out again on a resize would enlarge
    // the page by another step each time.
    EXPECT_FALSE(frameResizeRecomputesScale(TypedZoom));
    EXPECT_FALSE(frameResizeRecomputesScale(ZoomIn));
    EXPECT_FALSE(frameResizeRecomputesScale(ZoomOut));
}

TEST(VUKImageGeometry, ResizingKeepsTheVisibleCentre)
{
    // Centre (300, 200) of a 1000 x 800 view; doubling keeps it at (600, 400).
    const QPointF origin = originKeepingCentre(QRectF(250, 150, 100, 100), QSizeF(1000, 800), QSizeF(2000, 1600));
    EXPECT_EQ(origin, QPointF(550, 350));
    // Near the origin the corner stays at 0.
    EXPECT_EQ(originKeepingCentre(QRectF(0, 0, 100, 100), QSizeF(1000, 800), QSizeF(500, 400)), QPointF(0, 0));
    // An empty old view keeps the origin instead of dividing by zero.
    EXPECT_EQ(originKeepingCentre(QRectF(5, 7, 100, 100), QSizeF(0, 0), QSizeF(500, 400)), QPointF(5, 7));
}

TEST(VUKImageGeometry, ImageAndViewCoordinates)
{
    const QSizeF frame(1200, 1600);
    const QSizeF page(1000, 1500);
    // View coordinates count from the bottom. The margins are 100 and 50, so the field covers 250
    // to 270 from the top and its lower edge is at 1600 - 270 = 1330. At scale 0.5 the margins
    // grow to 350 and 425, which gives x 350 + 50 = 400 and y 1600 - 535 = 1065.
    EXPECT_EQ(imageRectToView(QRectF(100, 200, 50, 20), frame, 1.0, page), QRectF(200, 1330, 50, 20));
    EXPECT_EQ(imageRectToView(QRectF(100, 200, 50, 20), frame, 0.5, page), QRectF(400, 1065, 25, 10));
    // The image's top-left corner is the upper edge in view coordinates, hence 1330 + 20 = 1350.
    EXPECT_EQ(viewPointToImage(QPointF(200, 1350), frame, 1.0, page), QPointF(100, 200));
    EXPECT_EQ(viewPointToImage(QPointF(400, 1075), frame, 0.5, page), QPointF(100, 200));
    // A scale of zero gives the origin instead of a division by zero.
    EXPECT_EQ(viewPointToImage(QPointF(400, 1075), frame, 0.0, page), QPointF(0, 0));
    // Widget coordinates count from the top.
    EXPECT_EQ(imageRectToWidget(QRectF(100, 200, 50, 20), frame, 1.0, page), QRectF(200, 250, 50, 20));
    EXPECT_EQ(widgetPointToImage(QPointF(200, 250), frame, 1.0, page), QPointF(100, 200));
}

TEST(VUKImageGeometry, TheHighlightTurnsWithThePage)
{
    const QSizeF page(1000, 1500);
    const QSizeF frame(1600, 1700);
    const QRectF field(100, 200, 50, 20);
    // The order matters: corner i of the returned polygon must be the image of corner i here, also
    // after a turn.
    const QPointF fieldCorners[] = {field.topLeft(), field.topRight(), field.bottomRight(), field.bottomLeft()};
    for (const double degrees : {0.0, 90.0, 180.0, 270.0, -90.0, -180.0, -270.0, 3.0, -3.0}) {
        for (const double scale : {0.5, 2.0}) {
            // The page view draws the picture so: turned about the frame's
            // centre, then scaled, the picture's centre on the frame's.
            QTransform drawn;
            // QTransform applies the last call first: a page point is taken relative to the page's
            // centre, scaled, turned, and then moved to the frame's centre.
            drawn.translate(frame.width() / 2, frame.height() / 2);
            drawn.rotate(degrees);
            drawn.scale(scale, scale);
            drawn.translate(-page.width() / 2, -page.height() / 2);
            const QPolygonF corners = turnedImageRectToWidget(field, frame, scale, page, degrees);
            ASSERT_EQ(corners.size(), 4);
            for (int i = 0; i < 4; ++i) {
                const QPointF onPage = drawn.map(fieldCorners[i]);
                EXPECT_NEAR(corners[i].x(), onPage.x(), 1e-6) << degrees << " at " << scale << ", corner " << i;
                EXPECT_NEAR(corners[i].y(), onPage.y(), 1e-6) << degrees << " at " << scale << ", corner " << i;
                // The way back must undo the turn as well, so each corner has to return to its
                // page point.
                const QPointF back = widgetPointToImage(corners[i], frame, scale, page, degrees);
                EXPECT_NEAR(back.x(), fieldCorners[i].x(), 1e-6) << degrees << " at " << scale << ", corner " << i;
                EXPECT_NEAR(back.y(), fieldCorners[i].y(), 1e-6) << degrees << " at " << scale << ", corner " << i;
            }
        }
    }
    // A quarter turn either way stands the field on its end, at the page's
    // right or left edge.
    const QSizeF turnedFrame(1500, 1600);
    // Relative to the page's centre the field spans x -400 to -350 and y -550 to -530. A clockwise
    // turn maps (x, y) to (-y, x), and adding the frame's centre (750, 800) gives x 1280 to 1300
    // and y 400 to 450.
    EXPECT_EQ(turnedImageRectToWidget(field, turnedFrame, 1.0, page, 90).boundingRect(), QRectF(1280, 400, 20, 50));
    EXPECT_EQ(turnedImageRectToWidget(field, turnedFrame, 1.0, page, -90).boundingRect(), QRectF(200, 1150, 20, 50));
    EXPECT_EQ(turnedImageRectToWidget(field, QSizeF(1200, 1600), 1.0, page, 0).boundingRect(),
        imageRectToWidget(field, QSizeF(1200, 1600), 1.0, page));
    EXPECT_EQ(widgetPointToImage(QPointF(5, 5), frame, 0.0, page, 90), QPointF(0, 0));

    // Up on the screen is the page's left after a clockwise quarter turn.
    const std::pair<double, QPointF> up[] = {{0, QPointF(0, -50)}, {90, QPointF(-50, 0)}, {-90, QPointF(50, 0)},
        {180, QPointF(0, 50)}, {270, QPointF(50, 0)}};
    for (const auto &[degrees, step] : up)
        EXPECT_EQ(pageOffsetForScreenOffset(QPointF(0, -50), degrees), step) << degrees;
}

TEST(VUKImageGeometry, StepsOfPanAndHighlight)
{
    // The pan step is 5 / scale in whole units and at least 1: 5 / 3 becomes 2, and a scale of 0
    // gives 1.
    const std::pair<double, double> pan[] = {{1.0, 5}, {0.5, 10}, {3.0, 2}, {10.0, 1}, {0.1, 50}, {0.0, 1}};
    for (const auto &[scale, step] : pan)
        EXPECT_DOUBLE_EQ(panStep(scale), step) << scale;
    EXPECT_DOUBLE_EQ(pagePanStep(800), 700);
    // The highlight step is 50 / scale, with 1 for a scale that is zero or negative.
    const std::pair<double, double> highlight[] = {{0.5, 100}, {2.0, 25}, {1.0, 50}, {0.0, 1}, {-1.0, 1}};
    for (const auto &[scale, step] : highlight)
        EXPECT_DOUBLE_EQ(highlightStep(scale), step) << scale;
}

TEST(VUKImageGeometry, ScrollOriginsStayInsideTheDocument)
{
    EXPECT_EQ(constrainedScrollOrigin(QPointF(-5, 900), QSizeF(1000, 1000), QSizeF(400, 300)), QPointF(0, 700));
    // The document is smaller than the visible area, so the upper limit 100 - 400 is negative; the
    // origin must still be 0.
    EXPECT_EQ(constrainedScrollOrigin(QPointF(50, 50), QSizeF(100, 100), QSizeF(400, 300)), QPointF(0, 0));
}

} // namespace
