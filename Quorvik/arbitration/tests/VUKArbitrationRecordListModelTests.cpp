/*
 * Checks the two-level list of sections and records against a real records model filled from two
 * keyers' data. ListDesk connects the list to that model and then reloads it, so build has to come
 * after the sections are added. One test follows the mapping between tree rows and running record
 * numbers, the other how a decision shows up as signals, colours and images. A model tester
 * watches the list in both.
 */
#include "VUKArbitrateRecordsModel.h"
#include "VUKArbitrationDesk.h"
#include "VUKArbitrationRecordListModel.h"

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using List = VUKArbitrationRecordListModel;

struct ListDesk : VUKArbitrationDesk {
    std::unique_ptr<VUKArbitrateRecordsModel> records;
    // Destroyed before `records`, which is declared above it, so the list does not outlive the
    // model it reads.
    List list;
    // Fatal ends the run at the moment the list breaks one of Qt's model rules, without any check
    // in the test itself.
    QAbstractItemModelTester tester{&list, QAbstractItemModelTester::FailureReportingMode::Fatal};

    void build()
    {
        records
            = std::make_unique<VUKArbitrateRecordsModel>(batchInfo(), arbitrator(), *keyerA(), *keyerB(), *config());
        // Connected before the reload, so the list has to pick up records that arrive after it was
        // given the model.
        list.setRecordsModel(records.get());
        records->reload();
    }
    QString status(qint64 record, int role = Qt::DisplayRole)
    {
        // The image's name is kept in the icon column and the text in the status column, so the
        // role picks the column. A cell without data gives an empty string.
        return list.indexForRecord(record, role == List::StatusImageRole ? List::IconColumn : List::StatusColumn)
            .data(role)
            .toString();
    }
};

TEST(VUKArbitrationRecordList, GroupsRecordsAndTheirMapping)
{
    ListDesk desk;
    const QList<QStringList> three = {{"Smith", "Ann", "4"}, {"Brown", "Tom", "7"}, {"Gray", "Eve", "9"}};
    desk.addMatchedSection(0, three, three);
    desk.addMatchedSection(1, three, three);
    ASSERT_TRUE(desk.ok());
    desk.build();

    ASSERT_EQ(desk.list.rowCount(), 2);
    const QModelIndex second = desk.list.index(1, 0);
    EXPECT_EQ(second.data().toString(), desk.records->sections().at(1).title);
    EXPECT_FALSE(desk.list.flags(second) & Qt::ItemIsSelectable) << "a section row is not a record";
    // Three records give four rows, because the header pair comes first under an ellipsis.
    ASSERT_EQ(desk.list.rowCount(second), 4);
    QStringList titles;
    for (int r = 0; r < 4; ++r)
        titles.append(desk.list.index(r, List::TitleColumn, second).data().toString());
    EXPECT_EQ(titles, (QStringList{QString(QChar(0x2026)), "001", "002", "003"}));

    // The second section's "002" is record 6 over all sections.
    const QModelIndex record6 = desk.list.indexForRecord(6);
    // A section takes four numbers, 0 to 3 for the first and 4 to 7 for the second, so record 6 is
    // row 6 - 4 = 2.
    EXPECT_EQ(record6.parent(), second);
    EXPECT_EQ(record6.row(), 2);
    EXPECT_EQ(List::recordForIndex(record6), 6);
    EXPECT_EQ(List::recordForIndex(second), -1);
    // Two sections of four end at record 7, so 8 is the first number with no row.
    EXPECT_FALSE(desk.list.indexForRecord(8).isValid());

    QStringList identifiers;
    for (int c = 0; c < desk.list.columnCount(); ++c)
        identifiers.append(desk.list.headerData(c, Qt::Horizontal, List::IdentifierRole).toString());
    EXPECT_EQ(identifiers, (QStringList{"IconType", "RecordType", "StatusType"}));
}

TEST(VUKArbitrationRecordList, ADecisionChangesOnlyTheRecordsItTouches)
{
    ListDesk desk;
    // Only the first pair differs, in the surname; the second agrees and needs no decision.
    desk.addMatchedSection(
        0, {{"Jon", "Ann", "4"}, {"Gray", "Eve", "9"}}, {{"John", "Ann", "4"}, {"Gray", "Eve", "9"}});
    ASSERT_TRUE(desk.ok());
    desk.build();
    // The build moved to record 1, whose surname needs a decision.
    ASSERT_EQ(desk.records->currentRecord(), 1);
    EXPECT_EQ(desk.list.indexForRecord(1, List::TitleColumn).data(Qt::ForegroundRole), QVariant())
        << "being edited is not red";

    // The spies start after the build, so its own reset is not counted.
    QSignalSpy changed(&desk.list, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&desk.list, &QAbstractItemModel::modelReset);
    // Leaving record 1 with its surname still empty.
    ASSERT_TRUE(desk.records->selectRecord(2));
    EXPECT_EQ(reset.count(), 0);
    ASSERT_EQ(changed.count(), 2) << "the record left and the record selected";
    QList<qint64> touched;
    for (const QList<QVariant> &signal : changed) {
        const auto first = signal.at(0).toModelIndex();
        const auto last = signal.at(1).toModelIndex();
        EXPECT_EQ(first.row(), last.row()) << "one row per signal";
        touched.append(List::recordForIndex(first));
    }
    // The record left is signalled before the one selected.
    EXPECT_EQ(touched, (QList<qint64>{1, 2}));
    EXPECT_EQ(desk.status(1, List::StatusImageRole), QStringLiteral("Icon_Arbitration_Conflict"));
    EXPECT_EQ(desk.list.indexForRecord(1, List::StatusColumn).data(Qt::ForegroundRole).value<QBrush>().color(),
        QColor(Qt::red));
    EXPECT_FALSE(desk.list.indexForRecord(1, List::IconColumn).data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_EQ(desk.status(2, List::StatusImageRole), QString());
    EXPECT_FALSE(desk.list.indexForRecord(2, List::IconColumn).data(Qt::DecorationRole).isValid());

    // Fixed and left again: arbitrated, with the success image.
    ASSERT_TRUE(desk.records->selectRecord(1));
    desk.records->setArbitratorValue(0, QStringLiteral("John"), false);
    // Record 0, the header pair, is merely somewhere to go: the new status is read once record 1
    // has been left.
    ASSERT_TRUE(desk.records->selectRecord(0));
    EXPECT_EQ(desk.status(1, List::StatusImageRole), QStringLiteral("Icon_Arbitration_Successful"));
    EXPECT_EQ(desk.list.indexForRecord(1, List::StatusColumn).data(Qt::ForegroundRole), QVariant());

    // Leaving the step empties the list at once.
    desk.records->clear();
    // This is the first reset since the build, so the selections and the decision above were
    // signalled as row changes alone.
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(desk.list.rowCount(), 0);
}

} // namespace
