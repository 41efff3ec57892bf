/*
 * Tests the controller that shows statistics above a set of tabs for news, votes and feedback. One
 * fixture builds it with callbacks that read the fixture's own members, so a test changes a
 * service's answer by setting a member and asking for a reload. Reloads work on other threads and
 * deliver to the main thread, so results are checked only after settle() or after a wait for the
 * statistics. Fake web views, the recording opener and the list of alerts keep what the panes did,
 * in place of a real page, browser or dialog.
 */
#include "VUKImageSetPanesController.h"

#include "VUKBundle.h"
#include "VUKImageSetPanes.h"
#include "VUKKeyboardWindow.h"
#include "VUKMainThread.h"
#include "VUKNewsViewController.h"
#include "VUKReviewFeedbackTestStore.h"
#include "VUKTestFiles.h"
#include "VUKUserDefaults.h"
#include "VUKVotesViewController.h"
#include "fakes/VUKFakeWebView.h"
#include "fakes/VUKRecordingURLOpener.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Makes a vote that is open now, from yesterday to tomorrow. `available` is the number of votes
// the user has left. With three options the ids are 100, 101 and 102 and the counts 0, 3 and 6.
VUKWUserVoteInfo voteInfo(qint64 available, int options)
{
    const QDateTime now = QDateTime::currentDateTime();
    QList<VUKWSurveyOptionInfo> list;
    for (int i = 0; i < options; ++i)
        list.append(VUKWSurveyOptionInfo(100 + i, QStringLiteral("Option %1").arg(i + 1), i, 3 * i));
    return VUKWUserVoteInfo(QStringLiteral("Next?"), QStringLiteral("The next project"), now.addDays(-1),
        now.addDays(1), 250, QString(), available, 0, 0, 0, list);
}

// The panes over a feedback store of a temporary folder, fake web views, a
// recording opener and a statistics service answered by the test.
class PanesTest : public ::testing::Test {
protected:
    // The callbacks capture the fixture, so workers still running must end before its members are
    // destroyed. This body runs before that happens.
    ~PanesTest() override { settle(); }

    // The panes, shown unless `shown` is false.
    std::unique_ptr<VUKImageSetPanesController> makePanes(const VUKBundle *bundle = nullptr, bool shown = true)
    {
        // Every service the panes need is replaced here. The callbacks read the members at the
        // time of the call, so a change made after the panes exist counts from the next reload.
        VUKImageSetPanesController::Dependencies d;
        d.isConnectedToInternet = [this] { return connected.load(); };
        d.userId = [] { return QStringLiteral("8c6f3e84-0000-4000-8000-000000000001"); };
        d.isArbiter = [] { return false; };
        d.statsFolder = [this] { return html.path(); };
        d.statsFigures = [this](const QString &, bool arbiter) {
            // Stays true once a call has come in on the main thread, so a later call from a worker
            // cannot hide it.
            figuresOnMainThread = figuresOnMainThread || VUKMainThread::isMainThread();
            ++figuresCalls;
            // Holds the worker until the test releases the gate, one permit for each call. The
            // call has already been counted by then.
            if (gated)
                gate.acquire();
            VUKStatsPage::Figures figures;
            // A service that does not answer is shown by leaving `all` unset, which is different
            // from figures of zero.
            figures.arbiter = arbiter;
            if (answering)
                figures.all = VUKWUserInfo(QString(), QDateTime(), 1234, 97);
            return figures;
        };
        d.userVoteInfo = [this](const QString &) { return votes; };
        d.submitUserVote = [](const QString &, qint64, qint64) { return true; };
        d.feedbackStore = &feedback.store();
        // The fixture's feedback store owns the service. The empty deleter keeps the panes from
        // deleting it when they drop their pointer.
        d.feedbackService = std::shared_ptr<VUKReviewFeedbackService>(&feedback.service(), [](auto *) {});
        d.feedbackPagesFolder = pages.path();
        d.opener = &opener;
        d.webViews = [this] {
            auto view = std::make_unique<VUKFakeWebView>();
            // As the real view's page, it takes the keyboard.
            view->widget()->setFocusPolicy(Qt::StrongFocus);
            // Only an observer: the panes own the view, so this pointer is dead once they are
            // destroyed. The list serves to count the views that were made.
            views.append(view.get());
            return view;
        };
        d.showAlert = [this](const QString &title, const QString &message) { alerts.append(title + ": " + message); };
        d.bundle = bundle;
        d.temporaryFolder = temporary.path();
        d.language = QStringLiteral("en");
        d.defaults = &defaults;
        auto panes = std::make_unique<VUKImageSetPanesController>(std::move(d));
        // The web views are made at the first showing, so tests of what happens before that pass
        // false and call show() themselves.
        if (shown)
            panes->show();
        return panes;
    }

    // Lets the worker threads end and their answers reach the main thread.
    static void settle()
    {
        // First the workers end, then the answers they posted are delivered; the other way round,
        // late answers would be missed. Only one round is waited for, so work started by a
        // delivered answer may still be running. A worker held at the gate would block this for
        // good.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
    }

    // The service answers the vote info with `info` (none: no answer) at the panes' next reload.
    void reloadVotesAnswering(VUKImageSetPanesController &panes, const std::optional<VUKWUserVoteInfo> &info)
    {
        votes = info;
        panes.reloadVotingTab();
        settle();
    }

    // Object names, not labels: the label of the "Survey" tab changes with its count of unread
    // feedback.
    static QStringList tabs(const VUKImageSetPanesController &panes)
    {
        QStringList names;
        for (int i = 0; i < panes.newsAndVote()->count(); ++i)
            names.append(panes.newsAndVote()->widget(i)->objectName());
        return names;
    }

    static VUKFakeWebView *stats(const VUKImageSetPanesController &panes)
    {
        // The cast holds because the fixture's webViews callback makes nothing but fake views.
        // Before the first showing there is no view and the result is null.
        return static_cast<VUKFakeWebView *>(panes.statistics());
    }

    FeedbackTestStore feedback;
    QTemporaryDir html;
    QTemporaryDir pages;
    QTemporaryDir temporary;
    VUKRecordingURLOpener opener;
    QList<VUKFakeWebView *> views;
    QStringList alerts;
    std::atomic<bool> connected{true};
    // Not atomic, unlike the flags around it, so it may be changed only while no reload of the
    // votes is running. The tests settle first.
    std::optional<VUKWUserVoteInfo> votes;
    std::atomic<bool> figuresOnMainThread{false};
    std::atomic<int> figuresCalls{0};
    std::atomic<bool> gated{false};
    std::atomic<bool> answering{true};
    QSemaphore gate;
    // Built from the path of `temporary`, so it has to be declared after it. Panes made one after
    // another in a test share these preferences.
    VUKUserDefaults defaults{temporary.filePath("preferences.plist")};
};

TEST_F(PanesTest, TheVotesTabFollowsTheVoteInfo)
{
    struct Case {
        const char *name;
        bool connected;
        std::optional<VUKWUserVoteInfo> info;
        QStringList tabs;
        const char *selected;
        // The votes pane says the votes cannot be had.
        bool unavailable;
    };
    // Votes left bring the "Votes" tab to the front, none left lead to the news, and a survey
    // without options loses the tab. A failed call and a missing connection look alike: the tabs
    // and the user's choice stay, and only the pane's caption changes.
    const QList<Case> cases = {
        {"votes left: the options are chosen", true, voteInfo(4, 3), {"Newsfeed", "Votes", "Survey"}, "Votes", false},
        {"no votes left: the results wait behind the news", true, voteInfo(0, 3), {"Newsfeed", "Votes", "Survey"},
            "Newsfeed", false},
        {"a survey without options", true, voteInfo(4, 0), {"Newsfeed", "Survey"}, "Survey", false},
        // A service that cannot be reached takes no tab away.
        {"a failed call", true, std::nullopt, {"Newsfeed", "Votes", "Survey"}, "Survey", true},
        {"offline", false, voteInfo(4, 3), {"Newsfeed", "Votes", "Survey"}, "Survey", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto panes = makePanes();
        // Start from a tab that exists, so that its removal shows.
        votes = voteInfo(4, 2);
        panes->reloadVotingTab();
        settle();
        ASSERT_EQ(tabs(*panes), (QStringList{"Newsfeed", "Votes", "Survey"}));
        // "Survey" is the starting point because both possible moves, to "Votes" and to
        // "Newsfeed", can then be told from a choice that was kept.
        panes->newsAndVote()->setCurrentIndex(panes->tabIndex("Survey"));

        connected = c.connected;
        votes = c.info;
        panes->reloadVotingTab();
        settle();
        EXPECT_EQ(tabs(*panes), c.tabs);
        // Without a "Votes" tab the user's tab stays chosen.
        EXPECT_EQ(panes->newsAndVote()->currentWidget()->objectName().toStdString(), c.selected);
        if (c.tabs.contains("Votes")) {
            // The pane is made when its tab is first chosen, so this has to come before
            // votesController() is read. The isVisible() checks below also need the tab to be in
            // front.
            panes->newsAndVote()->setCurrentIndex(panes->tabIndex("Votes"));
            VUKVotesViewController *pane = panes->votesController();
            ASSERT_NE(pane, nullptr);
            EXPECT_EQ(pane->caption()->text() == VUKBundle::text("VotesUnavailable"), c.unavailable)
                << pane->caption()->text().toStdString();
            // With votes left the button shows, with none left the results do; an unavailable pane
            // shows neither.
            EXPECT_EQ(pane->voteNowButton()->isVisible() || pane->results()->isVisible(), !c.unavailable);
        }
        // The next case begins with a reload that must reach the service, whatever this case did
        // to the connection.
        connected = true;
    }
}

TEST_F(PanesTest, AnUnavailableVotesTabShowsItsVotesWhenTheServiceAnswersAgain)
{
    auto panes = makePanes();
    reloadVotesAnswering(*panes, voteInfo(4, 2));
    // The same pane is used through all three reloads, so the controller must stay in being while
    // the service is away.
    VUKVotesViewController *pane = panes->votesController();
    ASSERT_NE(pane, nullptr);
    reloadVotesAnswering(*panes, std::nullopt);
    EXPECT_EQ(pane->caption()->text(), VUKBundle::text("VotesUnavailable"));
    // The old info is dropped along with the display, so nobody can vote on an answer that is no
    // longer confirmed.
    EXPECT_FALSE(pane->voteInfo());
    reloadVotesAnswering(*panes, voteInfo(4, 2));
    EXPECT_TRUE(pane->voteNowButton()->isVisible());
    EXPECT_NE(pane->caption()->text(), VUKBundle::text("VotesUnavailable"));
}

TEST_F(PanesTest, ChoosingTheVoteKeepsTheStatisticsInSight)
{
    auto panes = makePanes();
    // Low on purpose: at 360 pixels, ten options and the results would push the divider up if the
    // tab could ask for its full height.
    panes->resize(500, 360);
    settle();
    QWidget *statsArea = panes->splitView()->widget(0);
    const int before = statsArea->height();
    ASSERT_GT(before, 0);
    // Ten options and the results take more room than the tab has.
    reloadVotesAnswering(*panes, voteInfo(4, 10));
    ASSERT_EQ(panes->newsAndVote()->currentWidget()->objectName(), "Votes");
    // Lets the pending layout work run first; otherwise the old height would be read even if the
    // area were about to shrink.
    QCoreApplication::processEvents();
    EXPECT_EQ(statsArea->height(), before);
    EXPECT_TRUE(panes->statistics()->widget()->isVisible());
    EXPECT_LE(panes->newsAndVote()->geometry().bottom(), panes->height());
}

TEST_F(PanesTest, TheDividerBetweenStatisticsAndTabsIsRemembered)
{
    // Lives outside the block, so that the sizes outlast the first panes and can be compared with
    // the second.
    QList<int> left;
    {
        auto panes = makePanes();
        panes->resize(500, 600);
        settle();
        QSplitter *split = panes->splitView();
        const QList<int> sizes = split->sizes();
        ASSERT_EQ(sizes.size(), 2);
        const int total = sizes.at(0) + sizes.at(1);
        // Neither pane starts collapsed: the statistics get two fifths.
        EXPECT_NEAR(double(sizes.at(0)) / total, 0.4, 0.02);
        split->setSizes({total - 150, 150});
        // setSizes() does not send this signal, which Qt keeps for moves of the handle. It is sent
        // by hand to stand for a user's drag, since that is when the position is stored.
        Q_EMIT split->splitterMoved(total - 150, 1);
        // Read back and not taken from the request, because the splitter may adjust the sizes to
        // the limits of its panes.
        left = split->sizes();
    }
    auto panes = makePanes();
    // The sizes are in pixels, so the second panes need the same height as the first for the
    // comparison to hold.
    panes->resize(500, 600);
    settle();
    EXPECT_EQ(panes->splitView()->sizes(), left);
}

TEST_F(PanesTest, AVotesPaneMadeLaterShowsTheInfoAlreadyFetched)
{
    auto panes = makePanes();
    // With no votes left the news stay in front, so the reload ends without the votes pane having
    // been made.
    votes = voteInfo(0, 3);
    panes->reloadVotingTab();
    settle();
    ASSERT_EQ(panes->votesController(), nullptr);

    // Choosing the tab makes the pane. There is no further reload, so the three rows below can
    // come only from the info fetched earlier.
    panes->newsAndVote()->setCurrentIndex(panes->tabIndex("Votes"));
    VUKVotesViewController *pane = panes->votesController();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->voteInfo());
    EXPECT_EQ(pane->results()->rowCount(), 3);
    EXPECT_TRUE(pane->results()->isVisible());
}

// Tab goes from the statistics into the shown pane's own control (the
// feedback table), not onto the frame that scrolls the pane, where the
// keyboard would show nothing.
TEST_F(PanesTest, TabGoesIntoThePanesOwnControlNotItsFrame)
{
    feedback.loadAndSync({makeFeedback(1, 1), makeFeedback(1, 2)});
    auto panes = makePanes(nullptr, false);
    panes->resize(800, 600);
    panes->show();
    panes->activateWindow();
    // Keyboard focus works only in an active window, and activation is not immediate, so the test
    // waits for it.
    ASSERT_TRUE(waitForKeyboardWindow(panes.get()));
    panes->newsAndVote()->setCurrentIndex(panes->tabIndex("Survey"));
    auto *table = panes->findChild<QTableView *>();
    ASSERT_NE(table, nullptr);
    QWidget *statistics = panes->statistics()->widget();
    statistics->setFocus(Qt::TabFocusReason);
    // Makes sure that the key press starts from the statistics; otherwise the Tab below would
    // prove nothing about the order.
    ASSERT_EQ(QApplication::focusWidget(), statistics);
    QTest::keyClick(statistics, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), table)
        << "Tab stopped on "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
}

TEST_F(PanesTest, TheSurveyLabelCountsUnreadFeedback)
{
    // Feedback without a text counts as unread. Two of the three have none, which gives "(2)".
    feedback.loadAndSync({makeFeedback(1, 1), makeFeedback(1, 2), makeFeedback(1, 3, "<p>Well done</p>")});
    // A store loaded before the mode opened shows its count at once.
    auto panes = makePanes();
    QTabWidget *tabs = panes->newsAndVote();
    const QString survey = VUKBundle::text("Survey");
    EXPECT_EQ(tabs->tabText(panes->tabIndex("Survey")), survey + " (2)");

    // The same feedback as before, now with a text, takes the place of the earlier one. It does
    // not add a fourth, so the count falls from 2 to 1.
    feedback.store().addFeedback(makeFeedback(1, 1, "<p>Read now</p>"));
    feedback.settle();
    EXPECT_EQ(tabs->tabText(panes->tabIndex("Survey")), survey + " (1)");
    EXPECT_EQ(panes->unreadFeedbacksCount(), 1);

    feedback.store().removeFeedback(makeFeedback(1, 2));
    feedback.settle();
    // At zero the label is the bare name, without "(0)".
    EXPECT_EQ(tabs->tabText(panes->tabIndex("Survey")), survey);

    // The label keeps its count while the "Votes" tab comes before it.
    feedback.store().addFeedback(makeFeedback(2, 9));
    feedback.settle();
    votes = voteInfo(4, 3);
    panes->reloadVotingTab();
    settle();
    // The tabs are found by name because the arrival of "Votes" moves "Survey" up by one. A count
    // tied to the old index would land on the wrong label.
    EXPECT_EQ(tabs->tabText(panes->tabIndex("Survey")), survey + " (1)");
    EXPECT_EQ(tabs->tabText(panes->tabIndex("Newsfeed")), VUKBundle::text("Newsfeed"));
}

TEST_F(PanesTest, StatisticsAreBuiltOffTheMainThreadBehindTheProgressBar)
{
    auto panes = makePanes();
    // Set before the reload, so that the first build stops at the gate and the state during
    // building can be looked at.
    gated = true;
    panes->reloadStats();
    EXPECT_TRUE(panes->progressStats()->isVisible());
    // A maximum of 0 makes a QProgressBar show activity without a known end.
    EXPECT_EQ(panes->progressStats()->maximum(), 0) << "the bar runs";
    EXPECT_FALSE(panes->statistics()->widget()->isVisible());
    // Asked again while building: built once more afterwards, shown once.
    panes->reloadStats();
    EXPECT_TRUE(panes->isReloadingStats());

    // Two permits, for the build that is waiting and the one asked for meanwhile. Workers find the
    // second one ready when they reach the gate.
    gate.release(2);
    // The wait runs the event loop, which the finished builds need to reach the main thread.
    // settle() covers one round only and could stop between the two builds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panes->isReloadingStats(); }, 10000));
    EXPECT_FALSE(figuresOnMainThread);
    EXPECT_EQ(figuresCalls, 2);
    EXPECT_FALSE(panes->progressStats()->isVisible());
    EXPECT_TRUE(panes->statistics()->widget()->isVisible());
    const QString page = html.filePath("VUK_stats.html");
    // Two builds but one load: the first page was already out of date when it was done and is not
    // shown.
    EXPECT_EQ(stats(*panes)->loads, QList<QUrl>{QUrl::fromLocalFile(page)});
    EXPECT_TRUE(QString::fromUtf8(VUKTestFiles::contentsOf(page)).contains("1,234"));
}

TEST_F(PanesTest, AReloadThatBuildsNoPageShowsThePageItHad)
{
    QTemporaryDir emptyResources;
    // A bundle over an empty folder has no stylesheet to give, so building the page fails although
    // the service answers.
    const VUKBundle noStylesheet(emptyResources.path());
    struct Case {
        const char *name;
        bool connected;
        const VUKBundle *bundle;
        bool earlierPage;
        bool loads;
        // The line saying that statistics are not available stands in the page's place.
        bool unavailable;
        // True by default, so that only the case of the silent service has to state it.
        bool serviceAnswers = true;
    };
    // A failed build loads nothing but keeps the page area in sight. Offline, an earlier page is
    // loaded from the folder. The line that replaces the page appears only when there is no
    // earlier page and none could be built.
    const QList<Case> cases = {
        {"the stylesheet is missing", true, &noStylesheet, true, false, false},
        {"offline with an earlier page", false, nullptr, true, true, false},
        {"offline without a page", false, nullptr, false, false, true},
        {"a service that does not answer wrote a page of zeros", true, nullptr, true, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString page = html.filePath("VUK_stats.html");
        // The folder is shared by all cases, so a page left from the case before has to go first.
        QFile::remove(page);
        if (c.earlierPage) {
            ASSERT_TRUE(VUKTestFiles::writeFile(page, "<p>earlier</p>"));
        }
        connected = c.connected;
        answering = c.serviceAnswers;
        figuresCalls = 0;
        auto panes = makePanes(c.bundle);
        panes->reloadStats();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !panes->isReloadingStats(); }, 10000));
        EXPECT_FALSE(panes->progressStats()->isVisible());
        EXPECT_EQ(panes->statistics()->widget()->isVisible(), !c.unavailable);
        EXPECT_EQ(panes->statsUnavailable()->isVisible(), c.unavailable);
        EXPECT_EQ(panes->statsUnavailable()->text(), VUKBundle::text("StatisticsUnavailable"));
        // One load at most: a failed reload must not load the same page again.
        EXPECT_EQ(stats(*panes)->loads.size(), c.loads ? 1 : 0);
        if (c.earlierPage) {
            // The earlier file keeps its content; a build that fails must not have written over
            // it.
            EXPECT_EQ(VUKTestFiles::contentsOf(page), "<p>earlier</p>");
        }
        // Offline, the service is not asked.
        EXPECT_EQ(figuresCalls, c.connected ? 1 : 0);
    }
}

TEST_F(PanesTest, StatisticsLinksExplainAccuracyOrLeaveForTheBrowser)
{
    using Navigation = VUKWebLinkPolicy::Navigation;
    struct Case {
        const char *name;
        QUrl url;
        Navigation navigation;
        // What navigate() returns: whether the view follows the address itself. If not, the link
        // ends in an alert, in the browser or nowhere.
        bool inPlace;
        bool alert;
        bool opened;
    };
    // Only the page's own loading stays in place. A clicked file link brings up the explanation of
    // accuracy, while http, https and mailto go to the opener, from a new window as well. The
    // other schemes, ftp and javascript, are dropped without a message.
    const QList<Case> cases = {
        {"the page itself", QUrl::fromLocalFile(html.filePath("VUK_stats.html")), Navigation::Other, true, false,
            false},
        {"a file link", QUrl("file:///accuracy"), Navigation::LinkClicked, false, true, false},
        {"http", QUrl("http://quorvik.org/stats"), Navigation::LinkClicked, false, false, true},
        {"https in a new window", QUrl("https://quorvik.org/badges"), Navigation::NewWindow, false, false, true},
        {"mail", QUrl("mailto:help@quorvik.org"), Navigation::LinkClicked, false, false, true},
        {"another scheme", QUrl("ftp://quorvik.org/stats"), Navigation::LinkClicked, false, false, false},
        {"a script", QUrl("javascript:alert(1)"), Navigation::LinkClicked, false, false, false},
    };
    auto panes = makePanes();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One set of panes serves all cases, so the records of the case before are emptied first.
        alerts.clear();
        opener.opened.clear();
        EXPECT_EQ(stats(*panes)->navigate(c.url, c.navigation), c.inPlace);
        EXPECT_EQ(alerts,
            c.alert ? QStringList{VUKBundle::text("AccuracyText") + ": " + VUKBundle::text("AccuracyExplanation")}
                    : QStringList());
        EXPECT_EQ(opener.opened, c.opened ? QList<QUrl>{c.url} : QList<QUrl>());
    }
    EXPECT_FALSE(stats(*panes)->javaScriptEnabled);
}

TEST_F(PanesTest, TheNewsComeFromTheWebWhenOnlineElseFromTheOfflinePage)
{
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        connected = online;
        auto panes = makePanes();
        ASSERT_NE(panes->newsController(), nullptr);
        // The showing in makePanes() and this reload together must give one load, not two.
        panes->reloadNews();
        settle();
        auto *news = static_cast<VUKFakeWebView *>(panes->newsController()->news());
        ASSERT_EQ(news->loads.size(), 1);
        // The offline page lies in the temporary folder, not in the folder of the statistics.
        EXPECT_EQ(news->loads.at(0),
            online ? QUrl(VUKBundle::text("NewsUrl")) : QUrl::fromLocalFile(temporary.filePath("VUK_news.html")));
    }
}

TEST_F(PanesTest, TheWebViewsAreMadeWhenThePanesFirstShowAndShowWhatWasReloadedBefore)
{
    // Offline first, while no statistics page has been written.
    for (const bool online : {false, true}) {
        SCOPED_TRACE(online ? "online" : "offline");
        connected = online;
        // The pointers from the round before belong to panes that no longer exist, and the count
        // below has to start from none.
        views.clear();
        auto panes = makePanes(nullptr, false);
        // There is no view to load into yet, so the panes have to remember the results of this
        // reload until they are shown.
        panes->reload();
        settle();
        EXPECT_TRUE(views.isEmpty()) << views.size() << " web views made before the panes show";
        EXPECT_EQ(panes->statistics(), nullptr);
        EXPECT_EQ(panes->newsController(), nullptr);

        panes->show();
        ASSERT_NE(stats(*panes), nullptr);
        ASSERT_NE(panes->newsController(), nullptr);
        EXPECT_EQ(views.size(), 2) << "the statistics and the news";
        // Online the statistics page was written; offline there was none to show.
        EXPECT_EQ(stats(*panes)->loads,
            online ? QList<QUrl>{QUrl::fromLocalFile(html.filePath("VUK_stats.html"))} : QList<QUrl>());
        // Exactly one of the two is in sight: the page if there is one to load, otherwise the line
        // that says there are no statistics.
        EXPECT_EQ(stats(*panes)->widget()->isVisible(), online);
        EXPECT_EQ(panes->statsUnavailable()->isVisible(), !online);
        auto *news = static_cast<VUKFakeWebView *>(panes->newsController()->news());
        EXPECT_EQ(news->loads,
            QList<QUrl>{online ? QUrl(VUKBundle::text(QStringLiteral("NewsUrl")))
                               : QUrl::fromLocalFile(temporary.filePath("VUK_news.html"))});

        // A second showing must keep the existing views, or the pages loaded in them would be
        // lost.
        panes->hide();
        panes->show();
        EXPECT_EQ(views.size(), 2) << "shown again, no view made anew";
    }
}

} // namespace
