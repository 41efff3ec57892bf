/*
 * Drives the outline list through its controller and view: items go into the controller's own
 * list, sort descriptors on the view reorder them, and updateStorage brings the rows up to date,
 * opens the groups and sets a first selection. Keys, right clicks and the delete key are then sent
 * to the view, and a recording subclass notes what reaches the delegate side. Rows are counted
 * over the open tree, headers included, so the expected row numbers hold only after sorting and
 * updating.
 */
#include "VUKOutlineTestItems.h"
#include "VUKOutlineView.h"
#include "VUKOutlineViewController.h"
#include "VUKOutlineViewGroupItem.h"
#include "VUKOutlineViewItemFactory.h"
#include "VUKOutlineViewItemGroupCell.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Reads one level only: the items of a group have to be passed in as its subitems.
QStringList names(const VUKOutlineViewItem::Items &items)
{
    QStringList result;
    for (const auto &item : items)
        result.append(item->valueByIdentifier(QStringLiteral("name")).toString());
    return result;
}

// A list whose delegate side records what it is told.
class RecordingOutline : public VUKOutlineViewController {
public:
    RecordingOutline()
    {
        // The column order matters to the tests: name comes first, so it is what column 0 shows
        // and what a click there reports.
        setColumns(
            {{QStringLiteral("name"), QStringLiteral("Name")}, {QStringLiteral("pages"), QStringLiteral("Pages")}});
        menu.addAction(QStringLiteral("Open"));
    }
    // Gives out the member menu for every row it is asked about and keeps owning it, so tests can
    // compare addresses and see whether it is open.
    std::optional<QMenu *> contextMenuForOutlineView(VUKOutlineView *, int row, const QString &column) override
    {
        menuRows.push_back(row);
        menuColumns.push_back(column);
        return &menu;
    }
    bool handleDeleteKeyInOutlineView(VUKOutlineView *) override
    {
        ++deleteKeys;
        return true;
    }
    // Counts notifications rather than rows, which lets a test see that an action left the
    // selection alone.
    void outlineSelectionChanged() override { ++selectionChanges; }

    QMenu menu;
    std::vector<int> menuRows;
    QStringList menuColumns;
    int deleteKeys = 0;
    int selectionChanges = 0;
};

TEST(VUKOutlineViewItems, KindsAndValues)
{
    const auto batch = std::make_shared<VUKOutlineTestSet>(QStringLiteral("B7"), 12);
    const auto leafItem = VUKOutlineViewItemFactory::leafItemWithRepresentedObject(batch);
    EXPECT_FALSE(leafItem->isGroup());
    EXPECT_EQ(leafItem->valueByIdentifier(QStringLiteral("pages")), QVariant(12));
    // A leaf takes no subitems: the call is allowed and has no effect.
    leafItem->setSubitems({leaf("x")});
    EXPECT_TRUE(leafItem->subitems().isEmpty());

    const auto group = VUKOutlineViewItemFactory::groupItemWithTitle(QStringLiteral("Open"), {});
    EXPECT_FALSE(group->isGroup()); // a group without subitems is no group
    group->setRepresentedObject(batch);
    // An item made from a title takes no represented object either, which is why the lookup of
    // "name" below finds nothing.
    EXPECT_EQ(group->representedObject(), nullptr);
    group->setSubitems({leafItem});
    EXPECT_TRUE(group->isGroup());
    EXPECT_EQ(group->valueByIdentifier(QStringLiteral("title")), QVariant(QStringLiteral("Open")));
    EXPECT_FALSE(group->valueByIdentifier(QStringLiteral("name")).isValid());

    const auto section = VUKOutlineViewItemFactory::sectionItemWithRepresentedObject(batch, {});
    // A section counts as a group even with an empty list, unlike the titled group above, and it
    // answers lookups from its represented object.
    EXPECT_TRUE(section->isGroup());
    EXPECT_TRUE(section->isSection());
    EXPECT_EQ(section->valueByIdentifier(QStringLiteral("name")), QVariant(QStringLiteral("B7")));

    // A group keeps its own list.
    VUKOutlineViewItem::Items list{leaf("a")};
    const auto copy = VUKOutlineViewItemFactory::groupItemWithTitle(QStringLiteral("G"), list);
    list.append(leaf("b"));
    // The second leaf was added after the group was made, so one subitem shows that the group does
    // not follow the caller's list.
    EXPECT_EQ(copy->subitems().size(), 1);
}

TEST(VUKOutlineViewController, GroupsSortTheirOwnItemsAndKeepTheirOrder)
{
    RecordingOutline outline;
    outline.displayItems()
        = {VUKOutlineViewItemFactory::groupItemWithTitle(QStringLiteral("Open"), {leaf("B"), leaf("A")}),
            VUKOutlineViewItemFactory::groupItemWithTitle(QStringLiteral("Done"), {leaf("C")})};
    // Setting the descriptors sorts the controller's items at once; there is no update call before
    // the checks.
    outline.outlineView()->setSortDescriptors({VUKOutlineSortDescriptor(QStringLiteral("name"), true)});
    // By name Done would come before Open, so the unchanged order shows that sorting stays inside
    // the groups.
    EXPECT_EQ(outline.displayItems()[0]->valueByIdentifier(QStringLiteral("title")).toString(), QStringLiteral("Open"));
    EXPECT_EQ(names(outline.displayItems()[0]->subitems()), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(names(outline.displayItems()[1]->subitems()), QStringList({QStringLiteral("C")}));
}

TEST(VUKOutlineViewController, ATopLevelOfLeavesIsSortedItself)
{
    RecordingOutline outline;
    outline.displayItems() = {leaf("b", 3), leaf("c", 1), leaf("a", 2)};
    // Descending by pages: 3, 2, 1 gives b, a, c, which differs both from the order put in and
    // from the order by name.
    outline.outlineView()->setSortDescriptors({VUKOutlineSortDescriptor(QStringLiteral("pages"), false)});
    EXPECT_EQ(
        names(outline.displayItems()), QStringList({QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
    outline.outlineView()->setSortDescriptors({VUKOutlineSortDescriptor(QStringLiteral("name"), true)});
    EXPECT_EQ(
        names(outline.displayItems()), QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // Rows follow the sorted items.
    EXPECT_EQ(outline.outlineView()->model()->index(0, 0).data().toString(), QStringLiteral("a"));
}

TEST(VUKOutlineViewController, UpdateStorageExpandsGroupsAndSelectsTheFirstItem)
{
    RecordingOutline outline;
    outline.displayItems()
        = {VUKOutlineViewItemFactory::groupItemWithTitle(QStringLiteral("Open"), {leaf("B"), leaf("A")}),
            VUKOutlineViewItemFactory::groupItemWithTitle(QStringLiteral("Done"), {leaf("C")}),
            VUKOutlineViewItemFactory::groupItemWithTitle(QStringLiteral("Empty"), {})};
    outline.outlineView()->setSortDescriptors({VUKOutlineSortDescriptor(QStringLiteral("name"), true)});
    outline.updateStorage();
    VUKOutlineView *view = outline.outlineView();
    EXPECT_EQ(view->rowCount(), 6); // Open, A, B, Done, C, Empty
    // Row 0 is the header Open, so the selection starts on row 1, which is A because the sort ran
    // before the update.
    EXPECT_EQ(view->selectedRows(), QList<int>({1}));
    ASSERT_NE(outline.selectedItem(), nullptr);
    EXPECT_EQ(outline.selectedItem()->valueByIdentifier(QStringLiteral("name")).toString(), QStringLiteral("A"));
    // At least one, since how many notifications the update sends on the way is left open.
    EXPECT_GE(outline.selectionChanges, 1);

    // A group row spans the list and shows its title; it cannot be selected.
    const QModelIndex open = view->indexOfRow(0);
    EXPECT_TRUE(view->isFirstColumnSpanned(open.row(), open.parent()));
    EXPECT_EQ(open.data().toString(), QStringLiteral("Open"));
    EXPECT_FALSE(open.flags() & Qt::ItemIsSelectable);
    // Asking for a header changes nothing: the row selected before stays selected.
    view->selectOnlyRow(0);
    EXPECT_EQ(view->selectedRows(), QList<int>({1}));
    // A group without items is an ordinary, selectable row.
    const QModelIndex empty = view->indexOfRow(5);
    EXPECT_TRUE(empty.flags() & Qt::ItemIsSelectable);
    EXPECT_FALSE(view->isFirstColumnSpanned(empty.row(), empty.parent()));
    // Its group cell draws the title at the top for row 0 only.
    EXPECT_TRUE(outline.groupCellForItem(*view->itemAtRow(0), 0)->textDrawingLocationTop());
    EXPECT_FALSE(outline.groupCellForItem(*view->itemAtRow(3), 3)->textDrawingLocationTop());
    // An item that is no group has no group cell at all, hence the empty optional.
    EXPECT_FALSE(outline.groupCellForItem(*view->itemAtRow(1), 1).has_value());
}

// The keys that move through the list stop on items only: a group's header
// is passed over, so the selection never vanishes under the keyboard.
TEST(VUKOutlineViewController, KeysPassOverGroupRows)
{
    RecordingOutline outline;
    outline.displayItems()
        = {VUKOutlineViewItemFactory::groupItemWithTitle(QStringLiteral("Open"), {leaf("A"), leaf("B")}),
            VUKOutlineViewItemFactory::groupItemWithTitle(QStringLiteral("Done"), {leaf("C")})};
    outline.outlineView()->setSortDescriptors({VUKOutlineSortDescriptor(QStringLiteral("name"), true)});
    outline.updateStorage(); // Open, A, B, Done, C
    VUKOutlineView *view = outline.outlineView();
    view->resize(300, 200);
    view->show();
    // The view is shown and given the focus before the keys are sent, as it would be in use.
    view->setFocus();
    struct Step {
        Qt::Key key;
        int row;
    };
    // From row 1: Down gives 2, the next Down skips header 3 and gives 4, and one more stays at
    // the end. Up skips 3 back to 2, then 1, and stays there because only header 0 is above. End
    // gives 4, and Home passes header 0 and gives 1.
    const Step steps[] = {{Qt::Key_Down, 2}, {Qt::Key_Down, 4}, {Qt::Key_Down, 4}, {Qt::Key_Up, 2}, {Qt::Key_Up, 1},
        {Qt::Key_Up, 1}, {Qt::Key_End, 4}, {Qt::Key_Home, 1}};
    for (const Step &step : steps) {
        QTest::keyClick(view, step.key);
        EXPECT_EQ(view->selectedRows(), QList<int>({step.row})) << QKeySequence(step.key).toString().toStdString();
        // The current index has to move with the selection, because the next key starts from it.
        EXPECT_EQ(view->rowOfIndex(view->currentIndex()), step.row);
    }
}

TEST(VUKOutlineViewController, ExpandableGroupsAreIndented)
{
    RecordingOutline outline;
    outline.setGroupsExpandable(true);
    EXPECT_EQ(outline.outlineView()->indentation(), 16);
    outline.displayItems() = {VUKOutlineViewItemFactory::groupItemWithTitle(QStringLiteral("Open"), {leaf("A")})};
    outline.updateStorage();
    // The item has a subitem and would otherwise be a group; with expandable groups the controller
    // treats it as an ordinary row.
    EXPECT_FALSE(outline.isGroupItem(*outline.displayItems()[0]));
    outline.setGroupsExpandable(false);
    // Switching back must also undo the indentation, not just the treatment of the groups.
    EXPECT_EQ(outline.outlineView()->indentation(), 0);
}

TEST(VUKOutlineViewController, RightClickSelectsTheRowAndShowsTheDelegatesMenu)
{
    RecordingOutline outline;
    outline.displayItems() = {leaf("a"), leaf("b"), leaf("c")};
    VUKOutlineView *view = outline.outlineView();
    // High enough to leave empty space under three rows; the click at y = 190 further down relies
    // on it.
    view->resize(300, 200);
    view->show();
    outline.updateStorage();
    // The update leaves row 1 selected, so the right click on row 2 really has to move the
    // selection.
    ASSERT_EQ(view->selectedRows(), QList<int>({1}));

    const QPoint onRowTwo = view->visualRect(view->indexOfRow(2)).center();
    // Takes a point in the viewport's coordinates, as visualRect gives them, and returns the menu
    // without opening it.
    EXPECT_EQ(view->menuForEvent(onRowTwo), &outline.menu);
    EXPECT_EQ(view->selectedRows(), QList<int>({2}));
    EXPECT_EQ(outline.menuRows.back(), 2);
    EXPECT_EQ(outline.menuColumns.back(), QStringLiteral("name"));

    // An already selected row keeps the selection.
    const int changes = outline.selectionChanges;
    // The second click on the same row must not clear and select again: the selection would look
    // the same, but the count would rise.
    EXPECT_EQ(view->menuForEvent(onRowTwo), &outline.menu);
    EXPECT_EQ(view->selectedRows(), QList<int>({2}));
    EXPECT_EQ(outline.selectionChanges, changes);

    // Below the rows: the selection goes.
    EXPECT_EQ(view->menuForEvent(QPoint(10, 190)), &outline.menu);
    // Row -1 stands for the empty space under the rows; the delegate is still asked and can offer
    // a menu there.
    EXPECT_EQ(outline.menuRows.back(), -1);
    EXPECT_TRUE(view->selectedRows().isEmpty());

    // A real right click shows the menu.
    QContextMenuEvent click(QContextMenuEvent::Mouse, onRowTwo, view->viewport()->mapToGlobal(onRowTwo));
    // Sent to the viewport, which receives the mouse in a scroll area. The menu is still open once
    // this returns, so it must be shown without waiting for a choice; a waiting menu would hang
    // the test here.
    QApplication::sendEvent(view->viewport(), &click);
    EXPECT_TRUE(outline.menu.isVisible());
    outline.menu.hide();
}

TEST(VUKOutlineViewController, NoMenuOnAGroupRow)
{
    RecordingOutline outline;
    outline.displayItems() = {VUKOutlineViewItemFactory::groupItemWithTitle(QStringLiteral("Open"), {leaf("A")})};
    VUKOutlineView *view = outline.outlineView();
    view->resize(300, 200);
    view->show();
    outline.updateStorage();
    // The recording delegate would hand out its menu for any row, so the null comes from the
    // list's own rule about headers.
    EXPECT_EQ(view->menuForEvent(view->visualRect(view->indexOfRow(0)).center()), nullptr);
}

TEST(VUKOutlineViewController, ForwardDeleteReachesTheDelegateButBackspaceDoesNot)
{
    RecordingOutline outline;
    outline.displayItems() = {leaf("a")};
    outline.updateStorage();
    QTest::keyClick(outline.outlineView(), Qt::Key_Delete);
    EXPECT_EQ(outline.deleteKeys, 1);
    // The count stays at 1, so the two keys are told apart and Backspace removes nothing by
    // accident.
    QTest::keyClick(outline.outlineView(), Qt::Key_Backspace);
    EXPECT_EQ(outline.deleteKeys, 1);
}

TEST(VUKOutlineViewItemGroupCell, PaintsAGradientAndTheSubitems)
{
    VUKOutlineViewItemGroupCell cell(true, QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    // The joined text starts with two spaces, which set it off from what stands before it.
    EXPECT_EQ(cell.subitemsText(), QStringLiteral("  A, B"));
    EXPECT_TRUE(VUKOutlineViewItemGroupCell(false).subitemsText().isEmpty());
    EXPECT_EQ(cell.startingColor(), QColor::fromRgbF(0.729f, 0.773f, 0.831f));
    EXPECT_EQ(cell.endingColor(), QColor(Qt::white));

    QImage canvas(200, 20, QImage::Format_RGB32);
    // Black has no red at all, so a cell that painted nothing would fail the check near the right
    // edge.
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    cell.drawWithFrame(painter, QRectF(0, 0, 200, 20), QString(), QPalette());
    // The painter has to be finished before the pixels are read from the image.
    painter.end();
    // Left to right from blue-grey to white.
    EXPECT_LT(qRed(canvas.pixel(1, 10)), qRed(canvas.pixel(198, 10)));
    // Not quite 255: the red runs from about 186 to 255 over 200 pixels, so pixel 198 falls just
    // short of full white, and 250 leaves room for rounding.
    EXPECT_GE(qRed(canvas.pixel(198, 10)), 250);
}

} // namespace
