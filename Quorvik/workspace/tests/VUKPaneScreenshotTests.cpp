/*
 * Builds the real image pane around a generated page, switches on a highlight and two guides, and
 * saves a grab of the pane as a PNG. The picture is then read back from disk and its pixels are
 * counted by colour, so the checks apply to the very file that is kept. The counts are loose lower
 * limits, not a comparison with a stored picture.
 */
#include "VUKImageFocusedViewController.h"
#include "VUKImageGuidesView.h"
#include "VUKMediaImageView.h"
#include "VUKMediaImageViewController.h"
#include "VUKMessageBoxPrompter.h"

#include "VUKTestImages.h"

#include "VUKFConstants.h"
#include "VUKTestPaths.h"
#include "VUKUserDefaults.h"

#include <QDir>
#include <QImageReader>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Grabs the image pane with a page, a field highlight and two guides, and
// keeps the picture in the build folder for a person to look at.
TEST(VUKPaneScreenshot, PaneWithPageHighlightAndGuides)
{
    QTemporaryDir folder;
    VUKUserDefaults defaults(folder.filePath(QStringLiteral("preferences.conf")));
    const QUrl page = QUrl::fromLocalFile(
        VUKTestImages::writeImage(folder.path(), QStringLiteral("page.jpg"), VUKTestImages::page(1200, 1600), "jpeg"));

    // Declared before the pane, which is given a pointer to it, so it is destroyed after the pane.
    VUKImageFocusedViewController focus(defaults);
    VUKMessageBoxPrompter prompter;
    VUKMediaImageViewController pane(prompter, defaults, page);
    pane.setImageFocusedViewController(&focus);
    pane.setModeType(VUKMediaImageViewController::EnterDataMode);
    QWidget *view = pane.view();
    view->resize(900, 700);
    view->show();
    // The page is decoded on a worker thread.
    if (pane.mediaView()->isLoading()) {
        // The wait is entered only while the page is still loading; it fails after ten seconds.
        QSignalSpy loaded(pane.mediaView(), &VUKMediaImageView::pageLoaded);
        ASSERT_TRUE(loaded.wait(10000));
    }
    // Comes after the wait, so that there is a page to fit.
    pane.zoomToFit();

    VUKImageGuidesView *guides = pane.guidesView();
    guides->setGuidesMode(true);
    // One guide is 5 pixels wide over the full height, the other 5 pixels high over the full
    // width.
    ASSERT_TRUE(guides->addGuideWithFrame(QRect(300, 0, 5, guides->height()), true));
    ASSERT_TRUE(guides->addGuideWithFrame(QRect(0, 250, guides->width(), 5), false));
    focus.setHighLightEnabled(true);
    focus.setHighLightRect(QRectF(300, 400, 500, 120));

    const QImage shot = view->grab().toImage();
    const QString path
        = QDir(VUKTestPaths::build(QStringLiteral(VUK_TEST_BUILD_SUBDIR))).filePath(QStringLiteral("image-pane.png"));
    ASSERT_TRUE(shot.save(path));

    const QImage saved = QImageReader(path).read();
    ASSERT_FALSE(saved.isNull());
    // A grab is measured in device pixels: with a ratio of 2 the 900 x 700 view gives 1800 x 1400.
    EXPECT_EQ(saved.size(), view->size() * view->devicePixelRatio());
    QSet<QRgb> colours;
    int reddish = 0;
    int blue = 0;
    // Every second pixel in both directions is enough and reads a quarter of the picture.
    for (int y = 0; y < saved.height(); y += 2) {
        for (int x = 0; x < saved.width(); x += 2) {
            const QRgb pixel = saved.pixel(x, y);
            colours.insert(pixel);
            // Each condition adds 0 or 1. The ranges are wide because blending shifts colours:
            // (200, 100, 100) counts as reddish, while plain white counts as neither.
            reddish += qRed(pixel) > 180 && qGreen(pixel) < 140 && qBlue(pixel) < 140;
            blue += qBlue(pixel) > 200 && qRed(pixel) < 60 && qGreen(pixel) < 60;
        }
    }
    EXPECT_GT(colours.size(), 50); // not blank
    EXPECT_GT(reddish, 100); // the highlight
    EXPECT_GT(blue, 50); // the guides
}

} // namespace
