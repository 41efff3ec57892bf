/*
 * Drives real tab view widgets and checks their selection, their strip and the ownership of their
 * views. Most tests go through a shared fixture, whose delegate turns what it hears into strings,
 * so that one list comparison covers the order of the calls, the identifier and whether the view
 * was in place. Tabs are selected by program, by a click on a strip segment or by an arrow key.
 * The controllers belong to a separate owner object, because the tab view borrows their views and
 * must hand them back.
 */
#include "VUKKeyboardWindow.h"
#include "VUKTabScrollView.h"
#include "VUKTabView.h"
#include "VUKTabViewDelegate.h"
#include "VUKTabViewSelector.h"
#include "VUKViewController.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Records what the delegate hears, with where the tab's view was at the time.
class RecordingDelegate : public VUKTabViewDelegate {
public:
    void tabViewWillSelectTabWithIdentifier(VUKTabView *tabView, const QVariant &identifier) override
    {
        record(QStringLiteral("will"), tabView, identifier);
    }
    void tabViewDidSelectTabWithIdentifier(VUKTabView *tabView, const QVariant &identifier) override
    {
        record(QStringLiteral("did"), tabView, identifier);
    }
    QStringList calls;

private:
    // Looks the identifier up in the tab view's own state at the moment of the call. An identifier
    // that is not found, or an item whose controller is of another type, leaves the controller
    // null and is recorded without " shown".
    void record(const QString &what, VUKTabView *tabView, const QVariant &identifier)
    {
        // Whether the selected controller's view is in place in the tab view.
        VUKViewController *controller = nullptr;
        for (const VUKTabViewItem &item : tabView->state().items()) {
            if (item.isEqualToIdentifier(identifier))
                controller = qobject_cast<VUKViewController *>(item.viewController());
        }
        // isVisibleTo asks whether the view would show if the tab view did, so the answer does not
        // depend on the window being on screen.
        const bool placed
            = controller && controller->view()->parentWidget() == tabView && controller->view()->isVisibleTo(tabView);
        calls.append(what + u' ' + identifier.toString() + (placed ? QStringLiteral(" shown") : QString()));
    }
};

// Members are destroyed in reverse order: the tab view goes first, while its delegate and the
// controllers still exist, and the owner deletes the controllers last. Keep the tab view declared
// after them.
struct Fixture {
    Fixture()
    {
        tabView.resize(500, 300);
        // Set before a tab is added, so that the selection made by adding the first tab is heard
        // too.
        tabView.setDelegate(&delegate);
        tabView.show();
        tabView.activateWindow();
        // Focus checks need an active window. The ASSERT macros return from the function and
        // cannot be used in a constructor, hence EXPECT.
        EXPECT_TRUE(waitForKeyboardWindow(&tabView));
    }
    // The name serves as both identifier and label, so tests can look up tab and controller by the
    // same string.
    void add(const QString &name)
    {
        auto *controller = new VUKViewController(&owner);
        controllers.insert(name, controller);
        tabView.addTabWithName(name, name, controller);
    }
    // Finds a segment by probing the strip column by column at height 10, so tests need no
    // knowledge of tab widths. A segment reported for columns 75 to 149 gives x = 112. The point
    // is in the strip's coordinates, and (-1, -1) means the segment was not found.
    QPoint segmentCentre(std::int64_t segment)
    {
        VUKTabViewSelector *strip = tabView.tabViewSelector();
        for (int x = 0; x < strip->width(); ++x) {
            if (strip->segmentAt(QPointF(x, 10)) == segment) {
                int end = x;
                while (strip->segmentAt(QPointF(end + 1, 10)) == segment)
                    ++end;
                return QPoint((x + end) / 2, strip->height() / 2);
            }
        }
        return QPoint(-1, -1);
    }
    QObject owner;
    QHash<QString, VUKViewController *> controllers;
    RecordingDelegate delegate;
    VUKTabView tabView;
};

TEST(VUKTabView, TheDelegateHearsWillBeforeAndDidAfterTheViewIsInPlace)
{
    Fixture f;
    f.add(QStringLiteral("A"));
    // Adding the first tab selects it without a call from the test.
    EXPECT_EQ(f.delegate.calls, QStringList({QStringLiteral("will A"), QStringLiteral("did A shown")}));
    f.add(QStringLiteral("B"));
    f.delegate.calls.clear();
    f.tabView.selectTabWithIdentifier(QStringLiteral("B"));
    EXPECT_EQ(f.delegate.calls, QStringList({QStringLiteral("will B"), QStringLiteral("did B shown")}));
    // The former tab's view is out of the tab view, still its controller's.
    QWidget *former = f.controllers.value(QStringLiteral("A"))->view();
    // A widget without a parent would be a window of its own if it were visible, so the view must
    // be hidden as well as taken out.
    EXPECT_EQ(former->parentWidget(), nullptr);
    EXPECT_FALSE(former->isVisible());
    QWidget *shown = f.controllers.value(QStringLiteral("B"))->view();
    EXPECT_EQ(shown->geometry(), f.tabView.subviewFrame());
    EXPECT_EQ(f.tabView.selectedViewController(), f.controllers.value(QStringLiteral("B")));
}

TEST(VUKTabView, AClickOnASegmentSelectsItAndTakesTheFocus)
{
    Fixture f;
    f.add(QStringLiteral("A"));
    f.add(QStringLiteral("B"));
    f.delegate.calls.clear();
    QTest::mouseClick(f.tabView.tabViewSelector(), Qt::LeftButton, {}, f.segmentCentre(1));
    EXPECT_EQ(f.tabView.selectedItemIdentifier().toString(), QStringLiteral("B"));
    EXPECT_EQ(f.delegate.calls, QStringList({QStringLiteral("will B"), QStringLiteral("did B shown")}));
    // The focus goes to the tab view itself and not to the strip that was clicked; the tab view is
    // what handles the arrow keys.
    EXPECT_TRUE(f.tabView.hasFocus());
    // Keyboard: left goes back to A.
    QTest::keyClick(&f.tabView, Qt::Key_Left);
    EXPECT_EQ(f.tabView.selectedItemIdentifier().toString(), QStringLiteral("A"));
}

TEST(VUKTabView, ADisabledTabCannotBeClickedOrKeyedTo)
{
    Fixture f;
    f.add(QStringLiteral("ImageSet"));
    f.add(QStringLiteral("EnterData"));
    f.tabView.disableTabWithIdentifier(QStringLiteral("EnterData"));
    f.delegate.calls.clear();
    QTest::mouseClick(f.tabView.tabViewSelector(), Qt::LeftButton, {}, f.segmentCentre(1));
    // Given explicitly, so that the key is tried with the focus in place whatever the click on the
    // disabled segment did.
    f.tabView.setFocus();
    QTest::keyClick(&f.tabView, Qt::Key_Right);
    EXPECT_EQ(f.tabView.selectedItemIdentifier().toString(), QStringLiteral("ImageSet"));
    // Not even a "will" call is made for a selection that is turned down.
    EXPECT_TRUE(f.delegate.calls.isEmpty());
    // The program can still select it.
    f.tabView.selectTabWithIdentifier(QStringLiteral("EnterData"));
    EXPECT_EQ(f.tabView.selectedItemIdentifier().toString(), QStringLiteral("EnterData"));
}

TEST(VUKTabView, ANarrowStripScrollsWithItsArrows)
{
    Fixture f;
    f.tabView.resize(600, 200);
    f.add(QStringLiteral("A"));
    VUKTabScrollView *scroller = f.tabView.tabViewSelectorScroller();
    EXPECT_FALSE(scroller->rightArrow()->isVisibleTo(scroller)); // one tab fits
    for (const char *name : {"B", "C", "D", "E", "F", "G", "H", "I", "J"})
        f.add(QString::fromLatin1(name));
    // Guards the premise: if the ten tabs fitted into 600, the arrow checks below would say
    // nothing about scrolling.
    ASSERT_GT(f.tabView.state().tabsWidth(), 600);
    EXPECT_TRUE(scroller->rightArrow()->isVisibleTo(scroller));
    EXPECT_FALSE(scroller->leftArrow()->isEnabled());
    EXPECT_TRUE(scroller->rightArrow()->isEnabled());
    // The step follows the first tab: 75 × 1.3.
    EXPECT_NEAR(scroller->step(), 97.5, 0.01);
    QTest::mouseClick(scroller->rightArrow(), Qt::LeftButton);
    // Polls while events are processed, so the scroll may take some time to arrive.
    QTRY_COMPARE(scroller->visibleX(), 97); // 97.49… rounded
    EXPECT_TRUE(scroller->leftArrow()->isEnabled());
    // Wide enough again: the arrows go.
    f.tabView.resize(2000, 200);
    EXPECT_FALSE(scroller->rightArrow()->isVisibleTo(scroller));
}

TEST(VUKTabView, ControllersKeepTheirViewsWhenTheTabViewGoes)
{
    QObject owner;
    auto *controller = new VUKViewController(&owner);
    // Turns null if the view is deleted, which makes the check after the block possible.
    QPointer<QWidget> view = controller->view();
    {
        // Destroying a widget deletes its children, so the tab view has to release the
        // controller's view before its own children go.
        VUKTabView tabView;
        tabView.addTabWithName(QStringLiteral("A"), QStringLiteral("A"), controller);
        ASSERT_EQ(view->parentWidget(), &tabView);
    }
    ASSERT_FALSE(view.isNull());
    EXPECT_EQ(view->parentWidget(), nullptr);
}

TEST(VUKTabView, TitleMovesTheStripAndOffsetsOnlyWithoutATitle)
{
    VUKTabView tabView;
    tabView.resize(400, 100);
    tabView.setTabViewSelectorOffset(30);
    EXPECT_EQ(tabView.tabViewSelector()->x(), 30);
    // An empty title counts as no title.
    tabView.setTabViewTitle(QString());
    EXPECT_TRUE(tabView.tabViewTitle().isEmpty());
    tabView.setTabViewTitle(QStringLiteral("Sections"));
    const int offset = tabView.tabViewSelector()->x();
    EXPECT_GT(offset, 16 + 20);
    tabView.setTabViewSelectorOffset(5);
    // With a title the strip's place follows from the title, and the offset of 5 leaves it where
    // it was.
    EXPECT_EQ(tabView.tabViewSelector()->x(), offset);
    tabView.setControlSize(1);
    EXPECT_EQ(tabView.tabViewSelector()->height(), 22);
    EXPECT_FALSE(tabView.isDrawBackground());
}

} // namespace
