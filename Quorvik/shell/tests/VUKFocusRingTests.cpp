/*
 * Checks two rules of the focus ring with plain values and no widgets: which reasons for a focus
 * change show it, and where it is drawn inside its pane.
 */
#include "VUKFocusRing.h"

#include <gtest/gtest.h>

// Of the reasons listed only the mouse leaves the ring out.
TEST(VUKFocusRingTest, TheKeyboardsPlaceIsMarkedUnlessAClickPutItThere)
{
    struct Case {
        const char *fault;
        Qt::FocusReason reason;
        bool marked;
    };
    const Case cases[] = {
        {"Tab lands on a widget that shows nothing", Qt::TabFocusReason, true},
        {"Shift+Tab lands on a widget that shows nothing", Qt::BacktabFocusReason, true},
        {"a key command's target shows nothing", Qt::ShortcutFocusReason, true},
        {"a window coming to the front hides where the keys go", Qt::ActiveWindowFocusReason, true},
        {"the program moving the keyboard hides where it went", Qt::OtherFocusReason, true},
        {"a click gets a ring besides the pointer", Qt::MouseFocusReason, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VUKFocusRing::marks(c.reason), c.marked) << c.fault;
}

// The ring is the target grown by 2 on each side and then cut to the pane. At the left edge 0, 50,
// 200, 100 grows to -2, 48, 204, 104 and is cut to 0, 48, 202, 104, so its left side is still
// drawn.
TEST(VUKFocusRingTest, NoSideOfTheRingIsCutAway)
{
    const QSize pane(400, 300);
    struct Case {
        const char *fault;
        QRect target;
        QRect ring;
    };
    const Case cases[] = {
        {"a button's ring touches it", QRect(10, 10, 80, 24), QRect(8, 8, 84, 28)},
        {"a page that fills its pane shows no ring", QRect(0, 0, 400, 300), QRect(0, 0, 400, 300)},
        {"a list against the pane's left edge loses that side", QRect(0, 50, 200, 100), QRect(0, 48, 202, 104)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VUKFocusRing::ringRect(c.target, pane), c.ring) << c.fault;
}
