#include "VUKImageViewer.h"
#include "VUKMediaImageView.h"
#include "VUKMediaImageViewController.h"
#include "VUKMessageBoxPrompter.h"
#include "VUKUserDefaults.h"

#include "VUKTestImages.h"

#include <QComboBox>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

namespace {

TEST(VUKImageViewer, ShowsTheChosenPageAndNamesItInTheTitle)
{
    QTemporaryDir folder;
    QList<QUrl> pages;
    for (int i = 0; i < 12; ++i)
        pages.append(QUrl::fromLocalFile(VUKTestImages::write(folder.path(), QStringLiteral("p%1.pgm").arg(i),
            VUKTestImages::pgm(20 + i, 10, std::vector<std::uint8_t>(std::size_t(20 + i) * 10, std::uint8_t(i))))));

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

    viewer->selectMediaFile(3);
    EXPECT_EQ(viewer->windowTitle(), prefix + QStringLiteral("Image 3 of 12"));
    VUKMediaImageView *media = viewer->mediaImageViewController()->mediaView();
    EXPECT_EQ(media->mediaFileURL(), pages[2]);
    EXPECT_EQ(media->mediaImageSize(), QSizeF(22, 10));
    EXPECT_EQ(media->zoomMode(), 0);

    for (std::int64_t outside : {-1, 12}) {
        viewer->showImageAtIndex(outside);
        EXPECT_EQ(viewer->windowTitle(), prefix + QStringLiteral("Image 3 of 12"));
        EXPECT_EQ(media->mediaFileURL(), pages[2]);
    }
    viewer->selectMediaFile(0); // the title item
    EXPECT_EQ(media->mediaFileURL(), pages[2]);

    viewer->setImageUrls({});
    EXPECT_EQ(popUp->count(), 1);
}

} // namespace
