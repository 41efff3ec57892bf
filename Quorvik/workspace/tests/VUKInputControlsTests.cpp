// The small input controls: number and no-space rules on a text field, the
// page-number field, and the table that remembers its clicked cell.
#include "VUKInputControls.h"

#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(VUKInputControls, NumberAndNoSpaceFieldsRefuseOrMendTheText)
{
    QLineEdit number;
    // The flag admits a decimal point: of "12.5x,3" only the x and the comma are refused. With
    // false, below, the point is refused as well. The field is the validator's parent and deletes
    // it.
    number.setValidator(new VUKNumberFormatterValidator(true, &number));
    QTest::keyClicks(&number, "12.5x,3");
    EXPECT_EQ(number.text(), "12.53");
    QLineEdit whole;
    whole.setValidator(new VUKNumberFormatterValidator(false, &whole));
    QTest::keyClicks(&whole, "12.5");
    EXPECT_EQ(whole.text(), "125");

    QLineEdit noSpaces;
    noSpaces.setValidator(new VUKNonSpaceFormatterValidator(&noSpaces));
    QTest::keyClicks(&noSpaces, "a b");
    EXPECT_EQ(noSpaces.text(), "ab");
    // The text arrives in one piece, as a paste would. Refusing it whole would leave "ab"; instead
    // the spaces go and the letters stay.
    noSpaces.insert(QStringLiteral(" c d"));
    EXPECT_EQ(noSpaces.text(), "abcd");
}

TEST(VUKInputControls, PageNumberFieldTakesDigitsOnly)
{
    VUKNumbersTextView field;
    field.setText(QStringLiteral("1"));
    field.end(false);
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), "1") << "never empty";
    field.setText(QStringLiteral("0"));
    field.end(false);
    // Simply appending the digit would give "05".
    QTest::keyClick(&field, Qt::Key_5);
    EXPECT_EQ(field.text(), "5") << "the leading zero goes";
    QTest::keyClick(&field, Qt::Key_A);
    QTest::keyClick(&field, Qt::Key_Minus);
    EXPECT_EQ(field.text(), "5");
}

TEST(VUKInputControls, CellSelectableTableRemembersTheClickedCell)
{
    QStandardItemModel model(3, 3);
    VUKCellSelectableTableView table;
    table.setModel(&model);
    table.setPopUpColumn(2, true);
    table.resize(400, 200);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    QSignalSpy told(&table, &VUKCellSelectableTableView::selectionDidChange);
    EXPECT_EQ(table.selectedCellIndex(), VUKGridCellIndex({0, 0}));
    // The rectangle of a cell is in viewport coordinates, so the click goes to the viewport and
    // not to the table itself.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(model.index(1, 1)).center());
    EXPECT_EQ(table.selectedCellIndex(), VUKGridCellIndex({1, 1}));
    EXPECT_TRUE(table.selectionModel()->isRowSelected(1, {}));
    EXPECT_EQ(told.count(), 1);
    // Column 2 was made a pop-up column, so this click still moves the remembered cell and puts a
    // widget in it, but the signal count stays at the 1 from the click before.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(model.index(2, 2)).center());
    EXPECT_EQ(table.selectedCellIndex(), VUKGridCellIndex({2, 2}));
    EXPECT_EQ(told.count(), 1) << "a pop-up column opens instead";
    EXPECT_NE(table.indexWidget(model.index(2, 2)), nullptr);
}

} // namespace
