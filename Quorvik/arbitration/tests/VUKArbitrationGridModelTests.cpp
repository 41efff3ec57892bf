/*
 * Checks that the grid model mirrors the record shown by the arbitrate records model and reports
 * changes no more widely than needed. GridDesk connects the two and loads one matched section; the
 * tests then change values through the grid, the records model or the arbitrator's data. Signal
 * spies tell a change within the shown record, which should give dataChanged, from a switch to
 * another record or to none, which should reset the model. Row numbers are fields of the shown
 * record, and record 0 is the header pair.
 */
#include "VUKArbitrateRecordsModel.h"
#include "VUKArbitrationDesk.h"
#include "VUKArbitrationGridModel.h"
#include "VUKDataManager.h"
#include "VUKLine.h"
#include "VUKTable.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Row = VUKArbitrationGridRow;

// The arbitrator's grid over one matched section of both keyers, the list
// built and its first record shown; the model tester checks it throughout.
struct GridDesk {
    // Runs after the members are built, so the tester already watches the empty grid when the
    // records model is attached and filled. The section must be added before reload, which builds
    // the list from it.
    GridDesk(const QList<QStringList> &recordsA, const QList<QStringList> &recordsB)
    {
        desk.addMatchedSection(0, recordsA, recordsB);
        grid.setRecordsModel(&records);
        records.reload();
    }
    VUKArbitrationDesk desk;
    // Takes the desk's objects, so desk has to be declared first. The grid and its tester follow,
    // and are destroyed before the model they read from.
    VUKArbitrateRecordsModel records{
        desk.batchInfo(), desk.arbitrator(), *desk.keyerA(), *desk.keyerB(), *desk.config()};
    VUKArbitrationGridModel grid;
    QAbstractItemModelTester tester{&grid, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST(VUKArbitrationGridModel, ATypedValueChangesOnlyItsRowAnotherRecordResets)
{
    GridDesk gridDesk({{"Jon", "Ann", "4"}, {"Gray", "Eve", "9"}}, {{"John", "Anne", "4"}, {"Gray", "Eve", "9"}});
    ASSERT_TRUE(gridDesk.desk.ok());
    VUKArbitrateRecordsModel &records = gridDesk.records;
    VUKArbitrationGridModel &grid = gridDesk.grid;
    ASSERT_EQ(grid.rowCount(), 3);
    ASSERT_EQ(records.selectedRow(), 0);
    EXPECT_TRUE(grid.flags(grid.index(0, Row::Arbitrator)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.flags(grid.index(0, Row::KeyerB)) & Qt::ItemIsEditable);
    EXPECT_EQ(grid.headerData(Row::Arbitrator, Qt::Horizontal, VUKArbitrationGridModel::IdentifierRole),
        QStringLiteral("arbitratorColumnIdentifier"));

    QSignalSpy changed(&grid, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&grid, &QAbstractItemModel::modelReset);
    QSignalSpy invalid(&grid, &VUKArbitrationGridModel::invalidValueTyped);
    // Settles the differing surname with keyer B's spelling. The value should be accepted without
    // a reset, as that would disturb an editor or selection on the other rows.
    ASSERT_TRUE(grid.setData(grid.index(0, Row::Arbitrator), QStringLiteral("John")));
    ASSERT_EQ(changed.count(), 1);
    // The signal's first two arguments are the top left and bottom right index; both on row 0
    // means no other field was announced.
    const auto first = changed.at(0).at(0).toModelIndex();
    const auto last = changed.at(0).at(1).toModelIndex();
    EXPECT_EQ(first.row(), 0);
    EXPECT_EQ(last.row(), 0);
    EXPECT_EQ(last.column(), Row::Arbitrator) << "the arbitrator's cell changed colour and value";
    EXPECT_EQ(grid.index(0, Row::Arbitrator).data().toString(), QStringLiteral("John"));
    EXPECT_EQ(invalid.count(), 0);
    EXPECT_EQ(reset.count(), 0);

    // Emptying a field the keyers disagree on is a typed invalid value.
    grid.setData(grid.index(1, Row::Arbitrator), QString());
    EXPECT_EQ(invalid.count(), 1);

    // A keyer cell takes no typed value.
    EXPECT_FALSE(grid.setData(grid.index(0, Row::KeyerA), QStringLiteral("x")));

    records.selectRecord(2);
    // The count runs since the spy was made, so a total of 1 also proves that neither setData call
    // reset the grid.
    EXPECT_EQ(reset.count(), 1) << "another record's fields";
}

TEST(VUKArbitrationGridModel, FollowsDecisionsRecordsShownAndLinesAddedRemovedOrExchanged)
{
    GridDesk gridDesk({{"Jon", "Ann", "4"}, {"Gray", "Eve", "9"}, {"Hill", "Tom", "2"}},
        {{"John", "Anne", "4"}, {"Gray", "Eva", "9"}, {"Hall", "Tom", "2"}});
    ASSERT_TRUE(gridDesk.desk.ok());
    VUKArbitrationDesk &desk = gridDesk.desk;
    VUKArbitrateRecordsModel &records = gridDesk.records;
    VUKArbitrationGridModel &grid = gridDesk.grid;
    ASSERT_TRUE(records.selectRecord(1));
    VUKDataManager &data = desk.arbitrator();
    const VUKLineList lines = data.detailLinesWithDocIndex(desk.batchInfo().currentDocIndex(), 0);
    ASSERT_FALSE(lines.isEmpty());
    const qint64 tableId = lines.first()->table()->tableId();
    // Fetches the lines anew on each call, because inserting and deleting shift them. An order
    // past the end gives -1 instead of reading outside the list.
    const auto lineAt = [&](qint64 order) {
        const VUKLineList now = data.detailLinesWithDocIndex(desk.batchInfo().currentDocIndex(), 0);
        return order < now.size() ? now.at(order)->lineId() : qint64(-1);
    };

    QSignalSpy reset(&grid, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&grid, &QAbstractItemModel::dataChanged);
    struct Case {
        const char *why;
        std::function<void()> act;
        // An exact count, while cellsChange asks only whether dataChanged came at all, since one
        // action may announce its cells in several signals.
        int resets; // another record's fields
        bool cellsChange;
    };
    // The cases share one desk and must keep this order: the deletion removes the line inserted
    // just before it, and its lineAt(0) is evaluated only when the case runs. Inserting above
    // record 1 shifts its position but not its fields, so neither signal is expected.
    const Case cases[] = {
        {"keyer B's value taken", [&] { records.selectCell(0, Row::Arbitrator), records.acceptKeyer(2); }, 0, true},
        {"a field's acceptance toggled", [&] { records.toggleOverride(1); }, 0, true},
        {"the record cleared", [&] { records.selectCell(0, Row::Arbitrator), records.clearRecord(); }, 0, true},
        {"a record line inserted above the shown one", [&] { data.addDetailForUser(QString(), tableId, 0, {}); }, 0,
            false},
        {"that line deleted again", [&] { data.deleteDetailWithTableId(tableId, 0, lineAt(0)); }, 0, false},
        {"another record shown", [&] { records.selectRecord(3); }, 1, false},
        {"the first record shown again", [&] { records.selectRecord(1); }, 1, false},
        {"the list emptied", [&] { records.clear(); }, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        reset.clear();
        changed.clear();
        c.act();
        EXPECT_EQ(reset.size(), c.resets);
        EXPECT_EQ(!changed.isEmpty(), c.cellsChange);
        // The grid shows what the records model holds.
        ASSERT_EQ(grid.rowCount(), records.hasSelection() ? records.rows().size() : 0);
        for (int r = 0; r < grid.rowCount(); ++r) {
            const VUKFieldEntry &arbitrator = records.rows().at(r).arbitrator;
            EXPECT_EQ(grid.index(r, Row::Arbitrator).data(Qt::EditRole).toString(), arbitrator.value());
            // The text has a colour of its own exactly when the entry carries a mark, such as
            // blank or illegible.
            EXPECT_EQ(grid.index(r, Row::Arbitrator).data(Qt::ForegroundRole).isValid(), arbitrator.markedState() != 0);
        }
    }
}

} // namespace
