// The data-entry section shown in its two grids, offscreen: Tab, Shift-Tab
// and Return across the header and the records, typing into the new row,
// the invalid-field buttons, the invalid count and the cell colours.
#include "VUKColumnsInfo.h"
#include "VUKDataSectionController.h"
#include "VUKDataSectionFixture.h"
#include "VUKDataSectionGridModel.h"
#include "VUKError.h"
#include "VUKFConstants.h"
#include "VUKGridView.h"
#include "VUKMessageBoxPrompter.h"
#include "VUKUserDefaults.h"
#include "VUKValidator.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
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

// Puts a controller over the section that the base fixture opens from kConfiguration, with a fake
// for the questions and settings kept in the temporary folder. In both grids column 0 is the row
// header, so the first field of a row is column 1.
class VUKDataSectionControllerTest : public VUKDataSectionFixture {
protected:
    void SetUp() override
    {
        m_defaults = std::make_unique<VUKUserDefaults>(m_folder.filePath(QStringLiteral("preferences.conf")));
        // Turned off so that the fields receive exactly the text the tests type.
        m_defaults->setObject(kVUKPreferencesIsAutoComplete, false);
        writeFiles(kConfiguration, 1);
        // A fatal failure inside writeFiles() only returns from writeFiles(); without this check
        // the set-up would go on with files that aren't there.
        if (HasFatalFailure())
            return;
        open(1);
        // Column layouts are stored under this project and the form type "Census"; storedOrder()
        // looks them up under the same pair.
        m_info.setProjectId(QStringLiteral("P1"));
        m_columns = std::make_unique<VUKColumnsInfo>(m_folder.filePath(QStringLiteral("gridinfo.info")));
        showController(m_prompts);
    }

    // The controller over the section, its questions put to `prompts`, shown.
    void showController(VUKPrompts &prompts)
    {
        // Reset before the new one is made: make_unique alone would build the second controller
        // while the first was still attached to the same section.
        m_controller.reset();
        m_controller = std::make_unique<VUKDataSectionController>(*m_section, &m_validator, prompts, m_defaults.get());
        // Given before reloadData(), which is what applies a stored layout to the grid.
        m_controller->setColumnsInfo(m_columns.get());
        m_controller->reloadData();
        m_controller->view()->resize(600, 400);
        m_controller->view()->show();
        // Focus and cell positions can be relied on only once the window is shown. As a fatal
        // failure ends just this helper, a test that calls it directly wraps it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_controller->view()));
    }

    // The controller was built on a reference to the section, so it has to go first.
    void TearDown() override
    {
        m_controller.reset();
        m_section.reset();
    }

    VUKGridView *header() { return m_controller->headerGrid(); }
    VUKGridView *details() { return m_controller->detailsGrid(); }
    Cell current() { return m_section->currentCell(); }

    // The click goes to the viewport because that is the widget on which an item view receives the
    // mouse, and visualRect() gives viewport coordinates.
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
        // Without an editor the remaining keys would go to a null widget. The failure leaves only
        // this helper; the calling test carries on.
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }

    // The record grid's column identifiers in display order.
    QStringList detailsOrder()
    {
        QStringList order;
        const QHeaderView *header = details()->horizontalHeader();
        // Moving a column changes its visual place but not its logical index, so the header is
        // walked by visual index and each place is mapped back. With Age moved before Surname this
        // gives the row header, "1", "0".
        for (int visual = 0; visual < header->count(); ++visual)
            order.append(details()->columnIdentifier(header->logicalIndex(visual)));
        return order;
    }
    // Gives an empty list when nothing is stored. value_or() returns a list by value, which the
    // loop keeps alive; the optional it came from is already gone when the first pass begins.
    QStringList storedOrder()
    {
        QStringList order;
        for (const VUKColumnLayout &column :
            m_columns->enterDataColumnsInfoForProjectId(QStringLiteral("P1"), QStringLiteral("Census"))
                .value_or(QList<VUKColumnLayout>()))
            order.append(column.columnIdentifier);
        return order;
    }

    // Members are destroyed in reverse order, so the settings, layouts and prompts handed to the
    // controller are declared before it and outlive it.
    std::unique_ptr<VUKUserDefaults> m_defaults;
    std::unique_ptr<VUKColumnsInfo> m_columns;
    VUKFakeEnterDataPrompts m_prompts;
    VUKMessageBoxPrompter m_boxes; // for the tests that look at the boxes shown
    std::unique_ptr<VUKDataSectionController> m_controller;
};

TEST_F(VUKDataSectionControllerTest, TabAndShiftTabCrossBetweenTheGrids)
{
    // Column 2 is Year, the header's last field, so the next Tab has to leave the grid.
    clickCell(header(), 0, 2);
    EXPECT_EQ(current(), (Cell{H, 0, 2}));
    QTest::keyClick(header(), Qt::Key_Tab);
    EXPECT_EQ(current(), (Cell{D, 0, 1})) << "from the header's last column to the records";
    EXPECT_TRUE(details()->hasFocus());
    EXPECT_EQ(details()->selectedCellIndex(), (VUKGridCellIndex{0, 1}));
    // Crossing over clears the selection left behind; otherwise both grids would show a selected
    // cell while the section has just one current cell.
    EXPECT_TRUE(header()->selectedCellIndexes().indexesValues().isEmpty()) << "one grid holds the selection";
    QTest::keyClick(details(), Qt::Key_Backtab);
    EXPECT_EQ(current(), (Cell{H, 0, 2}));
    EXPECT_TRUE(header()->hasFocus());
}

// A reviewer's page: the keyboard waits in the first field not yet reviewed
// (shown, nothing selected, nothing reviewed) until a key enters it; the
// row header leads into the cells.
TEST_F(VUKDataSectionControllerTest, AReviewPageWaitsInItsFirstFieldUntilAKeyEntersIt)
{
    // Fills both header fields and the surname of two records. Smith goes into the new row and
    // makes record 0, so row 1 is then the new row that takes Jones. The ages stay empty.
    for (const auto &[cell, value] : {std::pair{Cell{H, 0, 1}, "St Mary"}, std::pair{Cell{H, 0, 2}, "1851"},
             std::pair{Cell{D, 0, 1}, "Smith"}, std::pair{Cell{D, 1, 1}, "Jones"}}) {
        m_section->setSelection(cell);
        m_section->beginEditing(cell);
        ASSERT_TRUE(m_section->setValue(cell, QString::fromLatin1(value)));
    }
    // Saved because the page is opened again below as a reviewer's and has to find these values.
    ASSERT_TRUE(m_data->saveBatch());
    // The controller goes before open() replaces the section under it, and the key type is set
    // before open() so that the new section is opened for a reviewer.
    m_controller.reset();
    m_info.setKeyType(VUKDataSection::ReviewerType);
    open(1);
    m_controller = std::make_unique<VUKDataSectionController>(*m_section, &m_validator, m_prompts, m_defaults.get());
    m_controller->reloadData();
    m_controller->view()->resize(600, 400);
    m_controller->view()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_controller->view()));
    // Asks the section for the entry at each call, so it gives the state at that moment and not
    // one remembered from before a key press.
    const auto audit = [this](Cell cell) { return m_section->entry(cell.grid, cell.row, cell.column)->auditState(); };

    m_section->waitForKeyboard();
    EXPECT_TRUE(header()->hasFocus()) << "the page's first field is the header's";
    EXPECT_TRUE(header()->isWaiting());
    // The two selection queries differ while a grid waits: selectedCellIndex() names the field
    // waited in, whereas selectedCellIndexes() stays empty.
    EXPECT_EQ(header()->selectedCellIndex(), (VUKGridCellIndex{0, 1}));
    EXPECT_TRUE(header()->selectedCellIndexes().isEmpty()) << "waiting selects nothing";
    EXPECT_EQ(audit({H, 0, 1}), VUKFieldEntry::NotReviewed);
    EXPECT_TRUE(m_controller->button(VUKDataSectionCommands::Action::MarkFieldBlank)->isEnabled())
        << "the commands act on the field the keyboard waits in";
    // The first Tab passes the field it waited in and goes on: one key a field.
    QTest::keyClick(header(), Qt::Key_Tab);
    // One Tab does three things: it ends the waiting, marks the waited-in field as passed, and
    // enters the next field, which is passed on arrival.
    EXPECT_FALSE(header()->isWaiting());
    EXPECT_EQ(audit({H, 0, 1}), VUKFieldEntry::AuditPass) << "Tab passed the field it waited in";
    EXPECT_EQ(current(), (Cell{H, 0, 2})) << "the first Tab moved on";
    EXPECT_EQ(audit({H, 0, 2}), VUKFieldEntry::AuditPass);

    // A record chosen by its title: the arrows go into its cells.
    clickCell(details(), 0, 0);
    EXPECT_EQ(details()->selectedCellIndex().column, 0u) << "the row header is current";
    QTest::keyClick(details(), Qt::Key_Down);
    EXPECT_EQ(current(), (Cell{D, 1, 1})) << "Down from the row header enters the next record";
    EXPECT_EQ(audit({D, 1, 1}), VUKFieldEntry::AuditPass);
    QTest::keyClick(details(), Qt::Key_Left);
    // Left from column 1 does not go back to the row header, although a click can make that column
    // current.
    EXPECT_EQ(current(), (Cell{D, 1, 1})) << "Left stops at the first field";
    // Starts again from the row header of record 0: Right enters the same row, where Down went to
    // the row below.
    clickCell(details(), 0, 0);
    QTest::keyClick(details(), Qt::Key_Right);
    EXPECT_EQ(current(), (Cell{D, 0, 1}));
    EXPECT_EQ(audit({D, 0, 1}), VUKFieldEntry::AuditPass);
    EXPECT_EQ(audit({D, 0, 2}), VUKFieldEntry::NotReviewed) << "choosing the record reviewed none of its fields";
}

// A grid Tabbed into without a current cell is no dead end: the keyboard
// waits in its first field.
TEST_F(VUKDataSectionControllerTest, AGridTabbedIntoWaitsInItsFirstField)
{
    // Puts the selection in the header first, so that its disappearance from there can be seen
    // below.
    clickCell(header(), 0, 1);
    // Setting the focus with the Tab reason stands in for arriving by keyboard; no cell of the
    // records has been chosen before.
    details()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(details()->hasFocus());
    EXPECT_TRUE(details()->isWaiting());
    EXPECT_EQ(details()->selectedCellIndex(), (VUKGridCellIndex{0, 1}));
    EXPECT_TRUE(header()->selectedCellIndexes().isEmpty()) << "one grid holds the keyboard's place";
    EXPECT_EQ(current(), (Cell{D, 0, 1}));
    // Return differs from Tab here: Tab passes the waiting field and moves to the next one, while
    // Return only enters it.
    QTest::keyClick(details(), Qt::Key_Return);
    EXPECT_FALSE(details()->isWaiting());
    EXPECT_EQ(current(), (Cell{D, 0, 1})) << "Return entered the waiting field, not the one after";
}

// A page without fields (form type "None") keeps the command strip where
// the keyer finds it on every other page: at the bottom.
TEST_F(VUKDataSectionControllerTest, APageWithoutFieldsKeepsTheCommandStripAtTheBottom)
{
    // Measures the lower edge of one button of the strip in the view's coordinates. The controller
    // is looked up at each call, so the same lambda serves the one made later.
    const auto stripBottom = [this] {
        QToolButton *accept = m_controller->button(VUKDataSectionCommands::Action::AcceptField);
        return accept->mapTo(m_controller->view(), QPoint(0, accept->height())).y();
    };
    // Lets pending layout work finish before the position is measured.
    QCoreApplication::processEvents();
    const int withFields = stripBottom();
    m_controller.reset();
    // kConfiguration declares no form type called "None", so the section has neither header nor
    // record fields.
    open(1, QStringLiteral("None"));
    ASSERT_FALSE(m_section->hasHeaderFields() || m_section->hasDetailsFields());
    m_controller = std::make_unique<VUKDataSectionController>(*m_section, &m_validator, m_prompts, m_defaults.get());
    m_controller->reloadData();
    // The same size as in showController(); the two positions could not be compared otherwise.
    m_controller->view()->resize(600, 400);
    m_controller->view()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_controller->view()));
    QCoreApplication::processEvents();
    EXPECT_EQ(stripBottom(), withFields) << "the strip moved up into the grids' room";
}

TEST_F(VUKDataSectionControllerTest, TypingWithReturnStoresAndMovesOn)
{
    clickCell(details(), 0, 1);
    type(details(), QStringLiteral("Smith"));
    EXPECT_EQ(m_section->recordCount(), 1) << "typing into the new row made a record";
    // One record and the new row that always follows the records.
    EXPECT_EQ(details()->model()->rowCount(), 2);
    EXPECT_EQ(details()->model()->index(0, 1).data().toString(), "Smith");
    // The value has reached the batch data too, not just the grid. Fields are counted from 0
    // there, so model column 1 is field 0.
    EXPECT_EQ(m_data->fieldValueWithColumnIndex(0, 0, m_section->detailTableId()), "Smith");
    EXPECT_EQ(current(), (Cell{D, 0, 2})) << "Return moves to the next field";
    // "abc" breaks the whole-number rule for Age, yet Return moves on: an invalid value doesn't
    // hold the keyboard in its field.
    type(details(), QStringLiteral("abc"));
    EXPECT_EQ(current(), (Cell{D, 1, 1})) << "from a record's last column to the next row";
}

TEST_F(VUKDataSectionControllerTest, InvalidCountColoursAndInvalidFieldButtons)
{
    EXPECT_TRUE(m_controller->statusLabel()->text().contains(u'0'));
    // Year and Age both have the integer rule, so "18x0" and "old" are one invalid field each and
    // the count goes from 0 to 2.
    m_section->setValue({H, 0, 2}, QStringLiteral("18x0"));
    m_section->setValue({D, 0, 2}, QStringLiteral("old"));
    EXPECT_TRUE(m_controller->statusLabel()->text().contains(u'2'))
        << m_controller->statusLabel()->text().toStdString();
    EXPECT_EQ(m_controller->statusLabel()->palette().color(QPalette::WindowText),
        VUKDataSectionGridModel::darkInvalidColor());
    EXPECT_EQ(header()->model()->index(0, 2).data(Qt::BackgroundRole).value<QColor>(),
        VUKDataSectionGridModel::invalidColor());

    // Starts in Parish, which is valid and comes before both invalid fields, so the button has to
    // go through them in order: Year in the header, then Age in the records.
    clickCell(header(), 0, 1);
    // Set up before any click, so that a request for the next section made too early would show in
    // the count.
    QSignalSpy next(m_controller.get(), &VUKDataSectionController::wantsNextSection);
    m_controller->nextInvalidButton()->click();
    EXPECT_EQ(current(), (Cell{H, 0, 2}));
    m_controller->nextInvalidButton()->click();
    EXPECT_EQ(current(), (Cell{D, 0, 2}));
    EXPECT_EQ(details()->selectedCellIndex(), (VUKGridCellIndex{0, 2}));
    EXPECT_TRUE(details()->hasFocus());
    m_controller->nextInvalidButton()->click();
    EXPECT_EQ(next.size(), 1) << "nothing further: the next section is asked for";
    // Going back leads to Year, which shows that the third click left the current cell at Age: had
    // it moved back to Year itself, there would be nothing earlier to find.
    m_controller->previousInvalidButton()->click();
    EXPECT_EQ(current(), (Cell{H, 0, 2}));
}

TEST_F(VUKDataSectionControllerTest, AcceptingOffersTheSameValueInAWindowModalBox)
{
    // Swaps the fake prompts for real message boxes. The wrapper ends the test if the new window
    // never appears.
    ASSERT_NO_FATAL_FAILURE(showController(m_boxes));
    m_section->setValue({D, 0, 2}, QStringLiteral("old"));
    // The first value turned the new row into record 0, so row 1 is the next new row and becomes a
    // second record with the same invalid Age.
    m_section->setValue({D, 1, 2}, QStringLiteral("old"));
    clickCell(details(), 0, 2);
    m_section->toggleOverrideCurrentField();
    // The box can be looked up here because toggleOverrideCurrentField() returns while it is still
    // open; a call that waited for the answer would never reach this line.
    auto *box = m_controller->view()->findChild<QMessageBox *>(QStringLiteral("AcceptSameValueBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    for (QAbstractButton *button : box->buttons()) {
        // The button is chosen by its role, so the test doesn't depend on its wording.
        if (box->buttonRole(button) == QMessageBox::AcceptRole)
            button->click();
    }
    // Record 1 was never selected; it is overridden because the offer was accepted for the same
    // value elsewhere.
    EXPECT_EQ(m_section->entry(D, 1, 2)->validationState(), VUKFieldEntry::Overridden);
    EXPECT_EQ(details()->model()->index(1, 2).data(Qt::BackgroundRole).value<QColor>(),
        VUKDataSectionGridModel::overriddenColor());
}

const QString kRowHeader = VUKDataSectionGridModel::HeaderColumnIdentifier;

TEST_F(VUKDataSectionControllerTest, TheStoredColumnLayoutIsAppliedAndTheKeyersChangesStored)
{
    // Age before Surname and 90 wide; a column the configuration no longer
    // has and a zero width are passed over.
    m_columns->setEnterDataColumnsInfo({{kRowHeader, 30}, {"1", 90}, {"7", 70}, {"0", 0}}, "P1", "Census");
    m_controller->reloadData();
    // Column "7" is left out and "0" keeps its stored place even though its width of 0 is refused.
    EXPECT_EQ(detailsOrder(), (QStringList{kRowHeader, "1", "0"}));
    // A tolerance of one pixel, since widths are set in whole pixels on screen.
    EXPECT_NEAR(details()->absWidthForColumn("1"), 90, 1);
    EXPECT_GT(details()->absWidthForColumn("0"), 10) << "a zero width is not applied";
    // "7" is still in the store, so showing the layout did not write the grid's columns back over
    // it.
    EXPECT_EQ(storedOrder(), (QStringList{kRowHeader, "1", "7", "0"})) << "applying stores nothing";

    // Moves the column at visual place 2 to place 1, turning row header, 1, 0 into row header, 0,
    // 1. What is stored then comes from the grid's real columns, so "7" disappears.
    details()->horizontalHeader()->moveSection(2, 1);
    EXPECT_EQ(storedOrder(), (QStringList{kRowHeader, "0", "1"})) << "the keyer's move is stored";
    // Puts Age in front once more, so that clearing has an order to undo. Without this the grid
    // would already be in the configuration's order and the check below would prove nothing.
    details()->horizontalHeader()->moveSection(2, 1);
    m_columns->clearColumnsInfo();
    EXPECT_EQ(detailsOrder(), (QStringList{kRowHeader, "0", "1"})) << "back to the configuration's order";
    // Age goes from 90 back to the default width of 100.
    EXPECT_NEAR(details()->absWidthForColumn("1"), 100, 1);
}

TEST_F(VUKDataSectionControllerTest, AFontSizeChangeReachesTheGridsLiveWithoutStoringALayout)
{
    // Taken before the change, as the check below is only that the grid has grown; the exact
    // height depends on the font.
    const int height = header()->height();
    // Setting the preference is followed by the notice that the grids react to. Both are needed:
    // the notice carries no size itself.
    m_defaults->setObject(kVUKPreferencesFontSize, 18.0);
    VUKNotificationCenter::defaultCenter().postNotificationName(kVUKDefaultFontSizeDidChangeNotificationName, nullptr);
    EXPECT_DOUBLE_EQ(details()->font().pointSizeF(), 18);
    EXPECT_GT(header()->height(), height) << "the header grid fits its new row height";
    // Nothing was stored before, so an entry here could come only from the font change being
    // mistaken for the keyer resizing a column.
    EXPECT_TRUE(storedOrder().isEmpty()) << "a font size is no layout change";
}

TEST_F(VUKDataSectionControllerTest, ToolButtonsFollowTheSelectionAndAskThroughThePrompts)
{
    using Action = VUKDataSectionCommands::Action;
    // There are no records yet, so row 0 is the new row: its field can be accepted, but no record
    // can be added beside it.
    clickCell(details(), 0, 1);
    EXPECT_TRUE(m_controller->button(Action::AcceptField)->isEnabled());
    EXPECT_FALSE(m_controller->button(Action::AddRecord)->isEnabled()) << "the new row";
    type(details(), QStringLiteral("Smith"));
    // Return moved on to Age after the typing, so the click goes back to Surname. Row 0 is now a
    // record, and being the first it can't move up.
    clickCell(details(), 0, 1);
    EXPECT_TRUE(m_controller->button(Action::AddRecord)->isEnabled());
    EXPECT_TRUE(m_controller->button(Action::DeleteRecord)->isEnabled());
    EXPECT_FALSE(m_controller->button(Action::MoveRowUp)->isEnabled());

    m_controller->button(Action::AddRecord)->click();
    ASSERT_EQ(m_prompts.alerts.size(), 1) << "above or below the first record";
    // Answer 0 stands for "below" here, as the checks show: Smith keeps row 0 and the added record
    // follows. The model then has three rows, two records and the new row.
    m_prompts.answer(0);
    EXPECT_EQ(m_section->recordCount(), 2);
    EXPECT_EQ(details()->model()->rowCount(), 3);
    EXPECT_EQ(details()->model()->index(0, 1).data().toString(), "Smith") << "below";

    // The label works as a button: a click on it goes through the prompts, where the fake counts
    // it.
    QTest::mouseClick(m_controller->statusLabel(), Qt::LeftButton);
    EXPECT_EQ(m_prompts.validationRequests, 1) << "the invalid count shows the validation notice";
}

TEST_F(VUKDataSectionControllerTest, PasteFromTheClipboardIntoTheNewRowIsStored)
{
    using Action = VUKDataSectionCommands::Action;
    QGuiApplication::clipboard()->setText(QStringLiteral("Jones"));
    clickCell(details(), 0, 1);
    // perform() reports whether the command was carried out. Pasting into the new row makes a
    // record, as typing does.
    ASSERT_TRUE(m_controller->commands().perform(Action::Paste));
    EXPECT_EQ(m_section->recordCount(), 1);
    EXPECT_EQ(m_data->fieldValueWithColumnIndex(0, 0, m_section->detailTableId()), "Jones");
    EXPECT_EQ(details()->model()->index(0, 1).data().toString(), "Jones");
    // Parish has no value, so there is nothing to copy even though a field is selected.
    clickCell(header(), 0, 1);
    EXPECT_FALSE(m_controller->commands().isMenuItemEnabled(Action::Copy)) << "an empty field";
    clickCell(details(), 0, 1);
    // Emptied so that "Jones" found afterwards must come from Copy and not from the text set at
    // the start.
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(m_controller->commands().perform(Action::Copy));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Jones");
}

} // namespace

// A right click on a cell and the menu key on a grid ask for the window's
// context menu: at the click, or under the selected cell for the key; with
// none given the grids keep the request to themselves.
TEST_F(VUKDataSectionControllerTest, AClickOrTheMenuKeyAsksForTheContextMenuWhereItBelongs)
{
    // Collects the global positions the controller passes on; one request must add exactly one
    // entry.
    QList<QPoint> asked;
    m_controller->setContextMenu([&asked](const QPoint &at) { asked.append(at); });
    // Selects the cell under which the menu key has to open the menu.
    clickCell(details(), 0, 2);
    const QRect selected = details()->visualRect(details()->model()->index(0, 2));

    struct Case {
        const char *name;
        bool records; // else the header fields
        QContextMenuEvent::Reason reason;
        QPoint expected; // in the grid viewport's coordinates
    };
    const QPoint clicked(12, 7);
    // A mouse request keeps its own position, so the selected cell plays no part in it. For the
    // key the position is worked out from the selection, at the lower left corner of cell (0, 2).
    const Case cases[] = {
        {"a click on the records", true, QContextMenuEvent::Mouse, clicked},
        {"a click on the header fields", false, QContextMenuEvent::Mouse, clicked},
        {"the menu key on the records", true, QContextMenuEvent::Keyboard, selected.bottomLeft()},
    };
    for (const Case &c : cases) {
        asked.clear();
        VUKGridView *grid = c.records ? details() : header();
        // Qt sends a mouse request to the widget under the pointer, the viewport, and a keyboard
        // request to the widget with the focus, the grid itself. The test delivers each to the
        // same place.
        QWidget *target = c.reason == QContextMenuEvent::Mouse ? grid->viewport() : static_cast<QWidget *>(grid);
        // For the key, (1, 1) is a position that must not come back: a result based on it would
        // miss the expected corner of the selected cell.
        const QPoint local = c.reason == QContextMenuEvent::Mouse ? clicked : QPoint(1, 1);
        QContextMenuEvent request(c.reason, local, target->mapToGlobal(local));
        QApplication::sendEvent(target, &request);
        ASSERT_EQ(asked.size(), 1) << c.name;
        // Compared in screen coordinates, worked out from the viewport, so the check holds
        // wherever the window stands and whatever the grid's frame and header take up.
        EXPECT_EQ(asked.first(), grid->viewport()->mapToGlobal(c.expected)) << c.name;
    }

    asked.clear();
    // An empty function takes the menu away again; the same click as before must then add nothing
    // to the list.
    m_controller->setContextMenu({});
    QContextMenuEvent request(QContextMenuEvent::Mouse, clicked, details()->viewport()->mapToGlobal(clicked));
    QApplication::sendEvent(details()->viewport(), &request);
    EXPECT_TRUE(asked.isEmpty());
}
