/*
 * Lets the user pick a project from one or two filtered lists and downloads image sets of it.
 * Opening the sheet fetches role and projects in the background; showLists() then builds the tabs
 * and restores the saved choices. Selection, filters, sorting and count live in m_model, and
 * updateControls() copies them to the widgets. A download ends this sheet with DownloadRunCode and
 * puts up a progress sheet; when that ends the dialog returns, and runFinished() reports the
 * result. The delegate hears only of the final end, through sheetDidEnd().
 */
#include "VUKDownloadImageSetDialog.h"

#include "VUKAsyncWork.h"
#include "VUKBundle.h"
#include "VUKColumnFitter.h"
#include "VUKDownloadImageSetDialogDelegate.h"
#include "VUKDownloadProjectsTableModel.h"
#include "VUKExternalURLOpener.h"
#include "VUKFPathProvider.h"
#include "VUKGettingStartedTips.h"
#include "VUKGettingStartedTooltipDelegate.h"
#include "VUKLinkLabel.h"
#include "VUKOnlineServiceLinks.h"
#include "VUKPrivateFolder.h"
#include "VUKProgressIndicator.h"
#include "VUKProjectsProgress.h"
#include "VUKPrompts.h"
#include "VUKSafeSave.h"
#include "VUKTabView.h"
#include "VUKTableHeader.h"
#include "VUKTooltip.h"
#include "VUKViewController.h"
#include "VUKWOstrelWebService.h"
#include "VUKWebLinkPolicy.h"
#include "VUKWebServicesError.h"
#include "VUKWebView.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include <limits>

namespace {

using Tab = VUKDownloadImageSetDialogModel::Tab;

// The size the dialog is made with: the lists' size until the user chooses one.
constexpr QSize kStartSize(760, 480);

// The description page's own folder in the private temporary folder: the
// only local place its view may show.
QString descriptionFolder()
{
    return VUKFPathProvider::temporaryPath() + QStringLiteral("/ProjectOverview");
}

} // namespace

// One tab: its table with the filter header, the empty-list label, the
// description view and the help link.
struct VUKDownloadImageSetDialog::TabPage {
    std::unique_ptr<VUKViewController> controller;
    std::unique_ptr<VUKDownloadProjectsTableModel> tableModel;
    // This and the other raw pointers are widgets that have the controller's view as parent or
    // ancestor, so Qt deletes them with it; they must not be deleted here.
    QTableView *table = nullptr;
    VUKTableHeader *header = nullptr;
    QLabel *zeroResult = nullptr;
    QLabel *learnWhy = nullptr;
    QSplitter *split = nullptr; // the list (or the empty-list label) above the description
    std::unique_ptr<VUKWebView> description;
};

// Hands the download's reports to the main thread, for as long as the dialog lives.
class VUKDownloadImageSetDialog::Progress : public VUKDownloadProgress {
public:
    explicit Progress(VUKDownloadImageSetDialog *dialog) : m_dialog(dialog) { }

    void setCurrentState(State state) override
    {
        // The queued call captures this copy and not the Progress object, which may be gone before
        // the call runs, since only the download's work holds on to it.
        QPointer<VUKDownloadImageSetDialog> dialog = m_dialog;
        VUKAsyncWork::later(dialog, [dialog, state] {
            // The progress sheet may have ended before this report is handled;
            // dialogEnededWithResult() sets the pointer to null, and late reports are then
            // dropped.
            if (dialog->m_progress)
                dialog->m_progress->setCurrentState(state);
        });
    }
    void setCurrentFile(const QString &fileName, int done, int total) override
    {
        QPointer<VUKDownloadImageSetDialog> dialog = m_dialog;
        VUKAsyncWork::later(dialog, [dialog, fileName, done, total] {
            if (!dialog->m_progress)
                return;
            QProgressBar *bar = dialog->m_progress->projectImages();
            // With a known total, file a.jpg as number 3 of 20 reads "a.jpg — 3 / 20", as Qt fills
            // in %v and %m. Without one only the text changes: a range of 0 to 0 would switch the
            // bar to its busy display.
            if (total > 0) {
                bar->setRange(0, total);
                bar->setValue(done);
                bar->setFormat(fileName + QStringLiteral(" — %v / %m"));
            } else {
                bar->setFormat(fileName);
            }
        });
    }

private:
    QPointer<VUKDownloadImageSetDialog> m_dialog;
};

// The model is built from the preferences in m_environment, so that pointer must be set. Members
// are initialised in the order of their declaration, which means m_environment has to be declared
// before m_model.
VUKDownloadImageSetDialog::VUKDownloadImageSetDialog(Environment environment, QWidget *parent)
    : VUKSheetDialog(parent), m_environment(std::move(environment)), m_model(*m_environment.preferences)
{
    setObjectName(QStringLiteral("DownloadImageSet"));
    auto *layout = new QVBoxLayout(this);
    m_waitLabel = new QLabel(VUKBundle::text(QStringLiteral("GettingAvailableBatches")), this);
    m_spinner = new QProgressBar(this);
    VUKProgressIndicator::startAnimation(m_spinner);
    m_tabView = new VUKTabView(this);
    m_tabView->setMinimalCaptionWidth(30.0);
    m_tabView->setIsBordered(true);
    m_tabView->setIsWorspaceTabView(false);
    m_tabView->setDelegate(this);
    // Ctrl+Tab and Ctrl+Shift+Tab switch the tabs wherever the keyboard is in
    // the dialog, going round from the last to the first.
    for (const auto &[keys, direction] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
             std::pair{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
             std::pair{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1}}) {
        // Shift with Tab can arrive as Backtab or as Tab, so both sequences go backwards. The
        // lambda copies the direction under its own name because the loop's structured binding
        // ends with each pass.
        auto *shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this,
            [this, direction = direction] { m_tabView->selectNeighbour(direction, true); });
    }
    layout->addWidget(m_waitLabel);
    layout->addWidget(m_spinner);
    layout->addWidget(m_tabView, 1);

    auto *buttons = new QHBoxLayout;
    m_clearFiltersButton = new QPushButton(VUKBundle::text(QStringLiteral("ClearAllFilters")), this);
    m_countArea = new QWidget(this);
    auto *countLayout = new QHBoxLayout(m_countArea);
    countLayout->setContentsMargins(0, 0, 0, 0);
    countLayout->addWidget(new QLabel(VUKBundle::text(QStringLiteral("NumberOfImageSets")), m_countArea));
    m_countField = new QSpinBox(m_countArea);
    // A placeholder until a project is selected; updateControls() sets the real range.
    m_countField->setRange(1, 1);
    countLayout->addWidget(m_countField);
    m_cancelButton = new QPushButton(VUKBundle::text(QStringLiteral("CancelButton")), this);
    m_downloadButton = new QPushButton(VUKBundle::text(QStringLiteral("DownloadButton")), this);
    m_downloadButton->setDefault(true);
    buttons->addWidget(m_clearFiltersButton);
    buttons->addStretch(1);
    buttons->addWidget(m_countArea);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_downloadButton);
    layout->addLayout(buttons);

    connect(m_downloadButton, &QPushButton::clicked, this, &VUKDownloadImageSetDialog::btnDownloadClick);
    connect(m_cancelButton, &QPushButton::clicked, this, &VUKDownloadImageSetDialog::btnCancelClick);
    connect(m_clearFiltersButton, &QPushButton::clicked, this, &VUKDownloadImageSetDialog::btnClearFiltersClick);
    // Negative values are raised to 0 before the cast, as -1 would become the largest unsigned
    // number.
    connect(m_countField, &QSpinBox::valueChanged, this,
        [this](int value) { m_model.setNumBatchesValue(std::uint64_t(std::max(value, 0))); });

    // The getting-started tip, shown once the lists are there.
    m_tipDelegate
        = std::make_unique<VUKGettingStartedTooltipDelegate>(VUKGettingStartedTips(*m_environment.preferences));
    m_tip = new VUKTooltip(this);
    m_tip->setTooltipId(QStringLiteral("downloadImageSetDialog"));
    m_tip->setDelegate(m_tipDelegate.get());
    auto *tipText = new QLabel(VUKBundle::text(QStringLiteral("DownloadImageSetGettingStarted")));
    tipText->setWordWrap(true);
    tipText->setFixedWidth(260);
    m_tip->setContentView(tipText);
    m_tipResetObserver = VUKObserverToken(VUKGettingStartedTips::DidResetNotification, nullptr,
        [this](const VUKNotification &) { VUKAsyncWork::later(this, [this] { showGettingStartedTip(); }); });

    // The title bar names the window, not only the program.
    setWindowTitle(VUKBundle::text(QStringLiteral("DownloadImageSetsTitle")));

    // Waiting for the service.
    m_tabView->hide();
    m_countArea->hide();
    m_clearFiltersButton->hide();
    // Stays off until showLists() sets m_loaded; updateControls() checks that flag before it
    // enables the button.
    m_downloadButton->setEnabled(false);
    resize(kStartSize);
}

VUKDownloadImageSetDialog::~VUKDownloadImageSetDialog()
{
    // The background work shares ownership of the download, so the object can outlive the dialog;
    // it is told to stop, not deleted.
    if (m_download)
        m_download->cancel();
    // From here on, each object that could still call back is cut loose: the observer, the tip,
    // the tab view and the model's filters. The tip loses its delegate before it is closed, so
    // closing it cannot call the delegate any more.
    m_tipResetObserver = VUKObserverToken();
    m_tip->setDelegate(nullptr);
    m_tip->close();
    m_tabView->setDelegate(nullptr);
    for (Tab tab : VUKDownloadImageSetDialogModel::Tabs) {
        for (const QString &column : VUKDownloadImageSetDialogModel::filterColumns())
            m_model.filter(tab, column).setDelegate(nullptr);
    }
}

void VUKDownloadImageSetDialog::showSheetForWindow(
    QWidget *window, VUKDownloadImageSetDialogDelegate *delegate, std::uint64_t remainingSets)
{
    m_parentWindow = window;
    m_delegate = delegate;
    m_model.setMaxDownload(remainingSets);
    // At the lists' size from the start (the size the user left it, within
    // the screen), so that it is placed once, centred over its window: it
    // neither jumps as the lists come nor grows down to the screen's edge.
    m_startSize = size();
    // listsSize() works from m_startSize, so the present size has to be stored before this resize
    // changes it.
    resize(listsSize());
    beginSheetModalForWindow(window);
    // Cancel is the only button in use while the lists load: Download is disabled and the filter
    // button hidden.
    m_cancelButton->setFocus();
    loadProjects();
}

VUKImageSetKey VUKDownloadImageSetDialog::downloadedImageSet() const
{
    return m_downloadedImageSet;
}

// Null until addTab() has made the page, and for good on the arbitration tab of a user whose role
// has none. The four getters below follow the same rule.
QTableView *VUKDownloadImageSetDialog::tableView(Tab tab) const
{
    const auto &page = m_pages[int(tab)];
    return page ? page->table : nullptr;
}

VUKTableHeader *VUKDownloadImageSetDialog::tableHeader(Tab tab) const
{
    const auto &page = m_pages[int(tab)];
    return page ? page->header : nullptr;
}

VUKWebView *VUKDownloadImageSetDialog::descriptionView(Tab tab) const
{
    const auto &page = m_pages[int(tab)];
    return page ? page->description.get() : nullptr;
}

QLabel *VUKDownloadImageSetDialog::zeroResultLabel(Tab tab) const
{
    const auto &page = m_pages[int(tab)];
    return page ? page->zeroResult : nullptr;
}

QLabel *VUKDownloadImageSetDialog::learnWhyLink(Tab tab) const
{
    const auto &page = m_pages[int(tab)];
    return page ? page->learnWhy : nullptr;
}

// ---- Opening --------------------------------------------------------------------------

void VUKDownloadImageSetDialog::loadProjects()
{
    VUKWOstrelWebService *server = m_environment.services.server;
    const QString userId = m_environment.userId;
    const QString language
        = VUKDownloadImageSetDialogModel::languageForPreferredLanguages(m_environment.preferredLanguages);
    // Carries the answers from the background work to the dialog. The work captures copies and the
    // server pointer but not the dialog, and the model is changed only in the second function.
    struct Lists {
        int role = 1;
        QList<VUKWProjectRecord> projects;
        VUKError error;
    };
    VUKAsyncWork::runThen(
        this,
        [server, userId, language] {
            Lists lists;
            if (server) {
                // The projects are asked for only if the role came without an error, so the first
                // error is the one reported. Without a server the role stays 1 and the list empty,
                // and the dialog opens with empty lists and no error.
                lists.role = server->userRoleWithId(userId, &lists.error);
                if (!lists.error)
                    lists.projects = server->availableProjectsForLanguage(language, &lists.error)
                                         .value_or(QList<VUKWProjectRecord>());
            }
            return lists;
        },
        [this](const Lists &lists) {
            m_model.setRole(lists.role);
            m_model.setProjects(lists.projects);
            showLists(lists.error);
        });
}

void VUKDownloadImageSetDialog::showLists(const VUKError &error)
{
    // The dialog ends first, with code 0, and the error is presented after that.
    if (error) {
        btnCancelClick();
        if (m_environment.presentError)
            m_environment.presentError(error);
        return;
    }
    // The user may have cancelled while the lists were loading; the sheet has then ended already
    // and must not be filled.
    if (m_cancelled)
        return;
    // The lists' controls may widen the window as they appear: it grows
    // from the frame it had while waiting, its top kept.
    const QRect waitingFrame = geometry();
    // The filters stay without a delegate while they are reset, filled and restored. Otherwise
    // filterDidChange() could reload a tab halfway through, with its rows or its sort order not
    // yet set.
    for (Tab tab : VUKDownloadImageSetDialogModel::Tabs) {
        for (const QString &column : VUKDownloadImageSetDialogModel::filterColumns())
            m_model.filter(tab, column).setDelegate(nullptr);
    }
    m_model.resetFilters();
    addTab(Tab::Keying);
    if (m_model.hasArbitrationTab())
        addTab(Tab::Arbitration);
    for (Tab tab : VUKDownloadImageSetDialogModel::Tabs)
        m_model.buildList(tab);
    m_model.restoreFilterSelections();
    m_model.restoreSortDescriptors();
    for (Tab tab : VUKDownloadImageSetDialogModel::Tabs) {
        for (const QString &column : VUKDownloadImageSetDialogModel::filterColumns())
            m_model.filter(tab, column).setDelegate(this);
    }
    // The saved tab counts only if this role has an arbitration tab; otherwise the keying tab,
    // which is there for each role, is shown.
    const Tab shown = m_model.hasArbitrationTab() && m_model.savedTabIsArbitration() ? Tab::Arbitration : Tab::Keying;
    // Row -1 means that nothing is selected yet; the reloads below choose the row.
    m_model.selectTab(shown, -1);
    for (Tab tab : {Tab::Arbitration, Tab::Keying}) {
        if (m_pages[int(tab)])
            reloadTab(tab);
    }
    m_tabView->selectTabWithIdentifier(VUKDownloadImageSetDialogModel::tabIdentifier(shown));
    handleSelectionChange(shown);

    // Set before updateControls() and showGettingStartedTip(), as both hold back while it is
    // false.
    m_loaded = true;
    VUKProgressIndicator::stopAnimation(m_spinner);
    m_spinner->hide();
    m_waitLabel->hide();
    m_tabView->show();
    m_countArea->show();
    m_clearFiltersButton->show();
    // Must come before growToListsSize(): it sets the tab view's least width, which listsSize()
    // takes into account through minimumSizeHint().
    keepListsInSight();
    growToListsSize(waitingFrame);
    updateControls();
    focusSelectedList();
    showGettingStartedTip();
    // Emitted last, so a listener finds the tabs, the selection and the focus already in place.
    Q_EMIT listsAppeared();
}

QSize VUKDownloadImageSetDialog::listsSize() const
{
    // Without a screen the model gets an invalid size as the limit. expandedTo() takes the larger
    // value in each direction: a stored 700 by 450 with a least size of 820 by 400 gives 820 by
    // 450.
    const QScreen *screen = this->screen();
    return m_model.listsSize(m_startSize, screen ? screen->availableGeometry().size() : QSize())
        .expandedTo(minimumSizeHint());
}

void VUKDownloadImageSetDialog::growToListsSize(const QRect &waitingFrame)
{
    setGeometry(VUKDownloadImageSetDialogModel::frameKeepingTopAndCentre(waitingFrame, listsSize()));
}

void VUKDownloadImageSetDialog::keepListsInSight()
{
    // The tab view places its pages itself, so their least widths do not
    // reach the window by its layout: the window is kept wide enough for
    // every column title of the lists (their views' least widths).
    int least = 0;
    for (const auto &page : m_pages) {
        if (!page)
            continue;
        const QMargins margins = page->controller->view()->layout()->contentsMargins();
        least = std::max(least, page->table->minimumWidth() + margins.left() + margins.right());
    }
    // The difference between the tab view and its page area is the tab view's own border. With a
    // least page width of 640, a tab view of 760 and a page area of 740, the minimum becomes 660.
    m_tabView->setMinimumWidth(least + m_tabView->width() - m_tabView->subviewFrame().width());
}

void VUKDownloadImageSetDialog::focusSelectedList()
{
    if (QTableView *table = tableView(selectedTab()))
        table->setFocus();
}

// Runs when the lists appear and again after the tips are reset, which can happen at any time. The
// count field also reports itself as not visible while the whole dialog is hidden, so no tip opens
// then.
void VUKDownloadImageSetDialog::showGettingStartedTip()
{
    // Only while the lists are shown; the tip itself asks whether the user
    // dismissed it.
    if (!m_loaded || m_tip->isShown() || !m_countField->isVisible())
        return;
    m_tip->showRelativeToRect(m_countField->rect(), m_countField, Qt::RightEdge);
    // Nothing is being edited under the tip: the keyboard goes to the list.
    focusSelectedList();
}

// Builds the widgets of one tab and connects them to the model. The rows are not there yet:
// showLists() builds and reloads them once the tabs exist.
void VUKDownloadImageSetDialog::addTab(Tab tab)
{
    auto page = std::make_unique<TabPage>();
    page->controller = std::make_unique<VUKViewController>();
    QWidget *view = page->controller->view();
    auto *layout = new QVBoxLayout(view);
    auto *splitter = new QSplitter(Qt::Vertical, view);
    layout->addWidget(splitter);
    page->split = splitter;
    page->tableModel = std::make_unique<VUKDownloadProjectsTableModel>(m_model, tab);
    page->table = new QTableView(splitter);
    page->header = new VUKTableHeader(page->table);
    page->table->setHorizontalHeader(page->header);
    page->header->setSortIndicatorShown(true);
    page->table->setModel(page->tableModel.get());
    page->table->setSelectionBehavior(QAbstractItemView::SelectRows);
    page->table->setSelectionMode(QAbstractItemView::SingleSelection);
    page->table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the count and the buttons; the arrows move in it.
    page->table->setTabKeyNavigation(false);
    page->table->verticalHeader()->hide();
    // The header gets a pointer to the model's own filter, so a choice made in the header changes
    // the filter that the model uses for its rows.
    for (const QString &column : VUKDownloadImageSetDialogModel::filterColumns())
        page->header->setFilter(VUKDownloadProjectsTableModel::columnOf(column), &m_model.filter(tab, column));
    // Every column as wide as its title and cells ask, the project's title
    // taking what is left: nothing cut off, no sideways scrolling.
    new VUKColumnFitter(page->table, VUKDownloadProjectsTableModel::columnOf(QStringLiteral("ProjectName")));
    connect(page->header, &QHeaderView::sectionClicked, this, [this, tab](int section) {
        m_model.sortByColumn(tab, VUKDownloadImageSetDialogModel::columnIdentifiers().value(section));
        reloadTab(tab);
    });
    connect(page->table, &QTableView::doubleClicked, this, [this] { btnDownloadClick(); });
    // The selection model exists only since setModel() above. Setting another model later would
    // replace it and lose this connection.
    connect(page->table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this, tab] { handleSelectionChange(tab); });
    page->zeroResult = new QLabel(VUKBundle::text(QStringLiteral("NoProjectMatchesTheFilters")), splitter);
    page->zeroResult->hide();
    page->learnWhy = new VUKLinkLabel(VUKBundle::text(QStringLiteral("DownloadImageSetLearnWhy")), view);
    // The link's own address is never followed: it always names the same help page.
    connect(page->learnWhy, &QLabel::linkActivated, this, [this] { learnWhyClick(); });
    layout->addWidget(page->learnWhy);
    // The web view is optional: without a factory, or if it returns null, the description stays
    // null, and the code that uses it checks for that.
    if (m_environment.makeWebView)
        page->description = m_environment.makeWebView();
    if (page->description) {
        splitter->addWidget(page->description->widget());
        // The description is the service's HTML: it needs no local file, and
        // must not show any.
        page->description->setLocalFileAccess(false);
        VUKExternalURLOpener *opener = m_environment.urlOpener;
        // True lets the view load the address itself, false stops it. A link meant for outside
        // goes to the opener and is not loaded here either way; the beep tells the user that there
        // is no opener or that it failed. Only the opener is captured, so the handler does not
        // depend on the dialog.
        page->description->setNavigationHandler([opener](const QUrl &url, VUKWebLinkPolicy::Navigation navigation) {
            const VUKWebLinkPolicy policy(descriptionFolder());
            switch (policy.decide(url, navigation)) {
            case VUKWebLinkPolicy::Action::LoadInPlace: return true;
            case VUKWebLinkPolicy::Action::OpenExternally:
                if (!opener || !opener->openURL(url))
                    QApplication::beep();
                return false;
            case VUKWebLinkPolicy::Action::Refuse: return false;
            }
            return false;
        });
    }
    const QString identifier = VUKDownloadImageSetDialogModel::tabIdentifier(tab);
    // The local pointer is empty after the move, so the controller is fetched from m_pages.
    // Storing the page before the tab is added also lets a callback from the tab view find it.
    m_pages[int(tab)] = std::move(page);
    m_tabView->addTabWithName(m_model.tabTitle(tab), identifier, m_pages[int(tab)]->controller.get());
}

// ---- Lists and selection ----------------------------------------------------------------

void VUKDownloadImageSetDialog::reloadTab(Tab tab)
{
    TabPage *page = m_pages[int(tab)].get();
    if (!page)
        return;
    // Remembered before the reload, so that the same project can be selected again in the new
    // rows.
    const std::optional<VUKWProjectRecord> current = m_model.currentProject();
    // Reloading and selecting would otherwise send several selection changes, some of them for a
    // state in between. The last lines make the one needed call by hand.
    const QSignalBlocker blocker(page->table->selectionModel());
    page->tableModel->reload();
    m_tabView->setTitleForTabWithIdentifier(m_model.tabTitle(tab), VUKDownloadImageSetDialogModel::tabIdentifier(tab));
    const int sortSection = VUKDownloadProjectsTableModel::columnOf(m_model.sortColumn(tab));
    page->header->setSortIndicator(
        sortSection, m_model.sortDescriptor(tab).ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    const bool empty = m_model.rows(tab).isEmpty();
    page->zeroResult->setVisible(empty);
    page->table->setVisible(!empty);
    // Starts from the first row, or -1 for an empty list, and moves to the row of the project
    // selected before. With ids 7, 9 and 12 and project 9 current, row 1 is chosen; if a filter
    // has removed 9, row 0 stays.
    int row = empty ? -1 : 0;
    for (int i = 0; current && i < m_model.rows(tab).size(); ++i) {
        if (m_model.rows(tab)[i].projectId() == current->projectId())
            row = i;
    }
    if (row >= 0)
        page->table->selectRow(row);
    // A reload of the hidden tab must not change the model's selected row, which belongs to the
    // shown tab.
    if (tab == selectedTab())
        handleSelectionChange(tab);
}

void VUKDownloadImageSetDialog::handleSelectionChange(Tab tab)
{
    TabPage *page = m_pages[int(tab)].get();
    // Changes in the table of a hidden tab are ignored, as the model keeps one current project,
    // that of the shown tab. When the user switches, tabViewDidSelectTabWithIdentifier() reads the
    // selection afresh.
    if (!page || tab != selectedTab())
        return;
    const QModelIndexList rows = page->table->selectionModel()->selectedRows();
    m_model.selectRow(rows.isEmpty() ? -1 : rows.first().row());
    if (m_model.currentProject())
        showDescription(tab);
    updateControls();
}

void VUKDownloadImageSetDialog::showDescription(Tab tab)
{
    TabPage *page = m_pages[int(tab)].get();
    if (!page || !page->description || !m_model.currentProject())
        return;
    // Cleared first, so that after a failure below the path does not name a page of an earlier
    // project.
    m_descriptionPath.clear();
    const QString folder = descriptionFolder();
    // Both folders must exist before the page is written. If a step fails the method returns
    // quietly, and the view keeps what it showed before. The two tabs share one file name, so the
    // file holds the description shown last.
    if (!VUKFPathProvider::createTemporaryPath() || !VUKPrivateFolder::make(folder))
        return;
    const QString path = folder + QStringLiteral("/ProjectOverview.htm");
    if (!VUKSafeSave::write(path, VUKDownloadImageSetDialogModel::descriptionPage(*m_model.currentProject())))
        return;
    m_descriptionPath = path;
    page->description->load(QUrl::fromLocalFile(path));
}

void VUKDownloadImageSetDialog::updateControls()
{
    m_downloadButton->setEnabled(m_loaded && m_model.isDownloadEnabled());
    if (m_loaded)
        m_downloadButton->setText(m_model.downloadButtonTitle());
    // Setting the range can change the value, and the resulting signal would write that clipped
    // number back into the model before the model's own number has been shown.
    const QSignalBlocker blocker(m_countField);
    // With a maximum of 5 the range is 1 to 5; with 0 it is 0 to 0, so the lower end never lies
    // above the upper. The model counts in 64 bits and the spin box in int, hence the limit to the
    // largest int.
    m_countField->setRange(std::min<std::uint64_t>(1, m_model.maxDownloadForSelectedBatch()),
        int(std::min<std::uint64_t>(m_model.maxDownloadForSelectedBatch(), std::numeric_limits<int>::max())));
    m_countField->setValue(int(std::min<std::uint64_t>(m_model.numBatchesValue(), std::numeric_limits<int>::max())));
}

void VUKDownloadImageSetDialog::filterDidChange(const VUKNotification &)
{
    reloadTab(selectedTab());
}

void VUKDownloadImageSetDialog::tabViewDidSelectTabWithIdentifier(VUKTabView *, const QVariant &identifier)
{
    // An identifier other than the arbitration tab's counts as the keying tab.
    const Tab tab = identifier.toString() == VUKDownloadImageSetDialogModel::tabIdentifier(Tab::Arbitration)
        ? Tab::Arbitration
        : Tab::Keying;
    TabPage *page = m_pages[int(tab)].get();
    int row = -1;
    if (page) {
        // Each table keeps its own selection while hidden, so the row is read from there and
        // handed to the model together with the tab. This has to happen before showDescription(),
        // which asks the model for the current project.
        const QModelIndexList rows = page->table->selectionModel()->selectedRows();
        row = rows.isEmpty() ? -1 : rows.first().row();
    }
    m_model.selectTab(tab, row);
    // The tab's list was built while another tab was shown: its description
    // shows now. Laid out while hidden, with no height, the tab gave its
    // description none; it gets two thirds of the height once the tab shows.
    if (page && page->description && page->split->height() > 0 && page->description->widget()->height() == 0) {
        // The three sizes are for the table, the empty-list label and the description. reloadTab()
        // shows just one of the first two, so a height of 600 gives the list 200 and the
        // description 400.
        const int list = page->split->height() / 3;
        page->split->setSizes({list, list, page->split->height() - list});
    }
    if (row >= 0)
        showDescription(tab);
    updateControls();
}

void VUKDownloadImageSetDialog::btnClearFiltersClick()
{
    m_model.clearAllFilters();
    // filterDidChange() reloads only the shown tab, so the other one is reloaded here as well. The
    // shown tab comes last and settles the selection and the buttons.
    for (Tab tab : {Tab::Arbitration, Tab::Keying}) {
        if (tab != selectedTab())
            reloadTab(tab);
    }
    reloadTab(selectedTab());
}

void VUKDownloadImageSetDialog::learnWhyClick()
{
    // An offline service tells the user itself; without one there is no help.
    VUKOnlineServiceLinks *service = m_environment.links;
    if (!service)
        QApplication::beep();
    else
        service->launchLinkURLWithString(QStringLiteral("LinkMissingProjects"));
}

// ---- The download run -------------------------------------------------------------------

void VUKDownloadImageSetDialog::btnDownloadClick()
{
    // Takes over a number that is still being typed. The value is then stored in the model
    // directly, so the check below does not depend on the spin box having sent a signal.
    m_countField->interpretText();
    m_model.setNumBatchesValue(std::uint64_t(std::max(m_countField->value(), 0)));
    // A double click in the table also ends up here, so this check, and not the disabled button,
    // keeps a second run from starting.
    if (m_runActive || !m_model.canStartDownload())
        return;
    // The check is optional: if no function is set, the connection is taken to be there and the
    // run starts.
    if (m_environment.services.isConnectedToInternet && !m_environment.services.isConnectedToInternet()) {
        showNotice(
            VUKBundle::text(QStringLiteral("UnableToDownload")), VUKBundle::text(QStringLiteral("NoInternet")), {});
        return;
    }
    startRun();
}

void VUKDownloadImageSetDialog::startRun()
{
    // Its parent is the window below and not this dialog, whose own sheet ends before the progress
    // is shown. A progress sheet that is still there is used again.
    if (!m_progress)
        m_progress = new VUKProjectsProgress(m_parentWindow ? m_parentWindow.data() : parentWidget());
    m_runActive = true;
    // This end is only a pause: sheetDidEnd() saves the filters but does not tell the delegate. It
    // comes before the progress is shown, so that one sheet at a time is on the window.
    endWithCode(DownloadRunCode);
    m_progress->showProgressWithDelegate(this, m_parentWindow);

    m_download = std::make_shared<VUKImageSetDownload>(m_environment.services, m_environment.pacing);
    // The background work holds this copy, so the download lives until the work returns, even if
    // the dialog is deleted or starts another run in the meantime. The shared Progress is captured
    // for the same reason, as buildLocalBatch() gets only a bare pointer to it.
    const std::shared_ptr<VUKImageSetDownload> download = m_download;
    const VUKWProjectRecord project = *m_model.currentProject();
    m_runProjectId = project.projectId();
    const std::uint64_t count = m_model.numBatchesValue();
    const std::uint32_t operationKey = m_model.operationKey();
    // Project and tab are remembered because the result must refer to what the run was started
    // with, whatever is selected when it ends.
    m_runTab = selectedTab();
    auto progress = std::make_shared<Progress>(this);
    VUKAsyncWork::runThen(
        this,
        [download, project, count, operationKey, progress] {
            return download->buildLocalBatch(project, count, operationKey, progress.get());
        },
        [this](const VUKImageSetDownload::Result &result) { runFinished(result); });
}

void VUKDownloadImageSetDialog::cancel()
{
    // Only asks for the end: the flag keeps showLists() from filling a dialog that was given up,
    // and a running download still reports through runFinished().
    m_cancelled = true;
    if (m_download)
        m_download->cancel();
}

void VUKDownloadImageSetDialog::dialogEnededWithResult(std::int64_t)
{
    // Deleted later because this call can come from the progress object itself. With the pointer
    // null, reports still on their way are dropped and the next run makes a new one. The dialog
    // then goes back on its window unless it is already there.
    if (m_progress)
        m_progress->deleteLater();
    m_progress = nullptr;
    if (m_parentWindow && !isSheet())
        beginSheetModalForWindow(m_parentWindow);
}

void VUKDownloadImageSetDialog::runFinished(const VUKImageSetDownload::Result &result)
{
    // Both flags are cleared before anything is shown, so the user can start another run from the
    // same dialog.
    m_runActive = false;
    m_cancelled = false;
    // The first set that arrived, in the project's folder it went to.
    m_downloadedImageSet = result.records.isEmpty() || result.cancelled
        ? VUKImageSetKey()
        : VUKImageSetKey{m_runProjectId, result.records.first().batchId()};
    // A run that sent no end step (nothing reserved, or an error before any
    // set) still has its progress sheet up: it ends as cancelled.
    if (m_progress)
        m_progress->cancelProgress();
    // The model turns the result into separate decisions, and more than one can apply. Closing
    // comes before the error, as in showLists().
    const VUKDownloadImageSetDialogModel::RunEnd end = VUKDownloadImageSetDialogModel::runEnd(result);
    if (end.closeDialog)
        btnCancelClick();
    if (end.error && m_environment.presentError)
        m_environment.presentError(m_model.presentedRunError(end));
    if (end.noSetAvailable)
        showNotice(VUKBundle::text(QStringLiteral("NoImageSetAvailableTitle")),
            m_model.noSetAvailableExplanation(m_runTab), {});
    // The notice's callback runs when the user has closed it, and by then the dialog may be gone.
    // The guarded pointer is checked at each stage: before the success notice is shown and before
    // the dialog is ended.
    QPointer<VUKDownloadImageSetDialog> self(this);
    // Does nothing for a count of 0, so it can be called after each run. Closing the success
    // notice ends the dialog with code 1, which sheetDidEnd() passes on to the delegate.
    const auto showSuccess = [self, count = end.successCount] {
        if (!self || count <= 0)
            return;
        self->showNotice(
            VUKBundle::text(QStringLiteral("DownloadSuccessMessage")), self->m_model.successExplanation(count), [self] {
                if (self)
                    self->endWithCode(1);
            });
    };
    // The sets that were here already first; the success notice, which ends
    // the dialog, after it.
    if (!end.alreadyHere.isEmpty())
        showNotice(VUKBundle::text(QStringLiteral("ImageSetAlreadyHereTitle")),
            m_model.alreadyHereExplanation(end.alreadyHere), showSuccess);
    else
        showSuccess();
    Q_EMIT runEnded();
}

void VUKDownloadImageSetDialog::showNotice(const QString &title, const QString &message, std::function<void()> done)
{
    // The title as the notice's text and the message below it: the desktop's
    // window titles of modal notices are not always shown.
    VUKPrompts::Alert notice;
    notice.objectName = QStringLiteral("DownloadNotice");
    notice.icon = VUKPrompts::Icon::Information;
    notice.windowTitle = title;
    notice.text = title;
    notice.informativeText = message;
    // Stays empty when nothing is to follow. Otherwise the button and the flag are ignored, so
    // done runs however the notice was closed.
    VUKPrompts::AlertEnd end;
    if (done)
        end = [done = std::move(done)](int, bool) { done(); };
    m_environment.prompts->beginAlert(this, notice, this, std::move(end));
}

// ---- The end --------------------------------------------------------------------------------

void VUKDownloadImageSetDialog::btnCancelClick()
{
    // Stops a running download before the sheet ends; code 0 then tells the delegate that nothing
    // was completed.
    cancel();
    endWithCode(0);
}

void VUKDownloadImageSetDialog::sheetDidEnd(int code)
{
    // Saved at each end, also when a run begins; the tab, the size and the delegate wait for the
    // real end, as the dialog returns after a run.
    m_model.saveFilterSelections();
    if (code == DownloadRunCode)
        return;
    m_model.saveDefaultTabAndSize(size(), m_loaded);
    if (m_delegate) {
        // The member is cleared before the call, so the delegate is told only once even if it ends
        // the dialog again from within. Nothing of the dialog is used after the call.
        VUKDownloadImageSetDialogDelegate *delegate = m_delegate;
        m_delegate = nullptr;
        delegate->dialogDidEndWithCode(code);
    }
}
