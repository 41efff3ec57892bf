/*
 * Two tests of the shell's workflow views, with no window shown. The first feeds step numbers to a
 * static function and compares the three bars it returns with a table. The second fills and
 * empties a table model while a model tester and two signal spies watch, so both the contents and
 * the row signals are checked.
 */
#include "VUKExpiredBatchesModel.h"
#include "VUKProjectsProgressStates.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(VUKProjectsProgressStates, TheRunningBarAndTheStandingOnes)
{
    struct Case {
        std::int64_t state;
        std::array<bool, 3> running;
        std::array<int, 3> values;
    };
    // State 1, for example, expects bar 0 standing at 100, bar 1 running at 0 and bar 2 idle at 0:
    // bars before the running one are full.
    const QList<Case> cases = {
        {0, {true, false, false}, {0, 0, 0}},
        {1, {false, true, false}, {100, 0, 0}},
        {2, {false, false, true}, {100, 100, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        const auto bars = VUKProjectsProgressStates::barsForState(c.state);
        // Must be an ASSERT, since the loop below reads the optional's contents.
        ASSERT_TRUE(bars.has_value());
        for (int bar = 0; bar < 3; ++bar) {
            EXPECT_EQ(bars->at(bar).running, c.running.at(bar));
            EXPECT_EQ(bars->at(bar).value, c.values.at(bar));
        }
    }
    // The end and unknown steps change no bar.
    EXPECT_FALSE(VUKProjectsProgressStates::barsForState(3).has_value());
    EXPECT_FALSE(VUKProjectsProgressStates::barsForState(-1).has_value());
    EXPECT_FALSE(VUKProjectsProgressStates::barsForState(42).has_value());
}

TEST(VUKExpiredBatchesModel, RowsAddAndCleanWithExactSignals)
{
    VUKExpiredBatchesModel model;
    // Attached while the model is still empty, so it follows the first insertion too.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

    model.addExpiredBatch(QStringLiteral("Set 1"), QStringLiteral("Project A"));
    model.addExpiredBatch(QStringLiteral("Set 2"), QStringLiteral("Project B"));
    ASSERT_EQ(inserted.size(), 2);
    // Argument 1 of rowsInserted is the first new row: the second batch lands at row 1, after the
    // first.
    EXPECT_EQ(inserted.at(1).at(1).toInt(), 1);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("Set 2"));
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("Project B"));
    EXPECT_EQ(model.expiredBatches().at(0),
        QVariantMap({{QStringLiteral("ImageSetId"), QStringLiteral("Set 1")},
            {QStringLiteral("ProjectName"), QStringLiteral("Project A")}}));
    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));

    model.cleanExpiredBatches();
    ASSERT_EQ(removed.size(), 1);
    // Argument 2 is the last removed row. One signal covering rows 0 to 1 is expected, not one
    // signal for each row.
    EXPECT_EQ(removed.at(0).at(2).toInt(), 1);
    EXPECT_EQ(model.rowCount(), 0);
    model.cleanExpiredBatches(); // nothing to remove: no signal
    EXPECT_EQ(removed.size(), 1);
}

} // namespace
