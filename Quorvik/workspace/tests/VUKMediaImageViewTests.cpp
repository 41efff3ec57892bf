/*
 * Checks how the media view scales, turns, filters, loads and scrolls a page inside a real scroll
 * area of 500 by 500. A page's size is known from its header as soon as the file is set, so tests
 * of geometry go on at once, while tests that read pixels first wait for the picture from the
 * worker thread. Zoom modes are given as plain numbers: 0 fits the image, 1 fits the width, 6 is
 * full size, 12 keeps the scale set before it, and 13 and 14 step in and out from the current
 * scale.
 */
#include "VUKImageFilters.h"
#include "VUKMediaImageView.h"
#include "VUKMediaImageViewDelegate.h"
#include "VUKPageImageReader.h"

#include "VUKTestImages.h"

#include <QBuffer>
#include <QImageWriter>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Keeps the reported scales in order, so the last element is the newest.
class ScaleRecorder : public VUKMediaImageViewDelegate {
public:
    void scaleFactorDidChange(double scale) override { scales.push_back(scale); }
    std::vector<double> scales;
};

class VUKMediaImageViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Without a frame the viewport is the full 500 by 500 while no scroll bar shows, which the
        // expected fit scales rely on.
        area.setFrameShape(QFrame::NoFrame);
        area.resize(500, 500);
        view = new VUKMediaImageView;
        // The scroll area takes ownership of the view, so the fixture must not delete it.
        area.setWidget(view);
        area.show();
        view->setDelegate(&recorder);
    }

    // Writes a page whose rows rise from 40 at the left to at most 199, so no pixel is white and
    // the page can be told from the empty pane. At width 64, column 10 holds 40 + 10 * 160 / 64 =
    // 65. A second page under the same name overwrites the first.
    QUrl greyPage(int width, int height, const QString &name = QStringLiteral("page.pgm"))
    {
        std::vector<std::uint8_t> samples(std::size_t(width) * height);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = std::uint8_t(40 + (i % std::size_t(width)) * 160 / width);
        return QUrl::fromLocalFile(
            VUKTestImages::write(folder.path(), name, VUKTestImages::pgm(width, height, samples)));
    }

    // The picture is decoded on a worker thread: waits for it to come.
    void waitForPage()
    {
        // With nothing loading, no signal would come and the wait would run its full 10 seconds. A
        // failed wait ends this helper only, not the test that called it.
        if (!view->isLoading())
            return;
        QSignalSpy loaded(view, &VUKMediaImageView::pageLoaded);
        ASSERT_TRUE(loaded.wait(10000));
    }

    QTemporaryDir folder;
    QScrollArea area;
    VUKMediaImageView *view = nullptr;
    ScaleRecorder recorder;
};

TEST_F(VUKMediaImageViewTest, FitModesFollowTheVisibleArea)
{
    view->setMediaFileURL(greyPage(1000, 2000));
    view->setZoomMode(0);
    // The smaller ratio wins: 500 / 1000 is 0.5 but 500 / 2000 is 0.25, and at 0.25 the whole page
    // is in view.
    EXPECT_DOUBLE_EQ(view->scaleFactor(), 0.25);
    EXPECT_EQ(view->size(), area.viewport()->size());
    ASSERT_FALSE(recorder.scales.empty());
    EXPECT_DOUBLE_EQ(recorder.scales.back(), 0.25);

    // Fit width: the page is taller than the area, so a scroll bar takes some
    // of the width and the scale follows what is left.
    view->setZoomMode(1);
    EXPECT_DOUBLE_EQ(view->scaleFactor(), area.viewport()->width() / 1000.0);
    EXPECT_EQ(view->width(), area.viewport()->width());
    // One pixel of slack for the rounding of the frame's height.
    EXPECT_GE(view->height(), 1000 * view->scaleFactor() - 1);
}

TEST_F(VUKMediaImageViewTest, ZoomStepsAndFixedScalesResizeTheFrame)
{
    view->setMediaFileURL(greyPage(1000, 2000));
    view->setZoomMode(6);
    EXPECT_DOUBLE_EQ(view->scaleFactor(), 1.0);
    EXPECT_EQ(view->size(), QSize(1000, 2000));
    view->setZoomMode(13);
    // The step is 0.1 held in single precision, 0.10000000149011612. Added to 1 it gives this
    // value; taken from 1 it gives the 0.8999999985098839 below.
    EXPECT_DOUBLE_EQ(view->scaleFactor(), 1.1000000014901161);
    EXPECT_EQ(view->size(), QSize(1100, 2200));
    // Steps build on the current scale, so it goes back to 1.0 before the step out.
    view->setZoomMode(6);
    view->setZoomMode(14);
    EXPECT_DOUBLE_EQ(view->scaleFactor(), 0.8999999985098839);
    view->setScaleFactor(2.5);
    view->setZoomMode(12);
    EXPECT_EQ(view->size(), QSize(2500, 5000));
    EXPECT_DOUBLE_EQ(recorder.scales.back(), 2.5);
}

TEST_F(VUKMediaImageViewTest, ZoomingInStepByStepNeverCollapsesTheFrame)
{
    view->setMediaFileURL(greyPage(100, 200));
    view->setZoomMode(6);
    // Far beyond any size a widget can take.
    for (int step = 0; step < 250; ++step)
        view->setZoomMode(13);
    // 1.1 to the power of 250 is about 22 billion, more than an int holds. A frame size that was
    // not kept within bounds could overflow and end up negative or tiny, so it is enough to check
    // that the frame is still larger than the area.
    EXPECT_GT(view->width(), area.viewport()->width());
    EXPECT_GT(view->height(), area.viewport()->height());
}

TEST_F(VUKMediaImageViewTest, RotationIsFoldedAndTurnsTheFrame)
{
    view->setMediaFileURL(greyPage(1000, 2000));
    view->setZoomMode(6);
    view->setRotationAngle(360);
    EXPECT_DOUBLE_EQ(view->rotationAngle(), 0);
    view->setRotationAngle(-450);
    // Whole turns are dropped and the sign is kept: -450 + 360 = -90. A quarter turn swaps the
    // frame's width and height.
    EXPECT_DOUBLE_EQ(view->rotationAngle(), -90);
    EXPECT_EQ(view->size(), QSize(2000, 1000));
}

TEST_F(VUKMediaImageViewTest, CornersOfATurnedPageAreDarkGreyOnlyOffTheQuarters)
{
    view->setMediaFileURL(greyPage(200, 100));
    waitForPage();
    view->setZoomMode(6);
    const QColor grey = QColor::fromRgbF(1.0f / 3, 1.0f / 3, 1.0f / 3);
    // At 45 degrees a 200 by 100 page spans (200 + 100) / sqrt(2), about 212 pixels each way. In a
    // view of 500 by 500 its box begins near 144, and the point tested, 3 pixels further in, is
    // about (147, 147).
    view->setRotationAngle(45);
    // The turned page's bounding box is centred; its top-left corner lies
    // outside the turned page.
    const QSizeF turned = QSizeF(300, 300) / std::sqrt(2.0) * 1.0;
    const QPoint corner
        = (QPointF(view->width(), view->height()) / 2 - QPointF(turned.width(), turned.height()) / 2 + QPointF(3, 3))
              .toPoint();
    EXPECT_EQ(view->grab().toImage().pixelColor(corner).rgb(), grey.rgb());
    view->setRotationAngle(90);
    // At a quarter turn the page fills its bounding box, so there are no corners to paint; the
    // same point now lies beside the page, on white.
    EXPECT_EQ(view->grab().toImage().pixelColor(corner).rgb(), QColor(Qt::white).rgb());
}

TEST_F(VUKMediaImageViewTest, FiltersChangeWhatIsDrawn)
{
    view->setMediaFileURL(greyPage(64, 64));
    waitForPage();
    // Taken before a filter is set, so it is the value each expected table is applied to.
    const std::uint8_t sample = view->displayedImage().constScanLine(0)[10];
    view->setBrightness(30);
    view->setContrast(20);
    EXPECT_EQ(view->displayedImage().constScanLine(0)[10], VUKImageFilters::colorControls(30, 20).table(0)[sample]);
    // High contrast sets brightness and contrast back to 0.
    view->setHighContrast(true);
    EXPECT_EQ(view->brightness(), 0);
    EXPECT_EQ(view->contrast(), 0);
    // The stretch is worked out from the pixels as read from the file, so the brightness and
    // contrast set earlier play no part in it.
    const VUKChannelLookupTables stretch
        = *VUKImageFilters::highContrastTables(VUKPageImageReader::read(view->mediaFileURL().toLocalFile())->pixels());
    EXPECT_EQ(view->displayedImage().constScanLine(0)[10], stretch.table(0)[sample]);
}

TEST_F(VUKMediaImageViewTest, ANewFileKeepsTheSettingsAndScrollsToTheTop)
{
    view->setMediaFileURL(greyPage(1000, 2000));
    view->setZoomMode(6);
    view->setRotationAngle(90);
    view->setHighContrast(true);
    // Turned, the first page is 2000 by 1000, so the bar can stand at 300. The second is 800 high
    // when turned, still taller than the area, so the 0 below comes from scrolling up and not from
    // a bar without range.
    area.verticalScrollBar()->setValue(300);
    view->setMediaFileURL(greyPage(800, 900, QStringLiteral("second.pgm")));
    EXPECT_EQ(area.verticalScrollBar()->value(), 0);
    EXPECT_DOUBLE_EQ(view->rotationAngle(), 90);
    EXPECT_TRUE(view->isHighContrast());
    EXPECT_EQ(view->zoomMode(), 6);
    EXPECT_EQ(view->mediaImageSize(), QSizeF(800, 900));
}

TEST_F(VUKMediaImageViewTest, BadFilesLeaveAnEmptyPane)
{
    QImage picture = VUKTestImages::page(80, 60);
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "jpeg").write(picture);
    }
    QByteArray tiff;
    {
        QBuffer buffer(&tiff);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "tiff").write(picture);
    }
    QByteArray corrupt = jpeg;
    // The first 20 bytes stay, then every second byte is zeroed.
    for (qsizetype i = 20; i < corrupt.size(); i += 2)
        corrupt[i] = char(0x00);
    // Data cut short, data damaged, and a header that claims 900 million pixels with only 16 bytes
    // behind it. The length 8 for bad.tif keeps its zero byte, which would otherwise end the text.
    const std::pair<const char *, QByteArray> files[] = {
        {"cut.jpg", jpeg.left(jpeg.size() / 2)},
        {"bad.jpg", corrupt},
        {"cut.tif", tiff.left(tiff.size() / 3)},
        {"bad.tif", QByteArray("II*\0\xFF\xFF\xFF\x0F", 8) + QByteArray(100, '\xAB')},
        {"huge.pgm", QByteArray("P5\n30000 30000\n255\n") + QByteArray(16, 'x')},
    };
    std::vector<QUrl> urls;
    for (const auto &[name, bytes] : files)
        urls.push_back(QUrl::fromLocalFile(VUKTestImages::write(folder.path(), QString::fromLatin1(name), bytes)));
    // A file that does not exist and a URL that is not a local file must end in the same empty
    // state.
    urls.push_back(QUrl::fromLocalFile(folder.filePath(QStringLiteral("missing.jpg"))));
    urls.push_back(QUrl(QStringLiteral("https://example.org/page.jpg")));

    view->setZoomMode(6);
    view->setScaleFactor(1.0);
    for (const QUrl &url : urls) {
        view->setMediaFileURL(url);
        // A file with a readable header may fail only when its picture is decoded, so the checks
        // have to wait; otherwise this returns at once.
        waitForPage();
        EXPECT_EQ(view->mediaImageSize(), QSizeF(0, 0)) << url.toString().toStdString();
        EXPECT_TRUE(view->displayedImage().isNull());
        EXPECT_FALSE(view->loadError().isNull());
        view->setZoomMode(0); // nothing to fit: the scale stays
        EXPECT_DOUBLE_EQ(view->scaleFactor(), 1.0);
        const QImage drawn = view->grab().toImage();
        EXPECT_EQ(drawn.pixelColor(10, 10), QColor(Qt::white));
        view->setZoomMode(6);
    }
}

TEST_F(VUKMediaImageViewTest, ASinglePixelPageFillsTheFitArea)
{
    view->setMediaFileURL(greyPage(1, 1));
    waitForPage();
    view->setZoomMode(0);
    // Fitting also enlarges, with no stop at full size: 500 / 1 = 500, so the single grey pixel
    // covers the centre of the view.
    EXPECT_DOUBLE_EQ(view->scaleFactor(), 500);
    EXPECT_TRUE(view->loadError().isNull());
    EXPECT_NE(view->grab().toImage().pixelColor(250, 250), QColor(Qt::white));
}

// A page is decoded on a worker thread: its size (from the header) is known
// at once, the view waits with a busy bar while the picture comes, and shows
// it once it has.
TEST_F(VUKMediaImageViewTest, ThePictureComesFromAWorkerThreadWhileTheViewWaits)
{
    // Made before the load starts, so the signal cannot be missed.
    QSignalSpy loaded(view, &VUKMediaImageView::pageLoaded);
    view->setMediaFileURL(greyPage(1000, 2000));
    EXPECT_TRUE(view->isLoading());
    EXPECT_TRUE(view->displayedImage().isNull());
    EXPECT_EQ(view->mediaImageSize(), QSizeF(1000, 2000));
    auto *waiting = area.findChild<QProgressBar *>(QStringLiteral("PageImageWaitIndicator"));
    ASSERT_NE(waiting, nullptr);
    EXPECT_TRUE(waiting->isVisible());
    EXPECT_EQ(view->cursor().shape(), Qt::BusyCursor);
    view->setZoomMode(0);
    EXPECT_DOUBLE_EQ(view->scaleFactor(), 0.25); // the geometry does not wait

    ASSERT_TRUE(loaded.wait(10000));
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(view->displayedImage().size(), QSize(1000, 2000));
    // The bar is removed, not just hidden.
    EXPECT_EQ(area.findChild<QProgressBar *>(QStringLiteral("PageImageWaitIndicator")), nullptr);
    EXPECT_EQ(view->cursor().shape(), Qt::OpenHandCursor);
    // The picture's arrival must not change the scale already worked out from the header.
    EXPECT_DOUBLE_EQ(view->scaleFactor(), 0.25);

    // A file whose header is unreadable needs no wait.
    view->setMediaFileURL(QUrl::fromLocalFile(folder.filePath(QStringLiteral("missing.jpg"))));
    EXPECT_FALSE(view->isLoading());
    EXPECT_FALSE(view->loadError().isNull());
}

TEST_F(VUKMediaImageViewTest, DraggingPansThePage)
{
    view->setMediaFileURL(greyPage(1000, 2000));
    view->setZoomMode(6);
    area.horizontalScrollBar()->setValue(100);
    area.verticalScrollBar()->setValue(200);
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(400, 400));
    EXPECT_TRUE(view->isPanning());
    QTest::mouseMove(view, QPoint(370, 360));
    // The page follows the pointer: 30 to the left and 40 up raise the bars from 100 to 130 and
    // from 200 to 240.
    EXPECT_EQ(area.horizontalScrollBar()->value(), 130);
    EXPECT_EQ(area.verticalScrollBar()->value(), 240);
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(370, 360));
    EXPECT_FALSE(view->isPanning());
}

TEST_F(VUKMediaImageViewTest, VisibleRectCountsFromTheBottom)
{
    view->setMediaFileURL(greyPage(1000, 2000));
    view->setZoomMode(6);
    area.verticalScrollBar()->setValue(0);
    const QRectF top = view->visibleRect();
    // Scrolled to the top, the lower edge of what is seen lies a viewport's height below the
    // page's top: with a viewport 485 high, y is 2000 - 485 = 1515.
    EXPECT_DOUBLE_EQ(top.y(), 2000 - area.viewport()->height());
    view->scrollVisibleOriginTo(QPointF(50, 100));
    // As y grows upwards here, topLeft, the corner with the smallest x and y, is the lower left
    // one on screen. Scrolling by 5 then moves towards the page's top.
    EXPECT_EQ(view->visibleRect().topLeft(), QPointF(50, 100));
    view->scrollBy(QPointF(0, 5));
    EXPECT_DOUBLE_EQ(view->visibleRect().y(), 105);
}

} // namespace
