/*
 * Drives the view in which an arbitrator settles two keyers' differing records, through real
 * clicks, keys, actions and message boxes, and checks the models, the saved file and the
 * preferences afterwards. Each test fills a ViewDesk with matched sections before calling open,
 * which hands the view its sources and builds the list and grid. ViewDesk's helpers then act as a
 * user would and read back what was stored. Record 0 is the header pair, so the keyed records
 * count from 1, while rows and columns count from 0. A question the view raises stays open until
 * answer presses one of its buttons.
 */
#include "VUKAdvancedEntryControlCell.h"
#include "VUKArbitrateRecordsViewController.h"
#include "VUKArbitrationDesk.h"
#include "VUKArbitrationGridModel.h"
#include "VUKArbitrationRecordListModel.h"
#include "VUKBatchInfo.h"
#include "VUKBundle.h"
#include "VUKCConfigManager.h"
#include "VUKCConfigRow.h"
#include "VUKDataSectionCommands.h"
#include "VUKFConstants.h"
#include "VUKField.h"
#include "VUKGridView.h"
#include "VUKKeyboardWindow.h"
#include "VUKLine.h"
#include "VUKMessageBoxPrompter.h"
#include "VUKTable.h"
#include "VUKUserDefaults.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Row = VUKArbitrationGridRow;
using Step = VUKArbitrateRecordsModel::NextStep;

// Keeps clipboard and palette calls inside the test, so that no run reads or changes the system
// clipboard. The palette is only counted, not shown.
struct FakeDesktop : VUKDataSectionDesktop {
    QString clipboard;
    int palettes = 0;
    // A null string means there is no text to paste; an empty but non-null string would count as
    // text. The clipboard therefore starts without text until a test or a copy sets it.
    bool clipboardHasText() const override { return !clipboard.isNull(); }
    QString clipboardText() const override { return clipboard; }
    void setClipboardText(const QString &text) override { clipboard = text; }
    void showHandwritingPalette() override { ++palettes; }
};

// The records view over an arbitrator's desk, with its own preferences and
// a fake clipboard and palette.
struct ViewDesk : VUKArbitrationDesk {
    // Static because it runs in the initialiser of view, and it takes the pointers as arguments so
    // that it needs nothing from the object. Only pointers are passed on, so the caller must keep
    // both targets alive.
    static VUKArbitrationModeServices servicesWith(VUKUserDefaults *defaults, VUKPrompts *prompts)
    {
        VUKArbitrationModeServices services;
        services.defaults = defaults;
        services.prompts = prompts;
        return services;
    }

    // Members are built in this order and destroyed in reverse, so the folder exists before the
    // preferences file inside it is opened and is removed after defaults has gone.
    QTemporaryDir folder;
    VUKUserDefaults defaults{folder.filePath(QStringLiteral("preferences.ini"))};
    FakeDesktop desktop;
    VUKMessageBoxPrompter prompter;
    // Built from pointers to defaults and prompter, so both must stay declared above it; they then
    // also outlive it. The desk's batch and data managers belong to the base class, which is
    // destroyed later still.
    VUKArbitrateRecordsViewController view{servicesWith(&defaults, &prompter)};
    // Last, so that the tester goes before the view whose grid model it watches.
    std::unique_ptr<QAbstractItemModelTester> gridTester;

    // Sections, preferences and configuration that should shape the first display are set up
    // before this call.
    void open()
    {
        view.setSources(&batchInfo(), &arbitrator(), keyerA(), keyerB(), config());
        view.setDesktop(&desktop);
        // Attached before displayContent, so the filling of the grid is checked as well. In Fatal
        // mode a broken model rule aborts the run instead of only failing one expectation.
        gridTester = std::make_unique<QAbstractItemModelTester>(
            view.fieldsGridModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        view.resize(900, 400);
        view.show();
        view.displayContent();
    }
    QVariant cell(int row, int column, int role = Qt::DisplayRole) const
    {
        return view.fieldsGridModel()->index(row, column).data(role);
    }
    void click(int row, int column)
    {
        VUKGridView *grid = view.fieldsGrid();
        const QRect rect = grid->visualRect(grid->model()->index(row, column));
        // visualRect gives viewport coordinates, so the click must go to the viewport and not to
        // the grid widget, whose origin can differ by headers and frame.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Types a value into the selected arbitrator cell and ends the edit
    // with Return.
    void type(const QString &value)
    {
        VUKGridView *grid = view.fieldsGrid();
        grid->setFocus();
        // The first character goes to the grid itself, which must open the editor in response; the
        // rest goes to that editor. For "Johnny" the grid gets "J" and the editor "ohnny". The
        // value must not be empty, and its first character must be Latin-1, since toLatin1 gives 0
        // for others.
        QTest::keyClick(grid, value.at(0).toLatin1());
        QWidget *editor = grid->currentEditor();
        // An ASSERT in a helper leaves only the helper; the calling test records the failure and
        // carries on.
        ASSERT_TRUE(editor);
        QTest::keyClicks(editor, value.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    // The arbitrator's stored value of a record's column, read back from the
    // saved file.
    QString storedValue(qint64 record, qint64 column)
    {
        // The view's model supplies only the line id that pairs the record with the arbitrator's
        // data; the value itself comes from the saved copy, so a change held only in memory does
        // not pass.
        const VUKArbitrationRecordItem *item = view.model()->record(record);
        const auto saved = savedArbitrator();
        // The marker keeps a missing record or file apart from a field stored as empty, which some
        // tests expect.
        if (!item || !saved)
            return QStringLiteral("<none>");
        const qint64 table = saved->tableForLineId(item->pair->arbiterLineID)->tableId();
        return saved->fieldValueWithFieldId(saved->fieldIdForLineId(item->pair->arbiterLineID, table, column));
    }
    // Answers the open question: ticks its box when asked, then presses the
    // button.
    void answer(QMessageBox::StandardButton button, bool tickBox = false)
    {
        auto *box = qobject_cast<QMessageBox *>(view.openQuestion());
        ASSERT_TRUE(box);
        if (tickBox) {
            ASSERT_TRUE(box->checkBox());
            box->checkBox()->setChecked(true);
        }
        box->button(button)->click();
        // Delivers pending deleteLater requests at once, since no event loop runs between the
        // test's steps. A box closed that way is then gone before the next look at openQuestion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void setAgeRule(const QString &rule)
    {
        VUKCConfigManager &cfg = *config();
        // Position 2 is the third column, which holds values such as "4" in the test records. The
        // rule is stored as a property of that column's configuration row, so it applies to the
        // column in each record.
        const qint64 id
            = cfg.configRowIdForDocType(VUKKeyerBatches::DocType, VUKCConfigTableTypeTable, 2, VUKCConfigRowTypeColumn);
        cfg.setProperty(cfg.configRowThowIfNullWithConfigRowId(id).get(), QStringLiteral("validation"),
            {{QStringLiteral("1"), rule}});
    }
};

TEST(VUKArbitrateRecordsView, ShowsTheListAndTheGridAndTakesAClickedKeyerValue)
{
    ViewDesk desk;
    // Only the surname differs, so it is the one field left open; "Ann" and "4" are filled in from
    // the agreeing keyers.
    desk.addMatchedSection(0, {{"Jon", "Ann", "4"}}, {{"John", "Ann", "4"}});
    desk.open();

    const QAbstractItemModel *list = desk.view.recordList()->model();
    ASSERT_EQ(list->rowCount(), 1);
    // The section's two children are the header pair and the one keyed record.
    EXPECT_EQ(list->rowCount(list->index(0, 0)), 2);
    // The build led to the record's surname, which needs a decision; the
    // list shows that record as selected.
    EXPECT_EQ(desk.view.model()->currentRecord(), 1);
    EXPECT_EQ(VUKArbitrationRecordListModel::recordForIndex(desk.view.recordList()->currentIndex()), 1);
    ASSERT_EQ(desk.view.fieldsGridModel()->rowCount(), 3);
    EXPECT_EQ(desk.cell(0, Row::Label, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_EQ(desk.cell(0, Row::Arbitrator, Qt::BackgroundRole).value<QBrush>().color(),
        VUKArbitrateRecordsModel::invalidColor());
    // B's "h" is the one differing character.
    EXPECT_EQ(desk.cell(0, Row::KeyerB, VUKArbitrationGridModel::RedRangesRole).toList(), QVariantList{QPoint(2, 1)});
    EXPECT_FALSE(desk.cell(0, Row::KeyerA, VUKArbitrationGridModel::RedRangesRole).isValid());

    // A click on the label selects keyer A's cell and takes nothing.
    desk.click(1, Row::Label);
    EXPECT_EQ(desk.view.fieldsGrid()->selectedCellIndex().column, std::uint64_t(Row::KeyerA));
    // "Ann" was there before the click, as both keyers agree on it; the check shows that selecting
    // did not alter it.
    EXPECT_EQ(desk.view.model()->rows().at(1).arbitrator.value(), QStringLiteral("Ann"));
    // A click on keyer B's value takes it into the arbitrator's cell.
    desk.click(0, Row::KeyerB);
    EXPECT_EQ(desk.cell(0, Row::Arbitrator).toString(), QStringLiteral("John"));
    EXPECT_EQ(desk.view.model()->rows().at(0).arbitrator.validationState(), VUKFieldEntry::Valid);
    EXPECT_EQ(desk.storedValue(1, 0), QStringLiteral("John"));

    // Choosing the header pair in the list shows its grid.
    desk.view.recordList()->selectionModel()->setCurrentIndex(desk.view.recordListModel()->indexForRecord(0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(desk.view.model()->currentRecord(), 0);
    EXPECT_TRUE(desk.view.model()->isHeaderRecord());

    // Hiding must empty both models, not merely make the widgets invisible. The list pointer taken
    // at the start still works because the model stays the same object.
    desk.view.hideContent();
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_EQ(desk.view.fieldsGridModel()->rowCount(), 0);
}

TEST(VUKArbitrateRecordsView, ATypedValueIsStoredAndReturnMovesOn)
{
    ViewDesk desk;
    // Two fields of the one record differ and the third agrees, so Return has one further stop and
    // then nothing left to visit.
    desk.addMatchedSection(0, {{"Jon", "Ann", "4"}}, {{"John", "Anne", "4"}});
    desk.open();
    ASSERT_EQ(desk.view.model()->selectedRow(), 0);

    desk.type(QStringLiteral("Johnny"));
    EXPECT_EQ(desk.storedValue(1, 0), QStringLiteral("Johnny"));
    EXPECT_EQ(desk.view.model()->selectedRow(), 1) << "the edit ended by Return moves to the given name";
    desk.type(QStringLiteral("Anne"));
    EXPECT_EQ(desk.storedValue(1, 1), QStringLiteral("Anne"));
    // With surname and given name settled and "4" agreed, no field is left to go to, and the view
    // reports the end instead of moving.
    EXPECT_EQ(desk.view.lastNoticeKey(), QStringLiteral("ReachedEnd"));
}

TEST(VUKArbitrateRecordsView, AnInvalidTypedValueAsksAndMovesOnOnlyWhenKept)
{
    // A new desk is built for each answer, so the "kept" run cannot leave a settled record behind
    // for the "cancelled" one.
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept: overridden, then on to the next field" : "cancelled: invalid, staying");
        ViewDesk desk;
        // Makes "x" break the rule while "4" and "5" satisfy it, so the question comes from the
        // typed value alone.
        desk.setAgeRule(QStringLiteral("integer"));
        desk.addMatchedSection(
            0, {{"Smith", "Ann", "4"}, {"Jon", "Tom", "7"}}, {{"Smith", "Ann", "5"}, {"John", "Tom", "7"}});
        desk.open();
        ASSERT_EQ(desk.view.model()->currentRecord(), 1);
        // Surname and given name agree in record 1, so the first open field is row 2, where "4"
        // meets "5".
        ASSERT_EQ(desk.view.model()->selectedRow(), 2);

        desk.type(QStringLiteral("x"));
        EXPECT_EQ(desk.view.model()->selectedRow(), 2) << "the question holds the move";
        // The invalid value is saved before the question is answered; the answer decides its state
        // and the move, not whether it is stored.
        EXPECT_EQ(desk.storedValue(1, 2), QStringLiteral("x"));
        desk.answer(keep ? QMessageBox::Ok : QMessageBox::Cancel);
        if (keep) {
            // OK overrides the rule for this field, which settles record 1, and the held move then
            // runs on to "Jon" against "John" in record 2.
            EXPECT_EQ(desk.view.model()->currentRecord(), 2) << "on to the next record's surname";
            EXPECT_EQ(desk.view.model()->record(1)->statusKey, QStringLiteral("ArbitratedStatus"));
        } else {
            EXPECT_EQ(desk.view.model()->currentRecord(), 1);
            EXPECT_EQ(desk.view.model()->selectedRow(), 2);
            EXPECT_EQ(desk.view.model()->rows().at(2).arbitrator.validationState(), VUKFieldEntry::Invalid);
        }
    }
}

TEST(VUKArbitrateRecordsView, TheEditorFollowsTheFieldsConfiguration)
{
    ViewDesk desk;
    VUKCConfigManager &config = *desk.config();
    const qint64 id
        = config.configRowIdForDocType(VUKKeyerBatches::DocType, VUKCConfigTableTypeTable, 1, VUKCConfigRowTypeColumn);
    // Column position 1 is the given name. Picklist and casing are set on its configuration row
    // before open, and only that column's editor should show them.
    VUKCConfigRow *given = config.configRowThowIfNullWithConfigRowId(id).get();
    config.setProperty(given, QStringLiteral("picklist"), {{QStringLiteral("dictionary"), QStringLiteral("Given")}});
    config.setProperty(given, QStringLiteral("casing"), {{QStringLiteral("casing"), QStringLiteral("upper")}});
    desk.addMatchedSection(0, {{"Smith", "Ann", "4"}}, {{"Smith", "Ann", "4"}});
    desk.open();
    // The keyers agree on everything here, so the test picks the record itself. The selection is
    // made on the model, and showGrid then brings the view in line with it.
    desk.view.model()->selectRecord(1);
    desk.view.showGrid();

    desk.view.fieldsGrid()->editCell({1, Row::Arbitrator}, true);
    ASSERT_TRUE(desk.view.fieldsGrid()->currentEditor());
    const VUKEntryControlSettings &settings = desk.view.arbitratorCell()->settings();
    EXPECT_EQ(settings.dictionary(), QStringLiteral("Given"));
    EXPECT_EQ(settings.controlCase, VUKEntryControlSettings::UpperCase);
    EXPECT_TRUE(settings.showMore);
    // Compares addresses: the cell must use the model's own validator, not an equal copy, so that
    // typing and arbitration judge a value by the same rules.
    EXPECT_EQ(desk.view.arbitratorCell()->keyingValidator(), &desk.view.model()->validator());
    desk.view.fieldsGrid()->finishEditing();

    // The surname's editor has no dictionary of its own.
    desk.view.fieldsGrid()->editCell({0, Row::Arbitrator}, true);
    // The same cell object served the given name a moment ago, so this also shows that its
    // dictionary and upper casing do not carry over to the next field.
    EXPECT_TRUE(desk.view.arbitratorCell()->settings().dictionaries.isEmpty());
    EXPECT_EQ(desk.view.arbitratorCell()->settings().controlCase, VUKEntryControlSettings::AsTyped);
    desk.view.fieldsGrid()->finishEditing();
    // Keyer cells are never edited.
    desk.view.fieldsGrid()->editCell({0, Row::KeyerA}, true);
    EXPECT_FALSE(desk.view.fieldsGrid()->currentEditor());
}

TEST(VUKArbitrateRecordsView, TheChangedRecordsNoticeCanBeSuppressed)
{
    ViewDesk desk;
    // Each record has exactly one differing field, so one decision settles it and leads to the
    // next. The third is needed so that the second decision still changes record instead of
    // reaching the end.
    desk.addMatchedSection(0, {{"Jon", "Ann", "4"}, {"Gray", "Eve", "9"}, {"Lee", "Bo", "1"}},
        {{"John", "Ann", "4"}, {"Grey", "Eve", "9"}, {"Lee", "Bob", "1"}});
    desk.open();
    ASSERT_EQ(desk.view.model()->currentRecord(), 1);

    desk.view.acceptFieldB(); // record 1 settled: on to record 2
    EXPECT_EQ(desk.view.model()->currentRecord(), 2);
    EXPECT_EQ(desk.view.lastNoticeKey(), QStringLiteral("ChangedRecords"));
    desk.answer(QMessageBox::Ok, true);
    // The ticked box must end up in the preferences, as the view consults that key before it shows
    // the notice again.
    EXPECT_TRUE(desk.defaults.boolForKey(VUKArbitrateRecordsViewController::NoChangeRecShowKey));

    desk.view.acceptFieldA(); // record 2 settled: on to record 3, silently
    EXPECT_EQ(desk.view.model()->currentRecord(), 3);
    EXPECT_FALSE(desk.view.openQuestion());
}

TEST(VUKArbitrateRecordsView, TheSubmitQuestionsBoxSubmitsLaterSetsAtOnce)
{
    struct Case {
        const char *why;
        QMessageBox::StandardButton answer;
        bool tick;
        bool submitted;
        // The value expected under SubmitCloseKey after the answer; when true, the loop also
        // checks that the next submission comes without a question.
        bool submitClose;
    };
    const Case cases[] = {
        {"continue submits", QMessageBox::Ok, false, true, false},
        {"cancel keeps the set open", QMessageBox::Cancel, false, false, false},
        {"the box counts even when cancelled", QMessageBox::Cancel, true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        ViewDesk desk;
        // The keyers agree throughout, so there is nothing to decide and the first navigateNext
        // already reaches the question.
        desk.addMatchedSection(0, {{"Smith", "Ann", "4"}}, {{"Smith", "Ann", "4"}});
        desk.batchInfo().setCurrentDocIndex(2);
        desk.open();
        // Connected after open, so it counts only what the answer sets off.
        QSignalSpy finished(&desk.view, &VUKArbitrateRecordsViewController::documentFinished);

        EXPECT_EQ(desk.view.navigateNext(), Step::AskToSubmit);
        desk.answer(c.answer, c.tick);
        EXPECT_EQ(desk.batchInfo().isMarkedToSubmit(), c.submitted);
        EXPECT_EQ(finished.count(), c.submitted ? 1 : 0);
        // A second preferences object on the same file reads what was really written, where
        // desk.defaults could answer from memory.
        VUKUserDefaults reread(desk.defaults.fileName());
        EXPECT_EQ(reread.boolForKey(VUKArbitrateRecordsViewController::SubmitCloseKey), c.submitClose)
            << "written to the preferences file";
        if (c.submitClose) {
            // Only the "cancelled but ticked" case gets here: its set is still open, so a second
            // attempt can show that the stored choice now submits directly.
            EXPECT_EQ(desk.view.navigateNext(), Step::Submitted);
            EXPECT_FALSE(desk.view.openQuestion());
            EXPECT_TRUE(desk.batchInfo().isMarkedToSubmit());
        }
    }
}

TEST(VUKArbitrateRecordsView, ReviewingEveryFieldFollowsThePreference)
{
    ViewDesk desk;
    desk.addMatchedSection(0, {{"Jon", "Ann", "4"}}, {{"John", "Ann", "4"}});
    desk.defaults.setObject(kVUKPreferencesIsReviewMatchingFields, true);
    desk.open();
    // Every record is visited from the first one on.
    EXPECT_EQ(desk.view.model()->currentRecord(), 0);
    EXPECT_TRUE(desk.view.model()->reviewMatchingFields());
    desk.defaults.setObject(kVUKPreferencesIsReviewMatchingFields, false);
    // The preference is read when the content is displayed, so changing it takes effect after
    // another displayContent, without a new view. The start then moves from the header pair to
    // record 1, the first with a differing field.
    desk.view.displayContent();
    EXPECT_EQ(desk.view.model()->currentRecord(), 1);
}

TEST(VUKArbitrateRecordsView, CommandsUseTheDesktopAndFollowTheSelection)
{
    ViewDesk desk;
    desk.addMatchedSection(
        0, {{"Jon", "Ann", "4"}, {"Gray", "Eve", "9"}}, {{"John", "Ann", "4"}, {"Grey", "Eve", "9"}});
    desk.open();
    // Finds an action by its displayed text, looked up by key in the bundle, so the test does not
    // depend on the wording. Returns null when no action has that text.
    const auto command = [&](const char *key) -> QAction * {
        for (QAction *action : desk.view.commands())
            if (action->text() == VUKBundle::text(key))
                return action;
        return nullptr;
    };
    ASSERT_TRUE(command("ArbitrateCut") && command("ArbitratePaste") && command("ArbitrateRevert"));

    // The arbitrator's empty surname: nothing to cut or copy, no clipboard
    // text to paste.
    EXPECT_FALSE(command("ArbitrateCut")->isEnabled());
    EXPECT_FALSE(command("ArbitrateCopy")->isEnabled());
    EXPECT_FALSE(command("ArbitratePaste")->isEnabled());
    EXPECT_FALSE(command("ArbitrateRevert")->isEnabled()) << "only a reviewer reverts";

    desk.view.model()->selectCell(0, Row::KeyerA);
    // Selecting on the model is followed by showGrid before the commands are used, so that grid
    // and actions match the new cell.
    desk.view.showGrid();
    command("ArbitrateCopy")->trigger();
    EXPECT_EQ(desk.desktop.clipboard, QStringLiteral("Jon"));
    EXPECT_FALSE(command("ArbitrateCut")->isEnabled()) << "keyer values are not cut";

    desk.desktop.clipboard = QStringLiteral("Jonas");
    desk.view.model()->selectCell(0, Row::Arbitrator);
    desk.view.showGrid();
    ASSERT_TRUE(command("ArbitratePaste")->isEnabled());
    command("ArbitratePaste")->trigger();
    EXPECT_EQ(desk.cell(0, Row::Arbitrator).toString(), QStringLiteral("Jonas"));
    // The pasted value passes through to the saved file just as a typed one does, and record 1
    // remains shown.
    EXPECT_EQ(desk.storedValue(1, 0), QStringLiteral("Jonas"));

    // The handwriting samples open the palette and move on.
    desk.view.showHandwritingSample();
    EXPECT_EQ(desk.desktop.palettes, 1);
    // The pasted surname settled record 1, so the next open field is "Gray" against "Grey" in
    // record 2.
    EXPECT_EQ(desk.view.model()->currentRecord(), 2);
}

// The grid's keys, pressed with the grid focused on the first record (keyer
// A "Jon, Ann, 4", keyer B "John, Ann, 4"; the surname needs a decision, the
// rest is pre-filled), each checked by what it changed.
TEST(VUKArbitrateRecordsView, KeysRunTheCommandsOnTheSelectedField)
{
    struct Case {
        const char *what;
        // Row 0 is the undecided surname, for keys that make a decision. Row 1 holds the agreed
        // "Ann", so clearing has something to remove and backward moves have a field to return to.
        int row; // the arbitrator's cell selected first
        QKeyCombination key;
        std::function<void(ViewDesk &)> check;
    };
    // The arbitrator's entry of the first record's row, as stored (a
    // decision moves on to the next record).
    const auto arbitrator = [](ViewDesk &desk, int row) {
        // Brings record 1 back into view, so calling this changes the current record. The F8
        // checks must therefore read the position directly. The entry is returned by value and
        // does not depend on the rows shown later.
        desk.view.model()->selectRecord(1);
        return desk.view.model()->rows().at(row).arbitrator;
    };
    const Case cases[] = {
        {"Ctrl+1 takes keyer A's value", 0, Qt::CTRL | Qt::Key_1,
            [](ViewDesk &desk) { EXPECT_EQ(desk.storedValue(1, 0), QStringLiteral("Jon")); }},
        {"Ctrl+2 takes keyer B's value", 0, Qt::CTRL | Qt::Key_2,
            [](ViewDesk &desk) { EXPECT_EQ(desk.storedValue(1, 0), QStringLiteral("John")); }},
        {"Ctrl+Return accepts the empty value as it stands", 0, Qt::CTRL | Qt::Key_Return,
            [&](ViewDesk &desk) { EXPECT_EQ(arbitrator(desk, 0).validationState(), VUKFieldEntry::Overridden); }},
        {"Ctrl+B marks blank", 0, Qt::CTRL | Qt::Key_B,
            [&](ViewDesk &desk) { EXPECT_EQ(arbitrator(desk, 0).markedState(), VUKFieldEntry::MarkedBlank); }},
        {"Ctrl+I marks illegible", 0, Qt::CTRL | Qt::Key_I,
            [&](ViewDesk &desk) { EXPECT_EQ(arbitrator(desk, 0).markedState(), VUKFieldEntry::MarkedIllegible); }},
        {"Delete clears the field", 1, QKeyCombination(Qt::Key_Delete),
            [&](ViewDesk &desk) {
                EXPECT_EQ(arbitrator(desk, 1).value(), QString());
                EXPECT_EQ(arbitrator(desk, 2).value(), QStringLiteral("4")) << "only the selected field";
                EXPECT_EQ(desk.storedValue(1, 1), QString());
            }},
        {"Backspace clears the field", 1, QKeyCombination(Qt::Key_Backspace),
            [&](ViewDesk &desk) { EXPECT_EQ(arbitrator(desk, 1).value(), QString()); }},
        {"Ctrl+Shift+Delete clears the record's column", 1, Qt::CTRL | Qt::SHIFT | Qt::Key_Delete,
            [&](ViewDesk &desk) {
                EXPECT_EQ(arbitrator(desk, 1).value(), QString());
                // Row 2 held the agreed "4" and was not selected, so its clearing tells this key
                // apart from plain Delete.
                EXPECT_EQ(arbitrator(desk, 2).value(), QString());
            }},
        {"F8 goes on to the next field needing attention", 1, QKeyCombination(Qt::Key_F8),
            [](ViewDesk &desk) {
                // The rest of record 1 agrees, so going forward from row 1 skips "4" and lands on
                // record 2's surname.
                EXPECT_EQ(desk.view.model()->currentRecord(), 2);
                EXPECT_EQ(desk.view.model()->selectedRow(), 0);
            }},
        {"Shift+F8 goes back to the previous one", 1, Qt::SHIFT | Qt::Key_F8,
            [](ViewDesk &desk) {
                EXPECT_EQ(desk.view.model()->currentRecord(), 1);
                // The surname of record 1 is still undecided, so it is the nearest field before
                // row 1 that needs attention.
                EXPECT_EQ(desk.view.model()->selectedRow(), 0);
            }},
        {"Ctrl+V pastes what was copied after the field was selected", 1, Qt::CTRL | Qt::Key_V,
            [](ViewDesk &desk) { EXPECT_EQ(desk.storedValue(1, 1), QStringLiteral("Anne")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ViewDesk desk;
        desk.addMatchedSection(
            0, {{"Jon", "Ann", "4"}, {"Gray", "Eve", "9"}}, {{"John", "Ann", "4"}, {"Grey", "Eve", "9"}});
        // Several keys settle record 1 and move on, which would raise the changed-records notice
        // and break the final check that no question is open.
        desk.defaults.setObject(VUKArbitrateRecordsViewController::NoChangeRecShowKey, true);
        desk.open();
        desk.view.model()->selectCell(c.row, Row::Arbitrator);
        desk.view.showGrid();
        // Filled only after showGrid, so Ctrl+V must notice text that arrived after the cell was
        // selected, when paste was still unavailable.
        desk.desktop.clipboard = QStringLiteral("Anne");
        // Shortcuts reach only the focused grid of the active window.
        desk.view.activateWindow();
        ASSERT_TRUE(waitForKeyboardWindow(&desk.view));
        desk.view.fieldsGrid()->setFocus();
        // The combination is split because keyClick takes key and modifiers separately.
        QTest::keyClick(desk.view.fieldsGrid(), c.key.key(), c.key.keyboardModifiers());
        c.check(desk);
        EXPECT_FALSE(desk.view.openQuestion()) << "no question or notice";
    }
}

} // namespace
