/*
 * Checks that the highlight over a page image stays on its field while the page is zoomed,
 * scrolled, turned or dragged. The fixture puts a media view in a scroll area and gives it, with a
 * fake section, to the controller. Tests set a rectangle in image units counted from the page's
 * top left, then read the view's frame in widget points. Moves go the other way: an action or drag
 * in screen points reaches the section as an offset in image units, and the controller's rectangle
 * shifts with it. The highlight must be enabled before it has a frame or its actions work.
 */
#include "VUKImageFocusedSection.h"
#include "VUKImageFocusedView.h"
#include "VUKImageFocusedViewController.h"
#include "VUKMediaImageView.h"

#include "VUKTestEvents.h"
#include "VUKTestImages.h"

#include "VUKFConstants.h"
#include "VUKUserDefaults.h"

#include <QAction>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Stands in for the data-entry section: records what the highlight asks.
class FakeSection : public VUKImageFocusedSection {
public:
    // Offsets are kept in call order and in image units, so a test can check how far a move went
    // and also how often it was reported.
    void moveCurrentFieldEntryByOffset(const QPointF &offset) override { currentMoves.push_back(offset); }
    void moveAllEntriesByPointOffset(const QPointF &offset) override { allMoves.push_back(offset); }
    QPointF offsetPointForNextColumn() override { return nextColumn; }

    std::vector<QPointF> currentMoves;
    std::vector<QPointF> allMoves;
    // The answer to a column jump, in image units: a rectangle at x 100 ends up at x 220.
    QPointF nextColumn{120, 0};
};

// GoogleTest builds a new fixture for each test, so zoom, rotation, highlight state and recorded
// moves do not carry over.
class VUKImageFocusedViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        defaults.removeObjectForKey(kVUKPreferencesHilightColor);
        std::vector<std::uint8_t> samples(std::size_t(1000) * 1500, 220);
        const QUrl page = QUrl::fromLocalFile(
            VUKTestImages::write(folder.path(), QStringLiteral("page.pgm"), VUKTestImages::pgm(1000, 1500, samples)));
        // Without a frame or scroll bars the viewport is the full 1200 x 1600. The 1000 x 1500
        // page then has margins of (1200 - 1000) / 2 = 100 and (1600 - 1500) / 2 = 50 points,
        // which the expected frames build on.
        area.setFrameShape(QFrame::NoFrame);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.resize(1200, 1600);
        media = new VUKMediaImageView;
        // The scroll area takes ownership here, so the fixture keeps a plain pointer and must not
        // delete it.
        area.setWidget(media);
        media->setMediaFileURL(page);
        media->setZoomMode(6); // 100 %
        area.show();
        focus.setMediaImageView(media);
        focus.setSectionController(&section);
    }

    void TearDown() override { defaults.removeObjectForKey(kVUKPreferencesHilightColor); }

    // Members are built in this order: the preferences file lies in the folder, and the controller
    // is constructed from the preferences.
    QTemporaryDir folder;
    VUKUserDefaults defaults{folder.filePath(QStringLiteral("preferences.conf"))};
    QScrollArea area;
    VUKMediaImageView *media = nullptr;
    VUKImageFocusedViewController focus{defaults};
    FakeSection section;
};

TEST_F(VUKImageFocusedViewTest, TheHighlightLiesOverItsRectangle)
{
    // The expected frame holds only for this size: the margins of 100 and 50 turn image point
    // (100, 200) into widget point (200, 250).
    ASSERT_EQ(media->size(), QSize(1200, 1600));
    focus.setHighLightRect(QRectF(100, 200, 50, 20));
    EXPECT_TRUE(focus.view()->frame().isNull()); // off: nothing shows
    focus.setHighLightEnabled(true);
    focus.setCurrentFocusRectangle();
    // (200, 1330, 50, 20) counted from the bottom is (200, 250) from the top.
    EXPECT_EQ(focus.view()->frame(), QRectF(200, 250, 50, 20));
    EXPECT_EQ(focus.view()->geometry(), QRect(200, 250, 50, 20));
    EXPECT_EQ(focus.view()->parentWidget(), media);
}

TEST_F(VUKImageFocusedViewTest, SwitchedOffTheHighlightLeavesThePageAtOnce)
{
    focus.setHighLightEnabled(true);
    focus.setHighLightRect(QRectF(100, 200, 50, 20));
    ASSERT_FALSE(focus.view()->frame().isNull());
    focus.setHighLightEnabled(false);
    EXPECT_TRUE(focus.view()->frame().isNull()) << "the last field's place stays drawn";
}

TEST_F(VUKImageFocusedViewTest, PlacingScrollsTheRectangleToTheLowerLeftCorner)
{
    // The page now overhangs the viewport both ways, which gives the view room to scroll. A 300
    // point viewport whose lower edge meets a rectangle bottom at 720 has a vertical scroll value
    // of 420.
    area.resize(300, 300);
    focus.setHighLightEnabled(true);
    focus.setHighLightRect(QRectF(600, 700, 40, 20));
    const QRectF frame = focus.view()->frame();
    // The rectangle's bottom-left corner is the visible area's, as far as
    // the page lets it scroll.
    EXPECT_EQ(area.horizontalScrollBar()->value(), int(frame.x()));
    EXPECT_EQ(area.verticalScrollBar()->value() + area.viewport()->height(), int(frame.bottom()));
}

TEST_F(VUKImageFocusedViewTest, ArrowActionsMoveByFiftyViewPoints)
{
    // Having a rectangle is not enough to enable the actions; only switching the highlight on does
    // that.
    focus.setHighLightRect(QRectF(100, 200, 50, 20));
    EXPECT_FALSE(focus.adjustImageHightLightUpAction()->isEnabled());
    focus.setHighLightEnabled(true);
    for (QAction *action : focus.actions())
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();

    // The step is 50 points on the screen whatever the zoom, so in image units it is 50 / 0.5 =
    // 100 here and 50 / 2 = 25 after the next zoom change.
    media->setZoomMode(4); // 50 %: 100 image units
    focus.adjustImageHightLightUpAction()->trigger();
    media->setZoomMode(8); // 200 %: 25 image units
    focus.adjustImageHightLightRightAction()->trigger();
    ASSERT_EQ(section.currentMoves.size(), 2u);
    EXPECT_EQ(section.currentMoves[0], QPointF(0, -100));
    EXPECT_EQ(section.currentMoves[1], QPointF(25, 0));
    // Both moves add up in image units: y 200 - 100 = 100 and x 100 + 25 = 125, while the size
    // stays as it was.
    EXPECT_EQ(focus.highLightRect(), QRectF(125, 100, 50, 20));

    // Moves of all entries are reported through the other call, yet they shift the highlighted
    // rectangle too, from (125, 100) to (100, 125).
    focus.adjustAllDownAction()->trigger();
    focus.adjustAllLeftAction()->trigger();
    ASSERT_EQ(section.allMoves.size(), 2u);
    EXPECT_EQ(section.allMoves[0], QPointF(0, 25));
    EXPECT_EQ(section.allMoves[1], QPointF(-25, 0));
    EXPECT_EQ(focus.highLightRect(), QRectF(100, 125, 50, 20));

    // A column jump takes its offset from the section and reports it as a move of the current
    // entry, not of all entries. The zoom plays no part: 100 + 120 = 220.
    focus.adjustToNextColumnAction()->trigger();
    EXPECT_EQ(section.currentMoves.back(), QPointF(120, 0));
    EXPECT_EQ(focus.highLightRect().topLeft(), QPointF(220, 125));

    focus.setHighLightEnabled(false);
    EXPECT_FALSE(focus.adjustAllUpAction()->isEnabled());
    // Placing the highlight again while it is off must not bring it back.
    focus.setCurrentFocusRectangle();
    EXPECT_TRUE(focus.view()->frame().isNull());
}

TEST_F(VUKImageFocusedViewTest, DraggingTheHighlightMovesTheFieldsRectangle)
{
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    media->setZoomMode(8); // 200 %
    focus.setHighLightEnabled(true);
    focus.setHighLightRect(QRectF(100, 200, 50, 20));
    VUKImageFocusedView *view = focus.view();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(10, 10));
    // Positions are local to the view, which has already followed the pointer by 4 points when the
    // second move arrives. Local x 16 is then 6 beyond the grabbed x 10, and 4 + 6 makes the 10
    // points.
    QTest::mouseMove(view, QPoint(14, 10));
    QTest::mouseMove(view, QPoint(16, 10)); // 10 points right in all
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(16, 10));
    // Two mouse moves give a single report for the whole drag: 10 points at 200 % are 5 image
    // units.
    ASSERT_EQ(section.currentMoves.size(), 1u);
    EXPECT_NEAR(section.currentMoves[0].x(), 5, 1e-9);
    EXPECT_NEAR(section.currentMoves[0].y(), 0, 1e-9);
    EXPECT_NEAR(focus.highLightRect().x(), 105, 1e-9);
    EXPECT_NEAR(focus.highLightRect().y(), 200, 1e-9);
}

TEST_F(VUKImageFocusedViewTest, TheHighlightTurnsWithThePage)
{
    // A dark field on a light page.
    std::vector<std::uint8_t> samples(std::size_t(1000) * 1500, 220);
    // Blackens columns 100 to 149 of rows 200 to 219, exactly the rectangle highlighted below; a
    // row is 1000 samples long.
    for (std::size_t y = 200; y < 220; ++y)
        std::fill_n(samples.begin() + std::ptrdiff_t(y * 1000 + 100), 50, 0);
    media->setMediaFileURL(QUrl::fromLocalFile(
        VUKTestImages::write(folder.path(), QStringLiteral("field.pgm"), VUKTestImages::pgm(1000, 1500, samples))));
    // This test looks at drawn pixels, so unlike the others it has to wait until the picture is
    // loaded.
    ASSERT_TRUE(serveEventsUntil([this] { return !media->isLoading(); }));
    ASSERT_FALSE(media->displayedImage().isNull());
    focus.setHighLightEnabled(true);
    focus.setHighLightRect(QRectF(100, 200, 50, 20));
    // The page as drawn under the middle of the highlight, the highlight left out.
    const auto shownUnderHighlight = [this] {
        QImage shown(1, 1, QImage::Format_RGB32);
        const QRect middle(focus.view()->geometry().center(), QSize(1, 1));
        // Leaving DrawChildren out of the flags keeps the highlight, a child of the page view, out
        // of the sample. Only the one pixel in the region is drawn, and it lands at the image's
        // origin.
        media->render(&shown, QPoint(), QRegion(middle), QWidget::DrawWindowBackground);
        return qGray(shown.pixel(0, 0));
    };
    for (const int zoom : {4, 8}) { // 50 %, 200 %
        media->setZoomMode(zoom);
        focus.setCurrentFocusRectangle(); // as the image pane does after zooming
        for (const double degrees : {90.0, 180.0, 270.0, 0.0, -90.0, -180.0, -270.0, 3.0, -3.0}) {
            media->setRotationAngle(degrees);
            const QRectF frame = focus.view()->frame();
            // The remainder is the distance to the nearest half turn: 180 gives 0 and 3 gives 3,
            // so the 50 x 20 field lies flat, while 90 and 270 give 90 in size and it stands
            // upright.
            const bool lying = std::abs(std::remainder(degrees, 180.0)) < 45;
            EXPECT_EQ(frame.width() > frame.height(), lying) << degrees << " at " << zoom;
            // The field is 0 and the page 220, so a value below 60 means the highlight's middle is
            // over the field and not beside it.
            EXPECT_LT(shownUnderHighlight(), 60) << degrees << " at " << zoom;
        }
    }

    // At 200 % on a page turned clockwise, up on the screen is the page's
    // left, and a drag to the right goes towards the page's top.
    media->setRotationAngle(90);
    focus.adjustImageHightLightUpAction()->trigger();
    EXPECT_EQ(section.currentMoves.back(), QPointF(-25, 0));
    VUKImageFocusedView *view = focus.view();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(view, QPoint(15, 5));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(15, 5));
    // One report from the arrow action and one from the drag. The drag's 10 points to the right
    // become 5 units towards the page's top, so the rectangle goes from (100, 200) to (75, 195).
    ASSERT_EQ(section.currentMoves.size(), 2u);
    EXPECT_NEAR(section.currentMoves[1].x(), 0, 1e-9);
    EXPECT_NEAR(section.currentMoves[1].y(), -5, 1e-9);
    EXPECT_NEAR(focus.highLightRect().x(), 75, 1e-9);
    EXPECT_NEAR(focus.highLightRect().y(), 195, 1e-9);
}

TEST_F(VUKImageFocusedViewTest, ColourFollowsThePreference)
{
    // SetUp removed the colour key, so this is the colour used when no preference is stored.
    EXPECT_EQ(focus.view()->borderColor(), QColor(Qt::red));
    QColor fill = focus.view()->backGroundColor();
    EXPECT_NEAR(fill.alphaF(), VUKImageFocusedView::Alpha, 1e-3);

    focus.setHighLightEnabled(true);
    defaults.setObject(kVUKPreferencesHilightColor, QStringLiteral("#00ff00"));
    // Events are served before each look at the colour, so the change need not have arrived by the
    // time setObject returns.
    QCoreApplication::processEvents();
    EXPECT_EQ(focus.view()->borderColor(), QColor(0, 255, 0));
    // rgb() leaves the alpha out, so the translucent fill can be compared with an opaque colour.
    EXPECT_EQ(focus.view()->backGroundColor().rgb(), QColor(0, 255, 0).rgb());

    // An unreadable value changes nothing.
    defaults.setObject(kVUKPreferencesHilightColor, QStringLiteral("greenish"));
    QCoreApplication::processEvents();
    EXPECT_EQ(focus.view()->borderColor(), QColor(0, 255, 0));

    // A colour chosen while the highlight is off shows when it is switched on.
    focus.setHighLightEnabled(false);
    defaults.setObject(kVUKPreferencesHilightColor, QStringLiteral("#0000ff"));
    QCoreApplication::processEvents();
    // While off, the view keeps its earlier colour; the stored one is taken up on enabling.
    EXPECT_EQ(focus.view()->borderColor(), QColor(0, 255, 0));
    focus.setHighLightEnabled(true);
    EXPECT_EQ(focus.view()->borderColor(), QColor(0, 0, 255));
}

} // namespace
