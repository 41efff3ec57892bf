/*
 * Shows the statistics page above a row of tabs for news, votes and surveys, and reloads them on
 * request. A reload runs its slow questions in a job working on its own copy of the dependencies;
 * a second function then takes the result and updates the widgets. Results that arrive before
 * their view exists are kept in m_statsPage, m_news and m_voteInfo, and are handed over when the
 * view is made. The statistics web view waits for the first show, and a tab's pane for its first
 * selection. Panes are kept in m_paneItems, so a tab can go and come back with the same pane.
 */
#include "VUKImageSetPanesController.h"

#include "VUKAsyncWork.h"
#include "VUKBundle.h"
#include "VUKExternalURLOpener.h"
#include "VUKFPathProvider.h"
#include "VUKFPreferences.h"
#include "VUKImageSetPanes.h"
#include "VUKNewsViewController.h"
#include "VUKOnlineService.h"
#include "VUKOstrelReviewFeedbackService.h"
#include "VUKProgressIndicator.h"
#include "VUKPrompts.h"
#include "VUKReviewFeedbackStorage.h"
#include "VUKReviewFeedbacksController.h"
#include "VUKReviewFeedbacksViewController.h"
#include "VUKServiceAddresses.h"
#include "VUKSplitViewAutosave.h"
#include "VUKUserDefaults.h"
#include "VUKVotesViewController.h"
#include "VUKWOstrelStatsWebService.h"
#include "VUKWebView.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

// The identifier of a tab is kept in its page's object name.
QString identifierOf(const QWidget *tab)
{
    // A missing page gives an empty identifier, which tabWillBeSelected takes as nothing to do.
    return tab ? tab->objectName() : QString();
}

// The tabs in the order they stand in when present.
const QStringList TabOrder = {VUKImageSetPanes::NewsfeedTab, VUKImageSetPanes::VotesTab, VUKImageSetPanes::SurveyTab};

} // namespace

// Binds the dependencies to the signed-in session. The functions hold the service by reference and
// the store is lent, so both must outlive the controller and the jobs that copied these functions.
// The preferences, the link opener and the prompts are not filled in here: the caller adds them
// before constructing the controller.
VUKImageSetPanesController::Dependencies VUKImageSetPanesController::dependenciesForOnlineService(
    VUKOnlineService &online, VUKReviewFeedbackStorage &store)
{
    Dependencies d;
    d.isConnectedToInternet = [&online] { return online.isConnectedToInternet(); };
    d.userId = [&online] { return online.userId(); };
    d.isArbiter = [&online] { return online.isArbiter(); };
    // The user name becomes part of a path, so one that is no valid path component gives an empty
    // folder. runStatsReload then neither asks the service nor looks for an earlier page.
    d.statsFolder = [&online] {
        const QString user = online.userName();
        return VUKFPathProvider::isValidPathComponent(user) ? VUKFPathProvider::htmlPathForUserName(user) : QString();
    };
    // The statistics server is looked up at each call, not once here, so a call uses whichever one
    // the service has at that moment.
    d.statsFigures = [&online](const QString &userId, bool isArbiter) {
        return VUKStatsPage::figuresForUser(online.statsServer(), userId, isArbiter);
    };
    d.userVoteInfo = [&online](const QString &userId) { return online.statsServer().userVoteInfoForId(userId); };
    d.submitUserVote = [&online](const QString &userId, qint64 optionId, qint64 voteCount) {
        return online.statsServer().submitUserVoteForId(userId, optionId, voteCount);
    };
    d.openVotingHelp = [&online] { online.launchLinkURLWithString(QStringLiteral("LinkVotingHelp")); };
    d.feedbackStore = &store;
    // Shared ownership lets copies of the dependencies travel into jobs and panes and still refer
    // to one feedback service.
    d.feedbackService = std::make_shared<VUKOstrelReviewFeedbackService>(online.server());
    // Inside the private temporary folder; none when that cannot be had.
    if (VUKFPathProvider::createTemporaryPath())
        d.feedbackPagesFolder = QDir(VUKFPathProvider::temporaryPath()).filePath(QStringLiteral("Feedbacks"));
    return d;
}

// Lays out the widgets but makes no web view and no pane yet. The dependencies must already hold
// the preferences, since the splitter's autosave uses them here.
VUKImageSetPanesController::VUKImageSetPanesController(Dependencies dependencies, QWidget *parent)
    : QWidget(parent), m_dependencies(std::move(dependencies))
{
    setObjectName(QStringLiteral("ImageSetPanes"));

    m_progressStats = new QProgressBar(this);
    m_progressStats->setObjectName(QStringLiteral("progressStats"));
    m_progressStats->setTextVisible(false);
    m_progressStats->hide();

    m_statsUnavailable = new QLabel(VUKBundle::text(QStringLiteral("StatisticsUnavailable")), this);
    m_statsUnavailable->setObjectName(QStringLiteral("statsUnavailable"));
    m_statsUnavailable->setWordWrap(true);
    m_statsUnavailable->setAlignment(Qt::AlignCenter);
    m_statsUnavailable->hide();

    // The statistics above, the tabs below, sharing the height as the user
    // left it; neither can be pushed out of sight.
    m_splitView = new QSplitter(Qt::Vertical, this);
    m_splitView->setObjectName(QStringLiteral("panesSplitView"));
    m_splitView->setChildrenCollapsible(false);
    auto *statsArea = new QWidget(m_splitView);
    statsArea->setObjectName(QStringLiteral("statsArea"));
    // Minimum heights are counted in text lines, four here and six for the tabs, so they grow with
    // the font.
    statsArea->setMinimumHeight(fontMetrics().height() * 4);
    m_statsLayout = new QVBoxLayout(statsArea);
    m_statsLayout->setContentsMargins(0, 0, 0, 0);
    m_statsLayout->addWidget(m_progressStats);
    m_statsLayout->addWidget(m_statsUnavailable, 1);
    m_splitView->addWidget(statsArea);

    m_tabs = new QTabWidget(m_splitView);
    m_tabs->setObjectName(QStringLiteral("newsAndVote"));
    m_tabs->setDocumentMode(true);
    m_tabs->setMinimumHeight(fontMetrics().height() * 6);
    m_splitView->addWidget(m_tabs);
    new VUKSplitViewAutosave(m_splitView, *m_dependencies.defaults, QStringLiteral("ImageSetPanesSplitView"), {2, 3});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitView);

    addTab(VUKImageSetPanes::NewsfeedTab, 0);
    // The survey tab needs both the store and the service. It goes in at index 1 for now; when
    // votes arrive, finishLoadVotes inserts their tab at 1 as well and pushes the survey to 2,
    // giving news, votes, survey.
    if (m_dependencies.feedbackStore && m_dependencies.feedbackService) {
        addTab(VUKImageSetPanes::SurveyTab, 1);
        VUKReviewFeedbackStorage *store = m_dependencies.feedbackStore;
        // The callback uses this object and the store, which is why the destructor drops the token
        // before it takes anything else down.
        m_feedbackObserver = VUKObserverToken(
            VUKReviewFeedbackSource::ChangedNotification, store, [this, store](const VUKNotification &) {
                setUnreadFeedbacksCount(VUKImageSetPanes::unreadFeedbacksCount(store->feedbackDetailFlags()));
            });
        // A store loaded before the mode opened already has a count to show.
        setUnreadFeedbacksCount(VUKImageSetPanes::unreadFeedbacksCount(store->feedbackDetailFlags()));
    }
    // Connected only after the first tabs are in, so that adding them does not already build a
    // pane. makeWebViews makes up for the missed signal at the first show.
    connect(m_tabs, &QTabWidget::currentChanged, this, &VUKImageSetPanesController::tabWillBeSelected);
}

void VUKImageSetPanesController::showEvent(QShowEvent *event)
{
    // Runs at each show, but does its work only the first time.
    makeWebViews();
    QWidget::showEvent(event);
}

void VUKImageSetPanesController::makeWebViews()
{
    // The web view's existence marks this step as done; a second run would put another page into
    // the layout.
    if (m_statistics)
        return;
    m_statistics = m_dependencies.webViews ? m_dependencies.webViews() : VUKWebView::create();
    m_statistics->setJavaScriptEnabled(false);
    // Installed before the first load, so that page passes through the same decision as later
    // ones. Any navigation kind but Other counts as a click on a link.
    m_statistics->setNavigationHandler([this](const QUrl &url, VUKWebLinkPolicy::Navigation navigation) {
        return statsNavigation(url, navigation != VUKWebLinkPolicy::Navigation::Other);
    });
    m_statistics->widget()->setObjectName(QStringLiteral("statistics"));
    m_statsLayout->insertWidget(0, m_statistics->widget(), 1);
    // During a reload the progress bar stands in this place, and finishWriteStats shows the page
    // afterwards. With the unavailable line up, the page stays hidden.
    m_statistics->widget()->setVisible(!m_statsRunning && !m_statsUnavailableShown);
    if (m_statsPage)
        m_statistics->load(*m_statsPage);
    // The current tab was added before the signal was connected, so its pane has to be asked for
    // here.
    tabWillBeSelected(m_tabs->currentIndex());
}

VUKImageSetPanesController::~VUKImageSetPanesController()
{
    // Stops notifications first, so none can reach a half-destroyed object. The panes are held by
    // guarded pointers: one that Qt has already destroyed reads as null, and deleting null does
    // nothing.
    m_feedbackObserver.reset();
    // The panes use the feedback controller: they go first.
    for (const QPointer<QWidget> &pane : std::as_const(m_paneItems))
        delete pane.data();
    // Taken out of the widget tree, so that the page's lifetime rests with the web view object and
    // not with this widget's deletion of its children.
    if (m_statistics && m_statistics->widget())
        m_statistics->widget()->setParent(nullptr);
}

// ---- Reloads -----------------------------------------------------------------------------

void VUKImageSetPanesController::reload()
{
    // The three reloads do not wait for each other, so their results can land in any order.
    reloadNews();
    reloadVotingTab();
    reloadStats();
}

// Merges requests that overlap. If one reload is running and two more are asked for, the flag is
// set twice but only one further run follows, so three requests cost two runs.
void VUKImageSetPanesController::reloadStats()
{
    if (m_statsRunning) {
        m_statsAgain = true;
        return;
    }
    m_statsRunning = true;
    if (m_statistics)
        m_statistics->widget()->hide();
    m_statsUnavailable->hide();
    m_progressStats->show();
    VUKProgressIndicator::startAnimation(m_progressStats);
    runStatsReload();
}

void VUKImageSetPanesController::runStatsReload()
{
    // Cleared before anything is read, so a request that comes in from here on counts as newer
    // than this run and causes another.
    m_statsAgain = false;
    // A reference here, but the job captures it by value and so works on a copy. The resources are
    // passed as a bare pointer and must outlive the job.
    const Dependencies &d = m_dependencies;
    const bool arbiter = d.isArbiter && d.isArbiter();
    const QString role = VUKBundle::text(arbiter ? QStringLiteral("Arbitrator") : QStringLiteral("Keyer"));
    const QString language = d.language.isEmpty() ? VUKFPreferences::systemLanguage() : d.language;
    const QDateTime now = this->now();
    VUKAsyncWork::runThen(
        this,
        [d, arbiter, role, language, now, resources = &bundle()] {
            // Ends in one of three ways: a page to load, unavailable set, or neither when the page
            // could not be written. finishWriteStats treats each differently.
            StatsOutcome outcome;
            const QString folder = d.statsFolder ? d.statsFolder() : QString();
            const QString userId = d.userId ? d.userId() : QString();
            const bool hasFolder = !folder.isEmpty();
            // Only asked what the decision needs: the network (which may block) with a folder, the file offline.
            const bool online = hasFolder && d.isConnectedToInternet && d.isConnectedToInternet() && !userId.isEmpty()
                && d.statsFigures;
            // With no folder this would be a path relative to the working directory; the test of
            // hasFolder in the next step keeps it from being looked up.
            const QString last = QDir(folder).filePath(QStringLiteral("VUK_stats.html"));
            const bool lastPageExists = hasFolder && !online && QFileInfo(last).isFile();
            switch (VUKImageSetPanes::decideStatsSource(hasFolder, online, lastPageExists)) {
            case VUKImageSetPanes::StatsSource::Unavailable: outcome.unavailable = true; return outcome;
            case VUKImageSetPanes::StatsSource::LastPage: outcome.page = last; return outcome;
            case VUKImageSetPanes::StatsSource::Service: break;
            }
            // Reached only on the service branch, which needs a folder for the new page, a
            // connection, a user id and the figures function.
            const VUKStatsPage::Figures figures = d.statsFigures(userId, arbiter);
            // A service that did not answer has no figures to show: zeros would be wrong.
            if (!figures.answered()) {
                outcome.unavailable = true;
                return outcome;
            }
            VUKStats stats = VUKStatsPage::statsFromFigures(figures, now, language, role);
            outcome.page = VUKStatsPage::writeStatsHTML(stats, *resources, folder);
            return outcome;
        },
        [this](const StatsOutcome &outcome) { finishWriteStats(outcome); });
}

void VUKImageSetPanesController::finishWriteStats(const StatsOutcome &outcome)
{
    // A newer request makes this outcome stale, so it is dropped unseen. The progress bar keeps
    // running, because m_statsRunning stays set and runStatsReload is entered directly.
    if (m_statsAgain) {
        runStatsReload();
        return;
    }
    m_statsRunning = false;
    VUKProgressIndicator::stopAnimation(m_progressStats);
    m_progressStats->hide();
    // A page replaces the unavailable line; a page that could not be
    // written leaves what was shown before.
    if (outcome.page)
        m_statsUnavailableShown = false;
    else if (outcome.unavailable)
        m_statsUnavailableShown = true;
    // When the outcome is neither a page nor unavailable, the flag still has its former value, so
    // the earlier page or the unavailable line comes back.
    m_statsUnavailable->setVisible(m_statsUnavailableShown);
    // Remembered even without a web view, so that makeWebViews can load it later.
    if (outcome.page)
        m_statsPage = QUrl::fromLocalFile(*outcome.page);
    if (m_statistics) {
        m_statistics->widget()->setVisible(!m_statsUnavailableShown);
        if (outcome.page)
            m_statistics->load(*m_statsPage);
    }
    // Sent once for a merged series of requests, after the widgets are updated; true only if a new
    // page was written.
    Q_EMIT statsReloaded(outcome.page.has_value());
}

void VUKImageSetPanesController::reloadNews()
{
    const Dependencies &d = m_dependencies;
    const QString address = VUKServiceAddresses::newsAddress(VUKBundle::text(QStringLiteral("NewsUrl")));
    // A folder given by the dependencies is used as it is; only the default one is created, and
    // then only when offline.
    const QString temporary = d.temporaryFolder.isEmpty() ? VUKFPathProvider::temporaryPath() : d.temporaryFolder;
    const QString language = d.language.isEmpty() ? VUKFPreferences::systemLanguage() : d.language;
    // The date is taken in local time: 23:30 UTC on the 4th is 01:30 on the 5th for a user two
    // hours ahead, and the offline page gets the 5th.
    const QDate today = now().toLocalTime().date();
    VUKAsyncWork::runThen(
        this,
        [d, address, temporary, language, today, resources = &bundle()] {
            const bool connected = d.isConnectedToInternet && d.isConnectedToInternet();
            // The temporary folder is made only when it is needed.
            const bool hasTemporaryFolder
                = !connected && (!d.temporaryFolder.isEmpty() || VUKFPathProvider::createTemporaryPath());
            std::optional<QString> news;
            switch (VUKImageSetPanes::decideNewsSource(connected, hasTemporaryFolder)) {
            case VUKImageSetPanes::NewsSource::Online: news = address; break;
            case VUKImageSetPanes::NewsSource::OfflinePage:
                news = VUKStatsPage::writeOfflineNewsHTML(*resources, temporary, today, language);
                break;
            case VUKImageSetPanes::NewsSource::None: break;
            }
            return news;
        },
        [this](const std::optional<QString> &news) {
            // No address means there was neither a connection nor a page written, and the news
            // shown before stays. Otherwise the address is also kept for a pane that is made
            // later.
            if (!news)
                return;
            m_news = *news;
            if (VUKNewsViewController *pane = newsController())
                pane->loadNewsFromURLString(*news);
        });
}

void VUKImageSetPanesController::reloadVotingTab()
{
    const Dependencies &d = m_dependencies;
    VUKAsyncWork::runThen(
        this,
        [d] {
            const bool connected = d.isConnectedToInternet && d.isConnectedToInternet();
            // Stays empty when offline, when nobody is signed in, or when the service returns
            // nothing. The connection flag travels with it, so that finishLoadVotes can tell
            // offline from no answer.
            std::optional<VUKWUserVoteInfo> info;
            if (connected && d.userId && d.userVoteInfo) {
                const QString userId = d.userId();
                if (!userId.isEmpty())
                    info = d.userVoteInfo(userId);
            }
            return std::make_pair(connected, info);
        },
        [this](const std::pair<bool, std::optional<VUKWUserVoteInfo>> &votes) {
            finishLoadVotes(votes.first, votes.second);
        });
}

void VUKImageSetPanesController::finishLoadVotes(bool connected, const std::optional<VUKWUserVoteInfo> &info)
{
    // The decision also depends on whether the votes tab is there now, so this must be asked
    // before any tab is added or removed.
    const VUKImageSetPanes::VotesTabDecision decision = VUKImageSetPanes::decideVotesTabAfterReload(
        connected, info, now(), tabIndex(VUKImageSetPanes::VotesTab) >= 0);
    if (!decision.votesTabExists) {
        // Forgotten along with the tab, so that a pane made later does not start with old votes.
        m_voteInfo.reset();
        removeTab(VUKImageSetPanes::VotesTab);
        return;
    }
    // Kept as well as shown, because the pane may not exist yet; newPaneItemWithIdentifier reads
    // it when it makes one.
    m_votesUnavailable = decision.unavailable;
    if (decision.unavailable) {
        m_voteInfo.reset();
        if (VUKVotesViewController *votes = votesController())
            votes->showUnavailable(VUKBundle::text(QStringLiteral("VotesUnavailable")));
        return;
    }
    // Kept for a votes pane made later, when its tab is first selected.
    m_voteInfo = info;
    if (tabIndex(VUKImageSetPanes::VotesTab) < 0)
        addTab(VUKImageSetPanes::VotesTab, 1);
    // Selecting the tab can create the votes pane at once through tabWillBeSelected, which is why
    // m_voteInfo is set beforehand. A tab that is not present gives -1, and the selection stays as
    // it was.
    const int selected = tabIndex(decision.selectTab);
    if (selected >= 0)
        m_tabs->setCurrentIndex(selected);
    // The info is used here without a test: the decision must report an existing, available tab
    // only when there is info.
    if (VUKVotesViewController *votes = votesController())
        votes->reloadWithInfo(*info);
}

// ---- The statistics page's links ------------------------------------------------------

bool VUKImageSetPanesController::statsNavigation(const QUrl &url, bool linkClicked)
{
    // Returning true lets the web view load the address itself; false means the click was dealt
    // with here. A refused address, like one the desktop would not open, is answered with a beep.
    switch (VUKImageSetPanes::decideStatsLink(url, linkClicked)) {
    case VUKImageSetPanes::StatsLink::LoadInPlace: return true;
    case VUKImageSetPanes::StatsLink::ShowAccuracyAlert:
        alert(VUKBundle::text(QStringLiteral("AccuracyText")), VUKBundle::text(QStringLiteral("AccuracyExplanation")));
        return false;
    case VUKImageSetPanes::StatsLink::OpenExternally:
        if (!opener().openURL(url))
            QApplication::beep();
        return false;
    case VUKImageSetPanes::StatsLink::Refuse: break;
    }
    QApplication::beep();
    return false;
}

void VUKImageSetPanesController::alert(const QString &title, const QString &message)
{
    // A given showAlert replaces the sheet entirely. Without one, the prompts must be set, as the
    // sheet is opened through them.
    if (m_dependencies.showAlert) {
        m_dependencies.showAlert(title, message);
        return;
    }
    VUKPrompts::Alert alert;
    alert.icon = VUKPrompts::Icon::Information;
    alert.windowTitle = title;
    alert.text = title;
    alert.informativeText = message;
    alert.defaultButton = VUKBundle::text(QStringLiteral("Close"));
    m_dependencies.prompts->beginAlert(window(), alert, nullptr, {});
}

// ---- Tabs and panes -----------------------------------------------------------------------

int VUKImageSetPanesController::tabIndex(const QString &identifier) const
{
    // Looks tabs up by the name of their page, since positions shift as the votes tab comes and
    // goes.
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (identifierOf(m_tabs->widget(i)) == identifier)
            return i;
    }
    return -1;
}

void VUKImageSetPanesController::addTab(const QString &identifier, int index)
{
    auto *tab = new QWidget;
    // Named before it is inserted, because inserting can make the tab current, and both
    // tabWillBeSelected and tabIndex go by this name.
    tab->setObjectName(identifier);
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    // The identifier doubles as the key of the title text; only the survey title also carries the
    // unread count.
    const QString title = identifier == VUKImageSetPanes::SurveyTab ? surveyTabTitle() : VUKBundle::text(identifier);
    m_tabs->insertTab(index, tab, title);
    // A pane made earlier goes back into its tab.
    if (QWidget *pane = m_paneItems.value(identifier))
        placePane(tab, pane);
}

void VUKImageSetPanesController::placePane(QWidget *tab, QWidget *pane)
{
    // A pane taller than its tab scrolls within it.
    auto *scroller = new QScrollArea(tab);
    // The pane's own controls take the keyboard, not the frame that scrolls them.
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    // The scroll area now owns the pane and would delete it along with the tab, so removeTab has
    // to take it out first.
    scroller->setWidget(pane);
    tab->layout()->addWidget(scroller);
    // Widgets added to a page that is already visible stay hidden until shown, and a returning
    // pane was hidden by removeTab.
    scroller->show();
    pane->show();
}

void VUKImageSetPanesController::removeTab(const QString &identifier)
{
    const int index = tabIndex(identifier);
    if (index < 0)
        return;
    // Fetched first, because removeTab only takes the page out of the row: it does not delete it,
    // and the index may then mean another tab.
    QWidget *tab = m_tabs->widget(index);
    m_tabs->removeTab(index);
    // The pane outlives its tab (and its scroll area): it is kept for the life of the mode.
    if (QWidget *pane = m_paneItems.value(identifier)) {
        // A placed pane sits two levels down: its parent is the scroll area's viewport, whose
        // parent is the scroll area.
        QWidget *viewport = pane->parentWidget();
        if (auto *scroller = qobject_cast<QScrollArea *>(viewport ? viewport->parentWidget() : nullptr))
            scroller->takeWidget();
        pane->hide();
        // Gives the pane an owner again while it has no tab; addTab finds it in m_paneItems and
        // puts it back.
        pane->setParent(this);
    }
    // Last, since deleting the page also destroys the scroll area and whatever is still inside it.
    delete tab;
}

// Makes a pane with no parent; placePane gives it one. Each kind starts with what earlier reloads
// left behind. The result is null for an unknown identifier, or for the survey without its store
// and service.
QWidget *VUKImageSetPanesController::newPaneItemWithIdentifier(const QString &identifier)
{
    const Dependencies &d = m_dependencies;
    if (identifier == VUKImageSetPanes::NewsfeedTab) {
        auto *pane = new VUKNewsViewController(opener(), d.webViews);
        if (m_news)
            pane->loadNewsFromURLString(*m_news);
        return pane;
    }
    if (identifier == VUKImageSetPanes::VotesTab) {
        VUKVotesViewController::Dependencies votes;
        votes.isConnectedToInternet = d.isConnectedToInternet;
        // Works on its own copy of the dependencies but asks for the user id at each call, so a
        // change of user takes effect without a new pane.
        votes.userVoteInfo = [d]() -> std::optional<VUKWUserVoteInfo> {
            const QString userId = d.userId ? d.userId() : QString();
            if (userId.isEmpty() || !d.userVoteInfo)
                return std::nullopt;
            return d.userVoteInfo(userId);
        };
        // Reports failure without contacting the service when there is no user id.
        votes.submitUserVote = [d](qint64 optionId, qint64 voteCount) {
            const QString userId = d.userId ? d.userId() : QString();
            return !userId.isEmpty() && d.submitUserVote && d.submitUserVote(userId, optionId, voteCount);
        };
        votes.showAlert = [this](const QString &title, const QString &message) { alert(title, message); };
        votes.openVotingHelp = d.openVotingHelp;
        votes.now = [this] { return now(); };
        auto *pane = new VUKVotesViewController(std::move(votes));
        if (m_voteInfo)
            pane->reloadWithInfo(*m_voteInfo);
        else if (m_votesUnavailable)
            pane->showUnavailable(VUKBundle::text(QStringLiteral("VotesUnavailable")));
        return pane;
    }
    if (identifier == VUKImageSetPanes::SurveyTab && d.feedbackStore && d.feedbackService) {
        // Replaces any earlier feedback controller, which a survey pane refers to. That holds
        // because the pane is kept in m_paneItems and so is not made a second time while it lives.
        m_feedbacks = std::make_unique<VUKReviewFeedbacksController>(
            *d.feedbackStore, *d.feedbackService, d.feedbackPagesFolder);
        m_feedbacks->start();
        return new VUKReviewFeedbacksViewController(*m_feedbacks, opener(), d.webViews);
    }
    return nullptr;
}

void VUKImageSetPanesController::embedPaneWithIdentifier(const QString &identifier, QWidget *tab)
{
    QWidget *pane = m_paneItems.value(identifier);
    if (!pane) {
        // If no pane can be made, nothing is stored: the tab stays empty and the next selection
        // tries again.
        pane = newPaneItemWithIdentifier(identifier);
        if (!pane)
            return;
        m_paneItems.insert(identifier, pane);
    }
    placePane(tab, pane);
}

void VUKImageSetPanesController::tabWillBeSelected(int index)
{
    // Called from the tab widget's currentChanged, so the tab is already current by now. The index
    // is -1 when no tab is left.
    QWidget *tab = index >= 0 ? m_tabs->widget(index) : nullptr;
    const QString identifier = identifierOf(tab);
    if (identifier.isEmpty())
        return;
    // A pane that exists was already put into its tab, either by an earlier selection or by
    // addTab.
    if (!m_paneItems.value(identifier))
        embedPaneWithIdentifier(identifier, tab);
}

VUKNewsViewController *VUKImageSetPanesController::newsController() const
{
    // Null until the news tab has been selected once, so callers test it and rely on the stored
    // address instead.
    return qobject_cast<VUKNewsViewController *>(paneItem(VUKImageSetPanes::NewsfeedTab));
}

VUKVotesViewController *VUKImageSetPanesController::votesController() const
{
    return qobject_cast<VUKVotesViewController *>(paneItem(VUKImageSetPanes::VotesTab));
}

VUKReviewFeedbacksViewController *VUKImageSetPanesController::feedbacksController() const
{
    return qobject_cast<VUKReviewFeedbacksViewController *>(paneItem(VUKImageSetPanes::SurveyTab));
}

// ---- Unread feedback ------------------------------------------------------------------------

QString VUKImageSetPanesController::surveyTabTitle() const
{
    return VUKImageSetPanes::surveyTabTitle(VUKBundle::text(VUKImageSetPanes::SurveyTab), int(m_unreadFeedbacksCount));
}

void VUKImageSetPanesController::setUnreadFeedbacksCount(qint64 count)
{
    // An unchanged count causes neither a new title nor a signal.
    if (count == m_unreadFeedbacksCount)
        return;
    // Stored before the title is built, since surveyTabTitle reads it. The signal goes out even
    // when there is no survey tab to rename.
    m_unreadFeedbacksCount = count;
    const QString title = surveyTabTitle();
    const int index = tabIndex(VUKImageSetPanes::SurveyTab);
    if (index >= 0)
        m_tabs->setTabText(index, title);
    Q_EMIT surveyTabTitleChanged(title);
}

// ---- Seams ------------------------------------------------------------------------------------

QDateTime VUKImageSetPanesController::now() const
{
    // Votes, statistics and the news date share this clock, so a replaced one moves them together.
    return m_dependencies.now ? m_dependencies.now() : QDateTime::currentDateTime();
}

const VUKBundle &VUKImageSetPanesController::bundle() const
{
    return m_dependencies.bundle ? *m_dependencies.bundle : VUKBundle::mainBundle();
}

VUKExternalURLOpener &VUKImageSetPanesController::opener() const
{
    // Has no fallback: the opener must be set before the news or survey pane is made or a
    // statistics link is opened.
    return *m_dependencies.opener;
}
