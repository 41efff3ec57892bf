/*
 * Checks the handwriting palette and the about panel, mostly through the accessors that make each
 * one on request and then hand out that same object. Such a panel lives on from test to test until
 * releasePanels(), so a test may receive a palette that an earlier one has shown. The bundle's
 * resource path is shared in the same way: the help title and the sample pictures are both looked
 * up under it. The widgets need a running QApplication.
 */
#include "VUKAboutPanel.h"
#include "VUKHandwritingPalette.h"
#include "VUKHandwritingSamples.h"
#include "VUKManagingPanelsAdditions.h"

#include "fakes/VUKFakeOnlineServiceLinks.h"

#include "VUKBundle.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <future>

namespace {

TEST(VUKManagingPanelsAdditions, ThePaletteAskedTwiceIsOneWindowFromAnyThread)
{
    VUKHandwritingPalette *palette = VUKManagingPanelsAdditions::handwritingPalette();
    // ASSERT rather than EXPECT, because the pointer is dereferenced at the end of the test.
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(VUKManagingPanelsAdditions::handwritingPalette(), palette);
    std::future<VUKHandwritingPalette *> fromWorker
        = std::async(std::launch::async, [] { return VUKManagingPanelsAdditions::handwritingPalette(); });
    // Keeps handling events while the worker runs, so that anything the accessor hands over to
    // this thread can finish. A bare get() would block this thread, and both would wait forever if
    // the worker needed it.
    while (fromWorker.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        QApplication::processEvents();
    EXPECT_EQ(fromWorker.get(), palette);
    VUKManagingPanelsAdditions::orderFrontHandwritingPalette();
    EXPECT_TRUE(palette->isVisible());
}

TEST(VUKHandwritingPalette, EscapeClosesThePanelAndOtherKeysLeaveItOpen)
{
    VUKHandwritingPalette palette;
    palette.show();
    // Shift+Escape is the near miss: only Escape without a modifier may close the panel. Both
    // pairs must deduce to the same type for the braced list to compile.
    for (const auto &[key, modifiers] :
        {std::pair{Qt::Key_A, Qt::NoModifier}, std::pair{Qt::Key_Escape, Qt::ShiftModifier}}) {
        QTest::keyClick(&palette, key, modifiers);
        EXPECT_TRUE(palette.isVisible()) << key;
    }
    QTest::keyClick(&palette, Qt::Key_Escape);
    EXPECT_FALSE(palette.isVisible());
}

TEST(VUKManagingPanelsAdditions, TheAboutPanelShowsTheBundlesTexts)
{
    VUKAboutPanel *panel = VUKManagingPanelsAdditions::customAboutPanel();
    EXPECT_EQ(VUKManagingPanelsAdditions::customAboutPanel(), panel);
    // The shipped bundle: Quorvik 1.0.0 (1).
    EXPECT_EQ(panel->productNameLabel()->text(), QStringLiteral("Quorvik"));
    EXPECT_EQ(panel->productVersionLabel()->text(), QStringLiteral("Version 1.0.0 (1)"));
    // The label must carry the accessor's full text, "Version 1.0.0 (1)", while the application
    // version is the bare "1.0.0".
    EXPECT_EQ(panel->productVersionLabel()->text(), VUKManagingPanelsAdditions::aboutPanelProductVersion());
    EXPECT_EQ(VUKManagingPanelsAdditions::aboutPanelApplicationVersion(), QStringLiteral("1.0.0"));
    EXPECT_FALSE(panel->productCopyrightLabel()->text().isEmpty());
}

TEST(VUKManagingPanelsAdditions, TheExitStepReleasesBothPanelsThenMakesNewOnes)
{
    // A QPointer turns null once its object is destroyed. The null checks right after
    // releasePanels() therefore demand deletion within the call; a deleteLater() would still be
    // pending then.
    QPointer<VUKHandwritingPalette> palette = VUKManagingPanelsAdditions::handwritingPalette();
    QPointer<VUKAboutPanel> panel = VUKManagingPanelsAdditions::customAboutPanel();
    VUKManagingPanelsAdditions::releasePanels();
    EXPECT_TRUE(palette.isNull());
    EXPECT_TRUE(panel.isNull());
    // Compared with null only, since a new palette may be allocated at the old one's address.
    EXPECT_NE(VUKManagingPanelsAdditions::handwritingPalette(), nullptr);
}

TEST(VUKHandwritingPalette, TheHelpLinkOpensThroughTheOnlineService)
{
    // The shared palette outlives this local service, so the setOnlineServiceLinks(nullptr)
    // further down also keeps it from holding a dangling pointer after the test.
    VUKFakeOnlineServiceLinks service;
    VUKHandwritingPalette *palette = VUKManagingPanelsAdditions::handwritingPalette();
    palette->setOnlineServiceLinks(&service);
    // Emitted by hand in place of a mouse click. The service receives the part after "help:",
    // without the scheme.
    Q_EMIT palette->helpLink()->anchorClicked(QUrl(QStringLiteral("help:LinkHandwritingHelp")));
    EXPECT_EQ(service.launched, QStringList({QStringLiteral("LinkHandwritingHelp")}));
    // Handled, whatever the service answers; other text views are left alone.
    service.opens = false;
    EXPECT_TRUE(palette->textViewClickedOnLink(palette->helpLink(), QUrl()));
    QTextBrowser other;
    EXPECT_FALSE(palette->textViewClickedOnLink(&other, QUrl(QStringLiteral("https://example.org"))));
    // Two launches: the emitted click and the direct call with an empty address. The other view's
    // link added none.
    EXPECT_EQ(service.launched.size(), 2);
    // Without a service it is still handled (the user hears a beep).
    palette->setOnlineServiceLinks(nullptr);
    EXPECT_TRUE(palette->textViewClickedOnLink(palette->helpLink(), QUrl()));
}

TEST(VUKHandwritingPalette, HelpTitleFromItsStringsTableAndNoneWhenTheEntryIsMissing)
{
    EXPECT_EQ(VUKHandwritingPalette::helpTitle(), QStringLiteral("Reading old handwriting"));
    QTemporaryDir empty;
    VUKBundle::mainBundle().setResourcePath(empty.path());
    // Read into a variable so that the resource path can be set again before the check. isNull()
    // is stricter than isEmpty(): an empty but non-null title would fail.
    const QString missing = VUKHandwritingPalette::helpTitle();
    VUKBundle::mainBundle().setResourcePath(QString());
    EXPECT_TRUE(missing.isNull());
}

// The build draws the handwriting samples into the resource folder: every
// sample of its index has a picture with ink on it, and the palette shows
// each one beside the letter-form table, named by its letters.
TEST(VUKHandwritingPalette, ShowsEverySamplePictureTheBuildDrew)
{
    const QDir folder(QDir(VUKBundle::mainBundle().resourcePath()).filePath(QStringLiteral("handwriting")));
    QFile index(folder.filePath(QStringLiteral("samples.txt")));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly)) << index.fileName().toStdString();
    // Skipping empty parts keeps the newline at the end of the index from counting as one more
    // sample.
    const qsizetype indexed = QString::fromUtf8(index.readAll()).split(u'\n', Qt::SkipEmptyParts).size();
    const QList<VUKHandwritingSamples::Sample> samples = VUKHandwritingSamples::samplesInFolder(folder.path());
    ASSERT_FALSE(samples.isEmpty());
    EXPECT_EQ(samples.size(), indexed) << "a sample of the index has no picture";
    for (const VUKHandwritingSamples::Sample &sample : samples) {
        const QImage picture(sample.picturePath);
        ASSERT_FALSE(picture.isNull()) << sample.picturePath.toStdString();
        qsizetype ink = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                ink += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
        }
        // Letters cover a few hundredths of the picture; a blank or solid one is no sample.
        EXPECT_GT(ink * 100, picture.width() * picture.height()) << sample.letters.toStdString() << ": blank";
        // Together the two limits ask for more than 1% and less than a third of dark pixels: a
        // 200×100 picture needs between 201 and 6666 of its 20000.
        EXPECT_LT(ink * 3, picture.width() * picture.height()) << sample.letters.toStdString() << ": solid";
    }

    VUKManagingPanelsAdditions::releasePanels();
    VUKHandwritingPalette *palette = VUKManagingPanelsAdditions::handwritingPalette();
    VUKManagingPanelsAdditions::orderFrontHandwritingPalette();
    const QList<QLabel *> shown = palette->samplePictures();
    // Ends the test on a different count, as the loop uses one index for both lists and relies on
    // the palette keeping the samples' order.
    ASSERT_EQ(shown.size(), samples.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        EXPECT_TRUE(shown.at(i)->isVisible());
        EXPECT_EQ(shown.at(i)->pixmap().size(), QImage(samples.at(i).picturePath).size());
        EXPECT_EQ(shown.at(i)->toolTip(), samples.at(i).letters);
        EXPECT_EQ(shown.at(i)->accessibleName(), samples.at(i).letters);
    }
    palette->close();
}

} // namespace
