// Where dialogs and getting-started balloons go: dialogs wholly within the
// work area, balloons beside their anchor without covering a button.
#include "VUKTooltipBalloon.h"
#include "VUKTooltipPlacement.h"
#include "VUKWindowPlacement.h"

#include <gtest/gtest.h>

namespace {

std::string text(const QRect &rect)
{
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + std::to_string(rect.width()) + "x"
        + std::to_string(rect.height());
}

struct WindowCase {
    const char *fault;
    QSize size;
    QMargins frame;
    QRect owner;
    QRect available;
    QRect expected;
};

// A laptop screen, with and without a panel along its top.
const QRect Screen(0, 0, 1366, 768);
const QRect BelowPanel(0, 24, 1366, 744);
const QMargins TitleBar(4, 30, 4, 4);

const WindowCase kWindowCases[] = {
    {"a dialog not centred over its owner", {400, 300}, {}, {100, 100, 800, 600}, Screen, {300, 250, 400, 300}},
    {"a dialog without owner not centred in the work area", {200, 100}, {}, {}, BelowPanel, {583, 346, 200, 100}},
    {"a dialog taller than the screen running off it, its title bar above it", {760, 800}, TitleBar, {}, Screen,
        {303, 30, 760, 734}},
    {"an owner partly off the screen taking its dialog with it", {400, 300}, {}, {1000, 500, 600, 400}, BelowPanel,
        {966, 468, 400, 300}},
    {"a dialog's title bar under the desktop's panel", {400, 700}, TitleBar, {0, 0, 1366, 768}, BelowPanel,
        {483, 54, 400, 700}},
};

TEST(VUKWindowPlacement, DialogsLieWithinTheWorkAreaFrameIncluded)
{
    for (const WindowCase &c : kWindowCases) {
        const QRect placed = VUKWindowPlacement::place(c.size, c.frame, c.owner, c.available);
        EXPECT_EQ(placed, c.expected) << c.fault << ": " << text(placed);
        EXPECT_TRUE(c.available.contains(placed.marginsAdded(c.frame))) << c.fault << ": " << text(placed);
    }
}

TEST(VUKWindowPlacement, AWindowThatGrowsIsMovedBackAndShrunkOnlyWhereItMust)
{
    // Grown past the bottom: moved up, its size kept.
    EXPECT_EQ(VUKWindowPlacement::keptWithin({100, 600, 500, 300}, {}, Screen), QRect(100, 468, 500, 300));
    // Already inside: left where it is.
    EXPECT_EQ(VUKWindowPlacement::keptWithin({10, 40, 500, 300}, TitleBar, BelowPanel), QRect(10, 54, 500, 300));
    EXPECT_EQ(VUKWindowPlacement::keptWithin({10, 60, 500, 300}, TitleBar, BelowPanel), QRect(10, 60, 500, 300));
    // Wider than the screen: as wide as it allows.
    EXPECT_EQ(VUKWindowPlacement::keptWithin({-50, 0, 2000, 300}, {}, Screen), QRect(0, 0, 1366, 300));
}

struct GrownCase {
    const char *fault;
    QRect geometry;
    QRect placed;
    QRect expected;
};

// Placed centred over the screen at 400×100, then grown to 400×500.
const QRect PlacedSmall(483, 334, 400, 100);
const GrownCase kGrownCases[] = {
    {"a window grown where it was placed left off centre and off the screen's bottom", {483, 334, 400, 500},
        PlacedSmall, {483, 134, 400, 500}},
    {"a window the user moved taken back to the centre", {20, 40, 400, 300}, PlacedSmall, {20, 40, 400, 300}},
    {"a window never placed moved to the centre", {20, 40, 400, 300}, {}, {20, 40, 400, 300}},
    {"a moved window grown off the screen left there", {20, 600, 400, 300}, PlacedSmall, {20, 468, 400, 300}},
};

TEST(VUKWindowPlacement, AWindowGrownWhereItWasPlacedIsCentredAgainAMovedOneStays)
{
    for (const GrownCase &c : kGrownCases) {
        const QRect placed = VUKWindowPlacement::resized(c.geometry, c.placed, {}, {}, Screen);
        EXPECT_EQ(placed, c.expected) << c.fault << ": " << text(placed);
    }
    // The window manager framing it moved it by its frame: still where placed.
    const QMargins frame(1, 20, 1, 6);
    const QRect framed = VUKWindowPlacement::resized({484, 354, 400, 500}, PlacedSmall, frame, {}, Screen);
    EXPECT_EQ(framed.center(), Screen.center())
        << "a window the window manager framed taken for one the user moved: " << text(framed);
    // Moved further than a frame: the user's place.
    EXPECT_EQ(
        VUKWindowPlacement::resized({483, 300, 400, 300}, PlacedSmall, frame, {}, Screen), QRect(483, 300, 400, 300));
}

TEST(VUKWindowPlacement, AWindowNotYetFramedIsPlacedWithAFrameLikeItsOwners)
{
    // Framed already: its own frame.
    EXPECT_EQ(VUKWindowPlacement::expectedFrame(TitleBar, {}), TitleBar);
    // A maximized owner without borders: its title bar, and borders.
    EXPECT_EQ(VUKWindowPlacement::expectedFrame({}, {0, 30, 0, 0}), QMargins(10, 30, 10, 10));
    // An owner with wider borders than a third of its title bar: those.
    EXPECT_EQ(VUKWindowPlacement::expectedFrame({}, {12, 30, 12, 14}), QMargins(12, 30, 12, 14));
    // Neither framed (no window manager): no frame.
    EXPECT_EQ(VUKWindowPlacement::expectedFrame({}, {}), QMargins());
    // The frame it will have keeps its title bar and bottom border on the screen.
    const QMargins frame = VUKWindowPlacement::expectedFrame({}, {0, 30, 0, 0});
    const QRect placed = VUKWindowPlacement::place({760, 720}, frame, Screen, Screen);
    EXPECT_TRUE(Screen.contains(placed.marginsAdded(frame))) << text(placed);
}

TEST(VUKWindowPlacement, ATitleGetsRoomBesideTheTitleBarsButtons)
{
    // Beside its text, room for an icon and three buttons at least a line wide each.
    for (const auto &[title, line] : {std::pair{90, 17}, std::pair{0, 17}, std::pair{300, 24}}) {
        const int width = VUKWindowPlacement::widthForTitle(title, line);
        EXPECT_GE(width - title, 4 * line) << title << " " << line;
        EXPECT_LT(width - title, 10 * line) << title << " " << line << ": more than a title bar needs";
    }
    EXPECT_LT(VUKWindowPlacement::widthForTitle(90, 17), VUKWindowPlacement::widthForTitle(91, 17));
}

TEST(VUKWindowPlacement, AShortQuestionsExplanationReadsAsAFewLinesNotAColumn)
{
    constexpr int average = 7;
    const int widest = VUKWindowPlacement::MessageLineChars * average;
    struct Case {
        const char *fault;
        int advance;
        int lines; // how many lines the explanation takes at the width given
    };
    const Case cases[] = {
        {"a one-line explanation is wrapped", 300, 1},
        {"an explanation as long as a line is wrapped", widest, 1},
        {"a slightly longer one takes more than two lines", widest + 10, 2},
        {"a long one is wrapped into many short lines", 5 * widest - 40, 5},
    };
    const int slack = VUKWindowPlacement::MessageSlackChars * average;
    for (const Case &c : cases) {
        const int width = VUKWindowPlacement::widthForMessage(c.advance, average);
        EXPECT_LE(width, widest + slack) << c.fault << ": wider than a line is read";
        // Words end a line early: the slack keeps the lines to the count.
        EXPECT_EQ((c.advance + width - slack - 1) / (width - slack), c.lines) << c.fault;
    }
    EXPECT_EQ(VUKWindowPlacement::widthForMessage(0, average), 0);
}

TEST(VUKWindowPlacement, AWindowThatAsksForMaximizeStaysAWindowOfItsOwn)
{
    struct Case {
        const char *fault;
        Qt::WindowFlags own;
        bool dialog;
    };
    const Case cases[] = {
        {"a plain window (About, preferences) offers minimize and maximize", Qt::Window, true},
        {"a plain window with Qt's default buttons offers minimize and maximize",
            Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                | Qt::WindowCloseButtonHint,
            true},
        {"a dialog offers minimize and maximize", Qt::Dialog, true},
        {"the page viewer loses its maximize button",
            Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint
                | Qt::WindowCloseButtonHint,
            false},
        {"a window that asks for maximize alone is made a dialog",
            Qt::Window | Qt::CustomizeWindowHint | Qt::WindowMaximizeButtonHint, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VUKWindowPlacement::becomesDialog(c.own), c.dialog) << c.fault;
}

struct TipCase {
    const char *fault;
    QRect anchor;
    QList<QRect> buttons;
    Qt::Edge preferred;
    std::int32_t arrow;
    int covered;
};

const QRect Window(0, 0, 800, 600);
const QRect Anchor(300, 100, 100, 30);
const QRect ButtonBelow(300, 140, 100, 30);
const QRect ButtonAbove(300, 40, 100, 30);

const TipCase kTipCases[] = {
    {"not on the side asked for", Anchor, {}, Qt::BottomEdge, VUKTooltipBalloon::TopMiddle, 0},
    {"not on the side asked for (above)", Anchor, {}, Qt::TopEdge, VUKTooltipBalloon::BottomMiddle, 0},
    {"over the button below its anchor", Anchor, {ButtonBelow}, Qt::BottomEdge, VUKTooltipBalloon::BottomMiddle, 0},
    {"over a button above or below", Anchor, {ButtonBelow, ButtonAbove}, Qt::BottomEdge, VUKTooltipBalloon::LeftMiddle,
        0},
    {"outside the window or over its anchor by the window's corner", {750, 560, 40, 30}, {}, Qt::BottomEdge,
        VUKTooltipBalloon::BottomEnd, 0},
    {"pushed back from the window's right edge, pointing beside its anchor", {740, 100, 50, 30}, {}, Qt::BottomEdge,
        VUKTooltipBalloon::TopEnd, 0},
    {"pushed back from the window's left edge, pointing beside its anchor", {20, 100, 60, 30}, {}, Qt::BottomEdge,
        VUKTooltipBalloon::TopStart, 0},
    {"not on the side asked for where every side covers a button", Anchor, {Window}, Qt::TopEdge,
        VUKTooltipBalloon::BottomMiddle, 1},
};

// The enter-data mode at 1366 pixels: the next button at the window's top
// right end among the page controls, the page's tools in a row below them.
TEST(VUKTooltipPlacement, ABalloonAtAButtonAmongRowsOfToolsGoesPastThemRatherThanOverThem)
{
    const QRect window(0, 0, 1366, 700);
    const QRect next(1285, 38, 78, 24);
    const QList<QRect> buttons{{1182, 38, 78, 24}, {1262, 38, 20, 24}, next, {820, 66, 130, 24}, {966, 66, 134, 24},
        {1120, 66, 80, 24}, {1236, 66, 112, 24}};
    const QSize size(260, 90);
    const int room = int(VUKTooltipBalloon::ArrowRoom);
    for (const Qt::Edge preferred : {Qt::TopEdge, Qt::BottomEdge}) {
        const auto placed = VUKTooltipPlacement::place(next, size, window, buttons, preferred, 0);
        const QRect balloon = placed.frame.adjusted(room, room, -room, -room);
        EXPECT_EQ(placed.coveredButtons, 0) << "covers a tool at " << text(placed.frame);
        for (const QRect &button : buttons) {
            EXPECT_FALSE(placed.frame.intersects(button)) << "its arrow crosses a tool at " << text(placed.frame);
        }
        EXPECT_GE(balloon.top(), 90) << "not below the row of tools: " << text(placed.frame);
        EXPECT_LE(placed.frame.top() - next.bottom(), VUKTooltipPlacement::MaximumGap) << "too far from its anchor";
        EXPECT_GE(placed.arrowType, VUKTooltipBalloon::TopStart) << "the arrow points up at the button";
        EXPECT_LE(placed.arrowType, VUKTooltipBalloon::TopEnd) << "the arrow points up at the button";
        EXPECT_TRUE(window.contains(placed.frame));
        // Its arrow goes on across the gap to the button, not to the tools between.
        const std::optional<QLine> reach = VUKTooltipPlacement::leader(placed.frame, placed.arrowType, next);
        ASSERT_TRUE(reach.has_value()) << "the arrow stops short at " << text(placed.frame);
        EXPECT_EQ(reach->p1().y(), placed.frame.top());
        EXPECT_EQ(reach->p2().y(), next.bottom());
        EXPECT_TRUE(reach->p2().x() > next.left() && reach->p2().x() < next.right()) << reach->p2().x();
    }
    // No room past the buttons within reach: the side that covers the fewest.
    const QList<QRect> wall{{0, 62, 1366, 200}, {1182, 38, 78, 24}};
    const auto placed = VUKTooltipPlacement::place(next, size, window, wall, Qt::BottomEdge, 0);
    EXPECT_EQ(placed.coveredButtons, 1);
}

// From the arrow's tip (20 past its offset along the side, on the frame's
// edge) to the anchor's facing edge, on every side; nothing while the tip
// touches its anchor.
TEST(VUKTooltipPlacement, AnArrowAwayFromItsAnchorGoesOnToItsEdge)
{
    using B = VUKTooltipBalloon::ArrowType;
    const QRect frame(60, 150, 200, 100);
    const struct {
        const char *fault;
        std::int32_t arrow;
        QRect anchor;
        std::optional<QLine> expected;
    } cases[] = {
        {"below its anchor", B::TopMiddle, {100, 100, 80, 20}, QLine(160, 150, 160, 119)},
        {"above its anchor", B::BottomMiddle, {100, 300, 80, 20}, QLine(160, 249, 160, 300)},
        {"right of its anchor", B::LeftMiddle, {10, 150, 20, 80}, QLine(60, 200, 29, 200)},
        {"left of its anchor", B::RightMiddle, {300, 150, 20, 80}, QLine(259, 200, 300, 200)},
        {"an arrow beside its anchor ends on the anchor", B::TopStart, {200, 100, 40, 20}, QLine(110, 150, 202, 119)},
        {"touching its anchor", B::TopMiddle, {100, 130, 80, 21}, std::nullopt},
        {"no arrow", B::NoArrow, {100, 100, 80, 20}, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(VUKTooltipPlacement::leader(frame, c.arrow, c.anchor), c.expected) << c.fault;
}

TEST(VUKTooltipPlacement, ABalloonGoesBesideItsAnchorInsideTheWindowAndOffTheButtons)
{
    const QSize size(200, 100);
    const int room = int(VUKTooltipBalloon::ArrowRoom);
    for (const TipCase &c : kTipCases) {
        const auto placed = VUKTooltipPlacement::place(c.anchor, size, Window, c.buttons, c.preferred, 10);
        EXPECT_EQ(placed.arrowType, c.arrow) << c.fault;
        EXPECT_EQ(placed.coveredButtons, c.covered) << c.fault;
        EXPECT_EQ(placed.frame.size(), size) << c.fault;
        EXPECT_TRUE(Window.contains(placed.frame)) << c.fault << ": " << text(placed.frame);
        const QRect balloon = placed.frame.adjusted(room, room, -room, -room);
        EXPECT_FALSE(balloon.intersects(c.anchor)) << c.fault << ": covers its anchor at " << text(placed.frame);
        // The arrow's tip (20 past its offset along its side) lies within the anchor's span.
        const bool across = placed.arrowType <= VUKTooltipBalloon::TopEnd
            || (placed.arrowType >= VUKTooltipBalloon::BottomStart && placed.arrowType <= VUKTooltipBalloon::BottomEnd);
        const int length = (across ? placed.frame.width() : placed.frame.height()) - 2 * room;
        const int tip = (across ? placed.frame.x() : placed.frame.y()) + room
            + int(VUKTooltipBalloon::arrowOffset(placed.arrowType, length)) + 20;
        EXPECT_GE(tip, across ? c.anchor.left() : c.anchor.top()) << c.fault << ": the arrow points at " << tip;
        EXPECT_LE(tip, across ? c.anchor.right() : c.anchor.bottom()) << c.fault << ": the arrow points at " << tip;
    }
}

} // namespace
