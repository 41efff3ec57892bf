#include "VUKArbitrateModeController.h"
#include "VUKArbitrateRecordsViewController.h"
#include "VUKArbitrationDesk.h"
#include "VUKArbitrationRecordListModel.h"
#include "VUKArbitrationStrings.h"
#include "VUKSetFormTypeModeController.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

TEST(VUKArbitrateRecordsView, ShowsTheListAndTakesAClickedKeyerValue)
{
    VUKArbitrationDesk desk;
    desk.addMatchedSection(0, {{"Jon", "Ann", "4"}}, {{"John", "Ann", "4"}});
    VUKArbitrateRecordsViewController view;
    view.setSources(&desk.batchInfo(), &desk.arbitrator(), desk.keyerA(), desk.keyerB(), desk.config());
    view.resize(800, 400);
    view.show();
    view.displayContent();

    const QAbstractItemModel *list = view.recordList()->model();
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->rowCount(list->index(0, 0)), 2);
    // The list shows the record the build led to as selected.
    EXPECT_EQ(VUKArbitrationRecordListModel::recordForIndex(view.recordList()->currentIndex()), 1);
    // The build led to the record's surname, which needs a decision.
    EXPECT_EQ(view.model()->currentRecord(), 1);
    ASSERT_EQ(view.fieldsGrid()->rowCount(), 3);
    EXPECT_EQ(view.fieldsGrid()->item(0, 0)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(view.fieldsGrid()->item(0, 3)->background().color(), VUKArbitrateRecordsModel::invalidColor());

    Q_EMIT view.fieldsGrid()->cellClicked(0, VUKArbitrationGridRow::KeyerB);
    EXPECT_EQ(view.fieldsGrid()->item(0, 3)->text(), QStringLiteral("John"));
    EXPECT_EQ(view.model()->rows().at(0).arbitrator.validationState(), VUKFieldEntry::Valid);

    // Typing into the arbitrator's cell stores the value.
    view.fieldsGrid()->item(1, 3)->setText(QStringLiteral("Anne"));
    EXPECT_EQ(view.model()->rows().at(1).arbitrator.value(), QStringLiteral("Anne"));

    // Choosing the header pair in the list shows its grid.
    view.recordList()->selectionModel()->setCurrentIndex(
        view.recordListModel()->indexForRecord(0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(view.model()->currentRecord(), 0);
    EXPECT_TRUE(view.model()->isHeaderRecord());

    view.hideContent();
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_EQ(view.fieldsGrid()->rowCount(), 0);
}

TEST(VUKArbitrateRecordsView, KeysAndCommandsActOnTheGrid)
{
    VUKArbitrationDesk desk;
    desk.addMatchedSection(0, {{"Smith", "Ann", "4"}}, {{"Smith", "Ann", "4"}});
    VUKArbitrateRecordsViewController view;
    view.setSources(&desk.batchInfo(), &desk.arbitrator(), desk.keyerA(), desk.keyerB(), desk.config());
    view.show();
    view.displayContent();
    view.model()->selectRecord(1);
    view.showGrid();
    view.fieldsGrid()->setFocus();

    // Return moves down in the arbitrator's column; Tab at the row's end
    // goes to the next row's label, which gives way to keyer A's cell.
    QTest::keyClick(view.fieldsGrid(), Qt::Key_Return);
    EXPECT_EQ(view.fieldsGrid()->currentRow(), 1);
    QTest::keyClick(view.fieldsGrid(), Qt::Key_Tab);
    EXPECT_EQ(view.model()->selectedRow(), 2);
    EXPECT_EQ(view.fieldsGrid()->currentColumn(), VUKArbitrationGridRow::Label);

    // Copy and paste through the clipboard, stored like a typed value.
    view.model()->selectCell(0, VUKArbitrationGridRow::KeyerA);
    view.copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Smith"));
    QGuiApplication::clipboard()->setText(QStringLiteral("Smithe"));
    view.model()->selectCell(0, VUKArbitrationGridRow::Arbitrator);
    view.paste();
    EXPECT_EQ(view.fieldsGrid()->item(0, 3)->text(), QStringLiteral("Smithe"));
    view.markFieldBlank();
    EXPECT_EQ(view.fieldsGrid()->item(0, 3)->text(), VUKArbitrationLocalized("Blank"));
    EXPECT_EQ(view.commands().size(), 12);
}

TEST(VUKSetFormTypeModeView, NextButtonFollowsTheChoices)
{
    VUKArbitrationDesk desk;
    desk.arbitrator().setDocType(QString(), 1);
    desk.keyerA()->setDocType(QStringLiteral("None"), 1);
    desk.keyerB()->setDocType(QStringLiteral("None"), 1);
    desk.keyerA()->setDocType(QStringLiteral("Other"), 2);
    desk.keyerB()->setDocType(VUKKeyerBatches::DocType, 2);
    VUKSetFormTypeModeController view;
    view.setSources(&desk.batchInfo(), &desk.arbitrator(), desk.keyerA(), desk.keyerB(), desk.config());
    view.displayContent();
    ASSERT_EQ(view.table()->rowCount(), 2);
    EXPECT_FALSE(view.nextButton()->isEnabled()) << "image 2 has no form type yet";
    EXPECT_EQ(view.table()->item(1, VUKSetFormTypeModeController::KeyerAColumn)->foreground().color(), QColor(Qt::red));

    Q_EMIT view.table()->cellClicked(1, VUKSetFormTypeModeController::KeyerBColumn);
    EXPECT_EQ(desk.arbitrator().docTypeForDocIndex(2), VUKKeyerBatches::DocType);
    EXPECT_TRUE(view.nextButton()->isEnabled());
    EXPECT_EQ(view.nextButton()->text(), VUKArbitrationLocalized("NextArbitrate"));

    auto *choice
        = qobject_cast<QComboBox *>(view.table()->cellWidget(1, VUKSetFormTypeModeController::ArbitratorColumn));
    ASSERT_TRUE(choice);
    Q_EMIT choice->textActivated(VUKArbitrationLocalized("FormTypeOther"));
    EXPECT_EQ(desk.arbitrator().docTypeForDocIndex(2), QStringLiteral("Other"));
    EXPECT_EQ(view.nextButton()->text(), VUKArbitrationLocalized("NextCloseBatch"));

    // Leaving image 2, where keyer B's form type was not kept.
    view.table()->setCurrentCell(1, 0);
    view.table()->setCurrentCell(0, 0);
    EXPECT_EQ(view.lastRejection(),
        VUKArbitrationLocalized("RejectionKeyer").replace(QStringLiteral("%@"), VUKArbitrationLocalized("KeyerB")));
}

TEST(VUKArbitrateModeView, DocumentWithoutDataDisablesTheSteps)
{
    VUKArbitrationDesk desk;
    desk.arbitrator().setDocType(QStringLiteral("None"), 1);
    VUKArbitrateModeController mode;
    mode.setSources(&desk.batchInfo(), &desk.arbitrator(), desk.keyerA(), desk.keyerB(), desk.config());
    mode.displayContent();
    EXPECT_EQ(mode.lastNoDataKey(), QStringLiteral("NoData"));
    EXPECT_FALSE(mode.tabs()->isEnabled());
    EXPECT_TRUE(desk.savedArbitrator()->isDocumentComplete(1));
}

TEST(VUKArbitrateModeView, NextMovesFromMatchingToRecords)
{
    VUKArbitrationDesk desk;
    desk.addSection(0, 0, {{"Smith", "Ann", "4"}});
    desk.addSection(1, 0, {{"Smyth", "Ann", "4"}});
    VUKArbitrateModeController mode;
    mode.setSources(&desk.batchInfo(), &desk.arbitrator(), desk.keyerA(), desk.keyerB(), desk.config());
    mode.displayContent();
    EXPECT_EQ(mode.tabs()->currentIndex(), VUKArbitrateModeModel::MatchRecords);
    EXPECT_EQ(mode.nextButton()->text(), VUKArbitrationLocalized("NextArbitrateRecord"));
    EXPECT_EQ(mode.caption()->text(), QStringLiteral("Census 1 of 2"));
    mode.navigateNext();
    EXPECT_EQ(mode.tabs()->currentIndex(), VUKArbitrateModeModel::ArbitrateRecords);
    // The matching made one section of one pair; the records step lists it
    // with its header pair.
    EXPECT_EQ(mode.arbitrateRecords()->model()->recordCount(), 2);
}

} // namespace
