#include "VUKAboutPanel.h"
#include "VUKHandwritingPalette.h"
#include "VUKManagingPanelsAdditions.h"

#include "fakes/VUKFakeOnlineServiceLinks.h"

#include "VUKBundle.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <future>

namespace {

TEST(VUKManagingPanelsAdditions, ThePaletteAskedTwiceIsOneWindowFromAnyThread)
{
    VUKHandwritingPalette *palette = VUKManagingPanelsAdditions::handwritingPalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(VUKManagingPanelsAdditions::handwritingPalette(), palette);
    std::future<VUKHandwritingPalette *> fromWorker
        = std::async(std::launch::async, [] { return VUKManagingPanelsAdditions::handwritingPalette(); });
    while (fromWorker.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        QApplication::processEvents();
    EXPECT_EQ(fromWorker.get(), palette);
    VUKManagingPanelsAdditions::orderFrontHandwritingPalette();
    EXPECT_TRUE(palette->isVisible());
}

TEST(VUKManagingPanelsAdditions, TheAboutPanelShowsTheBundlesTexts)
{
    VUKAboutPanel *panel = VUKManagingPanelsAdditions::customAboutPanel();
    EXPECT_EQ(VUKManagingPanelsAdditions::customAboutPanel(), panel);
    // The shipped bundle: Quorvik 1.0.0 (1).
    EXPECT_EQ(panel->productNameLabel()->text(), QStringLiteral("Quorvik"));
    EXPECT_EQ(panel->productVersionLabel()->text(), QStringLiteral("Version 1.0.0 (1)"));
    EXPECT_EQ(panel->productVersionLabel()->text(), VUKManagingPanelsAdditions::aboutPanelProductVersion());
    EXPECT_EQ(VUKManagingPanelsAdditions::aboutPanelApplicationVersion(), QStringLiteral("1.0.0"));
    EXPECT_FALSE(panel->productCopyrightLabel()->text().isEmpty());
}

TEST(VUKManagingPanelsAdditions, TheExitStepReleasesBothPanelsThenMakesNewOnes)
{
    QPointer<VUKHandwritingPalette> palette = VUKManagingPanelsAdditions::handwritingPalette();
    QPointer<VUKAboutPanel> panel = VUKManagingPanelsAdditions::customAboutPanel();
    VUKManagingPanelsAdditions::releasePanels();
    EXPECT_TRUE(palette.isNull());
    EXPECT_TRUE(panel.isNull());
    EXPECT_NE(VUKManagingPanelsAdditions::handwritingPalette(), nullptr);
}

TEST(VUKHandwritingPalette, TheHelpLinkOpensThroughTheOnlineService)
{
    VUKFakeOnlineServiceLinks service;
    VUKHandwritingPalette *palette = VUKManagingPanelsAdditions::handwritingPalette();
    palette->setOnlineServiceLinks(&service);
    Q_EMIT palette->helpLink()->anchorClicked(QUrl(QStringLiteral("help:LinkHandwritingHelp")));
    EXPECT_EQ(service.launched, QStringList({QStringLiteral("LinkHandwritingHelp")}));
    // Handled, whatever the service answers; other text views are left alone.
    service.opens = false;
    EXPECT_TRUE(palette->textViewClickedOnLink(palette->helpLink(), QUrl()));
    QTextBrowser other;
    EXPECT_FALSE(palette->textViewClickedOnLink(&other, QUrl(QStringLiteral("https://example.org"))));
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
    const QString missing = VUKHandwritingPalette::helpTitle();
    VUKBundle::mainBundle().setResourcePath(QString());
    EXPECT_TRUE(missing.isNull());
}

} // namespace
