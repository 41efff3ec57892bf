// The download dialog on the offscreen platform, against the local test
// service: how it opens, its lists and filter headers, a download run and how
// the dialog ends.
#include "VUKDownloadImageSetDialog.h"
#include "VUKDownloadImageSetDialogDelegate.h"
#include "VUKDownloadImagesSetFilter.h"
#include "VUKDownloadProjectsTableModel.h"
#include "VUKFPathProvider.h"
#include "VUKFakeOnlineServiceLinks.h"
#include "VUKFakeWebView.h"
#include "VUKGettingStartedTips.h"
#include "VUKKeyboardWindow.h"
#include "VUKMessageBoxPrompter.h"
#include "VUKProjectsProgress.h"
#include "VUKRecordingURLOpener.h"
#include "VUKServiceClients.h"
#include "VUKSharedTestService.h"
#include "VUKTabView.h"
#include "VUKTableHeader.h"
#include "VUKTestEnvironment.h"
#include "VUKTestFiles.h"
#include "VUKTooltip.h"
#include "VUKUserDefaults.h"
#include "VUKWOstrelStatsWebService.h"
#include "VUKWOstrelWebServiceImpl.h"
#include "VUKWebServicesError.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Tab = VUKDownloadImageSetDialogModel::Tab;

// Where the header draws a filtered column's title: to the right of its
// funnel, never over it, and whole at the width the column asks for.
TEST(VUKTableHeader, AFilteredTitleIsDrawnRightOfItsFunnelAndWholeAtItsWidth)
{
    // In the rows that are not whole the column is 20 pixels narrower than it asks for. Its title
    // may then be cut, but still must not start on the funnel.
    struct Case {
        const char *fault;
        bool orderedByTheColumn;
        int narrower; // than the width the column asks for
        bool whole;
    };
    const Case cases[] = {
        {"the title drawn over the funnel beside the order's arrow", true, 0, true},
        {"the title drawn over the funnel", false, 0, true},
        {"a narrowed column draws its title over the funnel", false, 20, false},
        {"a narrowed column with the order draws its title over the funnel", true, 20, false},
    };
    // The filtered column is the middle one, so its section does not start at 0 and a mix-up of
    // header and section coordinates shows.
    constexpr int filtered = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        QStandardItemModel model(1, 3);
        model.setHorizontalHeaderLabels({"Project", "Language", "Progress"});
        QTableView table;
        auto *header = new VUKTableHeader(&table);
        table.setHorizontalHeader(header);
        table.setModel(&model);
        header->setSortIndicatorShown(true);
        // When the order is not on the filtered column it is on column 0, so the header has an
        // arrow in all the rows and only its place changes.
        header->setSortIndicator(c.orderedByTheColumn ? filtered : 0, Qt::AscendingOrder);
        VUKDownloadImagesSetFilter filter;
        header->setFilter(filtered, &filter);
        table.resize(600, 200);
        table.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));

        // The title's ink: what the section shows with its title and without.
        const auto titleInk = [&](int width) {
            header->resizeSection(filtered, width);
            const QRect section(header->sectionViewportPosition(filtered), 0, width, header->height());
            model.setHeaderData(filtered, Qt::Horizontal, "Language");
            const QImage titled = header->viewport()->grab(section).toImage();
            model.setHeaderData(filtered, Qt::Horizontal, "");
            const QImage blank = header->viewport()->grab(section).toImage();
            // Puts the title back, as the width asked for and the next measurement depend on it.
            model.setHeaderData(filtered, Qt::Horizontal, "Language");
            // These start values mean that no ink was found: right stays at -1, below left, and
            // the assertion after the call reports a title that was not drawn.
            int left = width, right = -1;
            for (int y = 0; y < titled.height(); ++y) {
                for (int x = 0; x < titled.width(); ++x) {
                    if (titled.pixel(x, y) != blank.pixel(x, y)) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                }
            }
            return std::pair{left, right};
        };
        const int asked = header->sectionSizeHint(filtered);
        const auto [left, right] = titleInk(asked - c.narrower);
        ASSERT_GE(right, left) << "no title drawn";
        // iconRect is given in the header's coordinates while the ink is counted from the
        // section's edge, so the section's position is taken off. QRect::right is the last pixel
        // inside the funnel, hence the strict comparison below.
        const int funnelEnd = header->iconRect(filtered).right() - header->sectionViewportPosition(filtered);
        EXPECT_GT(left, funnelEnd) << "the title's ink starts at " << left << ", on the funnel";
        if (c.whole) {
            // At 400 pixels nothing forces the title to be cut, so its ink there is the full width
            // to compare with. One pixel of difference is allowed for.
            const auto [wideLeft, wideRight] = titleInk(400);
            EXPECT_NEAR(right - left, wideRight - wideLeft, 1) << "the title is cut at the width its column asks for";
        }
    }
}

// The funnel of a filtered column shows, outlined, and filled while a value
// is chosen.
TEST(VUKTableHeader, TheFunnelShowsAndIsFilledWhileAValueIsChosen)
{
    QStandardItemModel model(1, 2);
    model.setHorizontalHeaderLabels({"Project", "Language"});
    QTableView table;
    auto *header = new VUKTableHeader(&table);
    table.setHorizontalHeader(header);
    table.setModel(&model);
    header->setSortIndicatorShown(true);
    // Wide enough for the title and the funnel side by side.
    header->resizeSection(1, 120);
    table.resize(400, 200);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    // Takes a new picture of the funnel's place at each call. The place is known before there is a
    // filter, which allows the picture of the bare header to be compared with.
    const auto funnel = [header] { return header->viewport()->grab(header->iconRect(1)).toImage(); };
    const QImage none = funnel();
    VUKDownloadImagesSetFilter filter;
    // The empty key is the entry for all projects; a funnel with nothing else chosen counts as
    // having no value.
    filter.addFilter("", "All projects");
    filter.addFilter("DE", "German");
    header->setFilter(1, &filter);
    const QImage outlined = funnel();
    EXPECT_TRUE(outlined != none) << "no funnel drawn";
    // The header is not told of the change. It has to read the selection from the filter it was
    // given when it paints.
    filter.setSelected("DE");
    header->viewport()->update();
    EXPECT_TRUE(funnel() != outlined) << "the funnel looks the same with a value chosen";
}

// Keeps all the codes the dialog ends with, in order. Comparing the whole list also shows a dialog
// that ends twice; in these tests 1 follows a download and 0 a cancel or a failed start.
class RecordingDelegate : public VUKDownloadImageSetDialogDelegate {
public:
    QList<std::int64_t> codes;
    void dialogDidEndWithCode(std::int64_t code) override { codes.append(code); }
};

// Finds the message box now in front of the user among the dialog's children. Boxes already
// answered may still exist as children, so hidden ones are passed over; null means that none is
// showing, which makes this usable as a condition to wait for.
QMessageBox *notice(QWidget *dialog)
{
    for (QMessageBox *box : dialog->findChildren<QMessageBox *>()) {
        if (box->isVisible())
            return box;
    }
    return nullptr;
}

class DownloadDialogTest : public VUKSharedTestServiceTest {
protected:
    void SetUp() override
    {
        VUKSharedTestServiceTest::SetUp();
        // A fatal assertion leaves only the function it stands in, so a failure in the base
        // class's SetUp has to be looked for here before the service is used.
        if (HasFatalFailure())
            return;
        VUKServiceClients clients = VUKServiceClients::signedIn(*s_service, "tester");
        m_server = std::move(clients.server);
        m_stats = std::move(clients.stats);
        m_preferences = std::make_unique<VUKUserDefaults>(VUKTestEnvironment::homePath() + "/preferences.plist");
        // The dialog needs a window to be the sheet of; this one stays visible for the whole test.
        m_window = std::make_unique<QWidget>();
        m_window->resize(800, 600);
        m_window->show();
    }

    void TearDown() override
    {
        // The dialog goes first because it is a child of the window: destroying the window would
        // delete the dialog too, and m_dialog would then delete it a second time.
        m_dialog.reset();
        m_window.reset();
        // The dialog's service calls run on the global pool's threads: let
        // them end (and the libraries free what those threads held) before
        // the next test and before the process ends.
        QThreadPool::globalInstance()->waitForDone();
        VUKSharedTestServiceTest::TearDown();
    }

    // Opens the dialog as a sheet and returns at once, while it is still waiting for the service;
    // openLists waits for the lists as well. The environment points to members of the fixture, so
    // they have to stay alive as long as the dialog. A second call replaces the dialog, and
    // references, tables and headers taken from the earlier one are no longer valid.
    VUKDownloadImageSetDialog &open(std::uint64_t allowance = 5, bool connected = true)
    {
        VUKDownloadImageSetDialog::Environment environment;
        // The lambda holds the flag by value, since the dialog asks long after this function has
        // returned.
        environment.services = {m_server.get(), m_stats.get(), "tester", [connected] { return connected; }};
        environment.userId = "3f2504e0-4f89-11d3-9a0c-0305e82c3301";
        environment.preferences = m_preferences.get();
        // The views belong to the dialog; m_views only notes their addresses, in the order they
        // were made, and these may be used while that dialog exists.
        environment.makeWebView = [this]() -> std::unique_ptr<VUKWebView> {
            auto view = std::make_unique<VUKFakeWebView>();
            m_views.append(view.get());
            return view;
        };
        environment.urlOpener = &m_opener;
        environment.links = &m_links;
        environment.prompts = &m_prompter;
        // Errors are collected instead of shown, so a test can check them without a box to close.
        environment.presentError = [this](const VUKError &error) { m_presented.append(error); };
        environment.preferredLanguages = {"en-US"};
        // A very short first pause keeps a download run quick in the tests.
        environment.pacing.firstPause = std::chrono::milliseconds(5);
        m_dialog = std::make_unique<VUKDownloadImageSetDialog>(environment, m_window.get());
        m_dialog->showSheetForWindow(m_window.get(), &m_delegate, allowance);
        return *m_dialog;
    }

    bool openLists(std::uint64_t allowance = 5, bool connected = true)
    {
        VUKDownloadImageSetDialog &dialog = open(allowance, connected);
        // False means that the lists did not come in time, and the callers assert on it.
        return vukWaitFor([&] { return dialog.listsShown(); });
    }

    // Opens the lists and downloads two sets, "Parish 11" and "Parish 12",
    // of one page each.
    void downloadTwoSets()
    {
        // Tells the test service which sets to hand out, in this order. Their number matches the
        // count of 2 set below.
        const QJsonObject road{{"batches",
            QJsonArray{QJsonObject{{"batchID", 11}, {"batchName", "Parish 11"}, {"pages", QJsonArray{"0001.png"}}},
                QJsonObject{{"batchID", 12}, {"batchName", "Parish 12"}, {"pages", QJsonArray{"0001.tif"}}}}}};
        // These assertions end only this helper, which is why each caller asks HasFatalFailure
        // before it goes on.
        ASSERT_TRUE(s_service->command(QJsonObject{{"command", "road"}, {"road", road}}).value("ok").toBool());
        ASSERT_TRUE(openLists());
        // Two is within the default allowance of 5. The count is set after the lists have come,
        // since the field's limit depends on the selected project.
        m_dialog->countField()->setValue(2);
        m_dialog->btnDownloadClick();
    }

    std::unique_ptr<VUKWOstrelWebServiceImpl> m_server;
    std::unique_ptr<VUKWOstrelStatsWebService> m_stats;
    std::unique_ptr<VUKUserDefaults> m_preferences;
    std::unique_ptr<QWidget> m_window;
    VUKMessageBoxPrompter m_prompter;
    // Several things the dialog points to are declared after it and would be destroyed before it.
    // TearDown therefore drops the dialog itself and does not leave that to the order of the
    // members.
    std::unique_ptr<VUKDownloadImageSetDialog> m_dialog;
    RecordingDelegate m_delegate;
    VUKRecordingURLOpener m_opener;
    VUKFakeOnlineServiceLinks m_links;
    QList<VUKFakeWebView *> m_views;
    QList<VUKError> m_presented;
};

TEST_F(DownloadDialogTest, AKeyerSeesOnlyTheKeyingTabWithTheProjectSelectedAndItsDescription)
{
    // A saved review tab must not bring that tab back for a user who has only the keying role.
    m_preferences->setObject("DownloadDefaultTab", "Arbitration");
    ASSERT_TRUE(openLists());
    VUKDownloadImageSetDialog &dialog = *m_dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Download Image Sets")) << "a title bar naming only the program";
    EXPECT_EQ(dialog.tabView()->tabCount(), 1);
    EXPECT_EQ(dialog.tabView()->tabTitleForIdentifier("ImageSetsForKeying"), "Key (1)");
    // The review list is not merely hidden: its table is not made for a keyer, so callers have to
    // expect null.
    EXPECT_EQ(dialog.tableView(Tab::Arbitration), nullptr);
    EXPECT_TRUE(dialog.downloadButton()->isEnabled());
    ASSERT_TRUE(dialog.model().currentProject());
    EXPECT_EQ(dialog.model().currentProject()->projectId(), "P100");
    // The allowance of 5 is below the project's 12 sets.
    EXPECT_EQ(dialog.countField()->maximum(), 5);

    // The description: the page written for the project, loaded into the view.
    ASSERT_EQ(m_views.size(), 1);
    // Asserted, not just expected, because last() on an empty list is not allowed.
    ASSERT_FALSE(m_views[0]->loads.isEmpty());
    EXPECT_EQ(m_views[0]->loads.last().toLocalFile(), dialog.descriptionPath());
    QFile page(dialog.descriptionPath());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    // The end of the page is enough to show that the service's description was written and that
    // the page around it was closed.
    EXPECT_TRUE(page.readAll().contains("Baptisms 1850-1870</body></html>"));
    // Its links open outside; anything else stays out.
    EXPECT_FALSE(m_views[0]->navigate(QUrl("https://example.org/help"), VUKWebLinkPolicy::Navigation::LinkClicked));
    // The clicked link is refused to the view, which keeps showing the description, and handed to
    // the opener instead.
    EXPECT_EQ(m_opener.opened, QList<QUrl>{QUrl("https://example.org/help")});
    // Not a click by the user, so it is neither followed in the view nor passed to the opener; the
    // count of opened addresses stays at 1 after this and the next attempt.
    EXPECT_FALSE(m_views[0]->navigate(QUrl("file:///etc/passwd"), VUKWebLinkPolicy::Navigation::Other));
    EXPECT_FALSE(m_views[0]->navigate(QUrl("http://example.org/?data"), VUKWebLinkPolicy::Navigation::Other));
    EXPECT_EQ(m_opener.opened.size(), 1);
    // The service's HTML reaches no local file: not by loading one, and not
    // by a link to another page of the private temporary folder.
    EXPECT_FALSE(m_views[0]->localFileAccess);
    const QString feedbackPage = VUKFPathProvider::temporaryPath() + "/Feedbacks/1_2.html";
    // The page really exists, so the refusal below cannot be put down to a missing file.
    ASSERT_TRUE(VUKTestFiles::writeFile(feedbackPage, "<p>another user's page</p>"));
    EXPECT_FALSE(m_views[0]->navigate(QUrl::fromLocalFile(feedbackPage), VUKWebLinkPolicy::Navigation::Other));
    // The description's own file is the one local page the view has to accept, or it could not
    // show the description at all.
    EXPECT_TRUE(
        m_views[0]->navigate(QUrl::fromLocalFile(dialog.descriptionPath()), VUKWebLinkPolicy::Navigation::Other));
    EXPECT_EQ(m_opener.opened.size(), 1);
}

TEST_F(DownloadDialogTest, AReviewerGetsTheReviewTabAndTheSavedTab)
{
    // The role is asked for while the dialog opens, so the answer has to be in place before
    // openLists.
    ASSERT_TRUE(s_service->script(QJsonObject{{"behaviour", "result"}, {"operation", "GetUserRole"},
        {"content", "<GetUserRoleResult>Reviewer</GetUserRoleResult><errCode>0</errCode>"}}));
    m_preferences->setObject("DownloadDefaultTab", "Arbitration");
    ASSERT_TRUE(openLists());
    EXPECT_EQ(m_dialog->tabView()->tabCount(), 2);
    EXPECT_EQ(m_dialog->model().selectedTab(), Tab::Arbitration);
    EXPECT_EQ(m_dialog->tabView()->tabTitleForIdentifier("ImageSetsForArbitration"), "Review (1)");
    // The saved tab was selected without a click, and the operation has to follow it just as after
    // one.
    EXPECT_EQ(m_dialog->model().operationKey(), 1u);
    // Return, which presses the download button, says it asks for review sets.
    EXPECT_EQ(m_dialog->downloadButton()->text(), "Download for review");
}

// Both lists draw the mark in the rows of a project with sets to arbitrate
// and nothing in the others, in a column no wider than its title and the
// mark; a screen reader hears what the mark says.
TEST_F(DownloadDialogTest, BothListsMarkTheProjectsWithSetsToArbitrate)
{
    ASSERT_TRUE(s_service->script(QJsonObject{{"behaviour", "result"}, {"operation", "GetUserRole"},
        {"content", "<GetUserRoleResult>Reviewer</GetUserRoleResult><errCode>0</errCode>"}}));
    // Every record has 3 sets to key and 1 to review, so both projects appear in both lists and
    // differ only in the sets to arbitrate. The second arg call fills %3, the lowest placeholder
    // left after the first.
    const auto record = [](const char *id, const char *name, int toArbitrate) {
        return QString("<ProjectRecord><projectID>%1</projectID><projName>%2</projName>"
                       "<documentLanguage>en</documentLanguage><numberOfBatchesToKey>3</numberOfBatchesToKey>"
                       "<numberOfBatchesToArbitrate>%3</numberOfBatchesToArbitrate>"
                       "<numberOfBatchesToReview>1</numberOfBatchesToReview><percentComplete>0</percentComplete>"
                       "<difficulty>1</difficulty><locationCodes>USA</locationCodes></ProjectRecord>")
            .arg(id, name)
            .arg(toArbitrate);
    };
    ASSERT_TRUE(s_service->script(QJsonObject{{"behaviour", "result"}, {"operation", "GetAvailableProjects"},
        {"content",
            "<GetAvailableProjectsResult>" + record("P1", "Marked", 2) + record("P2", "Plain", 0)
                + "</GetAvailableProjectsResult><errCode>0</errCode>"}}));
    ASSERT_TRUE(openLists());
    const int mark = VUKDownloadProjectsTableModel::columnOf("ImageSetType");
    for (Tab tab : {Tab::Keying, Tab::Arbitration}) {
        SCOPED_TRACE(VUKDownloadImageSetDialogModel::tabIdentifier(tab).toStdString());
        // The list has to be on the visible tab before its pixels are read, and the wait below
        // covers the switch and the rows.
        m_dialog->tabView()->selectTabWithIdentifier(VUKDownloadImageSetDialogModel::tabIdentifier(tab));
        QTableView *table = m_dialog->tableView(tab);
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(vukWaitFor([table] { return table->isVisible() && table->model()->rowCount() == 2; }));
        for (int row : {0, 1}) {
            const QModelIndex cell = table->model()->index(row, mark);
            // Column 0 holds the project's name, which tells the rows apart whatever their order.
            const bool marked = table->model()->index(row, 0).data().toString() == "Marked";
            // The cell's inside, clear of grid lines and focus frames: any
            // pixel unlike its corner is the mark's.
            const QImage drawn = table->viewport()->grab(table->visualRect(cell).adjusted(2, 2, -3, -3)).toImage();
            int ink = 0;
            // Each cell is compared with its own corner, so the background of a selected row does
            // not count as ink.
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    ink += drawn.pixel(x, y) != drawn.pixel(0, 0) ? 1 : 0;
            // More than 20 pixels make a mark; a few stray ones in a plain row do not fail the
            // test.
            EXPECT_EQ(ink > 20, marked) << "row " << row << ": " << ink << " pixels of ink";
            EXPECT_EQ(cell.data(Qt::AccessibleTextRole).toString(),
                marked ? "This project has image sets to arbitrate" : QString());
        }
        // The mark at the list's icon size, and a margin each side.
        const int markWidth = table->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, table) + 16;
        const int width = table->horizontalHeader()->sectionSize(mark);
        // The title may need more room than the mark, so the wider of the two is the limit.
        EXPECT_LE(width, std::max(table->horizontalHeader()->sectionSizeHint(mark), markWidth))
            << "the mark's column is " << width << " px wide";
    }
}

// The tab switched to shows the description of its selected project, not
// an empty page.
TEST_F(DownloadDialogTest, TheTabSwitchedToShowsItsProjectsDescription)
{
    ASSERT_TRUE(s_service->script(QJsonObject{{"behaviour", "result"}, {"operation", "GetUserRole"},
        {"content", "<GetUserRoleResult>Reviewer</GetUserRoleResult><errCode>0</errCode>"}}));
    // The dialog starts on the other tab, so the review tab is first filled while hidden and has
    // to show its description when it is switched to.
    m_preferences->setObject("DownloadDefaultTab", "Keying");
    ASSERT_TRUE(openLists());
    auto *review = dynamic_cast<VUKFakeWebView *>(m_dialog->descriptionView(Tab::Arbitration));
    ASSERT_NE(review, nullptr);
    m_dialog->tabView()->selectTabWithIdentifier(VUKDownloadImageSetDialogModel::tabIdentifier(Tab::Arbitration));
    ASSERT_EQ(m_dialog->model().selectedTab(), Tab::Arbitration);
    ASSERT_FALSE(review->loads.isEmpty()) << "the review tab shows no description";
    // Both tabs load their description from the one path the dialog names.
    EXPECT_EQ(review->loads.last().toLocalFile(), m_dialog->descriptionPath());
    // Laid out while hidden, the tab still gives its description room.
    QWidget *shown = review->widget();
    // Lets the layout that follows the switch take place before the height is measured.
    QApplication::processEvents();
    EXPECT_TRUE(shown->isVisible()) << "the description is hidden";
    // Measured against the list above it: the description has to get more than half the list's
    // height.
    EXPECT_GT(shown->height(), m_dialog->tableView(Tab::Arbitration)->height() / 2)
        << "the description has " << shown->height() << " px under a list of "
        << m_dialog->tableView(Tab::Arbitration)->height() << " px";
}

// Ctrl+Tab and Ctrl+Shift+Tab switch the tabs from wherever the keyboard is
// in the dialog (going round at the ends, so that the dialog opened on its
// last tab reaches the first with Ctrl+Tab too); Tab leaves
// the table for the dialog's other controls.
TEST_F(DownloadDialogTest, ControlTabSwitchesTheTabsAndTabLeavesTheTable)
{
    ASSERT_TRUE(s_service->script(QJsonObject{{"behaviour", "result"}, {"operation", "GetUserRole"},
        {"content", "<GetUserRoleResult>Reviewer</GetUserRoleResult><errCode>0</errCode>"}}));
    ASSERT_TRUE(openLists());
    ASSERT_EQ(m_dialog->tabView()->tabCount(), 2);
    // Key presses reach a focus widget only in the active window, so the test waits for the window
    // to become active.
    m_dialog->window()->activateWindow();
    ASSERT_TRUE(waitForKeyboardWindow(m_dialog->window()));
    m_dialog->tableView(Tab::Keying)->setFocus();

    struct Step {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Tab selected;
    };
    // The steps build on each other: from Keying to Arbitration, round to Keying, back round to
    // Arbitration, and to Keying again. Qt reports Tab with Shift as Key_Backtab, with the Shift
    // modifier still set.
    const Step steps[] = {
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, Tab::Arbitration},
        {"Ctrl+Tab on the last tab goes round to the first", Qt::Key_Tab, Qt::ControlModifier, Tab::Keying},
        {"Ctrl+Shift+Tab on the first tab goes round to the last", Qt::Key_Backtab,
            Qt::ControlModifier | Qt::ShiftModifier, Tab::Arbitration},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, Tab::Keying},
    };
    for (const Step &step : steps) {
        // Asked for again at each step, since switching the tab can move the focus to another
        // widget. The key goes to wherever the keyboard really is.
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << step.name;
        QTest::keyClick(focus, step.key, step.modifiers);
        EXPECT_EQ(m_dialog->model().selectedTab(), step.selected) << step.name;
    }

    QTableView *table = m_dialog->tableView(Tab::Keying);
    table->setFocus();
    ASSERT_TRUE(table->hasFocus());
    // The counterpart of the steps above: Tab without Ctrl moves the focus and leaves the selected
    // tab alone.
    QTest::keyClick(table, Qt::Key_Tab);
    EXPECT_FALSE(table->hasFocus()) << "Tab stayed in the table";
    EXPECT_EQ(m_dialog->model().selectedTab(), Tab::Keying);
}

// Tab and Shift+Tab go round every control of the dialog, each way in the
// other's order: no control (the help link among them) keeps the keyboard.
TEST_F(DownloadDialogTest, TabAndShiftTabGoRoundEveryControl)
{
    for (const bool reviewer : {false, true}) {
        SCOPED_TRACE(reviewer ? "a reviewer's two tabs" : "a keyer's tab");
        if (reviewer) {
            ASSERT_TRUE(s_service->script(QJsonObject{{"behaviour", "result"}, {"operation", "GetUserRole"},
                {"content", "<GetUserRoleResult>Reviewer</GetUserRoleResult><errCode>0</errCode>"}}));
        }
        ASSERT_TRUE(openLists());
        m_dialog->window()->activateWindow();
        ASSERT_TRUE(waitForKeyboardWindow(m_dialog->window()));
        // The walk starts from the list of whichever tab is selected.
        QTableView *table = m_dialog->tableView(m_dialog->model().selectedTab());
        // Presses the key from the list until the focus is back there and returns the widgets
        // passed on the way, without the list itself. A null at the end says that it did not come
        // back.
        const auto round = [table](Qt::Key key) {
            table->setFocus();
            QList<QWidget *> stops;
            // The limit ends the walk when a control keeps the keyboard or the focus circles
            // without the list; it is meant to be well above the number of controls.
            for (int n = 0; n < 30; ++n) {
                QTest::keyClick(QApplication::focusWidget(), key);
                QWidget *focus = QApplication::focusWidget();
                if (focus == table)
                    return stops;
                stops.append(focus);
            }
            stops.append(nullptr); // never came back
            return stops;
        };
        const QList<QWidget *> forward = round(Qt::Key_Tab);
        ASSERT_FALSE(forward.contains(nullptr)) << "Tab never came back to the list";
        for (QWidget *control : QList<QWidget *>{m_dialog->learnWhyLink(m_dialog->model().selectedTab()),
                 m_dialog->tabView(), m_dialog->cancelButton(), m_dialog->downloadButton()})
            EXPECT_TRUE(forward.contains(control)) << "Tab never reached " << control->metaObject()->className();
        // The focus inside a spin box may be reported as the box or as the edit field within it,
        // so both are accepted.
        EXPECT_TRUE(std::any_of(forward.begin(), forward.end(), [this](QWidget *w) {
            return w == m_dialog->countField() || w->parentWidget() == m_dialog->countField();
        })) << "Tab never reached the count";
        QList<QWidget *> backward = round(Qt::Key_Backtab);
        ASSERT_FALSE(backward.contains(nullptr)) << "Shift+Tab never came back to the list";
        // Going backwards meets the same controls from the other end: forward A, B, C has to be
        // backward C, B, A, which is equal once turned round.
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(backward, forward) << "Shift+Tab does not go back the way Tab went";
        // Ends this dialog before the next pass opens one for the other role.
        m_dialog->btnCancelClick();
    }
}

TEST_F(DownloadDialogTest, TheFilterHeaderMenuSelectsAValueAndTheListFollows)
{
    ASSERT_TRUE(openLists());
    VUKTableHeader *header = m_dialog->tableHeader(Tab::Keying);
    ASSERT_NE(header, nullptr);
    const int language = VUKDownloadProjectsTableModel::columnOf("Language");
    // Makes room for the funnel beside the title, so that the click lands on it.
    header->resizeSection(language, 120);
    const QPoint icon = header->iconRect(language).center();
    // A double click sends two presses to the funnel, and just one menu may be open after them.
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, icon);
    QApplication::processEvents();
    const QList<QMenu *> menus = header->findChildren<QMenu *>();
    int open = 0;
    for (QMenu *menu : menus)
        open += menu->isVisible() ? 1 : 0;
    EXPECT_EQ(open, 1);
    ASSERT_NE(header->filterMenu(), nullptr);
    const QList<QAction *> actions = header->filterMenu()->actions();
    ASSERT_EQ(actions.size(), 2); // all projects, and the project's language
    EXPECT_EQ(actions[0]->text(), "All projects");
    // With nothing chosen, the entry for all projects carries the check mark.
    EXPECT_TRUE(actions[0]->isChecked());
    // Adds a language that no project in the list has, to get an empty list by choosing it.
    m_dialog->model().filter(Tab::Keying, "Language").addFilter("DE", "German");
    header->showFilterMenu(language);
    // Fetched anew, because the menu was built again with the added entry. The entries follow
    // their keys, so German (DE) stands between all projects (the empty key) and the project's own
    // language (EN).
    const QList<QAction *> again = header->filterMenu()->actions();
    ASSERT_EQ(again.size(), 3);
    EXPECT_EQ(again[1]->text(), "German");
    // Choosing the entry is enough: the filter, the table, the label and the button all follow
    // without a further call from the test.
    again[1]->trigger();
    EXPECT_EQ(m_dialog->model().filter(Tab::Keying, "Language").selected(), "DE");
    EXPECT_EQ(m_dialog->tableView(Tab::Keying)->model()->rowCount(), 0);
    // Visibility is asked relative to the dialog, so the answer does not depend on the windows
    // around it.
    EXPECT_TRUE(m_dialog->zeroResultLabel(Tab::Keying)->isVisibleTo(m_dialog.get()));
    // The empty list has no project to select, hence nothing to download.
    EXPECT_FALSE(m_dialog->downloadButton()->isEnabled());
    m_dialog->btnClearFiltersClick();
    EXPECT_EQ(m_dialog->tableView(Tab::Keying)->model()->rowCount(), 1);

    // A header too narrow for the funnel still opens the menu where it would be.
    header->resizeSection(language, 12);
    // iconRect still gives a place at a width of 12, and a click there has to count as one on the
    // funnel and not as one on the title, which would sort.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, header->iconRect(language).center());
    EXPECT_TRUE(header->filterMenu() && header->filterMenu()->isVisible());
    // An open popup would keep taking the mouse and the keyboard, so it is closed before the test
    // ends.
    header->filterMenu()->close();
}

TEST_F(DownloadDialogTest, AHeaderClickSortsAndKeepsTheOrderWithItsIndicator)
{
    ASSERT_TRUE(openLists());
    VUKTableHeader *header = m_dialog->tableHeader(Tab::Keying);
    EXPECT_TRUE(header->isSortIndicatorShown());
    // Nothing was saved yet, so the header shows the default order by name.
    EXPECT_EQ(header->sortIndicatorSection(), VUKDownloadProjectsTableModel::columnOf("ProjectName"));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    const int progress = VUKDownloadProjectsTableModel::columnOf("Progress");
    // The middle of its title, wherever the list's widths put it.
    const auto title = [&] {
        // Worked out at each call, so that the second click also finds the title if the columns
        // have moved in between.
        return QPoint(
            header->sectionViewportPosition(progress) + header->sectionSize(progress) / 2, header->height() / 2);
    };
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title());
    EXPECT_EQ(m_preferences->stringForKey("KeyingSortDescriptorKey"), "percentComplete");
    // The preferences and the arrow are checked together: false under the key and a descending
    // indicator are the same order.
    EXPECT_FALSE(m_preferences->boolForKey("KeyingSortDescriptorOrderAsk"));
    EXPECT_EQ(header->sortIndicatorSection(), progress);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title());
    EXPECT_TRUE(m_preferences->boolForKey("KeyingSortDescriptorOrderAsk"));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    // A filter change rebuilds the list in the same order, still shown.
    m_dialog->model().filter(Tab::Keying, "Difficulty").setSelected("2");
    // The filter was changed through the model and not through the header, and the rebuild that
    // follows must not reset the indicator.
    EXPECT_EQ(header->sortIndicatorSection(), progress);

    // The next opening shows the kept order on its column.
    m_dialog->btnCancelClick();
    // This replaces the dialog, so the header held until now is gone and is fetched again below.
    ASSERT_TRUE(openLists());
    header = m_dialog->tableHeader(Tab::Keying);
    EXPECT_EQ(header->sortIndicatorSection(), progress);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
}

// At the size the dialog opens at, every column of the list shows its title
// and cells whole, the project's title too, with no sideways scrolling that
// would hide Progress; the title column takes what is left.
TEST_F(DownloadDialogTest, AtItsStartSizeTheListShowsEveryColumnWholeWithoutScrollingSideways)
{
    struct Case {
        const char *fault;
        const char *project;
    };
    // The first record has a long title and short cells; the second has wide cells in the other
    // columns, with two locations and a mark, which leaves less for the title.
    const Case cases[] = {
        {"the demonstration's project title cut off",
            "<ProjectRecord><projectID>P100</projectID><projName>Parish registers (demonstration)</projName>"
            "<projDescription>Baptisms</projDescription><documentLanguage>EN</documentLanguage>"
            "<numberOfBatchesToKey>3</numberOfBatchesToKey><numberOfBatchesToArbitrate>0</numberOfBatchesToArbitrate>"
            "<numberOfBatchesToReview>1</numberOfBatchesToReview><percentComplete>0</percentComplete>"
            "<difficulty>1</difficulty><locationCodes>USA</locationCodes></ProjectRecord>"},
        {"a project in several places with sets to review cut off",
            "<ProjectRecord><projectID>P100</projectID><projName>Parish registers</projName>"
            "<projDescription>Baptisms</projDescription><documentLanguage>EN</documentLanguage>"
            "<numberOfBatchesToKey>12</numberOfBatchesToKey><numberOfBatchesToArbitrate>2</numberOfBatchesToArbitrate>"
            "<numberOfBatchesToReview>4</numberOfBatchesToReview><percentComplete>37.5</percentComplete>"
            "<difficulty>2</difficulty><locationCodes>USA;CAN</locationCodes></ProjectRecord>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        ASSERT_TRUE(s_service->script(QJsonObject{{"behaviour", "result"}, {"operation", "GetAvailableProjects"},
            {"content",
                QStringLiteral("<GetAvailableProjectsResult>%1</GetAvailableProjectsResult><errCode>0</errCode>")
                    .arg(QString::fromLatin1(c.project))}}));
        ASSERT_TRUE(openLists());
        // The widths below are promised for the start size alone, so a dialog of another width
        // ends the test here with a clear reason.
        ASSERT_EQ(m_dialog->width(), 760);
        QTableView *table = m_dialog->tableView(Tab::Keying);
        VUKTableHeader *header = m_dialog->tableHeader(Tab::Keying);
        ASSERT_EQ(table->model()->rowCount(), 1);
        for (int column = 0; column < header->count(); ++column) {
            // The identifiers are in the order of the header's columns, so the number of a section
            // finds its name for the message.
            const QString id = VUKDownloadImageSetDialogModel::columnIdentifiers().at(column);
            // A column needs the wider of its title and its widest cell. The cast is there because
            // QTableView makes sizeHintForColumn protected while the base class has it public; the
            // call still reaches the table's own version.
            const int needed = std::max(
                header->sectionSizeHint(column), static_cast<QAbstractItemView *>(table)->sizeHintForColumn(column));
            EXPECT_GE(header->sectionSize(column), needed) << id.toStdString() << " is cut off";
        }
        // The header's length is the sum of its columns; beyond the viewport's width the view
        // would have to scroll.
        EXPECT_LE(header->length(), table->viewport()->width()) << "the list scrolls sideways";
        const int progress = VUKDownloadProjectsTableModel::columnOf("Progress");
        EXPECT_LE(header->sectionViewportPosition(progress) + header->sectionSize(progress), table->viewport()->width())
            << "Progress is out of sight";
        m_dialog->btnCancelClick();
        // Removes the dialog before the next record is scripted, so that the next pass starts from
        // a new one.
        m_dialog.reset();
    }
}

// However narrow the user makes the dialog, every column's title and
// Progress stay in sight (the cells elided); wide, every cell shows whole.
TEST_F(DownloadDialogTest, NarrowedOrWidenedTheListKeepsEveryColumnTitleInSight)
{
    ASSERT_TRUE(openLists());
    QTableView *table = m_dialog->tableView(Tab::Keying);
    VUKTableHeader *header = m_dialog->tableHeader(Tab::Keying);
    // One width below the start size of 760 is very small and one moderate, and 1200 is well above
    // it. Only at 1200 are the cells required to fit.
    for (const int width : {300, 600, 1200}) {
        SCOPED_TRACE(width);
        m_dialog->resize(width, 480);
        QApplication::processEvents();
        for (int column = 0; column < header->count(); ++column) {
            const QString id = VUKDownloadImageSetDialogModel::columnIdentifiers().at(column);
            // At the narrow widths the cells count as 0, so only the title's width is demanded of
            // a column.
            const int cells = width < 1200 ? 0 : static_cast<QAbstractItemView *>(table)->sizeHintForColumn(column);
            EXPECT_GE(header->sectionSize(column), std::max(header->sectionSizeHint(column), cells))
                << id.toStdString() << " is cut off";
        }
        // Equality checks both ways at once: a longer header would scroll, a shorter one would
        // leave an empty strip on the right.
        EXPECT_EQ(header->length(), table->viewport()->width()) << "the list scrolls sideways or leaves a gap";
        const QWidget *tabs = m_dialog->tabView();
        // The table's viewport can fit its columns and still reach beyond the tab view, so the
        // table's right edge is compared in the tab view's coordinates.
        EXPECT_LE(table->mapTo(tabs, table->rect().topRight()).x(), tabs->rect().right())
            << "the list, Progress with it, runs past the dialog's edge";
    }
}

// The dialog opens at the lists' size and stays where it was put when the
// lists come: it does not jump, and the user's size is kept for the next opening.
TEST_F(DownloadDialogTest, OpensAtTheListsSizeWithoutJumpingAndKeepsTheUsersSize)
{
    // Opened without waiting for the lists, as the geometry and the focus before they arrive are
    // part of the test.
    VUKDownloadImageSetDialog &dialog = open();
    const QSize made(760, 480);
    const QRect waiting = dialog.geometry();
    EXPECT_EQ(waiting.size(), made) << "the dialog jumps when the lists come";
    // The focus is on Cancel while the dialog waits and moves to the list when there is something
    // to choose from.
    EXPECT_EQ(dialog.focusWidget(), dialog.cancelButton()); // Return does not download: nothing to download yet
    ASSERT_TRUE(vukWaitFor([&] { return dialog.listsShown(); }));
    // The whole geometry is compared, so a change of position fails as well as one of size.
    EXPECT_EQ(dialog.geometry(), waiting) << "the dialog moved when the lists came";
    EXPECT_EQ(dialog.focusWidget(), dialog.tableView(Tab::Keying));

    // The user's size is kept for the next opening, which opens at it.
    dialog.resize(700, 420);
    dialog.btnCancelClick();
    // The end is waited for before the next opening, which replaces this dialog and makes the
    // first reference invalid.
    ASSERT_TRUE(vukWaitFor([&] { return !m_delegate.codes.isEmpty(); }));
    VUKDownloadImageSetDialog &again = open();
    EXPECT_EQ(again.size(), QSize(700, 420));
    const QRect reopened = again.geometry();
    ASSERT_TRUE(vukWaitFor([&] { return again.listsShown(); }));
    // The kept size, like the start size, has to hold from the first moment and not be applied
    // only when the lists come.
    EXPECT_EQ(again.geometry(), reopened);
}

TEST_F(DownloadDialogTest, ADownloadEndsWithTheNoticeAndCodeOne)
{
    downloadTwoSets();
    // A failed assertion inside downloadTwoSets returns only from there. Without this check the
    // test would go on to use a dialog that may not exist.
    if (HasFatalFailure())
        return;
    EXPECT_FALSE(m_dialog->isSheet()); // the progress sheet is in its place
    ASSERT_TRUE(vukWaitFor([&] { return notice(m_dialog.get()) != nullptr; }));
    QMessageBox *box = notice(m_dialog.get());
    EXPECT_EQ(box->text(), "Image sets downloaded");
    EXPECT_EQ(box->informativeText(), "2 image sets are ready on this computer.");
    EXPECT_TRUE(m_presented.isEmpty());
    // The delegate hears nothing while the notice is open: accepting the notice is what ends the
    // dialog.
    EXPECT_TRUE(m_delegate.codes.isEmpty());
    box->accept();
    ASSERT_TRUE(vukWaitFor([&] { return !m_delegate.codes.isEmpty(); }));
    EXPECT_EQ(m_delegate.codes, QList<std::int64_t>{1});
    // Two sets came and the first, 11, is the one reported. The key carries the project too, so
    // that the set is named together with where it belongs.
    EXPECT_EQ(m_dialog->downloadedImageSet(), (VUKImageSetKey{"P100", 11})) << "the first set, in its project";
    EXPECT_EQ(m_preferences->stringForKey("DownloadDefaultTab"), "Keying");
    // The size is saved at the end of a download too, not only on a cancel.
    EXPECT_FALSE(m_preferences->stringForKey("DownloadDefaultSize").isEmpty());
}

// A set the service hands out again while it is on this computer with keyed
// work: left as it is, and the user is told so before the success notice.
TEST_F(DownloadDialogTest, ASetAlreadyHereIsLeftAndTheUserIsToldBeforeTheSuccessNotice)
{
    // Set 11 is the first of the two that the service will hand out, and this is its place among
    // this user's sets.
    const QString keyed = VUKFPathProvider::batchPathForProjectId("P100", "tester") + "/11/Batch.xml";
    // The content only has to be recognisable: it is compared word for word at the end.
    ASSERT_TRUE(VUKTestFiles::writeFile(keyed, "<BatchData>keyed</BatchData>"));
    downloadTwoSets();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(vukWaitFor([&] { return notice(m_dialog.get()) != nullptr; }));
    QMessageBox *here = notice(m_dialog.get());
    EXPECT_EQ(here->text(), "Already on this computer");
    EXPECT_TRUE(here->informativeText().contains("Parish 11")) << here->informativeText().toStdString();
    EXPECT_FALSE(here->informativeText().contains("Parish 12"));
    here->accept();
    // The first box may still be found for a moment, so the wait is for the text of the second and
    // not for just any notice.
    ASSERT_TRUE(vukWaitFor([&] {
        QMessageBox *box = notice(m_dialog.get());
        return box && box->text() == "Image sets downloaded";
    }));
    // Two sets were handed out and one was left alone, so the count is 1 and the singular is used.
    EXPECT_EQ(notice(m_dialog.get())->informativeText(), "1 image set is ready on this computer.");
    notice(m_dialog.get())->accept();
    ASSERT_TRUE(vukWaitFor([&] { return !m_delegate.codes.isEmpty(); }));
    // The set reported is the first one that was really downloaded, not the first that the service
    // named.
    EXPECT_EQ(m_dialog->downloadedImageSet(), (VUKImageSetKey{"P100", 12}));
    EXPECT_EQ(VUKTestFiles::contentsOf(keyed), "<BatchData>keyed</BatchData>");
    // No image folder was made for the set that was left alone, so the run did not start to fetch
    // its pages.
    EXPECT_FALSE(QFileInfo::exists(VUKFPathProvider::imagePathWithUserName("tester", "P100") + "/11"));
    EXPECT_TRUE(m_presented.isEmpty());
}

TEST_F(DownloadDialogTest, TheQuotaIsPresentedWithItsTextAndTheDialogStays)
{
    // The service answers the request for a set with this error code, which comes out below as the
    // daily quota error.
    const QJsonObject road{{"batches", QJsonArray{QJsonObject{{"errorCode", 2}}}}};
    ASSERT_TRUE(s_service->command(QJsonObject{{"command", "road"}, {"road", road}}).value("ok").toBool());
    ASSERT_TRUE(openLists());
    m_dialog->btnDownloadClick();
    ASSERT_TRUE(vukWaitFor([&] { return !m_presented.isEmpty(); }));
    EXPECT_TRUE(m_presented[0].is(VUKWebServicesErrorDomain, VUKWebServicesErrorBatchDailyQuotaExceeded));
    EXPECT_EQ(m_presented[0].localizedDescription(), "You have downloaded as many image sets as you may today.");
    // The dialog comes back as the window's sheet in place of the progress sheet, some time after
    // the error was presented, hence a second wait.
    ASSERT_TRUE(vukWaitFor([&] { return m_dialog->isSheet(); }));
    // No code was sent: the user can still choose something else or cancel.
    EXPECT_TRUE(m_delegate.codes.isEmpty());
    EXPECT_EQ(m_dialog->progressSheet(), nullptr);
}

TEST_F(DownloadDialogTest, NoSetToGiveTellsTheUser)
{
    // This batch id is the service's answer when it has no set to give, and it has to lead to a
    // notice and not to an error.
    const QJsonObject road{{"batches", QJsonArray{QJsonObject{{"batchID", -4}}}}};
    ASSERT_TRUE(s_service->command(QJsonObject{{"command", "road"}, {"road", road}}).value("ok").toBool());
    ASSERT_TRUE(openLists());
    m_dialog->btnDownloadClick();
    ASSERT_TRUE(vukWaitFor([&] { return notice(m_dialog.get()) != nullptr; }));
    EXPECT_TRUE(notice(m_dialog.get())->informativeText().contains("no image set"));
    notice(m_dialog.get())->accept();
    // Accepting this notice does not end the dialog, unlike the success notice.
    EXPECT_TRUE(m_delegate.codes.isEmpty());
    EXPECT_TRUE(m_presented.isEmpty());
}

TEST_F(DownloadDialogTest, OfflineTheDownloadButtonOnlyTellsTheUser)
{
    // The lists still load, since the test service does answer. The connection flag is what stops
    // the download when the button is pressed.
    ASSERT_TRUE(openLists(5, false));
    m_dialog->btnDownloadClick();
    // No waiting is needed: the notice is there when the click returns, before a run could have
    // started.
    ASSERT_NE(notice(m_dialog.get()), nullptr);
    EXPECT_EQ(notice(m_dialog.get())->text(), "Unable to download");
    EXPECT_TRUE(m_dialog->isSheet());
    EXPECT_EQ(m_dialog->progressSheet(), nullptr);
}

TEST_F(DownloadDialogTest, CancelEndsWithCodeZeroAndKeepsTheFilters)
{
    ASSERT_TRUE(openLists());
    m_dialog->model().filter(Tab::Keying, "Difficulty").setSelected("2");
    m_dialog->btnCancelClick();
    // Code 0 tells the delegate that no set was downloaded.
    ASSERT_TRUE(vukWaitFor([&] { return !m_delegate.codes.isEmpty(); }));
    EXPECT_EQ(m_delegate.codes, QList<std::int64_t>{0});
    // The filter was chosen but no download was made; cancelling saves the selection all the same.
    EXPECT_EQ(m_preferences->stringForKey("KeyingDifficultyFilter"), "2");
}

TEST_F(DownloadDialogTest, AFailedRoleCallClosesTheDialogAndPresentsTheError)
{
    ASSERT_TRUE(s_service->script(QJsonObject{{"behaviour", "unauthorized"}, {"operation", "GetUserRole"}}));
    // Uses open and not openLists, because the lists never come here and a wait for them would run
    // out.
    open();
    ASSERT_TRUE(vukWaitFor([&] { return !m_delegate.codes.isEmpty(); }));
    EXPECT_EQ(m_delegate.codes, QList<std::int64_t>{0});
    // The failure is reported once, although it both closes the dialog and presents an error.
    ASSERT_EQ(m_presented.size(), 1);
    EXPECT_FALSE(m_dialog->listsShown());
}

TEST_F(DownloadDialogTest, TheHelpLinkOpensTheMissingProjectsPageWhateverItsAddress)
{
    ASSERT_TRUE(openLists());
    QLabel *link = m_dialog->learnWhyLink(Tab::Keying);
    ASSERT_NE(link, nullptr);
    // The signal is sent directly with an address of its own, as a changed text could do. The
    // dialog must ignore the address and go by the fixed name of the page.
    Q_EMIT link->linkActivated("file:///etc/passwd");
    EXPECT_EQ(m_links.launched, QStringList{"LinkMissingProjects"});
    EXPECT_TRUE(m_opener.opened.isEmpty());
}

TEST_F(DownloadDialogTest, TheGettingStartedTipShowsWithTheListsUntilDismissedAndAgainAfterAReset)
{
    // Works on the same preferences as the dialog, so each sees what the other has dismissed or
    // reset.
    VUKGettingStartedTips tips(*m_preferences);
    VUKDownloadImageSetDialog &dialog = open();
    EXPECT_FALSE(dialog.gettingStartedTip()->isShown()); // not while waiting for the service
    ASSERT_TRUE(vukWaitFor([&] { return dialog.listsShown(); }));
    VUKTooltip *tip = dialog.gettingStartedTip();
    EXPECT_EQ(tip->tooltipId(), "downloadImageSetDialog");
    ASSERT_TRUE(tip->isShown());
    // The tip points at the count field, which the user can reach only once the lists are shown.
    EXPECT_EQ(tip->anchorView(), dialog.countField());

    tips.suppressAlert();
    tip->performClose();
    EXPECT_FALSE(tip->isShown());
    // The dismissal is kept in the preferences, so the tip would stay away at the next opening
    // too.
    EXPECT_FALSE(tips.tooltipShouldShow("downloadImageSetDialog"));

    tips.resetAll();
    // The reset reaches the dialog that is already open: the same tip returns without opening the
    // dialog again, though not at once, hence the wait.
    EXPECT_TRUE(vukWaitFor([&] { return tip->isShown(); }, 2000));
}

} // namespace
