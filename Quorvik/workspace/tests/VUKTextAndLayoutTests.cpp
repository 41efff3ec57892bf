#include "VUKStringFormat.h"
#include "VUKToolStripLayout.h"
#include "VUKZoomText.h"

#include <gtest/gtest.h>

namespace {

TEST(VUKZoomText, TypedZoomIsAPercentageFromOneToAThousand)
{
    const std::pair<const char *, std::optional<double>> cases[] = {
        {"250", 250},
        {"250%", 250},
        {"2%5%0", 250},
        {" 80 ", 80},
        {"12.5", 12.5},
        {"1", 1},
        {"1000%", 1000},
        {"", std::nullopt},
        {"%", std::nullopt},
        {"abc", std::nullopt},
        {"0", std::nullopt},
        {"0.5", std::nullopt},
        {"1001", std::nullopt},
        {"-50", std::nullopt},
        {"50x", std::nullopt},
        {"1e9", std::nullopt},
    };
    for (const auto &[text, percent] : cases)
        EXPECT_EQ(VUKZoomText::typedPercent(QString::fromUtf8(text)), percent) << text;
}

TEST(VUKZoomText, ScaleIsShownAsAWholePercentage)
{
    const std::pair<double, const char *> cases[] = {{1.5, "150%"}, {0.25, "25%"}, {1.1000000014901161, "110%"},
        {0.8999999985098839, "90%"}, {2.504, "250%"}, {10.0, "1000%"}, {0.001, "0%"}};
    for (const auto &[scale, text] : cases)
        EXPECT_EQ(VUKZoomText::textForScale(scale), QString::fromLatin1(text)) << scale;
}

TEST(VUKStringFormat, FillsPlacesInOnePass)
{
    const struct {
        const char *format;
        QVariantList arguments;
        const char *expected;
    } cases[] = {
        {"Image %d of %d", {3, 12}, "Image 3 of 12"},
        {"%@ | %@", {QStringLiteral("John"), QStringLiteral("Jon")}, "John | Jon"},
        {"%@ stays", {QStringLiteral("%d and %@")}, "%d and %@ stays"},
        {"%lld big", {qlonglong(9000000000)}, "9000000000 big"},
        {"100%%", {}, "100%"},
        {"%d of %d", {7}, "7 of "},
        {"a %z b", {1}, "a %z b"},
        {"%g", {1.5}, "1.5"},
        {"end %", {}, "end %"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(VUKStringFormat::format(QString::fromUtf8(c.format), c.arguments), QString::fromUtf8(c.expected))
            << c.format;
}

TEST(VUKToolStripLayout, ButtonsFollowTheAnchor)
{
    // In the viewer the zoom box (60..170) is the anchor; elsewhere the
    // rotate-dialog button.
    const VUKToolStripLayout::Placement placement
        = VUKToolStripLayout::placeButtons(QRectF(60, 2, 110, 26), {{80, false}, {90, false}, {50, true}});
    ASSERT_EQ(placement.frames.size(), 3);
    EXPECT_EQ(placement.frames[0], QRectF(174, 2, 80, 26));
    EXPECT_EQ(placement.frames[1], QRectF(258, 2, 90, 26));
    EXPECT_EQ(placement.frames[2], QRectF(352, 2, 66, 26)); // a menu adds 16
    EXPECT_DOUBLE_EQ(placement.neededWidth, 422);
    EXPECT_DOUBLE_EQ(VUKToolStripLayout::placeButtons(QRectF(234, 0, 26, 26), {}).neededWidth, 264);
}

// A strip too wide for its pane (the arbitration modes' page beside the steps
// on a 1366 pixel screen) would cut the last titles off: the buttons that can
// go without their titles show their icons alone.
TEST(VUKToolStripLayout, ButtonsDropTheirTitlesOnlyWhenTheStripWouldNotFit)
{
    const QRectF anchor(234, 0, 26, 26);
    // High contrast, guides (with its menu), and a control that keeps its title.
    const QList<VUKToolStripLayout::Button> buttons{{143, false, 25}, {93, true, 25}, {148, false, std::nullopt}};
    struct Case {
        const char *fault;
        double room;
        bool titled;
        double neededWidth;
        double lastX;
    };
    const Case cases[] = {
        {"titles dropped in a strip that fits them", 676, true, 676, 524},
        {"a title cut off at the strip's end", 675, false, 490, 338},
    };
    for (const Case &c : cases) {
        const VUKToolStripLayout::Placement placement = VUKToolStripLayout::placeButtons(anchor, buttons, c.room);
        EXPECT_EQ(placement.titled, c.titled) << c.fault;
        EXPECT_DOUBLE_EQ(placement.neededWidth, c.neededWidth) << c.fault;
        ASSERT_EQ(placement.frames.size(), 3) << c.fault;
        EXPECT_DOUBLE_EQ(placement.frames[2].x(), c.lastX) << c.fault;
        EXPECT_DOUBLE_EQ(placement.frames[2].width(), 148) << c.fault << ": the control without a short form changed";
    }
}

TEST(VUKToolStripLayout, StripIsRightAlignedAndKeepsClearOfOffsets)
{
    const QRectF bounds(0, 0, 1000, 600);
    EXPECT_EQ(VUKToolStripLayout::stripFrame(bounds, 400, 0, 0, 2), QRectF(600, 2, 400, 26));
    // A trailing offset that fits moves the strip left.
    EXPECT_EQ(VUKToolStripLayout::stripFrame(bounds, 400, 0, 100, 2), QRectF(500, 2, 400, 26));
    // A leading offset that fits leaves a right-aligned strip where it is.
    EXPECT_EQ(VUKToolStripLayout::stripFrame(bounds, 400, 300, 0, 2), QRectF(600, 2, 400, 26));
    // Offsets that do not fit are not kept clear.
    EXPECT_EQ(VUKToolStripLayout::stripFrame(QRectF(0, 0, 500, 600), 400, 200, 0, 2), QRectF(100, 2, 400, 26));
    EXPECT_EQ(VUKToolStripLayout::stripFrame(QRectF(0, 0, 500, 600), 400, 50, 80, 2), QRectF(100, 2, 400, 26));
    // Too little room: the strip takes the whole width.
    EXPECT_EQ(VUKToolStripLayout::stripFrame(QRectF(0, 0, 300, 600), 400, 0, 0, 2), QRectF(0, 2, 300, 26));
    // An empty frame is not given.
    EXPECT_FALSE(VUKToolStripLayout::stripFrame(QRectF(0, 0, 0, 0), 400, 0, 0, 2));
}

} // namespace
