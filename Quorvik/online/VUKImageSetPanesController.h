#pragma once

#include "VUKNotificationCenter.h"
#include "VUKStatsPage.h"
#include "VUKWUserVoteInfo.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QSplitter;
class QTabWidget;
class QVBoxLayout;
class VUKBundle;
class VUKExternalURLOpener;
class VUKNewsViewController;
class VUKOnlineService;
class VUKPrompts;
class VUKReviewFeedbackService;
class VUKReviewFeedbackStorage;
class VUKReviewFeedbacksController;
class VUKReviewFeedbacksViewController;
class VUKUserDefaults;
class VUKVotesViewController;
class VUKWebView;

// What the image-set mode shows beside its list of sets: the user's
// statistics page above a tab view of the programme's news ("Newsfeed"), the
// current survey's vote ("Votes", present while the service reports survey
// options; a tab shown stays, saying why, while the service cannot be
// reached) and the review feedback ("Survey", its label carrying the
// count of feedbacks not yet read).
//
// The statistics page and the tabs share the height through a split view
// whose divider is remembered; each pane sits in a scroll area, so that a
// pane that needs more room (the vote's options) scrolls instead of pushing
// the statistics out of sight.
//
// The statistics page is built on a worker thread (service calls, the
// stylesheet, the files) while a progress bar stands in for the page; it is
// rebuilt only when online, else the page written last is shown again. When
// the service does not answer, or offline without an earlier page, a line
// says that the statistics are not available (never a page of zeros). Its
// links never load in place: a file: link explains accuracy in an alert,
// http, https and mailto leave for the desktop's browser, anything else is
// refused with a beep. Page scripts never run.
//
// Each pane is made when its tab is first selected and kept for the life of
// this widget; the statistics page and the first tab's pane (both web views)
// are made when this widget is first shown, so that building the window
// before sign-in starts no web page. Reloads asked for before then are shown
// once the views are made. Everything outside comes in through Dependencies, so the
// widget runs offscreen in tests. Main thread.
class VUKImageSetPanesController : public QWidget {
    Q_OBJECT

public:
    using WebViewFactory = std::function<std::unique_ptr<VUKWebView>()>;

    struct Dependencies {
        // The online service. These are also called on worker threads.
        std::function<bool()> isConnectedToInternet; // may block
        std::function<QString()> userId; // empty: nobody signed in online
        std::function<bool()> isArbiter;
        // The signed-in user's HTML folder, where the statistics page goes.
        std::function<QString()> statsFolder;
        // The statistics service's answers for a user; blocking, called on worker threads.
        std::function<VUKStatsPage::Figures(const QString &userId, bool isArbiter)> statsFigures;
        std::function<std::optional<VUKWUserVoteInfo>(const QString &userId)> userVoteInfo;
        // Main thread, blocking: true when the service took the votes.
        std::function<bool(const QString &userId, qint64 optionId, qint64 voteCount)> submitUserVote;
        // Opens the voting help link.
        std::function<void()> openVotingHelp;

        // The review feedback store and the service its pane fetches
        // details from and accepts feedback at; without both there is no
        // "Survey" tab. The store is lent and outlives this widget.
        VUKReviewFeedbackStorage *feedbackStore = nullptr;
        std::shared_ptr<VUKReviewFeedbackService> feedbackService;
        // A private folder for the feedback pages.
        QString feedbackPagesFolder;

        VUKExternalURLOpener *opener = nullptr; // lent; required
        WebViewFactory webViews; // none: the application's web view
        // An alert with one button on this widget's window; none: the prompts'.
        std::function<void(const QString &title, const QString &message)> showAlert;
        VUKPrompts *prompts = nullptr; // lent: the program's prompts
        std::function<QDateTime()> now; // none: the clock
        const VUKBundle *bundle = nullptr; // lent; none: the main bundle
        QString temporaryFolder; // for the offline news page; empty: the application's
        QString language; // empty: the system's
        // Where the divider between the statistics and the tabs is kept
        // (lent); required.
        VUKUserDefaults *defaults = nullptr;
    };

    // The online pieces of `dependencies` from the application's online
    // service: its reachability, user, statistics service, help links and
    // keying service (for the feedback pane), its user's HTML folder; and
    // `store` as the feedback store.
    static Dependencies dependenciesForOnlineService(VUKOnlineService &online, VUKReviewFeedbackStorage &store);

    explicit VUKImageSetPanesController(Dependencies dependencies, QWidget *parent = nullptr);
    ~VUKImageSetPanesController() override;

    // The mode's reload: news, votes and statistics.
    void reload();
    // Rebuilds the statistics page on a worker thread; a reload asked for
    // while one runs runs once more after it.
    void reloadStats();
    // The news page from the web when online, else the offline page.
    void reloadNews();
    // Asks the service for the vote info (online only) and adds, removes
    // or selects the "Votes" tab by it.
    void reloadVotingTab();

    // The statistics page; null until this widget is first shown.
    VUKWebView *statistics() const { return m_statistics.get(); }
    QProgressBar *progressStats() const { return m_progressStats; }
    // The line shown in place of the statistics page when there is none to show.
    QLabel *statsUnavailable() const { return m_statsUnavailable; }
    QSplitter *splitView() const { return m_splitView; }
    QTabWidget *newsAndVote() const { return m_tabs; }
    // The index of the tab with `identifier`; -1 when there is none.
    int tabIndex(const QString &identifier) const;
    // The pane of a tab; null before it was made (the current tab's: until first shown).
    QWidget *paneItem(const QString &identifier) const { return m_paneItems.value(identifier); }
    VUKNewsViewController *newsController() const;
    VUKVotesViewController *votesController() const;
    VUKReviewFeedbacksViewController *feedbacksController() const;

    qint64 unreadFeedbacksCount() const { return m_unreadFeedbacksCount; }
    QString surveyTabTitle() const;
    // Statistics reloads under way or waiting.
    bool isReloadingStats() const { return m_statsRunning; }

Q_SIGNALS:
    void surveyTabTitleChanged(const QString &title);
    // A statistics reload has ended (with a page shown or not; none shown
    // may still leave the page shown before).
    void statsReloaded(bool pageShown);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void makeWebViews();
    void runStatsReload();
    struct StatsOutcome {
        std::optional<QString> page;
        // The service did not answer, or offline there is no earlier page.
        bool unavailable = false;
    };
    void finishWriteStats(const StatsOutcome &outcome);
    void placePane(QWidget *tab, QWidget *pane);
    void finishLoadVotes(bool connected, const std::optional<VUKWUserVoteInfo> &info);
    bool statsNavigation(const QUrl &url, bool linkClicked);
    void alert(const QString &title, const QString &message);
    void addTab(const QString &identifier, int index);
    void removeTab(const QString &identifier);
    QWidget *newPaneItemWithIdentifier(const QString &identifier);
    void embedPaneWithIdentifier(const QString &identifier, QWidget *tab);
    void tabWillBeSelected(int index);
    void setUnreadFeedbacksCount(qint64 count);
    QDateTime now() const;
    const VUKBundle &bundle() const;
    VUKExternalURLOpener &opener() const;

    Dependencies m_dependencies;
    std::unique_ptr<VUKWebView> m_statistics;
    // The statistics page last written, shown by a page made later.
    std::optional<QUrl> m_statsPage;
    // The news address last found, loaded by a news pane made later.
    std::optional<QString> m_news;
    QVBoxLayout *m_statsLayout;
    QProgressBar *m_progressStats;
    QLabel *m_statsUnavailable;
    QSplitter *m_splitView;
    QTabWidget *m_tabs;
    QHash<QString, QPointer<QWidget>> m_paneItems;
    std::unique_ptr<VUKReviewFeedbacksController> m_feedbacks;
    std::optional<VUKWUserVoteInfo> m_voteInfo;
    bool m_votesUnavailable = false;
    qint64 m_unreadFeedbacksCount = 0;
    bool m_statsRunning = false;
    // The unavailable line, not a page, stands in the statistics' place.
    bool m_statsUnavailableShown = false;
    bool m_statsAgain = false;
    VUKObserverToken m_feedbackObserver;
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};
