/*
 * Drives the set-form-type mode and the arbitrate mode through their widgets and checks both what
 * the arbitrator sees and what reaches the set's data. A typical test fills a desk with two
 * keyers' work, hands its parts to a controller with setSources, calls displayContent and only
 * then looks at tables, tabs or panels. Services collects what the modes ask of the world around
 * them, so opened links, prompts and preferences can be read back after a click. The last tests of
 * the modes put the controllers behind their mode objects and watch a recording window instead.
 * Steps inside a test build on one another, because selection, focus and choices carry over.
 */
#include "VUKAnsweringPrompts.h"
#include "VUKArbitrateModeController.h"
#include "VUKArbitrateRecordsViewController.h"
#include "VUKArbitrationDesk.h"
#include "VUKArbitrationHelpView.h"
#include "VUKArbitrationIcons.h"
#include "VUKArbitrationImagePane.h"
#include "VUKArbitrationModes.h"
#include "VUKBundle.h"
#include "VUKFakeWebView.h"
#include "VUKGettingStartedTooltip.h"
#include "VUKGridView.h"
#include "VUKHelpPages.h"
#include "VUKImageFocusedViewController.h"
#include "VUKImageViewer.h"
#include "VUKInputControls.h"
#include "VUKKeyboardWindow.h"
#include "VUKMainWindowControlling.h"
#include "VUKMediaImageViewController.h"
#include "VUKMessageBoxPrompter.h"
#include "VUKRecordingURLOpener.h"
#include "VUKSetFormTypeModeController.h"
#include "VUKTable.h"
#include "VUKTestEvents.h"
#include "VUKTitledSegmentedControl.h"
#include "VUKUserDefaults.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <tuple>

namespace {

// A click on a cell of the set-form-type table, as the arbitrator clicks it.
void clickCell(VUKSetFormTypeModeController &view, int row, int column)
{
    // Table rows count from 0 and images from 1, so row 1 is image 2 in the tests below.
    VUKCellSelectableTableView *table = view.table();
    const QRect cell = table->visualRect(view.rows()->index(row, column));
    // visualRect answers in the viewport's coordinates, so the click goes to the viewport; sent to
    // the table itself it would be off by the headers and the frame.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// What the modes reach outside themselves, recorded: the help views are
// fakes, opened addresses are written down, the preferences live in a
// temporary folder and the wiki answers "https://wiki.test/<form type>".
struct Services {
    // The services keep addresses of this object's members and the lambda keeps `this`, so a
    // Services has to stay where it was built for as long as a mode uses it.
    Services()
    {
        // The caller takes ownership of the view. The plain pointer kept in `views` is for the
        // test to look at, and is good only until the owner deletes the view.
        services.makeWebView = [this] {
            auto view = std::make_unique<VUKFakeWebView>();
            views.append(view.get());
            return view;
        };
        services.opener = &opener;
        services.defaults = &defaults;
        services.wiki = wiki.address();
        services.imageViewer = &viewer;
        services.prompts = &prompter;
    }
    // The order of these members matters. The folder must exist before the preferences take a path
    // in it, and the prompter and the preferences before the viewer that is built from them.
    // Destruction runs the other way, so the folder is removed last.
    QTemporaryDir folder;
    VUKMessageBoxPrompter prompter;
    VUKUserDefaults defaults{folder.filePath(QStringLiteral("preferences.conf"))};
    VUKImageViewer viewer{prompter, defaults};
    VUKRecordingURLOpener opener;
    RecordingWiki wiki;
    // In the order the views were asked for; the tests take the first as the mode's help view.
    QList<VUKFakeWebView *> views;
    VUKArbitrationModeServices services;
};

// The arbitrate mode on a set whose keyers keyed one record each (keyer A
// "Smith, Ann, 4", keyer B `recordB`), not yet shown.
struct ArbitrateMode {
    // By default the two records differ in the surname alone, Smith against Smyth, so there is
    // exactly one field to arbitrate. Tests pass another `recordB` to get full agreement or a pair
    // with nothing in common.
    explicit ArbitrateMode(const QStringList &recordB = {"Smyth", "Ann", "4"})
    {
        // The first argument picks the keyer, 0 for A and 1 for B. The answer lists the new lines'
        // ids, and placeFields needs them later to find the fields again.
        lineA = desk.addSection(0, 0, {{"Smith", "Ann", "4"}}).value(0);
        lineB = desk.addSection(1, 0, {recordB}).value(0);
        mode.setSources(&desk.batchInfo(), &desk.arbitrator(), desk.keyerA(), desk.keyerB(), desk.config());
    }
    // Keyer A keyed every field of the record at `rectA` on the page, keyer B
    // at `rectB`.
    // Each keyer's fields of the pair's record, one below the other from
    // `rectA` and `rectB` on: field n lies at fieldRect(rect, n).
    void placeFields(const QRectF &rectA, const QRectF &rectB)
    {
        for (const auto &[keyer, line, rect] :
            {std::tuple{desk.keyerA(), lineA, rectA}, std::tuple{desk.keyerB(), lineB, rectB}}) {
            // The table is looked up from the keyer's own line, because a field id is made of
            // line, table and column and belongs to that keyer's data.
            const qint64 table = keyer->tableForLineId(line)->tableId();
            for (qint64 column = 0; column < desk.columns().size(); ++column)
                keyer->setRectangleByFieldId(keyer->fieldIdForLineId(line, table, column), fieldRect(rect, column));
        }
    }
    // With a first rectangle of (10, 20, 30, 5), field 1 lies at (10, 60, 30, 5) and field 2 at
    // (10, 100, 30, 5). The step of 40 is far larger than the heights used here, so the rectangles
    // of two fields never overlap.
    static QRectF fieldRect(const QRectF &first, qint64 field) { return first.translated(0, 40.0 * double(field)); }
    qint64 lineA = -1;
    qint64 lineB = -1;
    VUKArbitrationDesk desk;
    Services services;
    // Declared last, so the services exist when the mode is built from them, and the mode is
    // destroyed before the services and the desk it works on.
    VUKArbitrateModeController mode{services.services};
};

// The arbitrator has no form type for image 1, but both keyers chose None there; on image 2 they
// disagree. Choosing for image 2 alone is enough to enable the next button, so displaying the mode
// must have settled image 1 from the keyers' agreement.
TEST(VUKSetFormTypeModeView, NextButtonFollowsTheChoices)
{
    VUKArbitrationDesk desk;
    desk.arbitrator().setDocType(QString(), 1);
    desk.keyerA()->setDocType(QStringLiteral("None"), 1);
    desk.keyerB()->setDocType(QStringLiteral("None"), 1);
    desk.keyerA()->setDocType(QStringLiteral("Other"), 2);
    desk.keyerB()->setDocType(VUKKeyerBatches::DocType, 2);
    Services services;
    VUKSetFormTypeModeController view(services.services);
    view.setSources(&desk.batchInfo(), &desk.arbitrator(), desk.keyerA(), desk.keyerB(), desk.config());
    view.displayContent();
    ASSERT_EQ(view.rows()->rowCount(), 2);
    EXPECT_FALSE(view.nextButton()->isEnabled()) << "image 2 has no form type yet";
    // Keyer A's "Other" differs from keyer B's form type, and the table marks such a cell in red.
    EXPECT_EQ(view.rows()->item(1, VUKSetFormTypeModeController::KeyerAColumn)->foreground().color(), QColor(Qt::red));

    // A click on a keyer's cell takes over that keyer's form type as the arbitrator's.
    clickCell(view, 1, VUKSetFormTypeModeController::KeyerBColumn);
    EXPECT_EQ(desk.arbitrator().docTypeForDocIndex(2), VUKKeyerBatches::DocType);
    EXPECT_TRUE(view.nextButton()->isEnabled());
    // The button names where it leads. Image 2 now has a form type with records, so arbitration
    // follows; once it is "Other" below, neither image has records and the button offers to close
    // the batch.
    EXPECT_EQ(view.nextButton()->text(), VUKBundle::text("NextArbitrate"));

    // The arbitrator's cell holds a combo box as an index widget, so the choice is made there and
    // not in the item.
    auto *choice = qobject_cast<QComboBox *>(
        view.table()->indexWidget(view.rows()->index(1, VUKSetFormTypeModeController::ArbitratorColumn)));
    ASSERT_TRUE(choice);
    // Qt sends textActivated for a choice made by the user, not for one made by code, so setting
    // the current index would not reach the mode. The signal is therefore emitted directly.
    Q_EMIT choice->textActivated(VUKBundle::text("FormTypeOther"));
    EXPECT_EQ(desk.arbitrator().docTypeForDocIndex(2), QStringLiteral("Other"));
    EXPECT_EQ(view.nextButton()->text(), VUKBundle::text("NextCloseBatch"));

    // The row markers are the bundle's images: the chosen row is selected
    // and shows the pencil; only the disagreeing row shows the conflict.
    const auto shows = [&](int row, int column, const char *image) {
        // QIcon has no comparison, but copies of one icon share a cache key. This relies on
        // VUKArbitrationIcon handing out the same icon for the same name. Null icons share the key
        // 0, so without the isNull check an image that failed to load would count as a match.
        const QIcon icon = view.rows()->item(row, column)->icon();
        return !icon.isNull() && icon.cacheKey() == VUKArbitrationIcon(QString::fromLatin1(image)).cacheKey();
    };
    EXPECT_EQ(view.table()->currentIndex().row(), 1);
    EXPECT_TRUE(shows(1, VUKSetFormTypeModeController::SelectionColumn, "Icon_Pencil"));
    EXPECT_TRUE(view.rows()->item(0, VUKSetFormTypeModeController::SelectionColumn)->icon().isNull());
    // The conflict compares the keyers with each other, so it stays after the arbitrator has
    // decided.
    EXPECT_TRUE(shows(1, VUKSetFormTypeModeController::MismatchColumn, "Icon_Arbitration_Conflict"));
    EXPECT_TRUE(view.rows()->item(0, VUKSetFormTypeModeController::MismatchColumn)->icon().isNull());

    // Leaving image 2, where keyer B's form type was not kept.
    view.table()->setCurrentIndex(view.rows()->index(1, 0));
    // Leaving a row is what compares the arbitrator's choice with the keyers', so the rejection
    // can be read only after the selection has moved on.
    view.table()->setCurrentIndex(view.rows()->index(0, 0));
    // The bundle's text has a %@ where the keyer's name goes. Keyer B is named because the
    // arbitrator's "Other" is what keyer A chose.
    EXPECT_EQ(view.lastRejection(),
        VUKBundle::text("RejectionKeyer").replace(QStringLiteral("%@"), VUKBundle::text("KeyerB")));
}

// The set-form-type mode on a set whose keyers disagree on image 2 ("None"
// against "Other"), not yet shown.
struct FormTypesMode : VUKArbitrationDesk {
    // The desk is the base class, so it is complete before `view` is built and outlives it. Image
    // 1 keeps the desk's own form types, which leaves image 2 as the open question.
    FormTypesMode()
    {
        keyerA()->setDocType(QStringLiteral("None"), 2);
        keyerB()->setDocType(QStringLiteral("Other"), 2);
        view.setSources(&batchInfo(), &arbitrator(), keyerA(), keyerB(), config());
    }
    Services services;
    VUKSetFormTypeModeController view{services.services};
};

// The keyboard alone: the images' rows have the keys when the mode shows,
// Return on a row opens its form-type choice, the arrows and Return choose
// in it, and the arrows then go on through the images.
TEST(VUKSetFormTypeModeView, AFormTypeIsChosenWithTheArrowsAndReturn)
{
    FormTypesMode mode;
    VUKArbitrationDesk &desk = mode;
    VUKSetFormTypeModeController &view = mode.view;
    view.resize(900, 500);
    view.show();
    view.activateWindow();
    // A widget has the focus only while its window is active. The test waits for that before
    // displayContent, which is expected to give the keys to the table.
    ASSERT_TRUE(waitForKeyboardWindow(&view));
    view.displayContent();
    VUKCellSelectableTableView *table = view.table();
    ASSERT_TRUE(QTest::qWaitFor([table] { return table->hasFocus(); })) << "the page's tools have the keys";

    QTest::keyClick(table, Qt::Key_Down);
    ASSERT_EQ(table->currentIndex().row(), 1);
    // The combo box is fetched before Return is pressed, so that its list can be watched while it
    // opens.
    auto *choice = qobject_cast<QComboBox *>(
        table->indexWidget(view.rows()->index(1, VUKSetFormTypeModeController::ArbitratorColumn)));
    ASSERT_TRUE(choice);
    QTest::keyClick(table, Qt::Key_Return);
    QWidget *list = choice->view();
    // The list may appear only after the key event has returned, so the test polls for it while
    // events run.
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); })) << "Return opened no choice";
    // findText answers -1 for an unknown text. The loop below would then end at once and Return
    // would take whatever entry happens to be current, so the row is checked first.
    const int other = choice->findText(VUKBundle::text("FormTypeOther"));
    ASSERT_GE(other, 0);
    // The list may open on any entry at or above the wanted one, so the number of key presses is
    // not fixed; the loop goes down until the entry is current.
    while (choice->view()->currentIndex().row() < other)
        QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(desk.arbitrator().docTypeForDocIndex(2), QStringLiteral("Other"));
    // If the combo box kept the focus, arrow keys pressed by the arbitrator would change the form
    // type instead of moving to another image.
    ASSERT_TRUE(QTest::qWaitFor([table] { return table->hasFocus(); })) << "the table did not get the keyboard back";
    // Up and Down go on through the images whichever cell is current, and
    // leave every choice as it was.
    const QString first = desk.arbitrator().docTypeForDocIndex(1);
    // Two steps to the right move the current cell to another column while the row stays 1; Up
    // must still lead to row 0.
    QTest::keyClick(table, Qt::Key_Right);
    QTest::keyClick(table, Qt::Key_Right);
    QTest::keyClick(table, Qt::Key_Up);
    EXPECT_EQ(table->currentIndex().row(), 0);
    // Sent to whichever widget has the focus, as a real key press would be. Had a combo box taken
    // the focus on the way, the row would not move or a form type would change, and the checks
    // below would show it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(table->currentIndex().row(), 1);
    EXPECT_EQ(desk.arbitrator().docTypeForDocIndex(1), first);
    EXPECT_EQ(desk.arbitrator().docTypeForDocIndex(2), QStringLiteral("Other"));
}

// An image of form type None has no records to match or arbitrate, so the tabs are disabled. The
// document also has to be stored as complete by displayContent alone, since the arbitrator has no
// step left to take in it.
TEST(VUKArbitrateModeView, DocumentWithoutDataDisablesTheSteps)
{
    VUKArbitrationDesk desk;
    desk.arbitrator().setDocType(QStringLiteral("None"), 1);
    Services services;
    VUKArbitrateModeController mode(services.services);
    mode.setSources(&desk.batchInfo(), &desk.arbitrator(), desk.keyerA(), desk.keyerB(), desk.config());
    mode.displayContent();
    EXPECT_EQ(mode.lastNoDataKey(), QStringLiteral("NoData"));
    EXPECT_FALSE(mode.tabs()->isEnabled());
    EXPECT_TRUE(desk.savedArbitrator()->isDocumentComplete(1));
}

// The set has two documents. The same notice leads on from document 1, but on document 2 there is
// nothing to go on to, so its Ok submits the set.
TEST(VUKArbitrateModeView, OkOnADocumentWithoutDataMovesOnOrOnTheLastOneSubmits)
{
    for (const qint64 doc : {1, 2}) {
        SCOPED_TRACE(doc == 1 ? "first document: on to the next" : "last document: the set is submitted");
        // A fresh desk for each pass keeps the first pass's completed document from counting in
        // the second.
        VUKArbitrationDesk desk;
        desk.arbitrator().setDocType(QStringLiteral("None"), doc);
        Services services;
        VUKArbitrateModeController mode(services.services);
        mode.setSources(&desk.batchInfo(), &desk.arbitrator(), desk.keyerA(), desk.keyerB(), desk.config());
        // The current document has to be set before displayContent, which puts up the notice for
        // whichever document is current.
        desk.batchInfo().setCurrentDocIndex(doc);
        QList<QString> asked;
        // Both signals write to one list, so the comparison below also fails if the wrong signal
        // comes as well or the right one comes twice.
        QObject::connect(&mode, &VUKArbitrateModeController::nextDocumentRequested, [&] { asked.append("next"); });
        QObject::connect(&mode, &VUKArbitrateModeController::setSubmitted, [&] { asked.append("submitted"); });
        mode.displayContent();
        EXPECT_EQ(mode.lastNoDataKey(), doc == 1 ? QStringLiteral("NoData") : QStringLiteral("NoDataSubmit"));
        // displayContent has already returned while the notice is open, so the box does not block.
        // It is found as a child of the mode, and its Ok button is what sets off the move.
        auto *box = mode.findChild<QMessageBox *>();
        ASSERT_TRUE(box);
        box->button(QMessageBox::Ok)->click();
        EXPECT_EQ(asked, QList<QString>{doc == 1 ? QStringLiteral("next") : QStringLiteral("submitted")});
        // Ok on document 1 must leave both marks unset; only the last document may mark the set as
        // complete and to be submitted.
        EXPECT_EQ(desk.batchInfo().isMarkedToSubmit(), doc == 2);
        EXPECT_EQ(desk.batchInfo().isCompleteBatch(), doc == 2);
    }
}

// The two steps are tabs of one page, and navigateNext goes from one to the other within the same
// document.
TEST(VUKArbitrateModeView, NextMovesFromMatchingToRecords)
{
    ArbitrateMode f;
    auto &mode = f.mode;
    mode.displayContent();
    EXPECT_EQ(mode.tabs()->currentIndex(), VUKArbitrateModeModel::MatchRecords);
    // The button's text names the step it leads to, so it is read before moving on.
    EXPECT_EQ(mode.nextButton()->text(), VUKBundle::text("NextArbitrateRecord"));
    // The caption joins the form type with the document's place in the set.
    EXPECT_EQ(mode.caption()->text(), QStringLiteral("Census 1 of 2"));
    mode.navigateNext();
    EXPECT_EQ(mode.tabs()->currentIndex(), VUKArbitrateModeModel::ArbitrateRecords);
    // The matching made one section of one pair; the records step lists it
    // with its header pair.
    EXPECT_EQ(mode.arbitrateRecords()->model()->recordCount(), 2);
}

TEST(VUKArbitrateModeView, ShowsThePageAndOpensAnyImageInTheViewer)
{
    ArbitrateMode f;
    auto &mode = f.mode;
    mode.displayContent();
    VUKArbitrationImagePane *pane = mode.imagePane();
    // Only the file name is compared, because the folder depends on where the desk keeps its
    // images.
    EXPECT_TRUE(pane->media()->mediaURL().toLocalFile().endsWith(QStringLiteral("/p1.jpg")));
    EXPECT_EQ(pane->imagePopUp()->count(), 3) << "a title and one entry per image";
    // The title takes entry 0, so image n sits at entry n, and activating entry 2 below asks for
    // image 2.
    EXPECT_EQ(pane->imagePopUp()->itemText(2), QStringLiteral("Image 2 of 2"));
    EXPECT_EQ(pane->media()->modeType(), VUKMediaImageViewController::MatchRecordsMode);
    // The pop-up's entry opens its image in the image viewer the mode was given.
    Q_EMIT pane->imagePopUp()->activated(2);
    EXPECT_TRUE(f.services.viewer.isVisible()) << "the image viewer did not open";
    // The viewer is given both images of the set and not just the chosen one, so the arbitrator
    // can go on to the other from there.
    EXPECT_EQ(f.services.viewer.imageUrls().size(), 2);

    // One image pane serves both steps; changing the step changes its mode type and does not
    // replace it.
    mode.selectStep(VUKArbitrateModeModel::ArbitrateRecords);
    EXPECT_EQ(pane->media()->modeType(), VUKMediaImageViewController::ArbitrateRecordsMode);
    // The viewer is a window of its own that belongs to the services, so it would stay open unless
    // hideContent closes it.
    mode.hideContent();
    EXPECT_FALSE(f.services.viewer.isVisible()) << "leaving the mode left the image viewer open";
}

// The arbitrator sees where the selected field lies on the page: keyer A's
// rectangle at first, keyer B's once B's segment is chosen, with the keys as
// with the mouse. The segments sit whole in the page's tool strip of a
// 1366 x 768 screen, and wait while the records are matched.
TEST(VUKArbitrateModeView, TheRecordHighlightsMarkTheSelectedFieldOnThePage)
{
    ArbitrateMode f;
    // The two rectangles differ in position and size, so the highlight found later shows without
    // doubt which keyer it came from.
    const QRectF rectA(10, 20, 30, 5), rectB(12, 22, 28, 6);
    f.placeFields(rectA, rectB);
    auto &mode = f.mode;
    mode.resize(1366, 740);
    mode.show();
    mode.displayContent();
    VUKMediaImageViewController *media = mode.imagePane()->media();
    VUKImageFocusedViewController *highlight = mode.imagePane()->highlight();
    VUKTitledSegmentedControl *segments = media->recordHighlightsButton();
    // findChildren lists the buttons in the order they were added: index 0 is keyer A's and index
    // 1 keyer B's, which the tooltips below confirm.
    const QList<QToolButton *> keyers = segments->findChildren<QToolButton *>();
    ASSERT_EQ(keyers.size(), 2);
    EXPECT_TRUE(segments->isVisible()) << "the page's tool strip lacks the record highlights";
    EXPECT_FALSE(keyers[0]->isEnabled() || keyers[1]->isEnabled()) << "keyers chosen while matching";
    EXPECT_EQ(keyers[0]->toolTip(), VUKBundle::text("HighlightAToolTip"));
    EXPECT_EQ(keyers[1]->toolTip(), VUKBundle::text("HighlightBToolTip"));
    // Only direct children are tools of the strip; deeper ones are their parts. Each is mapped
    // into the view that would clip it, and hidden tools pass because they take up no room.
    for (QWidget *tool : media->toolsView()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QRect place(tool->mapTo(media->view(), QPoint()), tool->size());
        EXPECT_TRUE(tool->isHidden() || media->view()->rect().contains(place))
            << tool->metaObject()->className() << " is cut off the strip";
    }
    const QString title = VUKBundle::text("lblHighlights");
    EXPECT_EQ(segments->title(), title);
    // A title squeezed into less room than its text needs would give a narrower rectangle than the
    // font's advance for it; one pixel of slack is allowed.
    EXPECT_GE(segments->titleRect().width(), segments->fontMetrics().horizontalAdvance(title) - 1);
    EXPECT_TRUE(segments->rect().contains(segments->titleRect())) << "the title is cut off";

    mode.selectStep(VUKArbitrateModeModel::ArbitrateRecords);
    VUKGridView *grid = mode.arbitrateRecords()->fieldsGrid();
    // The records are built behind a wait sheet; then the grid has the keys.
    mode.activateWindow();
    ASSERT_TRUE(waitForKeyboardWindow(&mode));
    ASSERT_TRUE(serveEventsUntil([&] { return grid->hasFocus(); }));
    // The next button leads to the keyers' first difference, in record 001;
    // a click selects another field of it (a click on the selected one edits
    // it).
    mode.nextButton()->click();
    // The grid has one row per column of the record, so a row number can be used as the field
    // number in fieldRect.
    ASSERT_EQ(grid->model()->rowCount(), f.desk.columns().size());
    const int first = mode.arbitrateRecords()->model()->selectedRow();
    // fieldRect would give a rectangle for -1 too, at y = 20 - 40 = -20, so the row is checked
    // before it is used.
    ASSERT_GE(first, 0);
    EXPECT_TRUE(highlight->isHighLightEnabled()) << "the field Next selected is not marked on the page";
    EXPECT_EQ(highlight->highLightRect(), f.fieldRect(rectA, first));
    // Picks a field that is not yet selected. The keyers differ in the surname, so `first` is 0
    // and `field` is 1, and keyer A's rectangle is expected at (10, 60, 30, 5).
    const int field = first == 0 ? 1 : 0;
    const QRect cell = grid->visualRect(grid->model()->index(field, VUKArbitrationGridRow::Arbitrator));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(mode.arbitrateRecords()->model()->selectedRow(), field);
    EXPECT_TRUE(highlight->isHighLightEnabled());
    EXPECT_EQ(highlight->highLightRect(), f.fieldRect(rectA, field)) << "the page does not show keyer A's rectangle";

    // Tab goes from the strip's last button to keyer A's segment, then B's;
    // Space chooses B.
    media->guidesButton()->setFocus(Qt::TabFocusReason);
    // keyClick sends the key to the widget it is given, so the focus is checked between the keys;
    // otherwise the chain could pass without Tab leading anywhere.
    QTest::keyClick(media->guidesButton(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), keyers[0]);
    QTest::keyClick(keyers[0], Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), keyers[1]);
    QTest::keyClick(keyers[1], Qt::Key_Space);
    // Keyer B's segment has the type 2 although its button is at index 1.
    EXPECT_EQ(media->recordHighlightsType(), 2);
    // The selected field stays and only the keyer changes: for field 1 the rectangle goes from
    // (10, 60, 30, 5) to (12, 62, 28, 6).
    EXPECT_EQ(highlight->highLightRect(), f.fieldRect(rectB, field))
        << "choosing keyer B left the highlight on A's rectangle";

    // The highlight follows a field chosen with the keys.
    grid->setFocus(Qt::OtherFocusReason);
    // From field 1 the Up key leads back to field 0; had the first difference been in field 1,
    // Down would lead back to it from field 0. A difference in a later field could not be reached
    // with one key, and the next assertion would stop the test.
    QTest::keyClick(grid, field == 0 ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(mode.arbitrateRecords()->model()->selectedRow(), first);
    EXPECT_EQ(highlight->highLightRect(), f.fieldRect(rectB, first)) << "the highlight stayed on the field left";
}

// Selecting a row is enough to change both the page shown and the set's current document, with no
// button in between.
TEST(VUKSetFormTypeModeView, ShowsTheSelectedImage)
{
    VUKArbitrationDesk desk;
    Services services;
    VUKSetFormTypeModeController view(services.services);
    view.setSources(&desk.batchInfo(), &desk.arbitrator(), desk.keyerA(), desk.keyerB(), desk.config());
    view.displayContent();
    VUKArbitrationImagePane *pane = view.imagePane();
    EXPECT_EQ(pane->media()->modeType(), VUKMediaImageViewController::SetFormTypeMode);
    EXPECT_TRUE(pane->media()->mediaURL().toLocalFile().endsWith(QStringLiteral("/p1.jpg")));
    view.table()->setCurrentIndex(view.rows()->index(1, VUKSetFormTypeModeController::ImageColumn));
    EXPECT_TRUE(pane->media()->mediaURL().toLocalFile().endsWith(QStringLiteral("/p2.jpg")));
    // The batch counts documents from 1, so row 1 makes document 2 the current one.
    EXPECT_EQ(desk.batchInfo().currentDocIndex(), 2);
    EXPECT_EQ(pane->imagePopUp()->count(), 3);
}

TEST(VUKArbitrateModeView, HelpPanelWarnsWhileMatchingAndHelpsWhileArbitrating)
{
    // Keyer B's record equals keyer A's, so there is nothing to warn about while matching.
    ArbitrateMode f({"Smith", "Ann", "4"});
    auto &mode = f.mode;
    auto &services = f.services;
    // The help view is made together with the mode, before anything is displayed, and both steps
    // use that one view.
    ASSERT_EQ(services.views.size(), 1);
    VUKFakeWebView *web = services.views.first();
    EXPECT_FALSE(web->javaScriptEnabled);
    EXPECT_GT(web->fontSize, 0);

    mode.displayContent();
    EXPECT_TRUE(mode.helpPanel()->isHidden()) << "the keyers' records agree";
    // Two buttons take turns with the step: restoring belongs to the matching and the example to
    // the arbitrating.
    EXPECT_FALSE(mode.restoreButton()->isHidden());
    EXPECT_TRUE(mode.seeExampleButton()->isHidden());

    mode.selectStep(VUKArbitrateModeModel::ArbitrateRecords);
    EXPECT_FALSE(mode.helpPanel()->isHidden());
    EXPECT_EQ(mode.helpTitle()->text(), VUKBundle::text("ArbitrateModeFieldHelp"));
    EXPECT_TRUE(mode.restoreButton()->isHidden());
    EXPECT_FALSE(mode.seeExampleButton()->isHidden());
    mode.seeExampleButton()->click();
    EXPECT_EQ(services.opener.opened, (QList<QUrl>{QUrl(QStringLiteral("https://wiki.test/Census"))}));

    // Links in the help leave for the browser only as web addresses; nothing
    // but the help page itself loads in place.
    EXPECT_FALSE(
        web->navigate(QUrl(QStringLiteral("https://example.org/a")), VUKWebLinkPolicy::Navigation::LinkClicked));
    // The link is refused in place but handed to the opener, whose list grows from the example's
    // one address to two.
    EXPECT_EQ(services.opener.opened.size(), 2);
    // A clicked address that is not a web address is neither loaded nor handed on.
    EXPECT_FALSE(web->navigate(QUrl(QStringLiteral("file:///etc/passwd")), VUKWebLinkPolicy::Navigation::LinkClicked));
    // A web address that starts loading without a click is dropped as well, so a page cannot open
    // the browser by itself and the count stays at two.
    EXPECT_FALSE(web->navigate(QUrl(QStringLiteral("https://example.org/b")), VUKWebLinkPolicy::Navigation::Other));
    EXPECT_EQ(services.opener.opened.size(), 2);
    EXPECT_TRUE(web->navigate(web->url(), VUKWebLinkPolicy::Navigation::Other));
}

// "Jones, Bob, 71" agrees with "Smith, Ann, 4" in no field, so the pairing itself is in doubt and
// the warning shows already in the matching step.
TEST(VUKArbitrateModeView, MismatchedPairingShowsTheWarning)
{
    ArbitrateMode f({"Jones", "Bob", "71"});
    auto &mode = f.mode;
    auto &services = f.services;
    mode.displayContent();
    EXPECT_FALSE(mode.helpPanel()->isHidden());
    EXPECT_EQ(mode.helpTitle()->text(), VUKBundle::text("Warning"));
    // The help text can be read back from the address the view was given, so the test needs no web
    // engine to see what is shown.
    EXPECT_EQ(helpPageHtml(services.views.first()->url()), VUKBundle::text("MatchRecordsLabelInformation"));
}

TEST(VUKSetFormTypeModeView, FormTypePanelAndExample)
{
    VUKArbitrationDesk desk;
    // Image 1 keeps the desk's form type, whose description comes from the set's configuration.
    // None on image 2 takes its text from the bundle instead, as the second half checks.
    desk.config()->setDocumentTypeDescription(VUKKeyerBatches::DocType, QStringLiteral("One line per person"));
    desk.keyerA()->setDocType(QStringLiteral("None"), 2);
    desk.keyerB()->setDocType(QStringLiteral("None"), 2);
    Services services;
    VUKSetFormTypeModeController view(services.services);
    view.setSources(&desk.batchInfo(), &desk.arbitrator(), desk.keyerA(), desk.keyerB(), desk.config());
    view.displayContent();
    // The same view is used for both images; selecting another row only changes its page, so the
    // pointer can be kept.
    VUKFakeWebView *web = services.views.first();
    EXPECT_EQ(view.formTypeLabel()->text(), VUKKeyerBatches::DocType);
    EXPECT_EQ(helpPageHtml(web->url()), QStringLiteral("One line per person"));
    EXPECT_FALSE(view.exampleButton()->isHidden());
    view.exampleButton()->click();
    EXPECT_EQ(services.opener.opened, (QList<QUrl>{QUrl(QStringLiteral("https://wiki.test/Census"))}));

    view.table()->setCurrentIndex(view.rows()->index(1, VUKSetFormTypeModeController::ImageColumn));
    EXPECT_EQ(view.formTypeLabel()->text(), VUKBundle::text("FormTypeNone"));
    EXPECT_EQ(helpPageHtml(web->url()), VUKBundle::text("DescNone"));
    EXPECT_TRUE(view.exampleButton()->isHidden()) << "no example for an image without records";
}

TEST(VUKSetFormTypeModeView, RejectionNoticeCanBeSilenced)
{
    VUKArbitrationDesk desk;
    // The arbitrator sides with keyer B on image 1, so it is keyer A's form type that is turned
    // down when the row is left.
    desk.arbitrator().setDocType(QStringLiteral("Other"), 1);
    desk.keyerB()->setDocType(QStringLiteral("Other"), 1);
    Services services;
    VUKSetFormTypeModeController view(services.services);
    view.setSources(&desk.batchInfo(), &desk.arbitrator(), desk.keyerA(), desk.keyerB(), desk.config());
    view.displayContent();

    view.table()->setCurrentIndex(view.rows()->index(1, 0));
    // The notice does not block the call that moved the selection; it stays open as a child of the
    // view and can be answered afterwards.
    auto *box = view.findChild<QMessageBox *>();
    ASSERT_TRUE(box) << "keyer A's form type was not kept";
    EXPECT_EQ(box->informativeText(), view.lastRejection());
    ASSERT_TRUE(box->checkBox());
    box->checkBox()->setChecked(true);
    box->button(QMessageBox::Ok)->click();
    // Lets work queued by the answer run before the preference is read.
    QApplication::processEvents();
    EXPECT_TRUE(services.defaults.boolForKey(VUKSetFormTypeModeController::DontShowRejectionKey));

    // A closed box may still exist as a child of the view and would be found again at the end.
    // Deleting a null pointer does nothing in C++, so this also holds if the box is already gone.
    delete view.findChild<QMessageBox *>();
    // Both rows are left once more, among them row 0 with keyer A's rejected form type, so the
    // notice has every occasion to return.
    view.table()->setCurrentIndex(view.rows()->index(0, 0));
    view.table()->setCurrentIndex(view.rows()->index(1, 0));
    view.table()->setCurrentIndex(view.rows()->index(0, 0));
    EXPECT_FALSE(view.findChild<QMessageBox *>()) << "silenced";
}

TEST(VUKSetFormTypeModeView, TheRejectionNoticeIsSilencedOnlyByItsTickedBox)
{
    // `fault` is the message printed when a case fails, `ticked` is how the prompt's box is
    // answered, and `silenced` is what the preference has to say afterwards.
    struct Case {
        const char *fault;
        bool ticked;
        bool silenced;
    };
    const Case cases[] = {
        {"a ticked box is not kept", true, true},
        {"an unticked box silences the notice", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        VUKArbitrationDesk desk;
        desk.arbitrator().setDocType(QStringLiteral("Other"), 1);
        desk.keyerB()->setDocType(QStringLiteral("Other"), 1);
        // New for each case, because the preference stored by the ticked case would silence the
        // unticked one.
        Services services;
        VUKAnsweringPrompts prompts;
        prompts.suppress = c.ticked;
        // Replaces the message boxes before the view is built from these services. The notice is
        // then answered during the change of selection, so the results can be checked at once.
        services.services.prompts = &prompts;
        VUKSetFormTypeModeController view(services.services);
        view.setSources(&desk.batchInfo(), &desk.arbitrator(), desk.keyerA(), desk.keyerB(), desk.config());
        view.displayContent();

        view.table()->setCurrentIndex(view.rows()->index(1, 0));
        ASSERT_EQ(prompts.asked.size(), 1) << "keyer A's form type was not kept";
        EXPECT_EQ(prompts.asked.first().informativeText, view.lastRejection());
        EXPECT_TRUE(prompts.asked.first().suppressionBox);
        EXPECT_FALSE(view.findChild<QMessageBox *>()) << "the notice went past the prompts";
        EXPECT_EQ(services.defaults.boolForKey(VUKSetFormTypeModeController::DontShowRejectionKey), c.silenced);
        // Leaving the first row again asks again unless silenced.
        view.table()->setCurrentIndex(view.rows()->index(0, 0));
        // Going back to row 0 leaves row 1, which might ask something of its own, so the count is
        // taken only now. If nothing was asked there, the unticked case goes from 1 to 2 and the
        // ticked one stays at 1.
        const qsizetype before = prompts.asked.size();
        view.table()->setCurrentIndex(view.rows()->index(1, 0));
        EXPECT_EQ(prompts.asked.size(), before + (c.silenced ? 0 : 1));
    }
}

TEST(VUKArbitrateModeView, MenuCommandsAndTipsFollowTheStep)
{
    const QString next = QStringLiteral("navigateNext:"), restore = QStringLiteral("restore:");
    Services services;
    // A controller without setSources has no document to move through, so the command is disabled
    // rather than failing.
    EXPECT_FALSE(VUKArbitrateModeController(services.services).isMenuItemEnabled(next)) << "no set";

    ArbitrateMode f;
    auto &mode = f.mode;
    // Which commands the mode answers to does not depend on the display and can be asked before
    // it; whether a command is enabled depends on the step.
    EXPECT_TRUE(mode.handlesMenuCommand(restore));
    EXPECT_FALSE(mode.handlesMenuCommand(QStringLiteral("showChooseBatchType:")));
    mode.displayContent();
    EXPECT_TRUE(mode.isMenuItemEnabled(next));
    EXPECT_EQ(mode.menuItemTitleKey(next), QStringLiteral("ArbitrateRecordsMenuItem"));
    EXPECT_TRUE(mode.isMenuItemEnabled(restore));
    // A tip is acceptable only in the step it explains, so the two change places once the step
    // does.
    EXPECT_TRUE(mode.matchRecordsTip()->isAcceptable());
    EXPECT_FALSE(mode.arbitrateTip()->isAcceptable());

    // The menu command takes the same way as the next button, from the matching step to the
    // records.
    mode.perform(next);
    EXPECT_EQ(mode.tabs()->currentIndex(), VUKArbitrateModeModel::ArbitrateRecords);
    EXPECT_FALSE(mode.isMenuItemEnabled(restore)) << "no restoring while arbitrating";
    EXPECT_NE(mode.menuItemTitleKey(next), QStringLiteral("ArbitrateRecordsMenuItem"));
    EXPECT_FALSE(mode.matchRecordsTip()->isAcceptable());
    for (VUKGettingStartedTooltip *tip : {mode.arbitrateTip(), mode.navigateTip(), mode.highlightsTip()})
        EXPECT_TRUE(tip->isAcceptable());
}

TEST(VUKSetFormTypeModeView, NextMenuCommandWaitsForEveryFormType)
{
    FormTypesMode mode;
    VUKArbitrationDesk &desk = mode;
    VUKSetFormTypeModeController &view = mode.view;
    view.displayContent();
    QList<int> modes;
    // The signal carries the mode to go to. Collecting the values shows both that nothing was sent
    // too early and that it was sent once.
    QObject::connect(&view, &VUKSetFormTypeModeController::nextModeSelected, [&](int mode) { modes.append(mode); });
    const QString next = QStringLiteral("navigateNext:");
    EXPECT_FALSE(view.isMenuItemEnabled(next)) << "image 2 has no form type";
    EXPECT_EQ(view.menuItemTitleKey(next), QStringLiteral("ArbitrateMenuItem"));
    view.perform(next);
    EXPECT_TRUE(modes.isEmpty()) << "a disabled command does nothing";

    clickCell(view, 1, VUKSetFormTypeModeController::KeyerAColumn);
    EXPECT_TRUE(view.isMenuItemEnabled(next));
    view.perform(next);
    // Image 1 still has a form type with records, so arbitration follows even though image 2 was
    // settled as None.
    EXPECT_EQ(modes, QList<int>{VUKSetFormTypeModel::Arbitrate});
    // The click had moved the selection to image 2; going on puts the set back on document 1,
    // where the records are.
    EXPECT_EQ(desk.batchInfo().currentDocIndex(), 1);
}

// The main window as the modes reach it, registered while it lives.
struct RecordingWindow : VUKMainWindowControlling {
    std::int32_t nextMode() const override { return next; }
    void setNextMode(std::int32_t mode) override { next = mode; }
    // Writes down the mode set last, so the list also shows the order of calls: without
    // setNextMode before it, -1 would be recorded.
    void selectNextTab() override { shown.append(next); }
    void selectNextDocument() override { documents.append(true); }
    void selectPrevDocument() override { documents.append(false); }
    // Not recorded, because no test here reads it.
    void openBatchForKeyingWithRole(std::int32_t) override { }
    void enableArbitrateMode(bool enable) override { arbitrateEnabled = enable; }
    QWidget *mainWindow() const override { return nullptr; }
    std::int32_t next = -1;
    QList<std::int32_t> shown;
    // The documents asked for: true for the next, false for the previous.
    QList<bool> documents;
    bool arbitrateEnabled = false;
};

TEST(VUKArbitrationModes, SetFormTypeModeDrivesTheWindow)
{
    VUKArbitrationDesk desk;
    // Cleared so that image 1 has to get its form type from the keyers, who agree on it; image 2
    // is left open by their disagreement.
    desk.arbitrator().setDocType(QString(), 1);
    desk.keyerA()->setDocType(QStringLiteral("Other"), 2);
    desk.keyerB()->setDocType(QStringLiteral("None"), 2);
    RecordingWindow window;
    Services services;
    VUKSetFormTypeMode mode({&desk.batchInfo(), &desk.arbitrator(), desk.keyerA(), desk.keyerB(), desk.config()},
        window, services.services);
    // Before displayContent the mode takes no commands, so a mode that is not in view cannot act
    // on the menu.
    EXPECT_FALSE(mode.handlesMenuCommand(QStringLiteral("navigateNext:"))) << "not shown yet";
    mode.displayContent();
    // The page the window would show is the controller itself, so a click in its table counts as
    // one in the window.
    EXPECT_EQ(mode.view(), mode.controller());
    EXPECT_FALSE(window.arbitrateEnabled) << "image 2 has no form type yet";
    EXPECT_FALSE(mode.isMenuItemEnabled(QStringLiteral("navigateNext:")));

    // Taking None for image 2 settles the last open form type, and the window hears of it during
    // the click.
    clickCell(*mode.controller(), 1, VUKSetFormTypeModeController::KeyerBColumn);
    EXPECT_TRUE(window.arbitrateEnabled) << "every image has a form type and image 1 has records to arbitrate";
    mode.perform(QStringLiteral("navigateNext:"));
    EXPECT_EQ(window.shown, QList<std::int32_t>{VUKMainWindowControlling::ArbitrateMode});
    mode.hideContent();
}

TEST(VUKArbitrationModes, ArbitrateModeAnswersTheDocumentNavigation)
{
    VUKArbitrationDesk desk;
    desk.addSection(0, 0, {{"Smith", "Ann", "4"}});
    desk.addSection(1, 0, {{"Smyth", "Ann", "4"}});
    Services services;
    RecordingWindow window;
    VUKArbitrateMode mode({&desk.batchInfo(), &desk.arbitrator(), desk.keyerA(), desk.keyerB(), desk.config()}, window,
        services.services);
    // The mode is its own navigation, so the document commands and the menu commands meet in one
    // object.
    ASSERT_EQ(mode.navigation(), &mode);
    mode.displayContent();
    EXPECT_TRUE(mode.canNavigateForward());
    EXPECT_FALSE(mode.canNavigateBackvard()) << "on the first document";
    // The previous and next image buttons move through the set as the window's document commands do.
    Q_EMIT mode.controller()->nextDocumentRequested();
    Q_EMIT mode.controller()->previousDocumentRequested();
    // The window only notes the requests and moves nothing, so the set is still on its first
    // document and in the matching step, where restoring is allowed.
    EXPECT_EQ(window.documents, (QList<bool>{true, false}));
    EXPECT_TRUE(mode.isMenuItemEnabled(QStringLiteral("restore:")));
}

// Drags a split view's divider so that it starts at `position`.
void dragDivider(QSplitter *split, int position)
{
    // QSplitter has a handle before each pane, and the one at index 0 stays hidden; the divider
    // between the two panes is handle 1.
    QSplitterHandle *handle = split->handle(1);
    const QPoint grip = handle->rect().center();
    // The splitter keeps the pointer where it gripped the handle, so the grip's offset is added
    // for the divider's left edge to land on `position`. With a handle 5 wide the grip is at 2,
    // and a drag to 600 sends the pointer to 602.
    const QPoint target(position + grip.x(), grip.y());
    const auto send = [&](QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
        // Points are passed in the split view's coordinates and mapped for each event, because the
        // handle moves during the drag and a point mapped once would no longer fit.
        const QPoint onHandle = handle->mapFrom(split, local);
        QMouseEvent event(type, onHandle, handle->mapToGlobal(onHandle), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(handle, &event);
    };
    send(QEvent::MouseButtonPress, handle->mapTo(split, grip), Qt::LeftButton);
    send(QEvent::MouseMove, target, Qt::LeftButton);
    // On release the button is already up, so it is named as the cause of the event but no longer
    // among the buttons held.
    send(QEvent::MouseButtonRelease, target, Qt::NoButton);
}

TEST(VUKSetFormTypeModeView, TheDividerKeepsToTheWindowsSplitLimits)
{
    Services services;
    QWidget window;
    // The limits are scaled by this height: with a minimum of 700 the limit at the first size
    // would be 700 × 175 / 700 = 175 instead of 245.
    window.setMinimumHeight(500);
    // The layout makes the view a child of `window`, which deletes it. `services` is declared
    // before the window and so outlives the view that uses it.
    auto *view = new VUKSetFormTypeModeController(services.services);
    auto *layout = new QVBoxLayout(&window);
    // Without margins the view is as high as the window, so the heights in the sums below hold for
    // both.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    window.resize(1200, 700);
    window.show();
    QSplitter *split = view->splitView();
    // The limits depend on the window's height, so the split view has to belong to this window and
    // not be one by itself.
    ASSERT_EQ(split->window(), &window);

    // 700 × 175 / 500 = 245 from either end.
    dragDivider(split, 600);
    EXPECT_EQ(split->sizes().at(0), 600) << "a position inside the limits stays";
    dragDivider(split, 40);
    EXPECT_EQ(split->sizes().at(0), 245);
    // The panes share the split view's width less the divider's.
    const auto panes = [split] { return split->sizes().at(0) + split->sizes().at(1); };
    dragDivider(split, split->width() - 40);
    // The right pane keeps 245 and the left one gets the rest. With a divider 5 wide the panes
    // would share 1195, leaving 950 on the left.
    EXPECT_EQ(split->sizes().at(0), panes() - 245);

    // A taller window widens the limits: 1000 × 175 / 500 = 350.
    window.resize(1200, 1000);
    // No drag takes place here: the resize alone has to move the divider in until the right pane
    // has its 350.
    EXPECT_EQ(split->sizes().at(0), panes() - 350);
}

} // namespace
