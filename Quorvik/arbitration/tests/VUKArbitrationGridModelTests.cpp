#include "VUKArbitrateRecordsModel.h"
#include "VUKArbitrationDesk.h"
#include "VUKArbitrationGridModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Row = VUKArbitrationGridRow;

TEST(VUKArbitrationGridModel, ATypedValueChangesOnlyItsRowAnotherRecordResets)
{
    VUKArbitrationDesk desk;
    desk.addMatchedSection(
        0, {{"Jon", "Ann", "4"}, {"Gray", "Eve", "9"}}, {{"John", "Anne", "4"}, {"Gray", "Eve", "9"}});
    ASSERT_TRUE(desk.ok());
    VUKArbitrateRecordsModel records(
        desk.batchInfo(), desk.arbitrator(), *desk.keyerA(), *desk.keyerB(), *desk.config());
    VUKArbitrationGridModel grid;
    QAbstractItemModelTester tester(&grid, QAbstractItemModelTester::FailureReportingMode::Fatal);
    grid.setRecordsModel(&records);
    records.reload();
    ASSERT_EQ(grid.rowCount(), 3);
    ASSERT_EQ(records.selectedRow(), 0);
    EXPECT_TRUE(grid.flags(grid.index(0, Row::Arbitrator)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.flags(grid.index(0, Row::KeyerB)) & Qt::ItemIsEditable);
    EXPECT_EQ(grid.headerData(Row::Arbitrator, Qt::Horizontal, VUKArbitrationGridModel::IdentifierRole),
        QStringLiteral("arbitratorColumnIdentifier"));

    QSignalSpy changed(&grid, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&grid, &QAbstractItemModel::modelReset);
    QSignalSpy invalid(&grid, &VUKArbitrationGridModel::invalidValueTyped);
    ASSERT_TRUE(grid.setData(grid.index(0, Row::Arbitrator), QStringLiteral("John")));
    ASSERT_EQ(changed.count(), 1);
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
    EXPECT_EQ(reset.count(), 1) << "another record's fields";
}

} // namespace
