/*
 * Checks colour arithmetic, the stored highlight colour and the painting and layout of the shell's
 * plain views. Most expectations are worked out from a formula on small numbers, and the painted
 * ones are read from a grabbed picture of the widget. Tests that depend on the active window show
 * real windows and wait until the right one has the keyboard before they look at the colour.
 * Settings go to a temporary file, so the user's own are not touched.
 */
#include "NSColor_VUKExtensions.h"
#include "VUKBackgroundView.h"
#include "VUKBoxCell.h"
#include "VUKCaptionView.h"
#include "VUKHighlightColor.h"
#include "VUKImageView.h"

#include "VUKFConstants.h"
#include "VUKKeyboardWindow.h"
#include "VUKUserDefaults.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(NSColorVUKExtensions, DesaturatedColorKeepsHueQuartersSaturationAndBrightensTowardsWhite)
{
    struct Case {
        QColor color;
        float hue, saturation, brightness;
    };
    const Case cases[] = {
        {QColor::fromRgbF(1, 0, 0), 0.0f, 0.25f, 1.0f},
        {QColor::fromRgbF(0, 0, 0.5f), 2.0f / 3.0f, 0.25f, 0.625f},
        {QColor::fromRgbF(0.5f, 0.5f, 0.5f), 0.0f, 0.0f, 0.625f},
    };
    for (const Case &c : cases) {
        const QColor washed = NSColor_VUKExtensions::extraDesaturatedColor(c.color).toHsv();
        // Qt reports the hue of a grey as -1, so it is raised to 0 to match the table.
        EXPECT_NEAR(std::max(0.0f, washed.hsvHueF()), c.hue, 1e-3) << c.color.name().toStdString();
        EXPECT_NEAR(washed.hsvSaturationF(), c.saturation, 1e-3) << c.color.name().toStdString();
        EXPECT_NEAR(washed.valueF(), c.brightness, 1e-3) << c.color.name().toStdString();
    }
    QColor translucent = QColor::fromRgbF(0, 1, 0, 0.4f);
    // Washing out keeps the alpha of the colour it is given.
    EXPECT_NEAR(NSColor_VUKExtensions::extraDesaturatedColor(translucent).alphaF(), 0.4, 1e-3);
}

TEST(NSColorVUKExtensions, BrightnessComponentIsMeanOfExtremes)
{
    EXPECT_NEAR(NSColor_VUKExtensions::extraWindowsBrightnessComponent(QColor::fromRgbF(0.2f, 0.6f, 0.4f)), 0.4, 1e-3);
    EXPECT_EQ(NSColor_VUKExtensions::extraPublishPreviewBackgroundColor(), QColor(124, 135, 150));
}

TEST(VUKHighlightColor, ReadsColourNamesAndFallsBackToRed)
{
    // Declared before the defaults that write into it, so the folder is removed only after they
    // are gone.
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    VUKUserDefaults defaults(folder.filePath(QStringLiteral("highlight.ini")));
    struct Case {
        QVariant stored;
        QColor expected;
    };
    // Only a hash with six hex digits is taken, after spaces around it are cut off. Colour names
    // that Qt itself would know, such as blue, give red like a missing value, five digits, letters
    // outside hex or a number.
    const Case cases[] = {
        {QVariant(), QColor(Qt::red)},
        {QStringLiteral("#00ff80"), QColor(0, 255, 128)},
        {QStringLiteral(" #0000FF "), QColor(0, 0, 255)},
        {QStringLiteral("blue"), QColor(Qt::red)},
        {QStringLiteral("#12345"), QColor(Qt::red)},
        {QStringLiteral("#zzzzzz"), QColor(Qt::red)},
        {QVariant(42), QColor(Qt::red)},
    };
    for (const Case &c : cases) {
        defaults.setObject(kVUKPreferencesHilightColor, c.stored);
        EXPECT_EQ(VUKHighlightColor::color(defaults), c.expected) << c.stored.toString().toStdString();
    }
}

// With a border the content starts under the title at 1 + 28 = 29 and leaves 1 at the bottom, so
// its height is 200 - 29 - 1 = 170. Without the border it also gets the left, right and bottom
// lines: 300 by 171.
TEST(VUKCaptionView, ContentWithoutBorderIsOnePointTallerAndTwoWider)
{
    VUKCaptionView view;
    view.resize(300, 200);
    const QRectF bordered = view.contentRect();
    EXPECT_EQ(bordered, QRectF(1, 29, 298, 170));
    EXPECT_EQ(view.titleRect(), QRectF(1, 1, 298, 28));
    view.setDrawsBorder(false);
    const QRectF plain = view.contentRect();
    EXPECT_DOUBLE_EQ(plain.height(), bordered.height() + 1);
    EXPECT_DOUBLE_EQ(plain.width(), bordered.width() + 2);

    auto *content = new QWidget;
    auto *title = new QWidget;
    view.setContentView(content);
    view.setTitleView(title);
    EXPECT_EQ(content->geometry(), plain.toRect());
    // The title view is 3 smaller than the 28 high title strip above and below: it starts at 1 + 3
    // = 4 and is 28 - 6 = 22 high.
    EXPECT_EQ(title->geometry(), QRect(1, 4, 298, 22));
}

// The new content is a child of the old one, and deleting a widget deletes its children. The view
// therefore has to take the new view over before it deletes the old one. The pointers turn null
// when their widget dies, which shows that the old one is deleted at once, without a turn of the
// event loop.
TEST(VUKCaptionView, ReplacingAViewDeletesTheOldOneButNotAViewTakenFromIt)
{
    VUKCaptionView view;
    view.resize(300, 200);
    QPointer<QWidget> outer = new QWidget;
    QPointer<QWidget> inner = new QWidget(outer);
    view.setContentView(outer);
    view.setContentView(inner);
    EXPECT_TRUE(outer.isNull());
    ASSERT_FALSE(inner.isNull());
    EXPECT_EQ(view.contentView(), inner.data());
    EXPECT_EQ(inner->parentWidget(), &view);
    EXPECT_EQ(inner->geometry(), view.contentRect().toRect());
}

TEST(VUKCaptionView, BorderIsWashedOutWhileTheWindowIsNotActive)
{
    VUKCaptionView caption;
    caption.resize(100, 60);
    caption.show();
    QWidget other;
    other.resize(50, 50);
    other.show();
    other.activateWindow();
    // Activation arrives from the window system later than the call, so the colour may be read
    // only after the wait has succeeded.
    ASSERT_TRUE(waitForKeyboardWindow(&other));
    EXPECT_EQ(caption.actualBorderColor(), NSColor_VUKExtensions::extraDesaturatedColor(caption.borderColor()));
    caption.activateWindow();
    ASSERT_TRUE(waitForKeyboardWindow(&caption));
    EXPECT_EQ(caption.actualBorderColor(), caption.borderColor());
}

// Counts what the image view reports, with single and double clicks kept apart.
class ClickRecorder : public VUKImageViewDelegate {
public:
    void imageViewDidClick(VUKImageView *) override { ++clicks; }
    void imageViewDidDoubleClick(VUKImageView *) override { ++doubleClicks; }
    int clicks = 0;
    int doubleClicks = 0;
};

// The 1 wide border leaves 200 by 200. A 100 by 50 picture grows twofold to 200 by 100 and sits at
// y 1 + (200 - 100) / 2 = 51; a 20 by 80 one grows 2.5 times to 50 by 200 and sits at x 1 + 75 =
// 76.
TEST(VUKImageView, FitsThePictureInsideTheBorder)
{
    VUKImageView view;
    view.resize(202, 202);
    view.setImage(QImage(100, 50, QImage::Format_RGB32));
    EXPECT_EQ(view.imageFrame(), QRectF(1, 51, 200, 100));
    view.setImage(QImage(20, 80, QImage::Format_RGB32));
    EXPECT_EQ(view.imageFrame(), QRectF(76, 1, 50, 200));
}

TEST(VUKImageView, ReportsSingleAndDoubleClicksButNotTripleClicks)
{
    VUKImageView view;
    view.resize(50, 50);
    view.show();
    ClickRecorder recorder;
    view.setDelegate(&recorder);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(recorder.clicks, 1);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(recorder.doubleClicks, 1);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(10, 10));
    // Still 1 after three clicks: neither the second click nor the third was also reported as a
    // single one.
    EXPECT_EQ(recorder.clicks, 1);
    EXPECT_EQ(recorder.doubleClicks, 1);
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(recorder.clicks, 1);
}

// The whole position is rounded, not just the offset within the rectangle. For y -10, height 10
// and thickness 1 it is -10 + 4.5 = -5.5, which gives -6; rounding 4.5 first would give -5.
TEST(VUKBoxCell, CentresItsBarOnWholePoints)
{
    struct Case {
        QRectF drawing;
        double thickness;
        double y;
    };
    const Case cases[] = {
        {QRectF(0, 0, 80, 10), 1, 5}, // 4.5 rounds away from zero
        {QRectF(0, 0, 80, 10), 2, 4}, {QRectF(0, 3, 80, 6), 1, 6}, // 5.5
        {QRectF(0, -10, 80, 10), 1, -6}, // -5.5
    };
    for (const Case &c : cases) {
        const QRectF bar = VUKBoxCell::barRect(c.drawing, c.thickness);
        EXPECT_DOUBLE_EQ(bar.y(), c.y);
        EXPECT_DOUBLE_EQ(bar.width(), c.drawing.width());
        EXPECT_DOUBLE_EQ(bar.height(), c.thickness);
    }
}

TEST(VUKBoxCell, PaintsItsBarInTheFillColour)
{
    VUKBoxCell cell;
    cell.resize(20, 10);
    cell.setFillColor(QColor(0, 0, 255));
    const QImage picture = cell.grab().toImage();
    // The bar lies at y 5 counted upwards: the row 4 counted from the top.
    EXPECT_EQ(picture.pixelColor(10, 4), QColor(0, 0, 255));
    EXPECT_NE(picture.pixelColor(10, 8), QColor(0, 0, 255));
}

TEST(VUKBackgroundView, PaintsBaseTopLineAndBand)
{
    VUKBackgroundView view;
    view.resize(40, 100);
    const QImage picture = view.grab().toImage();
    // Compared as packed 8 bit values, because a QColor made from fractions keeps finer channels
    // and would not equal one read from a picture.
    EXPECT_EQ(picture.pixel(5, 0), QColor::fromRgbF(0.478f, 0.514f, 0.541f).rgb());
    EXPECT_EQ(picture.pixel(5, 90), QColor::fromRgbF(0.737f, 0.780f, 0.812f).rgb());
    // The band starts darker than the base.
    EXPECT_LT(picture.pixelColor(5, 2).red(), picture.pixelColor(5, 90).red());
}

} // namespace
