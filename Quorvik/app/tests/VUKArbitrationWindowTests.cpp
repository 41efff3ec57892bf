#include "VUKAppTestDoubles.h"
#include "VUKArbitrationSteps.h"
#include "VUKProgramMenus.h"

#include "VUKApplicationController.h"
#include "VUKBundle.h"
#include "VUKFakeWebView.h"
#include "VUKGridView.h"
#include "VUKOpenSet.h"
#include "VUKWindowController.h"

#include "VUKArbitrateModeController.h"
#include "VUKArbitrateRecordsViewController.h"
#include "VUKArbitrationDesk.h"
#include "VUKArbitrationModes.h"
#include "VUKBatchInfo.h"
#include "VUKCConfigManager.h"
#include "VUKDataManager.h"
#include "VUKInputControls.h"
#include "VUKKeyerViewController.h"
#include "VUKLine.h"
#include "VUKMatchRecordsViewController.h"
#include "VUKProgramWindow.h"
#include "VUKSetFormTypeModeController.h"
#include "VUKTable.h"
#include "VUKUserDefaults.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>

namespace {

// The online session as the modes see it: its project help page for a form
// type is "https://wiki.test/<form type>".
class WikiSession : public ScriptedOnlineSession {
public:
    WikiSession() : ScriptedOnlineSession(log) { }
    QString wikiURLForProjectName(const QString &, const QString &docName, const QString &) override
    {
        return QStringLiteral("https://wiki.test/") + docName;
    }
    QStringList log;
};

// The program's main window with preferences of its own, for an arbitration set.
struct ArbitrationWindow {
    void openSet() { VUKOpenArbitrationSet(window->core(), desk, folder); }

    VUKSetFormTypeModeController *formTypes()
    {
        auto *mode = dynamic_cast<VUKSetFormTypeMode *>(window->core().setFormTypeModeController());
        return mode ? mode->controller() : nullptr;
    }
    VUKArbitrateModeController *arbitrate()
    {
        auto *mode = dynamic_cast<VUKArbitrateMode *>(window->core().arbitrateModeController());
        return mode ? mode->controller() : nullptr;
    }

    QTemporaryDir folder;
    VUKUserDefaults defaults{folder.filePath(QStringLiteral("preferences.conf"))};
    WikiSession session;
    VUKArbitrationDesk desk;
    VUKProgramWindow window{session, defaults};
};

TEST(VUKArbitrationWindow, AnArbitrationSetGoesFromItsFormTypesThroughItsRecordsToSubmission)
{
    ArbitrationWindow f;
    ASSERT_NO_FATAL_FAILURE(f.openSet());
    VUKWindowController &window = *f.window;
    window.resize(1200, 800);
    window.show();

    // The form types: both pages taken from the keyers, who agree; the
    // example page comes from the online service.
    ASSERT_EQ(window.selectedTabIdentifier(), QStringLiteral("SetFormTypes"));
    VUKSetFormTypeModeController *formTypes = f.formTypes();
    ASSERT_TRUE(formTypes);
    ASSERT_EQ(formTypes->rows()->rowCount(), 2);
    for (int row : {0, 1}) {
        auto *choice = qobject_cast<QComboBox *>(formTypes->table()->indexWidget(
            formTypes->rows()->index(row, VUKSetFormTypeModeController::ArbitratorColumn)));
        ASSERT_TRUE(choice) << row;
        EXPECT_EQ(choice->currentText(), QStringLiteral("Census")) << row;
    }
    EXPECT_FALSE(formTypes->exampleButton()->isHidden());
    EXPECT_TRUE(window.isTabEnabled(QStringLiteral("Arbitrate")));

    // On to the records: the form types were saved on the way.
    formTypes->nextButton()->click();
    ASSERT_EQ(window.selectedTabIdentifier(), QStringLiteral("Arbitrate"));
    EXPECT_EQ(VUKDataManager(f.desk.arbitratorPath()).docTypeForDocIndex(2), VUKKeyerBatches::DocType);
    VUKArbitrateModeController *arbitrate = f.arbitrate();
    ASSERT_TRUE(arbitrate);
    EXPECT_EQ(arbitrate->tabs()->currentIndex(), VUKArbitrateModeModel::MatchRecords);
    EXPECT_EQ(arbitrate->caption()->text(), QStringLiteral("Census 1 of 2"));
    arbitrate->nextButton()->click();
    ASSERT_EQ(arbitrate->tabs()->currentIndex(), VUKArbitrateModeModel::ArbitrateRecords);

    // The decision: keyer A's surname. The record pair is then settled and
    // the next button leads to page 2 through the window.
    VUKArbitrateRecordsViewController *records = arbitrate->arbitrateRecords();
    ASSERT_EQ(records->model()->currentRecord(), 1);
    ASSERT_EQ(records->model()->selectedRow(), 0);
    const qint64 arbitratorLine = records->model()->record(1)->pair->arbiterLineID;
    records->acceptFieldA();
    EXPECT_EQ(records->model()->rows().at(0).arbitrator.value(), QStringLiteral("Smith"));
    arbitrate->nextButton()->click();
    EXPECT_EQ(window.core().batchInfo().currentDocIndex(), 2);
    EXPECT_EQ(arbitrate->caption()->text(), QStringLiteral("Census 2 of 2"));
    EXPECT_EQ(arbitrate->tabs()->currentIndex(), VUKArbitrateModeModel::MatchRecords);

    // Page 2 holds nothing to decide: its end asks to submit the set, which
    // returns to the image sets.
    arbitrate->nextButton()->click();
    arbitrate->nextButton()->click();
    auto *question = qobject_cast<QMessageBox *>(records->openQuestion());
    ASSERT_TRUE(question);
    question->button(QMessageBox::Ok)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.selectedTabIdentifier(), QStringLiteral("ImageSet"));
    EXPECT_TRUE(window.core().batchInfo().isMarkedToSubmit());
    EXPECT_TRUE(window.core().batchInfo().isCompleteBatch());

    // What was decided is in the arbitrator's file.
    VUKDataManager saved(f.desk.arbitratorPath());
    EXPECT_TRUE(saved.isDocumentComplete(1));
    EXPECT_TRUE(saved.isDocumentComplete(2));
    const VUKTablePtr table = saved.tableForLineId(arbitratorLine);
    ASSERT_TRUE(table);
    EXPECT_EQ(saved.fieldValueWithFieldId(saved.fieldIdForLineId(arbitratorLine, table->tableId(), 0)),
        QStringLiteral("Smith"));
}

// In each mode and step of an arbitration set, each key of the window has
// one holder, and the arbitrator's keys are held by the menus' items.
using ArbitrationProgram = VUKArbitrationSteps;

TEST(VUKArbitrationProgram, EveryKeyHasOneHolderInEveryModeAndStep)
{
    ArbitrationProgram f;
    struct Case {
        const char *step;
        std::function<void(ArbitrationProgram &)> reach;
    };
    const Case cases[] = {
        {"the image sets", [](ArbitrationProgram &p) { ASSERT_NO_FATAL_FAILURE(p.launch()); }},
        {"the form types", [](ArbitrationProgram &p) { ASSERT_NO_FATAL_FAILURE(p.openSet()); }},
        {"the matching", [](ArbitrationProgram &p) { ASSERT_NO_FATAL_FAILURE(p.showMatching()); }},
        {"the records", [](ArbitrationProgram &p) { ASSERT_NO_FATAL_FAILURE(p.showRecords()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.step);
        ASSERT_NO_FATAL_FAILURE(c.reach(f));
        EXPECT_EQ(VUKSharedKeys(f.window()), QStringList());
    }
    // The arbitrator's keys are the menus' now, with their titles, and each
    // command is listed once.
    const QStringList list = f.controller->shortcutKeysText().split(u'\n');
    for (const auto &[name, keys] : {std::pair{"acceptField:", QKeySequence(Qt::CTRL | Qt::Key_Return)},
             std::pair{"acceptFieldA:", QKeySequence(Qt::CTRL | Qt::Key_1)},
             std::pair{"acceptFieldB:", QKeySequence(Qt::CTRL | Qt::Key_2)},
             std::pair{"copy:", QKeySequence(QKeySequence::Copy)},
             std::pair{"goToNextInvalidField:", QKeySequence(Qt::Key_F8)}}) {
        QAction *item = f.controller->action(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(item->shortcut(), keys) << name;
        // Once: the grid's own action of the command adds no line.
        const QString line = keys.toString(QKeySequence::NativeText) + u'\t' + item->text().remove(u'&');
        EXPECT_EQ(list.count(line), 1) << line.toStdString();
    }
    EXPECT_EQ(
        f.controller->action(QStringLiteral("acceptField:"))->text(), VUKBundle::text("MenuArbitrateAcceptField"));
}

// The Edit menu of the arbitrated records offers the grid's commands enabled
// as the selected cell allows (keyer A "Smith", keyer B "Smyth", the
// arbitrator's surname empty), and the grid's context menu is the menus'.
TEST(VUKArbitrationProgram, TheEditMenuOffersTheGridsCommandsEnabledByTheSelectedCell)
{
    ArbitrationProgram f;
    ASSERT_NO_FATAL_FAILURE(f.start());
    ASSERT_NO_FATAL_FAILURE(f.showMatching());
    // Each step's own view has the keys, not the page's zoom buttons.
    QWidget *keyerA = f.arbitrate()->matchRecords()->keyerView(VUKKeyerSide::A);
    EXPECT_TRUE(QTest::qWaitFor([&f, keyerA] { return f.window().focusWidget() == keyerA; }));
    QMenu *edit = f.editMenu();
    ASSERT_NO_FATAL_FAILURE(ArbitrationProgram::open(edit));
    EXPECT_FALSE(f.controller->action(QStringLiteral("acceptFieldA:"))->isEnabled()) << "while matching";
    edit->hide();
    ASSERT_NO_FATAL_FAILURE(f.showRecords());
    QWidget *grid = f.records()->fieldsGrid();
    EXPECT_TRUE(QTest::qWaitFor([&f, grid] { return f.window().focusWidget() == grid; }));

    using Row = VUKArbitrationGridRow;
    struct Case {
        const char *cell;
        int column;
        QString clipboard;
        // cut:, copy:, paste:, clearField:, acceptFieldA:, revertToOriginalValue:
        bool enabled[6];
    };
    const char *const names[6] = {"cut:", "copy:", "paste:", "clearField:", "acceptFieldA:", "revertToOriginalValue:"};
    const Case cases[] = {
        {"the arbitrator's empty surname, text to paste", Row::Arbitrator, QStringLiteral("Smithe"),
            {false, false, true, true, true, false}},
        {"the arbitrator's empty surname, nothing to paste", Row::Arbitrator, QString(),
            {false, false, false, true, true, false}},
        {"keyer A's surname", Row::KeyerA, QStringLiteral("Smithe"), {false, true, false, false, true, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cell);
        ASSERT_NO_FATAL_FAILURE(f.select(0, c.column));
        if (c.clipboard.isNull())
            QApplication::clipboard()->clear();
        else
            QApplication::clipboard()->setText(c.clipboard);
        ASSERT_NO_FATAL_FAILURE(ArbitrationProgram::open(edit));
        for (int i = 0; i < 6; ++i) {
            QAction *item = f.controller->action(QString::fromLatin1(names[i]));
            ASSERT_NE(item, nullptr) << names[i];
            EXPECT_EQ(item->isEnabled(), c.enabled[i]) << names[i];
        }
        edit->hide();
    }

    // The menu key on the grid opens the menus' own context menu.
    ASSERT_NO_FATAL_FAILURE(f.select(0, Row::Arbitrator));
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5), QPoint(5, 5));
    QApplication::sendEvent(f.records()->fieldsGrid(), &request);
    QMenu *menu = f.controller->contextMenu();
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
    EXPECT_TRUE(menu->actions().contains(f.controller->action(QStringLiteral("acceptFieldB:"))));
    EXPECT_TRUE(f.controller->action(QStringLiteral("acceptFieldB:"))->isEnabled());
    menu->hide();
}

// Ctrl+C, Ctrl+V and Ctrl+1 pressed on the grid each run their command once,
// through the menus' item.
TEST(VUKArbitrationProgram, TheGridsKeysRunTheirCommandOnceThroughTheMenus)
{
    ArbitrationProgram f;
    ASSERT_NO_FATAL_FAILURE(f.start());
    ASSERT_NO_FATAL_FAILURE(f.showMatching());
    ASSERT_NO_FATAL_FAILURE(f.showRecords());
    using Row = VUKArbitrationGridRow;
    int gridRuns = 0;
    for (QAction *own : f.records()->commands())
        QObject::connect(own, &QAction::triggered, [&gridRuns] { ++gridRuns; });

    struct Case {
        const char *what;
        const char *name;
        int column;
        QString clipboard;
        QKeyCombination keys;
        QString clipboardAfter;
        QString arbitratorAfter;
    };
    const Case cases[] = {
        {"Ctrl+C copies keyer A's surname", "copy:", Row::KeyerA, QString(), Qt::CTRL | Qt::Key_C,
            QStringLiteral("Smith"), QString()},
        {"Ctrl+V pastes into the arbitrator's surname", "paste:", Row::Arbitrator, QStringLiteral("Smithe"),
            Qt::CTRL | Qt::Key_V, QStringLiteral("Smithe"), QStringLiteral("Smithe")},
        {"Ctrl+1 takes keyer A's surname", "acceptFieldA:", Row::Arbitrator, QString(), Qt::CTRL | Qt::Key_1, QString(),
            QStringLiteral("Smith")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        f.records()->model()->selectRecord(1);
        ASSERT_NO_FATAL_FAILURE(f.select(0, c.column));
        QApplication::clipboard()->setText(c.clipboard);
        QSignalSpy runs(f.controller->action(QString::fromLatin1(c.name)), &QAction::triggered);
        gridRuns = 0;
        f.press(c.keys);
        EXPECT_EQ(runs.count(), 1);
        EXPECT_EQ(gridRuns, 1) << "the command ran once";
        EXPECT_EQ(QApplication::clipboard()->text(), c.clipboardAfter);
        f.records()->model()->selectRecord(1);
        EXPECT_EQ(f.records()->model()->rows().at(0).arbitrator.value(), c.arbitratorAfter);
    }
}

} // namespace
