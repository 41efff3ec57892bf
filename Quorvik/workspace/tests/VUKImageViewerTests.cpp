/*
 * Drives a page viewer window through its public calls and through key events, using page images
 * written to a temporary folder. The first test never shows the window and follows one choice into
 * the title, the list and the media view. The second shows it beside another window, so it depends
 * on window activation and on events being processed. In both, the pages are set before one is
 * chosen. The list holds a title item ahead of the pages, so position n in the list stands for
 * index n - 1 in the pages.
 */
#include "VUKImageViewer.h"
#include "VUKKeyboardWindow.h"
#include "VUKMediaImageView.h"
#include "VUKMediaImageViewController.h"
#include "VUKMessageBoxPrompter.h"
#include "VUKUserDefaults.h"

#include "VUKTestImages.h"

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace {

TEST(VUKImageViewer, ShowsTheChosenPageAndNamesItInTheTitle)
{
    QTemporaryDir folder;
    QList<QUrl> pages;
    // Page i is 20 + i wide, so the size alone tells which file was loaded: pages[2] must come out
    // as 22 by 10.
    for (int i = 0; i < 12; ++i)
        pages.append(QUrl::fromLocalFile(VUKTestImages::write(folder.path(), QStringLiteral("p%1.pgm").arg(i),
            VUKTestImages::pgm(20 + i, 10, std::vector<std::uint8_t>(std::size_t(20 + i) * 10, std::uint8_t(i))))));

    // Settings and prompter are declared before the viewer that receives them, so they are
    // destroyed after it.
    VUKUserDefaults defaults(folder.filePath(QStringLiteral("preferences.conf")));
    VUKMessageBoxPrompter prompter;
    auto owned = std::make_unique<VUKImageViewer>(prompter, defaults);
    VUKImageViewer *viewer = owned.get();
    EXPECT_EQ(viewer->mediaImageViewController()->modeType(), VUKMediaImageViewController::ImageViewerMode);
    const QString prefix = viewer->imageWindowTitle();
    EXPECT_TRUE(prefix.endsWith(QStringLiteral(" - ")));

    viewer->setImageUrls(pages);
    QComboBox *popUp = viewer->selectImagePopUpButton();
    ASSERT_EQ(popUp->count(), 13);
    EXPECT_EQ(popUp->itemText(3), QStringLiteral("Image 3 of 12"));

    // This call counts list positions, where 0 is the title item, so 3 means the third page,
    // pages[2].
    viewer->selectMediaFile(3);
    EXPECT_EQ(viewer->windowTitle(), prefix + QStringLiteral("Image 3 of 12"));
    VUKMediaImageView *media = viewer->mediaImageViewController()->mediaView();
    EXPECT_EQ(media->mediaFileURL(), pages[2]);
    EXPECT_EQ(media->mediaImageSize(), QSizeF(22, 10));
    EXPECT_EQ(media->zoomMode(), 0);

    // This call counts pages from 0, so 0 to 11 are valid; -1 and 12 are the nearest values
    // outside, and both must leave the page and title alone.
    for (std::int64_t outside : {-1, 12}) {
        viewer->showImageAtIndex(outside);
        EXPECT_EQ(viewer->windowTitle(), prefix + QStringLiteral("Image 3 of 12"));
        EXPECT_EQ(media->mediaFileURL(), pages[2]);
    }
    viewer->selectMediaFile(0); // the title item
    EXPECT_EQ(media->mediaFileURL(), pages[2]);

    // With no pages left, only the title item remains.
    viewer->setImageUrls({});
    EXPECT_EQ(popUp->count(), 1);
}

// Maximized (or sized by the keyer), the viewer's page fills the window and
// is fitted again; the keyboard comes on its list of pages, whose arrows
// choose another page, and Escape closes it, the keyboard going back.
TEST(VUKImageViewer, ThePageFillsTheWindowAndTheKeyboardComesAndGoes)
{
    QTemporaryDir folder;
    QList<QUrl> pages;
    for (int i = 0; i < 3; ++i)
        pages.append(QUrl::fromLocalFile(VUKTestImages::write(folder.path(), QStringLiteral("p%1.pgm").arg(i),
            VUKTestImages::pgm(200, 300, std::vector<std::uint8_t>(std::size_t(200) * 300, std::uint8_t(i))))));
    VUKUserDefaults defaults(folder.filePath(QStringLiteral("preferences.conf")));
    VUKMessageBoxPrompter prompter;
    QWidget main;
    main.resize(300, 200);
    main.show();
    main.activateWindow();
    // The main window must really hold the keyboard first, or the last check could not show that
    // it came back.
    ASSERT_TRUE(waitForKeyboardWindow(&main));
    VUKImageViewer viewer(prompter, defaults);
    viewer.setImageUrls(pages);
    viewer.showImageAtIndex(1);
    viewer.showAndActivate();
    ASSERT_TRUE(waitForKeyboardWindow(&viewer));
    QComboBox *popUp = viewer.selectImagePopUpButton();
    EXPECT_EQ(QApplication::focusWidget(), popUp) << "the keyboard is not on the list of pages";
    EXPECT_EQ(popUp->currentIndex(), 2) << "the list shows another page than the one shown";

    VUKMediaImageViewController *pane = viewer.mediaImageViewController();
    VUKMediaImageView *media = pane->mediaView();
    // The sizes grow and then shrink, so the fit has to follow in both directions.
    for (const QSize size : {QSize(1366, 740), QSize(1920, 1052), QSize(1000, 600)}) {
        viewer.resize(size);
        QCoreApplication::processEvents();
        EXPECT_EQ(pane->view()->mapTo(&viewer, QPoint()), QPoint(0, 0)) << size.width();
        EXPECT_EQ(pane->view()->size(), size) << "the page pane does not fill the window at " << size.width();
        // Fitted: the whole page shows and fills the view's width or its height.
        const QSizeF shown = media->mediaImageSize() * media->scaleFactor();
        const QSize room = media->parentWidget()->size();
        EXPECT_TRUE(std::abs(shown.height() - room.height()) <= 2 || std::abs(shown.width() - room.width()) <= 2)
            << "not fitted again at " << size.width() << ": " << shown.width() << "x" << shown.height();
        // The either-or check above would also accept a page fitted to the width alone: 200 by 300
        // in a room 1000 wide would be 1500 high. This bound refuses that.
        EXPECT_LE(shown.height(), room.height() + 1);
        EXPECT_GE(pane->toolsView()->x(), popUp->geometry().right()) << "the tool strip runs under the pop-up";
    }
    // The list stands at position 2, so Down moves to 3, the last page, which is pages[2].
    QTest::keyClick(popUp, Qt::Key_Down);
    EXPECT_EQ(media->mediaFileURL(), pages[2]) << "the arrow chose no other page";
    // The key goes to the list and not to the window, so closing must work while the list has the
    // keyboard.
    QTest::keyClick(popUp, Qt::Key_Escape);
    EXPECT_FALSE(viewer.isVisible()) << "Escape did not close the viewer";
    EXPECT_TRUE(waitForKeyboardWindow(&main)) << "the keyboard did not go back";
}

} // namespace
