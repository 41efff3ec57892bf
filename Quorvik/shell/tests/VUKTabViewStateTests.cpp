/*
 * Checks the bookkeeping of a tab view: its tabs, their segments on the strip, the selection, and
 * what the host is told of it. VUKTabViewState draws nothing itself. It asks its Host for text
 * widths and has it place, add and remove views and pass on the will and did calls. A recording
 * host writes these calls down in order, so the tests can compare both the resulting state and the
 * exact sequence. Tabs and segments are numbered separately, because a hidden tab keeps its item
 * but has no segment. The last test covers the comparison of identifiers.
 */
#include "TabViewIdentifier.h"
#include "VUKTabViewState.h"

#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Records every call of the tab view state in order; a name is 10 wide per character.
class RecordingHost : public VUKTabViewState::Host {
public:
    // Stands in for font metrics, so widths can be worked out by hand: "Enter data" has 10
    // characters and is 100 wide.
    double nameWidth(const QString &name) const override { return 10.0 * double(name.size()); }
    void placeViewOfItem(const VUKTabViewItem &item) override { record(QStringLiteral("place"), item.identifier()); }
    void addViewOfItem(const VUKTabViewItem &item) override { record(QStringLiteral("add"), item.identifier()); }
    void removeViewOfItem(const VUKTabViewItem &item) override { record(QStringLiteral("remove"), item.identifier()); }
    void willSelectTabWithIdentifier(const QVariant &identifier) override
    {
        // Recorded before the hook runs, so calls caused by the hook come after this one in the
        // list.
        record(QStringLiteral("will"), identifier);
        if (onWillSelect)
            onWillSelect();
    }
    void didSelectTabWithIdentifier(const QVariant &identifier) override { record(QStringLiteral("did"), identifier); }

    // Only the calls that name a tab: where views go and what the delegate hears.
    QStringList calls;
    // When set, runs inside the will call and lets a test play a delegate that changes the tabs in
    // the middle of a selection.
    std::function<void()> onWillSelect;

private:
    // An entry is the kind of call, a space and the identifier's text, such as "place A".
    void record(const QString &what, const QVariant &identifier) { calls.append(what + u' ' + identifier.toString()); }
};

QString placeholder()
{
    return VUKTabViewState::placeholderIdentifier();
}

// A tab view's state together with its recording host, starting with the placeholder as its one
// tab. The calls made by the constructor stay recorded until add() or the test clears them.
struct TabView {
    TabView() { state.addTabWithName(QString(), placeholder(), nullptr); }
    // Adds named tabs whose identifier is their name, then forgets the calls made so far.
    void add(std::initializer_list<const char *> names)
    {
        // The first name replaces the placeholder and becomes the selected tab; the names after it
        // leave the selection alone. After add({"A", "B"}) the tab A is therefore selected, at
        // segment 0.
        for (const char *name : names)
            state.addTabWithName(QString::fromLatin1(name), QString::fromLatin1(name), nullptr);
        host.calls.clear();
    }
    QStringList segmentNames() const
    {
        QStringList names;
        // Goes by segments, so hidden tabs are left out. tabCount() counts the segments too: with
        // A of three tabs hidden, the loop ends after B and C.
        for (std::int64_t s = 0; s < state.tabCount(); ++s)
            names.append(state.tabItemAtSegmentIndex(s)->name());
        return names;
    }
    // Must stay above the state, which is handed a reference to it: members are constructed in
    // this order and destroyed in reverse.
    RecordingHost host;
    VUKTabViewState state{host};
};

TEST(VUKTabViewState, ANewTabViewHoldsTheSelectedPlaceholder)
{
    TabView view;
    EXPECT_EQ(view.state.tabCount(), 1);
    EXPECT_EQ(view.state.selectedItemIdentifier().toString(), QStringLiteral("VUKTabViewDefaultItemIdentifier"));
    EXPECT_EQ(view.state.selectedSegment(), 0);
    // Shown at once, without a word to the delegate.
    EXPECT_EQ(view.host.calls,
        QStringList({QStringLiteral("place VUKTabViewDefaultItemIdentifier"),
            QStringLiteral("add VUKTabViewDefaultItemIdentifier")}));
}

TEST(VUKTabViewState, TheFirstRealTabReplacesThePlaceholderWithBothDelegateCalls)
{
    TabView view;
    view.host.calls.clear();
    view.state.addTabWithName(QStringLiteral("A"), QStringLiteral("A"), nullptr);
    EXPECT_EQ(view.segmentNames(), QStringList({QStringLiteral("A")}));
    EXPECT_EQ(view.state.selectedItemIdentifier().toString(), QStringLiteral("A"));
    // The placeholder's view goes before the new one is placed. The will call falls between
    // placing and adding, and the did call closes the sequence.
    EXPECT_EQ(view.host.calls,
        QStringList({QStringLiteral("remove VUKTabViewDefaultItemIdentifier"), QStringLiteral("place A"),
            QStringLiteral("will A"), QStringLiteral("add A"), QStringLiteral("did A")}));

    view.host.calls.clear();
    // A tab that is added without being selected causes no call to the host. Its view is placed
    // and added once it is selected.
    view.state.addTabWithName(QStringLiteral("B"), QStringLiteral("B"), nullptr);
    EXPECT_EQ(view.segmentNames(), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(view.state.selectedItemIdentifier().toString(), QStringLiteral("A"));
    EXPECT_TRUE(view.host.calls.isEmpty());
}

TEST(VUKTabViewState, SelectingPlacesTheNewViewBeforeTellingAndAddsItBetweenWillAndDid)
{
    TabView view;
    view.add({"A", "B", "C"});
    view.state.selectTabWithIdentifier(QStringLiteral("C"));
    // Here the old view stays until the delegate has heard the will call. When the selected tab is
    // itself removed or hidden, its view goes first instead. A change to the selection code has to
    // keep both orders.
    EXPECT_EQ(view.host.calls,
        QStringList({QStringLiteral("place C"), QStringLiteral("will C"), QStringLiteral("remove A"),
            QStringLiteral("add C"), QStringLiteral("did C")}));
    EXPECT_EQ(view.state.selectedSegment(), 2);
    EXPECT_EQ(view.state.selectedTab(), 2);
}

TEST(VUKTabViewState, RemovingTabs)
{
    struct Case {
        const char *fault;
        const char *selected;
        const char *removed;
        // The names left on the strip, from the first segment on.
        QStringList segments;
        const char *selectedAfter;
        QStringList calls;
    };
    const QList<Case> cases = {
        {"removing the selected tab selects the first one, telling the delegate", "B", "B",
            {QStringLiteral("A"), QStringLiteral("C")}, "A",
            {QStringLiteral("remove B"), QStringLiteral("place A"), QStringLiteral("will A"), QStringLiteral("add A"),
                QStringLiteral("did A")}},
        {"removing another tab keeps the selection without telling", "B", "C",
            {QStringLiteral("A"), QStringLiteral("B")}, "B", {}},
        {"removing a tab before the selected one keeps the same tab selected", "C", "A",
            {QStringLiteral("B"), QStringLiteral("C")}, "C", {}},
        {"an unknown identifier changes nothing", "B", "Z",
            {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, "B", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        TabView view;
        view.add({"A", "B", "C"});
        view.state.selectTabWithIdentifier(QString::fromLatin1(c.selected));
        // Selecting the tab has made calls of its own; they are dropped so that the list holds
        // those of the removal alone.
        view.host.calls.clear();
        view.state.removeTabWithIdentifier(QString::fromLatin1(c.removed));
        EXPECT_EQ(view.segmentNames(), c.segments);
        EXPECT_EQ(view.state.selectedItemIdentifier().toString(), QString::fromLatin1(c.selectedAfter));
        // The selected segment is a number and has to follow the tab. With C selected at segment
        // 2, removing A moves it to segment 1, which must still name C.
        EXPECT_EQ(view.state.tabItemAtSegmentIndex(view.state.selectedSegment())->name(),
            QString::fromLatin1(c.selectedAfter));
        EXPECT_EQ(view.host.calls, c.calls);
    }
}

TEST(VUKTabViewState, TheLastTabIsNeverRemoved)
{
    TabView view;
    view.add({"A"});
    // The request is ignored as a whole: the tab stays, it stays selected, and the host hears
    // nothing. Emptying a tab view goes through removeAllTabs(), which puts the placeholder in.
    view.state.removeTabWithIdentifier(QStringLiteral("A"));
    EXPECT_EQ(view.state.tabCount(), 1);
    EXPECT_EQ(view.state.selectedItemIdentifier().toString(), QStringLiteral("A"));
    EXPECT_TRUE(view.host.calls.isEmpty());
}

TEST(VUKTabViewState, SelectingTheSelectedOrAnUnknownTabTellsNothing)
{
    TabView view;
    view.add({"A", "B"});
    view.state.selectTabWithIdentifier(QStringLiteral("A"));
    view.state.selectTabWithIdentifier(QStringLiteral("Z"));
    // An invalid QVariant is treated like an unknown identifier and does not clear the selection.
    view.state.selectTabWithIdentifier(QVariant());
    EXPECT_TRUE(view.host.calls.isEmpty());
    EXPECT_EQ(view.state.selectedItemIdentifier().toString(), QStringLiteral("A"));
}

TEST(VUKTabViewState, RemoveAllTabsBringsThePlaceholderBack)
{
    // Selected at index 0: the placeholder is simply marked selected.
    TabView first;
    first.add({"A", "B"});
    first.state.removeAllTabs();
    EXPECT_EQ(first.state.tabCount(), 1);
    EXPECT_EQ(first.state.selectedItemIdentifier().toString(), placeholder());
    // B was not selected, so its view was never added, and yet its removal is reported. A host has
    // to accept the removal of a view it does not hold.
    EXPECT_EQ(first.host.calls, QStringList({QStringLiteral("remove A"), QStringLiteral("remove B")}));

    // Selected further on: the delegate hears of the placeholder's selection.
    TabView second;
    second.add({"A", "B"});
    second.state.selectTabWithIdentifier(QStringLiteral("B"));
    second.host.calls.clear();
    second.state.removeAllTabs();
    EXPECT_EQ(second.state.selectedItemIdentifier().toString(), placeholder());
    // Both real tabs are gone before the placeholder is selected, and that selection makes the
    // usual four calls of place, will, add and did.
    EXPECT_EQ(second.host.calls,
        QStringList({QStringLiteral("remove A"), QStringLiteral("remove B"), QStringLiteral("place ") + placeholder(),
            QStringLiteral("will ") + placeholder(), QStringLiteral("add ") + placeholder(),
            QStringLiteral("did ") + placeholder()}));

    // With only the placeholder there is nothing to do.
    second.host.calls.clear();
    second.state.removeAllTabs();
    EXPECT_TRUE(second.host.calls.isEmpty());
}

TEST(VUKTabViewState, EnablingAndRetitlingGoByTheTabsOwnSegment)
{
    TabView view;
    view.add({"A", "B", "C"});
    // Taking A off the strip makes the numbers of tabs and segments differ, which the checks below
    // depend on.
    view.state.hideTabWithIdentifier(QStringLiteral("A"));
    ASSERT_EQ(view.segmentNames(), QStringList({QStringLiteral("B"), QStringLiteral("C")}));
    view.state.disableTabWithIdentifier(QStringLiteral("C"));
    view.state.setTitleForTabWithIdentifier(QStringLiteral("Sea"), QStringLiteral("C"));
    // Segment 1 is C's, although C is the third tab.
    EXPECT_FALSE(view.state.tabItemAtSegmentIndex(1)->isEnabled());
    // The tab is still found by the identifier C: a new title changes the name and not the
    // identifier.
    EXPECT_EQ(view.state.tabItemAtSegmentIndex(1)->name(), QStringLiteral("Sea"));
    EXPECT_TRUE(view.state.tabItemAtSegmentIndex(0)->isEnabled());
    // The width follows the title, never below the minimal caption width,
    // so that a longer title is not cut.
    EXPECT_EQ(view.state.tabItemAtSegmentIndex(1)->width(), 75);
    // "Sea" needs 3 × 10 + 18 = 48 and was raised to 75. The twelve characters here need 138 and
    // get it.
    view.state.setTitleForTabWithIdentifier(QStringLiteral("Seaside (12)"), QStringLiteral("C"));
    EXPECT_EQ(view.state.tabItemAtSegmentIndex(1)->width(), 10 * 12 + 18);
    // The width is worked out afresh from the title, so it shrinks as well as grows.
    view.state.setTitleForTabWithIdentifier(QStringLiteral("Sea"), QStringLiteral("C"));
    EXPECT_EQ(view.state.tabItemAtSegmentIndex(1)->width(), 75);
    // A rebuilt strip keeps the tab disabled.
    view.state.showTabWithIdentifier(QStringLiteral("A"));
    // With A back on the strip, C is at segment 2 again. The disabled mark moved with the tab and
    // did not stay at segment 1.
    EXPECT_FALSE(view.state.tabItemAtSegmentIndex(2)->isEnabled());
    view.state.enableTabWithIdentifier(QStringLiteral("C"));
    EXPECT_TRUE(view.state.tabItemAtSegmentIndex(2)->isEnabled());
}

TEST(VUKTabViewState, HidingTheSelectedTabSelectsTheFirstSegment)
{
    TabView view;
    view.add({"A", "B"});
    view.state.selectTabWithIdentifier(QStringLiteral("B"));
    view.host.calls.clear();
    view.state.hideTabWithIdentifier(QStringLiteral("B"));
    // A hidden tab answers -1 here, the same as an unknown one.
    EXPECT_EQ(view.state.segmentIndexWithIdentifier(QStringLiteral("B")), -1);
    EXPECT_EQ(view.state.selectedItemIdentifier().toString(), QStringLiteral("A"));
    // The same five calls as for removing the selected tab. The difference is that the item is
    // kept, which is why B can be selected again below.
    EXPECT_EQ(view.host.calls,
        QStringList({QStringLiteral("remove B"), QStringLiteral("place A"), QStringLiteral("will A"),
            QStringLiteral("add A"), QStringLiteral("did A")}));
    // Selecting a hidden tab shows it again.
    view.state.selectTabWithIdentifier(QStringLiteral("B"));
    // B returns to its old place after A.
    EXPECT_EQ(view.state.segmentIndexWithIdentifier(QStringLiteral("B")), 1);
    EXPECT_EQ(view.state.selectedItemIdentifier().toString(), QStringLiteral("B"));
}

// The arrows on the strip stop at its ends; Ctrl+Tab in a dialog goes round.
// Either passes over a disabled tab.
TEST(VUKTabViewState, TheNeighbourOfTheSelectedTab)
{
    struct Row {
        const char *fault;
        const char *selected;
        // 1 looks to the right, -1 to the left.
        int direction;
        bool wraps;
        // A segment index, or -1 when there is no tab to go to.
        std::int64_t expected;
    };
    const Row rows[] = {
        {"the next tab", "A", 1, false, 1},
        {"a disabled tab is passed over", "B", 1, false, 3},
        {"the arrows stop at the last tab", "D", 1, false, -1},
        {"the arrows stop at the first tab", "A", -1, false, -1},
        {"Ctrl+Tab on the last tab goes to the first", "D", 1, true, 0},
        {"Ctrl+Shift+Tab on the first tab goes to the last", "A", -1, true, 3},
        {"going round passes over a disabled tab", "D", -1, true, 1},
    };
    for (const Row &row : rows) {
        TabView view;
        view.add({"A", "B", "C", "D"});
        // C is segment 2. From B the search to the right skips it and answers 3; from D to the
        // left it skips it and answers 1.
        view.state.disableTabWithIdentifier(QStringLiteral("C"));
        view.state.selectTabWithIdentifier(QString::fromLatin1(row.selected));
        EXPECT_EQ(view.state.neighbourSegment(row.direction, row.wraps), row.expected) << row.fault;
    }
    // Going round from a single tab leads back to that tab, which does not count as its own
    // neighbour, so the answer is -1 and not 0.
    TabView single;
    single.add({"A"});
    single.state.selectTabWithIdentifier(QStringLiteral("A"));
    EXPECT_EQ(single.state.neighbourSegment(1, true), -1) << "a single tab has no neighbour, round or not";
}

TEST(VUKTabViewState, InsertingKeepsTheSelectedTabAndItsSegment)
{
    TabView view;
    view.add({"A", "B"});
    view.state.selectTabWithIdentifier(QStringLiteral("B"));
    view.host.calls.clear();
    view.state.insertTabWithName(QStringLiteral("Z"), QStringLiteral("Z"), nullptr, 0);
    // The positions -1 and 9 lie outside the strip. They are not moved to the nearest end; the
    // insertion is dropped.
    view.state.insertTabWithName(QStringLiteral("X"), QStringLiteral("X"), nullptr, -1);
    view.state.insertTabWithName(QStringLiteral("Y"), QStringLiteral("Y"), nullptr, 9);
    // Among real tabs the placeholder is not taken in, even at a valid position.
    view.state.insertTabWithName(QString(), placeholder(), nullptr, 0);
    EXPECT_EQ(view.segmentNames(), QStringList({QStringLiteral("Z"), QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(view.state.selectedItemIdentifier().toString(), QStringLiteral("B"));
    // B was at segment 1 and moves to 2 because Z now stands before it. The tab on show is the
    // same, so the host is told nothing.
    EXPECT_EQ(view.state.selectedSegment(), 2);
    EXPECT_TRUE(view.host.calls.isEmpty());
}

TEST(VUKTabViewState, WidthsAndTheStripWidth)
{
    TabView view;
    view.state.setMinimalCaptionWidth(30);
    // 10 per character + 18, never below the minimal caption width.
    EXPECT_EQ(view.state.widthForName(QStringLiteral("Enter data")), 118);
    // An empty name needs 0 + 18 = 18 and is raised to the minimum of 30.
    EXPECT_EQ(view.state.widthForName(QString()), 30);
    // A tab gets its width when it is added, and a later change of the minimum leaves it as it is.
    // One letter needs just 28, so raising the minimum before each tab gives widths of 80, 90 and
    // 100.
    view.state.setMinimalCaptionWidth(80);
    view.add({"A"});
    view.state.setMinimalCaptionWidth(90);
    view.add({"B"});
    view.state.setMinimalCaptionWidth(100);
    view.add({"C"});
    // ceil(15 / 2) + 80 + 90 + 100 + one point between neighbours.
    EXPECT_EQ(view.state.tabsWidth(), 8 + 270 + 2);
    // The factor is a float widened to double, which is not the same number as the double 1.3. The
    // expected value has to take the same path to be equal within the few last digits
    // EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ(*view.state.scrollStepForFirstTab(), 80 * double(1.3f));
    // Takes away B's 90 and one gap: the strip goes from 280 to 189.
    view.state.hideTabWithIdentifier(QStringLiteral("B"));
    EXPECT_EQ(view.state.tabsWidth(), 8 + 180 + 1);
}

TEST(VUKTabViewState, ControlSizes)
{
    TabView view;
    // 7 is not a size of its own: it is stored as 1, and controlSize() reads back 1. The strip's
    // height and the drawing of the background both follow from the size, 22 without a background
    // for size 1 and 26 with one for size 0.
    view.state.setControlSize(7);
    EXPECT_EQ(view.state.controlSize(), 1u);
    EXPECT_EQ(view.state.tabsHeight(), 22);
    EXPECT_EQ(view.state.tabSlashWidth(), 15);
    EXPECT_FALSE(view.state.isDrawBackground());
    view.state.setControlSize(0);
    EXPECT_EQ(view.state.tabsHeight(), 26);
    EXPECT_TRUE(view.state.isDrawBackground());
}

// The delegate may remove tabs while it hears the will call, so what was found out about the
// target before the call cannot be relied on after it. The selection has to notice that C is gone
// and stop, leaving A selected.
TEST(VUKTabViewState, ADelegateThatRemovesTheTabBeingSelectedStopsTheSelection)
{
    TabView view;
    view.add({"A", "B", "C"});
    view.host.onWillSelect = [&] {
        view.host.onWillSelect = nullptr;
        view.state.removeTabWithIdentifier(QStringLiteral("C"));
    };
    view.state.selectTabWithIdentifier(QStringLiteral("C"));
    EXPECT_EQ(view.state.selectedItemIdentifier().toString(), QStringLiteral("A"));
    // The will call for C has already been made and is not taken back, so a delegate may hear a
    // will without a did.
    EXPECT_FALSE(view.host.calls.contains(QStringLiteral("add C")));
    EXPECT_FALSE(view.host.calls.contains(QStringLiteral("did C")));
}

TEST(VUKTabViewState, LookupsAndTheirAnswersForUnknownTabs)
{
    TabView view;
    QObject controller;
    view.state.addTabWithName(QStringLiteral("A"), QStringLiteral("A"), &controller);
    EXPECT_EQ(view.state.selectedViewController(), &controller);
    EXPECT_EQ(view.state.tabTitleForIdentifier(QStringLiteral("A")), QStringLiteral("A"));
    // An unknown tab's title is empty but not null, so a caller can tell it by isEmpty() and not
    // by isNull().
    EXPECT_TRUE(view.state.tabTitleForIdentifier(QStringLiteral("Z")).isEmpty());
    EXPECT_FALSE(view.state.tabTitleForIdentifier(QStringLiteral("Z")).isNull());
    EXPECT_EQ(view.state.tabItemIndexWithIdentifier(QStringLiteral("Z")), -1);
    EXPECT_EQ(view.state.segmentIndexWithIdentifier(QStringLiteral("Z")), -1);
    EXPECT_EQ(view.state.tabItemAtSegmentIndex(5), nullptr);
    // An index without a tab gives an invalid QVariant, as the item lookup above gives a null
    // pointer.
    EXPECT_FALSE(view.state.tabItemIdentifierWithSegmentIndex(-1).isValid());
    // True does not mean that a tab was selected: there is no segment 9.
    EXPECT_TRUE(view.state.selectSubviewAtSegmentIndex(9));
}

TEST(VUKTabViewState, ACanHideAnswerOfNoShowsTheOldTabAgain)
{
    TabView view;
    view.add({"A", "B"});
    // Built by hand to stand for a pending change from A to B. It holds B's index and names the
    // two tabs by their serial numbers.
    VUKTabViewState::SelectionContext context;
    context.index = 1;
    context.selectedTab = view.state.items().at(0).serial();
    context.newSelectedTab = view.state.items().at(1).serial();
    view.state.tabCanHide(false, context);
    EXPECT_EQ(view.state.selectedSegment(), 0);
    EXPECT_TRUE(view.host.calls.isEmpty());
    // The same context answered with yes carries the change through, did call included, so the
    // earlier no has not used it up.
    view.state.tabCanHide(true, context);
    EXPECT_EQ(view.state.selectedItemIdentifier().toString(), QStringLiteral("B"));
    EXPECT_TRUE(view.host.calls.contains(QStringLiteral("did B")));
}

TEST(TabViewIdentifier, TextsCompareByCharactersObjectsByIdentity)
{
    QObject first;
    QObject second;
    // Put together at run time, so its characters are stored apart from those of the literal. A
    // comparison by address would find the two different.
    QString built = QStringLiteral("Enter");
    built += QStringLiteral("Data");
    // The variant holds the pointer, so two variants made from the same object are equal, and
    // those of two separate objects are not.
    const QVariant firstObject = QVariant::fromValue(&first);
    struct Case {
        const char *fault;
        QVariant a;
        QVariant b;
        bool equal;
    };
    const QList<Case> cases = {
        {"a literal and a built text of the same characters", QStringLiteral("EnterData"), built, true},
        {"texts differing in letter case", QStringLiteral("EnterData"), QStringLiteral("enterdata"), false},
        {"the same object", firstObject, QVariant::fromValue(&first), true},
        {"two objects", firstObject, QVariant::fromValue(&second), false},
        {"a text and a number of the same look", QStringLiteral("1"), QVariant(1), false},
        {"a text and none", QStringLiteral("A"), QVariant(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        EXPECT_EQ(TabViewIdentifier::isEqualToIdentifier(c.a, c.b), c.equal);
    }
}

} // namespace
