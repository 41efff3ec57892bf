// The data-entry section shown in its two grids, offscreen: Tab, Shift-Tab
// and Return across the header and the records, typing into the new row,
// the invalid-field buttons, the invalid count and the cell colours.
#include "VUKDataSectionController.h"
#include "VUKDataSectionFixture.h"
#include "VUKDataSectionGridModel.h"
#include "VUKError.h"
#include "VUKFConstants.h"
#include "VUKGridView.h"
#include "VUKUserDefaults.h"
#include "VUKValidator.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Header: Parish, Year (whole number). Records: Surname, Age (whole number).
const char kConfiguration[] = R"(<?xml version="1.0" encoding="utf-8"?>
<ProjectConfiguration xmlns="http://localhost/OstrelWebService/ProjectConfiguration">
  <Batch defaultDocumentType="Census"/>
  <DocumentType documentTypeId="1" name="Census">
    <ConfigTable configTableId="10" type="single" name="Header">
      <ConfigRow oid="0" configRowId="100" order="0" type="column" headerText="Field Name"/>
      <ConfigRow oid="1" configRowId="101" order="1" type="column" headerText="Value"/>
      <ConfigRow oid="5" configRowId="105" order="0" type="line" headerText="Parish" dataPropertyName="Parish"/>
      <ConfigRow oid="7" configRowId="107" order="1" type="line" headerText="Year" dataPropertyName="Year">
        <Property name="validation"><Value name="rule1" value="integer"/></Property>
      </ConfigRow>
    </ConfigTable>
    <ConfigTable configTableId="11" type="table" name="Records">
      <ConfigRow oid="10" configRowId="110" order="0" type="column" headerText="Surname" dataPropertyName="Surname"/>
      <ConfigRow oid="11" configRowId="111" order="1" type="column" headerText="Age" dataPropertyName="Age">
        <Property name="validation"><Value name="rule1" value="integer"/></Property>
      </ConfigRow>
    </ConfigTable>
  </DocumentType>
</ProjectConfiguration>
)";

class VUKDataSectionControllerTest : public VUKDataSectionFixture {
protected:
    void SetUp() override
    {
        m_defaults = std::make_unique<VUKUserDefaults>(m_folder.filePath(QStringLiteral("preferences.conf")));
        m_defaults->setObject(kVUKPreferencesIsAutoComplete, false);
        writeFiles(kConfiguration, 1);
        if (HasFatalFailure())
            return;
        open(1);
        m_controller = std::make_unique<VUKDataSectionController>(*m_section, &m_validator, m_defaults.get());
        m_controller->reloadData();
        m_controller->view()->resize(600, 400);
        m_controller->view()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_controller->view()));
    }

    void TearDown() override
    {
        m_controller.reset();
        m_section.reset();
    }

    VUKGridView *header() { return m_controller->headerGrid(); }
    VUKGridView *details() { return m_controller->detailsGrid(); }
    Cell current() { return m_section->currentCell(); }

    void clickCell(VUKGridView *grid, int row, int column)
    {
        const QRect rect = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    // Types the text into the grid's selected cell (its first letter begins
    // editing, the rest goes to the editor) and ends with Return.
    void type(VUKGridView *grid, const QString &text)
    {
        QTest::keyClicks(grid, text.left(1));
        QWidget *editor = grid->currentEditor();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }

    std::unique_ptr<VUKUserDefaults> m_defaults;
    std::unique_ptr<VUKDataSectionController> m_controller;
};

TEST_F(VUKDataSectionControllerTest, TabAndShiftTabCrossBetweenTheGrids)
{
    clickCell(header(), 0, 2);
    EXPECT_EQ(current(), (Cell{H, 0, 2}));
    QTest::keyClick(header(), Qt::Key_Tab);
    EXPECT_EQ(current(), (Cell{D, 0, 1})) << "from the header's last column to the records";
    EXPECT_TRUE(details()->hasFocus());
    EXPECT_EQ(details()->selectedCellIndex(), (VUKGridCellIndex{0, 1}));
    EXPECT_TRUE(header()->selectedCellIndexes().indexesValues().isEmpty()) << "one grid holds the selection";
    QTest::keyClick(details(), Qt::Key_Backtab);
    EXPECT_EQ(current(), (Cell{H, 0, 2}));
    EXPECT_TRUE(header()->hasFocus());
}

TEST_F(VUKDataSectionControllerTest, TypingWithReturnStoresAndMovesOn)
{
    clickCell(details(), 0, 1);
    type(details(), QStringLiteral("Smith"));
    EXPECT_EQ(m_section->recordCount(), 1) << "typing into the new row made a record";
    EXPECT_EQ(details()->model()->rowCount(), 2);
    EXPECT_EQ(details()->model()->index(0, 1).data().toString(), "Smith");
    EXPECT_EQ(m_data->fieldValueWithColumnIndex(0, 0, m_section->detailTableId()), "Smith");
    EXPECT_EQ(current(), (Cell{D, 0, 2})) << "Return moves to the next field";
    type(details(), QStringLiteral("abc"));
    EXPECT_EQ(current(), (Cell{D, 1, 1})) << "from a record's last column to the next row";
}

TEST_F(VUKDataSectionControllerTest, InvalidCountColoursAndInvalidFieldButtons)
{
    EXPECT_TRUE(m_controller->statusLabel()->text().contains(u'0'));
    m_section->setValue({H, 0, 2}, QStringLiteral("18x0"));
    m_section->setValue({D, 0, 2}, QStringLiteral("old"));
    EXPECT_TRUE(m_controller->statusLabel()->text().contains(u'2'))
        << m_controller->statusLabel()->text().toStdString();
    EXPECT_EQ(m_controller->statusLabel()->palette().color(QPalette::WindowText),
        VUKDataSectionGridModel::darkInvalidColor());
    EXPECT_EQ(header()->model()->index(0, 2).data(Qt::BackgroundRole).value<QColor>(),
        VUKDataSectionGridModel::invalidColor());

    clickCell(header(), 0, 1);
    QSignalSpy next(m_controller.get(), &VUKDataSectionController::wantsNextSection);
    m_controller->nextInvalidButton()->click();
    EXPECT_EQ(current(), (Cell{H, 0, 2}));
    m_controller->nextInvalidButton()->click();
    EXPECT_EQ(current(), (Cell{D, 0, 2}));
    EXPECT_EQ(details()->selectedCellIndex(), (VUKGridCellIndex{0, 2}));
    EXPECT_TRUE(details()->hasFocus());
    m_controller->nextInvalidButton()->click();
    EXPECT_EQ(next.size(), 1) << "nothing further: the next section is asked for";
    m_controller->previousInvalidButton()->click();
    EXPECT_EQ(current(), (Cell{H, 0, 2}));
}

TEST_F(VUKDataSectionControllerTest, AcceptingOffersTheSameValueInAWindowModalBox)
{
    m_section->setValue({D, 0, 2}, QStringLiteral("old"));
    m_section->setValue({D, 1, 2}, QStringLiteral("old"));
    clickCell(details(), 0, 2);
    m_section->toggleOverrideCurrentField();
    auto *box = m_controller->view()->findChild<QMessageBox *>(QStringLiteral("AcceptSameValueBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    for (QAbstractButton *button : box->buttons()) {
        if (box->buttonRole(button) == QMessageBox::AcceptRole)
            button->click();
    }
    EXPECT_EQ(m_section->entry(D, 1, 2)->validationState(), VUKFieldEntry::Overridden);
    EXPECT_EQ(details()->model()->index(1, 2).data(Qt::BackgroundRole).value<QColor>(),
        VUKDataSectionGridModel::overriddenColor());
}

} // namespace
