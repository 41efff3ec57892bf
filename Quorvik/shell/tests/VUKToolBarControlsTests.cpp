/*
 * Tests two tool bar controls: a button with an optional menu knob at its right end, and a
 * segmented control with a title. The button's rules sit partly in a cell that can be asked
 * without a widget, so its key handling is checked as a table, while clicks, focus and menus go
 * through a shown window. The segmented control is checked for its toggling selection, the size it
 * takes from its content and the enabling of its segments.
 */
#include "VUKControlSize.h"
#include "VUKKeyboardWindow.h"
#include "VUKMenuContainedButton.h"
#include "VUKTitledSegmentedControl.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Gives a solid icon of known size for the layout sums. Each call makes a new icon with its own
// cacheKey, so two icons of the same colour can still be told apart.
QIcon squareIcon(int side, Qt::GlobalColor color)
{
    QPixmap pixmap(side, side);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// Sets up a button of 100 × 26 with icon and title but no menu. Tests that need the knob attach
// the menu themselves, which puts it at x 90 to 100.
class MenuContainedButtonTest : public testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 100);
        button = new VUKMenuContainedButton(&window);
        button->setGeometry(10, 10, 100, 26);
        button->setIcon(squareIcon(16, Qt::blue));
        button->setTitle(QStringLiteral("Guides"));
        menu.addAction(QStringLiteral("Clear"));
        window.show();
    }

    QWidget window;
    // Owned by the window as its child, so it is not deleted here.
    VUKMenuContainedButton *button = nullptr;
    QMenu menu;
};

TEST_F(MenuContainedButtonTest, WithoutMenuTheWholeWidthIsTheButton)
{
    QSignalSpy clicked(button, &VUKMenuContainedButton::clicked);
    EXPECT_EQ(button->buttonCell().buttonRectForBounds(button->rect()), QRectF(button->rect()));
    // x = 97 would fall on the knob if there were a menu; without one it presses the button.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(97, 13));
    EXPECT_EQ(clicked.count(), 1);
    // A press that is released outside the button sends nothing.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(50, 13));
    // x = 150 lies beyond the button's width of 100.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(150, 13));
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(MenuContainedButtonTest, KnobOpensTheMenuOfASelectedButtonOnly)
{
    button->setMenu(&menu);
    QSignalSpy clicked(button, &VUKMenuContainedButton::clicked);
    const QPoint knob(95, 13);

    QTest::mouseClick(button, Qt::LeftButton, {}, knob);
    // The menu opens on a later pass of the event loop, so without this wait the check would pass
    // even if an opening were pending.
    QTest::qWait(10);
    EXPECT_FALSE(menu.isVisible());

    button->setSelected(true);
    QTest::mouseClick(button, Qt::LeftButton, {}, knob);
    EXPECT_FALSE(menu.isVisible()); // opened after the press, on the next pass
    QTRY_VERIFY(menu.isVisible());
    menu.hide();
    // Pressing the knob counts as opening the menu and never as a click of the button.
    EXPECT_EQ(clicked.count(), 0);

    button->setSelected(false);
    // Stands in for being selected: the knob now works on an unselected button.
    button->setAlwaysShowMenu(true);
    QTest::mouseClick(button, Qt::LeftButton, {}, knob);
    QTRY_VERIFY(menu.isVisible());
    menu.hide();
    EXPECT_EQ(clicked.count(), 0);

    // x = 30 is left of the knob, so this is an ordinary click although the button has a menu.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(30, 13));
    EXPECT_EQ(clicked.count(), 1);
}

// Asks the cell directly, without widget or events. A menu key needs a menu and also a button that
// is selected or always shows it, the same condition as for the knob; a press needs neither.
TEST(VUKMenuContainedButtonCell, KeysPressTheButtonAndOpenItsMenu)
{
    using A = VUKMenuContainedButtonCell::KeyAction;
    struct Case {
        const char *fault;
        bool hasMenu;
        bool selected;
        bool alwaysShowMenu;
        bool enabled;
        int key;
        Qt::KeyboardModifiers modifiers;
        A expected;
    };
    // Enter comes with KeypadModifier, which must not count as a modifier held by the user,
    // whereas Control with Space must. Rows that differ in a single flag show which condition
    // decides: Down with a menu gives OpenMenu when selected, and None when neither flag is set.
    const Case cases[] = {
        {"Space presses the button", false, false, false, true, Qt::Key_Space, {}, A::Click},
        {"Return presses the button", false, false, false, true, Qt::Key_Return, {}, A::Click},
        {"Enter on the keypad presses it", false, false, false, true, Qt::Key_Enter, Qt::KeypadModifier, A::Click},
        {"a disabled button takes no key", false, false, false, false, Qt::Key_Space, {}, A::None},
        {"Space with a modifier is not a press", false, false, false, true, Qt::Key_Space, Qt::ControlModifier,
            A::None},
        {"Down opens the menu a button always shows", true, false, true, true, Qt::Key_Down, {}, A::OpenMenu},
        {"Alt+Down opens it too", true, false, true, true, Qt::Key_Down, Qt::AltModifier, A::OpenMenu},
        {"F4 opens it too", true, false, true, true, Qt::Key_F4, {}, A::OpenMenu},
        {"Down opens a selected button's menu", true, true, false, true, Qt::Key_Down, {}, A::OpenMenu},
        {"Down opens no menu where the knob would not", true, false, false, true, Qt::Key_Down, {}, A::None},
        {"a button without a menu opens none", false, true, true, true, Qt::Key_Down, {}, A::None},
        {"Space on a button with a menu still presses it", true, false, true, true, Qt::Key_Space, {}, A::Click},
        {"a letter does nothing", true, true, true, true, Qt::Key_G, {}, A::None},
    };
    for (const Case &c : cases) {
        VUKMenuContainedButtonCell cell;
        cell.setHasMenu(c.hasMenu);
        cell.setSelected(c.selected);
        cell.setAlwaysShowMenu(c.alwaysShowMenu);
        cell.setEnabled(c.enabled);
        EXPECT_EQ(cell.actionForKey(c.key, c.modifiers), c.expected) << c.fault;
    }
}

// The button is a stop of the window's Tab order and answers its keys.
TEST_F(MenuContainedButtonTest, TabReachesTheButtonAndItsKeysPressItAndOpenItsMenu)
{
    auto *before = new QToolButton(&window);
    before->setGeometry(150, 10, 30, 26);
    before->show();
    button->setMenu(&menu);
    button->setAlwaysShowMenu(true);
    // Makes the button the next stop after the tool button, so that a single Tab has to land on
    // it.
    QWidget::setTabOrder(before, button);
    window.activateWindow();
    // Without an active window hasFocus() stays false, and the Tab check would fail for a reason
    // unrelated to the button.
    ASSERT_TRUE(waitForKeyboardWindow(&window));
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(button->hasFocus()) << "Tab passed the button by";
    QSignalSpy clicked(button, &VUKMenuContainedButton::clicked);
    QTest::keyClick(button, Qt::Key_Space);
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 2);
    QTest::keyClick(button, Qt::Key_Down);
    QTRY_VERIFY(menu.isVisible());
    menu.hide();
    // Still the two presses from Space and Return; opening the menu by key added none.
    EXPECT_EQ(clicked.count(), 2);
    // A click leaves the keyboard where it was.
    before->setFocus();
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(30, 13));
    EXPECT_TRUE(before->hasFocus());
}

// The size is measured with the bold font in both states, although the title is bold only while
// selected. Otherwise selecting a button would widen it and shift its neighbours.
TEST_F(MenuContainedButtonTest, ContentSizeIsTheSameSelectedOrNot)
{
    const QSizeF plain = button->contentSize();
    button->setSelected(true);
    EXPECT_EQ(button->contentSize(), plain);
    const QFontMetricsF bold(VUKSystemFont(kVUKSmallSystemFontSize, true));
    const QSizeF title = bold.size(Qt::TextSingleLine, QStringLiteral("Guides"));
    // The 16 is the width of the fixture's icon.
    EXPECT_DOUBLE_EQ(plain.width(), title.width() + 9 + 16);
    EXPECT_DOUBLE_EQ(plain.height(), std::max(16.0, title.height()));
    button->setMenu(&menu);
    // The menu adds 10, the width of the knob.
    EXPECT_DOUBLE_EQ(button->contentSize().width(), plain.width() + 10);
}

// Follows the layout from the outside in. Of 100 the knob takes 10 and leaves 90 for the button;
// the container is inset by 3 on each side, giving 84 × 20; icon and title are then centred in it
// as one block, around x = 45.
TEST_F(MenuContainedButtonTest, GeometryOfKnobContainerIconAndTitle)
{
    button->setMenu(&menu);
    const VUKMenuContainedButtonCell &cell = button->buttonCell();
    const QRectF bounds(0, 0, 100, 26);
    EXPECT_EQ(cell.buttonRectForBounds(bounds), QRectF(0, 0, 90, 26));
    EXPECT_EQ(cell.menuKnobRectForBounds(bounds), QRectF(90, 0, 10, 26));
    EXPECT_EQ(cell.containerRectForBounds(bounds), QRectF(3, 3, 84, 20));
    const QRectF content = cell.contentRectForBounds(bounds);
    const QRectF image = cell.imageRectForBounds(bounds);
    const QRectF title = cell.titleRectForBounds(bounds);
    EXPECT_DOUBLE_EQ(image.left(), content.left());
    EXPECT_EQ(image.size(), QSizeF(16, 16));
    EXPECT_NEAR(title.right(), content.right(), 0.5);
    // At least 3 separates icon and title; the half pixel allows for rounding.
    EXPECT_GE(title.left(), image.right() + 3 - 0.5);
    EXPECT_NEAR(content.center().x(), QRectF(3, 3, 84, 20).center().x(), 0.5);
}

TEST_F(MenuContainedButtonTest, TitleIsBoldAndWhiteWhileSelected)
{
    // Held by reference, so the checks below see the changes made through the button.
    const VUKMenuContainedButtonCell &cell = button->buttonCell();
    EXPECT_FALSE(cell.titleFont().bold());
    EXPECT_EQ(cell.titleColor(), QColor(Qt::black));
    button->setSelected(true);
    EXPECT_TRUE(cell.titleFont().bold());
    EXPECT_EQ(cell.titleColor(), QColor(Qt::white));
    button->setEnabled(false);
    // The button is still selected here: being disabled halves the title's opacity on top of the
    // selected look.
    EXPECT_DOUBLE_EQ(cell.titleOpacity(), 0.5);
}

// The shortcut of a QAction works through the widgets it has been added to, so the button adds the
// menu's actions when it is selected and removes them when it is not.
TEST_F(MenuContainedButtonTest, MenuShortcutsWorkOnlyWhileSelected)
{
    QAction *clear = menu.actions().first();
    button->setMenu(&menu);
    EXPECT_FALSE(button->actions().contains(clear));
    button->setSelected(true);
    EXPECT_TRUE(button->actions().contains(clear));
    button->setSelected(false);
    EXPECT_FALSE(button->actions().contains(clear));
}

// setSelected toggles: passing the index that is already selected clears the selection to -1. Code
// that repeats a call just to make sure of a selection would undo it.
TEST(VUKTitledSegmentedControl, ClickingTheSelectedSegmentDeselectsIt)
{
    VUKTitledSegmentedControl control;
    const QIcon plainA = squareIcon(16, Qt::gray), selectedA = squareIcon(16, Qt::red);
    const QIcon plainB = squareIcon(16, Qt::gray), selectedB = squareIcon(16, Qt::blue);
    control.addSegmentWithIcon(plainA, selectedA);
    control.addSegmentWithIcon(plainB, selectedB);
    control.show();
    QSignalSpy activated(&control, &VUKTitledSegmentedControl::activated);
    EXPECT_EQ(control.selected(), -1);

    control.setSelected(0);
    EXPECT_EQ(control.selected(), 0);
    // Both plain icons are the same grey, so the cacheKey is compared to tell which icon a segment
    // carries.
    EXPECT_EQ(control.segmentIcon(0).cacheKey(), selectedA.cacheKey());
    control.setSelected(1);
    EXPECT_EQ(control.selected(), 1);
    EXPECT_EQ(control.segmentIcon(0).cacheKey(), plainA.cacheKey());
    EXPECT_EQ(control.segmentIcon(1).cacheKey(), selectedB.cacheKey());
    control.setSelected(1);
    EXPECT_EQ(control.selected(), -1);
    EXPECT_EQ(control.segmentIcon(1).cacheKey(), plainB.cacheKey());
    // One signal for each setSelected call, the deselecting one included, so a selection made by
    // program is announced like a click.
    EXPECT_EQ(activated.count(), 3);

    // A click on a segment does the same.
    QToolButton *segmentA = control.findChildren<QToolButton *>().value(0);
    ASSERT_NE(segmentA, nullptr);
    QTest::mouseClick(segmentA, Qt::LeftButton);
    EXPECT_EQ(control.selected(), 0);
    // The button stays down after the click, which is how a selected segment shows.
    EXPECT_TRUE(segmentA->isDown());
    QTest::mouseClick(segmentA, Qt::LeftButton);
    EXPECT_EQ(control.selected(), -1);
    EXPECT_FALSE(segmentA->isDown());
    EXPECT_EQ(activated.count(), 5);
}

TEST(VUKTitledSegmentedControl, FitsItsFrameToSegmentsAndTitle)
{
    VUKTitledSegmentedControl control;
    // Smaller than the content on purpose: the control must grow beyond it once segments are
    // added.
    control.setFrame(QRect(0, 0, 10, 20));
    control.addSegmentWithIcon(squareIcon(16, Qt::gray), squareIcon(16, Qt::red));
    control.addSegmentWithIcon(squareIcon(16, Qt::gray), squareIcon(16, Qt::blue));
    // Segments are the icon's width + 20 wide and at least its height + 10 high.
    EXPECT_EQ(control.segmentsRect(), QRect(0, 0, 72, 26));
    EXPECT_EQ(control.size(), QSize(72, 26));

    control.setTitle(QStringLiteral("Highlights"));
    const QRect title = control.titleRect();
    EXPECT_EQ(title.x(), 72);
    // Centred in the control's height: a title 14 high would start at y = 6.
    EXPECT_EQ(title.y(), (26 - title.height()) / 2);
    EXPECT_EQ(control.size(), QSize(72 + title.width(), 26));
    EXPECT_EQ(control.contentSize(), QSizeF(control.size()));

    // A frame wider and taller than the content is kept.
    control.setFrame(QRect(0, 0, 400, 40));
    EXPECT_EQ(control.size(), QSize(400, 40));
    // The segments stretch to the frame's height, so 26 is their minimum and not a fixed height.
    EXPECT_EQ(control.segmentsRect().height(), 40);
}

TEST(VUKTitledSegmentedControl, SegmentsCanBeDisabledAndCarryToolTips)
{
    VUKTitledSegmentedControl control;
    control.addSegmentWithIcon(squareIcon(16, Qt::gray), squareIcon(16, Qt::red));
    control.setToolTipForSegment(QStringLiteral("Keyer A"), 0);
    EXPECT_EQ(control.toolTipForSegment(0), QStringLiteral("Keyer A"));
    // An index without a segment gives an empty text.
    EXPECT_TRUE(control.toolTipForSegment(5).isEmpty());
    control.setSegmentsEnabled(false);
    // A segment added while they are disabled is disabled too.
    control.addSegmentWithIcon(squareIcon(16, Qt::gray), squareIcon(16, Qt::blue));
    const QList<QToolButton *> segments = control.findChildren<QToolButton *>();
    // The loops below would pass on an empty list, so the count is settled first.
    ASSERT_EQ(segments.size(), 2);
    for (const QToolButton *segment : segments)
        EXPECT_FALSE(segment->isEnabled());
    // Disabling the segments leaves the control itself enabled.
    EXPECT_TRUE(control.isEnabled());
    control.setSegmentsEnabled(true);
    for (const QToolButton *segment : segments)
        EXPECT_TRUE(segment->isEnabled());
}

} // namespace
