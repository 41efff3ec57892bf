// The ring around the widget that has the keyboard, on real widgets.
#include "VUKKeyboardFocusRing.h"
#include "VUKKeyboardWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

// Where the focus sits and whether it is marked are checked apart here: the same button is marked
// when it gets focus by Tab and unmarked when it gets it by a click.
TEST(VUKKeyboardFocusRingTest, TabMovesTheRingAClickTakesItAway)
{
    VUKKeyboardFocusRing ring;
    // Installed on the application, the ring sees the events of every widget, so this has to come
    // before the first focus change below.
    qApp->installEventFilter(&ring);
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *first = new QPushButton(QStringLiteral("Download"), &window);
    auto *list = new QTreeView(&window);
    layout->addWidget(first);
    layout->addWidget(list);
    window.show();
    window.activateWindow();
    // Focus takes effect only in the active window; without this wait the checks below would
    // depend on the desktop's timing.
    ASSERT_TRUE(waitForKeyboardWindow(&window));

    first->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(ring.markedWidget(), first);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(ring.markedWidget(), list) << "the list took the keys unmarked";
    ASSERT_NE(ring.ring(), nullptr);
    EXPECT_TRUE(ring.ring()->isVisible());
    EXPECT_EQ(ring.ring()->parentWidget(), &window);
    // The ring and the list are both children of the window, so their geometries share its
    // coordinates and can be compared directly.
    EXPECT_TRUE(ring.ring()->geometry().contains(list->geometry()));
    // The list moves: the ring goes with it.
    list->setFixedWidth(list->width() / 2);
    // The new width only posts a layout request, and the list gets its new geometry when that
    // event is handled.
    QApplication::processEvents();
    EXPECT_TRUE(ring.ring()->geometry().contains(list->geometry()));
    EXPECT_FALSE(ring.ring()->geometry().contains(first->geometry()));

    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), first);
    EXPECT_EQ(ring.markedWidget(), nullptr) << "a click left a ring";
    // The window is destroyed before the ring, as locals go in reverse order; with the filter off,
    // its teardown no longer passes through the ring.
    qApp->removeEventFilter(&ring);
}
