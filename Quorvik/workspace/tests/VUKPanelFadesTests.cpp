/*
 * Checks that panel animations put the panel in its final shown or hidden state at once and leave
 * nothing behind when they end or are cut short. Effects, pictures and size limits are inspected
 * while the event loop runs, because the animations need it to advance.
 */
#include "VUKPanelFades.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

constexpr int Short = 20; // milliseconds

// The window is shown because a child widget is visible only when its parents are. The panel
// belongs to the window and is deleted with it.
struct Panels {
    Panels()
    {
        window.resize(400, 300);
        panel = new QWidget(&window);
        panel->setGeometry(10, 10, 200, 200);
        panel->setMinimumWidth(120);
        window.show();
        QApplication::processEvents();
    }
    // The window has no labels of its own, so any label found is a picture laid there by a fade.
    int pictures() const { return int(window.findChildren<QLabel *>().size()); }
    QWidget window;
    QWidget *panel = nullptr;
};

TEST(VUKPanelFades, AFadedInPanelIsShownAtOnceAndEndsOpaque)
{
    Panels p;
    p.panel->hide();
    VUKPanelFades::fadeIn(p.panel, Short);
    EXPECT_TRUE(p.panel->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.panel->graphicsEffect() == nullptr; }, 2000))
        << "the panel stays translucent";
}

TEST(VUKPanelFades, AFadedOutPanelIsHiddenAtOnceAndItsPictureGoes)
{
    Panels p;
    VUKPanelFades::fadeOut(p.panel, Short);
    EXPECT_TRUE(p.panel->isHidden());
    EXPECT_EQ(p.pictures(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.pictures() == 0; }, 2000)) << "the picture stays over the window";
}

TEST(VUKPanelFades, AGrownPanelGetsItsSizeLimitsBackEvenWhenCutShort)
{
    Panels p;
    p.panel->hide();
    VUKPanelFades::growIn(p.panel, 200, Short);
    EXPECT_TRUE(p.panel->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.panel->maximumWidth() == QWIDGETSIZE_MAX; }, 2000));
    EXPECT_EQ(p.panel->minimumWidth(), 120);

    p.panel->hide();
    // A minute is far longer than the test takes, so the growth is certainly unfinished when the
    // fade-out interrupts it. The minimum of 120 set at the start must be back at once, without
    // waiting.
    VUKPanelFades::growIn(p.panel, 200, 60000);
    VUKPanelFades::fadeOut(p.panel, Short); // the keyer closes it while it opens
    EXPECT_TRUE(p.panel->isHidden());
    EXPECT_EQ(p.panel->minimumWidth(), 120);
    EXPECT_EQ(p.panel->maximumWidth(), QWIDGETSIZE_MAX);
    EXPECT_EQ(p.panel->graphicsEffect(), nullptr);
}

} // namespace
