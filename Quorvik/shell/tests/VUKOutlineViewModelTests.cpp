// The outline list's item model over a plain data source, checked by Qt's
// model tester through every change.
#include "VUKOutlineTestItems.h"
#include "VUKOutlineViewController.h"
#include "VUKOutlineViewDataSource.h"
#include "VUKOutlineViewItemFactory.h"
#include "VUKOutlineViewModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

VUKOutlineViewItem::Pointer group(const char *title, const VUKOutlineViewItem::Items &items)
{
    return VUKOutlineViewItemFactory::groupItemWithTitle(QString::fromLatin1(title), items);
}

// A data source that is no controller: the model needs nothing else.
class Source : public VUKOutlineViewDataSource {
public:
    // Hands out the public list itself, so a test can change the tree in place; the model is told
    // through reload.
    const VUKOutlineViewItem::Items &displayItems() const override { return items; }
    QList<Column> columns() const override { return listColumns; }
    QVariant objectValueForTableColumn(
        const std::optional<QString> &column, const VUKOutlineViewItem &item) const override
    {
        // No column means the row as a whole. A group answers only that with its title and gives
        // nothing for a single column; an ordinary item does the reverse.
        if (isGroupItem(item))
            return column ? QVariant() : item.valueByIdentifier(QStringLiteral("title"));
        return column ? item.valueByIdentifier(*column) : QVariant();
    }
    bool isGroupItem(const VUKOutlineViewItem &item) const override { return item.isGroup(); }
    bool shouldSelectItem(const VUKOutlineViewItem &item) const override { return !item.isGroup(); }

    VUKOutlineViewItem::Items items;
    QList<Column> listColumns{
        {QStringLiteral("name"), QStringLiteral("Name")}, {QStringLiteral("pages"), QStringLiteral("Pages")}};
};

} // namespace

TEST(VUKOutlineViewModelTest, ShowsTheSourcesTreeAndPassesTheModelTesterThroughEveryReload)
{
    Source source;
    VUKOutlineViewModel model(&source);
    // The tester listens to the model's signals and checks its structure at each change; in fatal
    // mode the first broken rule ends the whole run.
    const QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

    source.items = {group("Ready", {leaf("B1", 3), leaf("B2", 5)}), group("Done", {leaf("B3", 7)}), leaf("B4", 9)};
    model.reload();
    // One reload is exactly one reset, so views start over once and not in steps.
    EXPECT_EQ(resets.count(), 1);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Pages"));
    EXPECT_EQ(
        model.headerData(1, Qt::Horizontal, VUKOutlineViewModel::IdentifierRole).toString(), QStringLiteral("pages"));

    // A group row shows its title in the first column only and is not selectable.
    const QModelIndex ready = model.index(0, 0);
    EXPECT_EQ(ready.data().toString(), QStringLiteral("Ready"));
    // The title belongs to the whole row and is given out in column 0, so column 1 of a group
    // stays empty.
    EXPECT_FALSE(model.index(0, 1).data().isValid());
    EXPECT_FALSE(model.flags(ready) & Qt::ItemIsSelectable);
    ASSERT_EQ(model.rowCount(ready), 2);

    // Its items hang below it, with a value per column, and lead back to it.
    const QModelIndex b2 = model.index(1, 1, ready);
    // Row 1, column 1 under Ready is the page count of B2, which is 5.
    EXPECT_EQ(b2.data().toInt(), 5);
    EXPECT_EQ(model.parent(b2), ready);
    EXPECT_TRUE(model.flags(b2) & Qt::ItemIsSelectable);
    EXPECT_EQ(model.itemForIndex(b2)->valueByIdentifier(QStringLiteral("name")).toString(), QStringLiteral("B2"));
    // An item stands for its whole row, so the way back from it leads to column 0 even though the
    // lookup began in column 1.
    EXPECT_EQ(model.indexForItem(model.itemForIndex(b2)), model.index(1, 0, ready));
    EXPECT_EQ(model.index(2, 0).data().toString(), QStringLiteral("B4"));
    // There are three top rows, 0 to 2, and two columns, 0 and 1; one past either end gives an
    // invalid index.
    EXPECT_FALSE(model.index(3, 0).isValid());
    EXPECT_FALSE(model.index(0, 2).isValid());

    // A changed tree and a narrower list arrive with the next reload.
    source.items = {leaf("B5", 1)};
    // Items and columns change together before a single reload. The indexes taken above do not
    // survive the reset and must not be used after it.
    source.listColumns = {{QStringLiteral("name"), QStringLiteral("Name")}};
    model.reload();
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.columnCount(), 1);
    source.items.clear();
    source.listColumns.clear();
    model.reload();
    EXPECT_EQ(model.rowCount(), 0);
    // The column count never falls to 0 here: with no columns listed the model still reports one.
    EXPECT_EQ(model.columnCount(), 1);
}

TEST(VUKOutlineViewModelTest, WithoutASourceTheModelIsEmpty)
{
    VUKOutlineViewModel model(nullptr);
    const QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Reloading has to work without a source too, and the tester watches that reset as well.
    model.reload();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal).isValid());
}

TEST(VUKOutlineViewModelTest, AControllersListPassesTheModelTesterThroughSortingAndUpdates)
{
    VUKOutlineViewController outline;
    outline.setColumns({{QStringLiteral("name"), QStringLiteral("Name")}});
    // The tester is attached to the view's own model, so the controller must keep using this one;
    // a replaced model would go unwatched.
    QAbstractItemModel *model = outline.outlineView()->model();
    const QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    outline.displayItems() = {group("Open", {leaf("B", 1), leaf("A", 2)}), group("Done", {leaf("C", 3)})};
    outline.outlineView()->setSortDescriptors({VUKOutlineSortDescriptor(QStringLiteral("name"), true)});
    outline.updateStorage();
    ASSERT_EQ(model->rowCount(), 2);
    // The inner index is the group Open; its first child is A although B was put in first, so the
    // rows follow the sorted items.
    EXPECT_EQ(model->index(0, 0, model->index(0, 0)).data().toString(), QStringLiteral("A"));

    outline.displayItems().append(group("Later", {leaf("D", 4)}));
    // A group added to the controller's list shows up only after a reload, which here is the
    // lighter call without the rest of the update.
    outline.reloadOutline();
    EXPECT_EQ(model->rowCount(), 3);
    outline.displayItems().clear();
    // The full update has to cope with an empty list as well, where there is nothing to open or
    // select.
    outline.updateStorage();
    EXPECT_EQ(model->rowCount(), 0);
}
