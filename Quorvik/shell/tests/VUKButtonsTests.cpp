/*
 * Checks the shell's button widgets in three ways: by calling their static geometry functions with
 * plain numbers, by reading state back after a setter or an event, and by grabbing the painted
 * widget and looking at one pixel. The expected rectangles and limits are literal numbers, so a
 * changed inset or strip width in a widget has to be matched here. Each test builds its own
 * widgets, so the tests can run in any order.
 */
#include "PreferencesColorWell.h"
#include "VUKButton.h"
#include "VUKButtonCell.h"
#include "VUKSeparatedPopUpButton.h"
#include "VUKSimpleInButtonCell.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// In a regular button 100 wide the strip starts at x 82, which is 18 from the right edge; 82
// belongs to it and 81.9 does not. The small strip is narrower, as 83 still misses it and 84 hits
// it. A disabled button answers true even at x 10, so the limit holds only for an enabled one.
TEST(VUKSeparatedPopUpButton, OnlyTheArrowStripOpensTheMenu)
{
    struct Case {
        double x;
        VUKControlSize size;
        bool enabled;
        bool opensMenu;
    };
    const Case cases[] = {
        {82, VUKControlSize::Regular, true, true},
        {99, VUKControlSize::Regular, true, true},
        {81.9, VUKControlSize::Regular, true, false},
        {0, VUKControlSize::Regular, true, false},
        {83, VUKControlSize::Small, true, false},
        {84, VUKControlSize::Small, true, true},
        {84, VUKControlSize::Mini, true, true},
        {10, VUKControlSize::Regular, false, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            VUKSeparatedPopUpButton::shouldShowPopUp(QPointF(c.x, 5), QSizeF(100, 24), c.size, c.enabled), c.opensMenu)
            << c.x;
}

TEST(VUKSeparatedPopUpButton, BodyClickSendsTheActionAndStripPressOpensTheMenu)
{
    QWidget window;
    window.resize(200, 100);
    auto *button = new VUKSeparatedPopUpButton(&window);
    button->setGeometry(0, 0, 100, 24);
    QMenu menu;
    menu.addAction(QStringLiteral("One"));
    button->setPopUpMenu(&menu);
    window.show();
    QSignalSpy clicked(button, &QPushButton::clicked);

    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(40, 12));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_FALSE(menu.isVisible());

    // The strip reacts to the press alone, so no release is sent. At x 90 the press is past the
    // limit of 82, and the count staying at 1 shows that it sent no action besides opening the
    // menu.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(90, 12));
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
    EXPECT_EQ(clicked.count(), 1);
}

// The right side gives up 2 more than the left: regular is 100 - 3 - 5 = 92 wide and 24 - 3 - 3 =
// 18 high, small is 100 - 1 - 3 = 96 wide and 24 - 1 - 1 = 22 high.
TEST(VUKSeparatedPopUpButton, BezelIsInsetByControlSize)
{
    EXPECT_EQ(VUKSeparatedPopUpButton::bezelRect(QRectF(0, 0, 100, 24), VUKControlSize::Regular), QRectF(3, 3, 92, 18));
    EXPECT_EQ(VUKSeparatedPopUpButton::bezelRect(QRectF(0, 0, 100, 24), VUKControlSize::Small), QRectF(1, 1, 96, 22));
}

// Runs without a colour are passed over until the first coloured one. After that each run must
// have that same colour, so none followed by blue gives blue, but red followed by none gives no
// colour at all.
TEST(VUKButtonCell, TextColourIsKnownOnlyForATitleInOneColour)
{
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);
    using Run = VUKButtonCell::TitleRun;
    struct Case {
        QList<Run> runs;
        std::optional<QColor> expected;
    };
    const Case cases[] = {
        {{Run{QStringLiteral("OK"), red}}, red},
        {{Run{QStringLiteral("O"), red}, Run{QStringLiteral("K"), red}}, red},
        {{Run{QStringLiteral("O"), red}, Run{QStringLiteral("K"), blue}}, std::nullopt},
        {{Run{QStringLiteral("O"), std::nullopt}, Run{QStringLiteral("K"), blue}}, blue},
        {{Run{QStringLiteral("O"), red}, Run{QStringLiteral("K"), std::nullopt}}, std::nullopt},
        {{Run{QStringLiteral("OK"), std::nullopt}}, std::nullopt},
    };
    VUKButtonCell cell;
    for (const Case &c : cases) {
        cell.setAttributedTitle(c.runs);
        EXPECT_EQ(cell.textColor(), c.expected);
        EXPECT_EQ(cell.text(), QStringLiteral("OK"));
    }
    // Clearing the colour does not leave the cell without one: it falls back to the palette's
    // button text colour.
    cell.setTextColor(std::nullopt);
    EXPECT_EQ(cell.textColor(), cell.palette().color(QPalette::ButtonText));
    cell.setTextColor(blue);
    EXPECT_EQ(cell.textColor(), blue);
}

TEST(VUKButtonCell, InsetButtonDrawsItsBackgroundInsideTheFrame)
{
    VUKButtonCell cell;
    cell.resize(80, 30);
    EXPECT_EQ(cell.backgroundRect(), QRectF(0, 0, 80, 30));
    cell.setInsetButton(true);
    EXPECT_EQ(cell.backgroundRect(), QRectF(1, 1, 78, 28));

    cell.setDrawsBackground(true);
    cell.setBackgroundColor(QColor(0, 200, 0));
    const QImage picture = cell.grab().toImage();
    // Row 3 is inside the inset rectangle, which begins at row 1. Reading pixels by widget
    // coordinates holds for a device pixel ratio of 1.
    EXPECT_EQ(picture.pixelColor(40, 3), QColor(0, 200, 0));
}

TEST(VUKSimpleInButtonCell, ImageOnlyButtonDrawsInAFixedRectangle)
{
    VUKSimpleInButtonCell cell;
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::red);
    cell.setIcon(QIcon(pixmap));
    // Two sizes give the same rectangle, so it depends on the control size and not on the widget's
    // own size.
    for (const QSize size : {QSize(24, 24), QSize(60, 40)}) {
        cell.resize(size);
        EXPECT_EQ(cell.imageOnlyDrawingRect(), QRect(1, 2, 20, 20));
    }
    cell.setControlSize(VUKControlSize::Small);
    EXPECT_EQ(cell.imageOnlyDrawingRect(), QRect(2, 2, 16, 16));
    cell.setText(QStringLiteral("Title"));
    // A title beside the icon means the button is no longer image only, and the answer is an empty
    // optional instead of a rectangle.
    EXPECT_FALSE(cell.imageOnlyDrawingRect().has_value());
}

TEST(VUKSimpleInButtonCell, HighlightsOnlyWhileThePointerIsInside)
{
    VUKSimpleInButtonCell cell;
    cell.resize(24, 24);
    cell.show();
    EXPECT_FALSE(cell.isHighlighted());
    // The enter and leave events are sent by hand, so the result does not depend on where the real
    // pointer is. sendEvent delivers at once, and the state can be read on the next line.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&cell, &enter);
    EXPECT_TRUE(cell.isHighlighted());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&cell, &leave);
    EXPECT_FALSE(cell.isHighlighted());
}

TEST(VUKButton, ShowsItsCursorOnlyWhenGiven)
{
    VUKButton button;
    const Qt::CursorShape usual = button.cursor().shape();
    // If the usual cursor were already the pointing hand, the checks below would pass without the
    // setter doing anything.
    ASSERT_NE(usual, Qt::PointingHandCursor);
    button.setButtonCursor(QCursor(Qt::PointingHandCursor));
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
    button.setButtonCursor(std::nullopt);
    EXPECT_EQ(button.cursor().shape(), usual);
}

TEST(PreferencesColorWell, PaintsItsColourAndReportsChanges)
{
    PreferencesColorWell well;
    well.resize(44, 23);
    QSignalSpy changed(&well, &PreferencesColorWell::colorChanged);
    well.setColor(QColor(10, 20, 200));
    // Setting the same colour again must not report a change, hence one signal for two calls.
    well.setColor(QColor(10, 20, 200));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(well.grab().toImage().pixelColor(22, 11), QColor(10, 20, 200));
}

} // namespace
