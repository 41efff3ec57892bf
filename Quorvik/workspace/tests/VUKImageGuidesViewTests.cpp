/*
 * Drives the guides overlay with real mouse events and checks the guides, the rulers and the
 * movable band. A press on a ruler adds a guide, and a guide goes away when it is dropped on its
 * ruler or its handle is clicked. The band reports its place to a delegate in image units, and a
 * coordinate set from outside places the band in turn. Test positions are mostly in overlay
 * coordinates and get mapped to the widget that receives the event. Guides mode is already on when
 * a test begins.
 */
#include "VUKAutoGuideView.h"
#include "VUKAutoGuideViewDelegate.h"
#include "VUKGuideView.h"
#include "VUKImageGuidesView.h"
#include "VUKMediaImageView.h"

#include "VUKTestImages.h"

#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Keeps each reported coordinate in order, so tests can count the reports as well as read them. In
// a coordinate, x is the height of the band's top above the page's bottom and y is the band's
// height, both in image units.
class PositionRecorder : public VUKAutoGuideViewDelegate {
public:
    void autoGuidePositionDidSet(const QPointF &coordinate) override { coordinates.push_back(coordinate); }
    std::vector<QPointF> coordinates;
};

// The 600 x 900 page is larger than the 500 x 400 overlay, so at 100 % there is something to
// scroll in both directions.
class VUKImageGuidesViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::vector<std::uint8_t> samples(std::size_t(600) * 900, 200);
        page = QUrl::fromLocalFile(
            VUKTestImages::write(folder.path(), QStringLiteral("page.pgm"), VUKTestImages::pgm(600, 900, samples)));
        guides.resize(500, 400);
        auto *media = new VUKMediaImageView;
        guides.setImageView(media);
        // The overlay is the page view's delegate as well as its host, and the band tests change
        // the zoom on the page view directly.
        media->setDelegate(&guides);
        media->setMediaFileURL(page);
        media->setZoomMode(6);
        guides.setDelegate(&recorder);
        guides.show();
        guides.setGuidesMode(true);
    }

    // Drags `widget` with the left button from `from` to `to` (overlay coordinates).
    void drag(QWidget *widget, QPoint from, QPoint to)
    {
        // The widget moves while it is dragged, so each point is mapped again from the overlay
        // just before use. A local point worked out once would drift along with the widget.
        const QPoint start = widget->mapFrom(&guides, from);
        QTest::mousePress(widget, Qt::LeftButton, {}, start);
        QTest::mouseMove(widget, widget->mapFrom(&guides, (from + to) / 2));
        QTest::mouseMove(widget, widget->mapFrom(&guides, to));
        QTest::mouseRelease(widget, Qt::LeftButton, {}, widget->mapFrom(&guides, to));
        // A widget given to deleteLater is destroyed only when its deferred delete is delivered,
        // which is forced here. After this, a pointer to a guide that was removed must not be
        // used.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QTemporaryDir folder;
    QUrl page;
    VUKImageGuidesView guides;
    PositionRecorder recorder;
};

TEST_F(VUKImageGuidesViewTest, GuidesModeMakesRoomForTheRulers)
{
    // The scroll area starts at 18.5 and ends at the overlay's edge. Rounded to whole pixels that
    // is 19 to 500 and 19 to 400, hence 481 x 381.
    EXPECT_EQ(guides.scrollView()->geometry(), QRect(19, 19, 481, 381));
    guides.setGuidesMode(false);
    EXPECT_EQ(guides.scrollView()->geometry(), QRect(0, 0, 500, 400));
}

TEST_F(VUKImageGuidesViewTest, RulerPressesAddAtMostFiftyGuidesPerDirection)
{
    // The left ruler makes horizontal guides. Clicks 7 points apart clear the guides, which are 5
    // high: the first covers 32 to 36 and the next click is at 37. The last click, at y 380, is
    // still inside the overlay, so only the limit can refuse it.
    for (int i = 0; i < 51; ++i)
        QTest::mouseClick(&guides, Qt::LeftButton, {}, QPoint(8, 30 + i * 7));
    EXPECT_EQ(guides.horizontalGuidesCount(), 50);
    EXPECT_EQ(guides.verticalGuidesCount(), 0);
    QTest::mouseClick(&guides, Qt::LeftButton, {}, QPoint(100, 8));
    EXPECT_EQ(guides.verticalGuidesCount(), 1);
    // New guides are appended, so the vertical one comes last. Its frame starts 2 points before
    // the press, that of a horizontal guide 2 points after it.
    EXPECT_EQ(guides.guideViews().last()->geometry(), QRect(98, 0, 5, 400));
    EXPECT_EQ(guides.guideViews().first()->geometry(), QRect(0, 32, 500, 5));
    // The corner square between the rulers adds nothing.
    QTest::mouseClick(&guides, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(guides.guideViews().size(), 51);

    // Leaving guides mode hides them but keeps them.
    guides.setGuidesMode(false);
    EXPECT_FALSE(guides.guideViews().last()->isVisible());
    EXPECT_EQ(guides.guideViews().size(), 51);
    guides.setGuidesMode(true);
    EXPECT_TRUE(guides.guideViews().last()->isVisible());
    guides.clearAllGuides();
    EXPECT_TRUE(guides.guideViews().isEmpty());
    EXPECT_EQ(guides.horizontalGuidesCount(), 0);
}

TEST_F(VUKImageGuidesViewTest, AGuideDraggedOntoItsRulerIsRemoved)
{
    QTest::mouseClick(&guides, Qt::LeftButton, {}, QPoint(200, 8));
    QTest::mouseClick(&guides, Qt::LeftButton, {}, QPoint(300, 8));
    ASSERT_EQ(guides.verticalGuidesCount(), 2);
    VUKGuideView *kept = guides.guideViews()[0];
    // Dropped at x 20 the guide starts at 18, just outside the 17.5 wide ruler, and stays. The
    // second one, dropped at x 10, starts at 8 and is removed.
    drag(kept, QPoint(200, 200), QPoint(20, 200));
    EXPECT_EQ(kept->x(), 18);
    EXPECT_EQ(guides.verticalGuidesCount(), 2);

    drag(guides.guideViews()[1], QPoint(300, 200), QPoint(10, 200));
    EXPECT_EQ(guides.verticalGuidesCount(), 1);
    EXPECT_EQ(guides.guideViews().size(), 1);
    EXPECT_EQ(guides.guideViews()[0], kept);
}

TEST_F(VUKImageGuidesViewTest, ClickingTheHandleRemovesAGuideButPressingItsLineDoesNot)
{
    QTest::mouseClick(&guides, Qt::LeftButton, {}, QPoint(8, 150));
    ASSERT_EQ(guides.horizontalGuidesCount(), 1);
    VUKGuideView *guide = guides.guideViews()[0];
    // Points are local to the guide: its handle covers the first 17 points and the line begins at
    // 17.5.
    QTest::mouseClick(guide, Qt::LeftButton, {}, QPoint(200, 3)); // on the line
    // Pending deletions are carried out before counting, so a guide wrongly marked for removal
    // would not pass unnoticed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(guides.horizontalGuidesCount(), 1);
    QTest::mouseClick(guide, Qt::LeftButton, {}, QPoint(8, 2)); // on the handle
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(guides.horizontalGuidesCount(), 0);
    EXPECT_TRUE(guides.guideViews().isEmpty());
}

TEST_F(VUKImageGuidesViewTest, DraggingMarksEveryGuideAsDragging)
{
    QTest::mouseClick(&guides, Qt::LeftButton, {}, QPoint(200, 8));
    QTest::mouseClick(&guides, Qt::LeftButton, {}, QPoint(8, 200));
    VUKGuideView *vertical = guides.guideViews()[0];
    VUKGuideView *horizontal = guides.guideViews()[1];
    QTest::mousePress(vertical, Qt::LeftButton, {}, QPoint(3, 100));
    QTest::mouseMove(vertical, QPoint(40, 100));
    // The horizontal guide was not touched, yet it shares the dragging state until the button is
    // released.
    EXPECT_TRUE(horizontal->isDragging());
    EXPECT_TRUE(vertical->isDragging());
    QTest::mouseRelease(vertical, Qt::LeftButton, {}, QPoint(40, 100));
    EXPECT_FALSE(horizontal->isDragging());
    EXPECT_EQ(horizontal->lineColor(), QColor(0, 0, 255));
}

TEST_F(VUKImageGuidesViewTest, TheBandReportsItsPlaceInImageUnits)
{
    guides.setAutoGuide(true);
    VUKAutoGuideView *band = guides.autoGuideView();
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->frame(), QRectF(0, 53, 500, 30));
    // Switching the band on reports its starting place at once, before any drag.
    ASSERT_EQ(recorder.coordinates.size(), 1u);
    EXPECT_EQ(recorder.coordinates[0], guides.convertToContentPoint(53, 30));
    EXPECT_DOUBLE_EQ(recorder.coordinates[0].y(), 30);

    // Resizing below 6 points keeps it 6 high; at scale 1 that is 6 units.
    drag(band, QPoint(5, 53 + 28), QPoint(5, 40));
    EXPECT_DOUBLE_EQ(band->frame().height(), 6);
    ASSERT_EQ(recorder.coordinates.size(), 2u);
    EXPECT_DOUBLE_EQ(recorder.coordinates[1].y(), 6);

    // Moving it (by its top line) above the rulers stops its top edge at 17.5.
    drag(band, QPoint(30, band->y() + 1), QPoint(30, 0));
    EXPECT_DOUBLE_EQ(band->frame().y(), 17.5);
    ASSERT_EQ(recorder.coordinates.size(), 3u);
    EXPECT_EQ(recorder.coordinates[2], guides.coordinate());
}

TEST_F(VUKImageGuidesViewTest, ABandThreeUnitsHighIsReportedFiveHigh)
{
    guides.imageView()->setZoomMode(8); // 200 %
    // At 200 % the 6 points are 3 image units, which are raised to the minimum of 5; 30 points
    // give 15 and stay as they are.
    EXPECT_DOUBLE_EQ(guides.convertToContentPoint(100, 6).y(), 5);
    EXPECT_DOUBLE_EQ(guides.convertToContentPoint(100, 30).y(), 15);
}

TEST_F(VUKImageGuidesViewTest, SettingTheCoordinatePlacesTheBandAndFollowsTheZoom)
{
    guides.setAutoGuide(true);
    // The top is to lie 450 image units above the page's bottom, with a height of 20 units, which
    // is 20 points at 100 %.
    guides.setCoordinate(QPointF(450, 20));
    VUKAutoGuideView *band = guides.autoGuideView();
    EXPECT_DOUBLE_EQ(band->frame().height(), 20);
    // The band lies where the coordinate says.
    EXPECT_NEAR(guides.convertToContentPoint(band->frame().y(), band->frame().height()).x(), 450, 1e-6);

    guides.imageView()->setZoomMode(8); // 200 %
    // The coordinate is in image units and stays fixed while the band follows the zoom: 20 units
    // at 200 % are 40 points. Converting the new frame back must give 450 again.
    EXPECT_DOUBLE_EQ(band->frame().height(), 40);
    EXPECT_DOUBLE_EQ(band->scaleFactor(), 2.0);
    EXPECT_EQ(guides.coordinate(), QPointF(450, 20));
    EXPECT_NEAR(guides.convertToContentPoint(band->frame().y(), band->frame().height()).x(), 450, 1e-6);
}

} // namespace
