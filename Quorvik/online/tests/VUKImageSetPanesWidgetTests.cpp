/*
 * Runs the votes pane and the news pane as real widgets while the test plays the outside world.
 * The votes pane gets its connection state, survey data, vote submission and alerts through
 * closures over fixture members, so a test sets those members first, acts on the pane, then reads
 * what the closures recorded. The news pane gets a factory that gives it a fake web view, and the
 * fixture keeps a plain pointer to that view to play navigations and load results. The keyboard
 * test needs an active window, since it follows the focus.
 */
#include "VUKKeyboardWindow.h"
#include "VUKNewsViewController.h"

#include "VUKBundle.h"
#include "VUKVotesViewController.h"

#include "VUKFocusRound.h"
#include "fakes/VUKFakeWebView.h"
#include "fakes/VUKRecordingURLOpener.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The length of counts decides how many options there are: {5, 7, 1} gives ids 100, 101 and 102
// with the texts "Option 1" to "Option 3". The dates lie a day to either side of now, so the vote
// is open whenever the test runs.
VUKWUserVoteInfo paneVoteInfo(qint64 available, QList<qint64> counts)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<VUKWSurveyOptionInfo> options;
    for (int i = 0; i < counts.size(); ++i)
        options.append(VUKWSurveyOptionInfo(100 + i, QStringLiteral("Option %1").arg(i + 1), i, counts.at(i)));
    return VUKWUserVoteInfo(QStringLiteral("Next?"), QStringLiteral("The next project"), now.addDays(-1),
        now.addDays(1), 250, QString(), available, 0, 0, 0, options);
}

// The votes pane offscreen, its service answered by the test.
class VotesPaneTest : public ::testing::Test {
protected:
    VotesPaneTest()
    {
        // The closures hold this, so the pane is the fixture's last member: it is destroyed first,
        // while the members they use still exist.
        VUKVotesViewController::Dependencies d;
        d.isConnectedToInternet = [this] { return connected; };
        d.userVoteInfo = [this] {
            // Counting the fetches separates a pane that asked the service again from one that
            // only redrew what it had.
            ++fetches;
            return nextInfo;
        };
        d.submitUserVote = [this](qint64 optionId, qint64 count) {
            submitted.append({optionId, count});
            return accept;
        };
        d.showAlert = [this](const QString &title, const QString &message) { alerts.append(title + ": " + message); };
        pane = std::make_unique<VUKVotesViewController>(std::move(d));
        pane->show();
    }

    bool connected = true;
    bool accept = true;
    int fetches = 0;
    std::optional<VUKWUserVoteInfo> nextInfo;
    QList<std::pair<qint64, qint64>> submitted;
    QStringList alerts;
    std::unique_ptr<VUKVotesViewController> pane;
};

TEST_F(VotesPaneTest, TenCellsShowThreeOptionsAndAVoteRefreshesThePane)
{
    pane->reloadWithInfo(paneVoteInfo(4, {5, 7, 1}));
    EXPECT_FALSE(pane->results()->isVisible());
    EXPECT_TRUE(pane->voteNowButton()->isVisible());
    // The cells exist whatever the survey holds; those beyond its three options are hidden, not
    // removed.
    for (int i = 0; i < VUKVotesViewController::MatrixCells; ++i)
        EXPECT_EQ(pane->votingCell(i)->isVisible(), i < 3) << i;
    EXPECT_EQ(pane->votingCell(1)->text(), "Option 2");
    // 13 is the sum of the counts, 5 + 7 + 1.
    EXPECT_TRUE(pane->votingResult()->text().contains("13")) << pane->votingResult()->text().toStdString();

    pane->votingCell(1)->setChecked(true);
    // Set before the vote because the pane fetches inside voteNow. Option 2 goes from 7 to 11 with
    // the four votes, and none are left.
    nextInfo = paneVoteInfo(0, {5, 11, 1});
    pane->voteNow();
    ASSERT_EQ(submitted.size(), 1);
    // One submission carries all four available votes, to the checked cell's option: index 1, id
    // 100 + 1.
    EXPECT_EQ(submitted.at(0), (std::pair<qint64, qint64>(101, 4)));
    EXPECT_EQ(fetches, 1);
    // No votes left: the results.
    EXPECT_TRUE(pane->results()->isVisible());
    EXPECT_FALSE(pane->voteNowButton()->isVisible());
    EXPECT_EQ(pane->results()->rowCount(), 3);
    EXPECT_EQ(pane->results()->item(1, 1)->text(), "11");
    EXPECT_EQ(pane->results()->item(1, 2)->text(), "Option 2");
    EXPECT_EQ(pane->maxVotes(), 11);
    // The total is 5 + 11 + 1, taken from the fetched data and not from the data shown before the
    // vote.
    EXPECT_EQ(pane->totalVotes(), 17);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.at(0).contains("4")) << alerts.at(0).toStdString();
    EXPECT_TRUE(alerts.at(0).contains("Option 2"));
}

TEST_F(VotesPaneTest, ARefusedOrOfflineVoteSaysSoAndRefreshesNothing)
{
    pane->reloadWithInfo(paneVoteInfo(4, {5, 7, 1}));
    accept = false;
    pane->voteNow();
    connected = false;
    pane->voteNow();
    // Only the refused vote reached the service closure; the offline one ended before it.
    EXPECT_EQ(submitted.size(), 1);
    EXPECT_EQ(fetches, 0);
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_EQ(alerts.at(0), alerts.at(1));
    EXPECT_TRUE(pane->voteNowButton()->isVisible());
}

TEST_F(VotesPaneTest, NoVotesAvailableShowsTheResults)
{
    pane->reloadWithInfo(paneVoteInfo(0, {3, 9}));
    EXPECT_TRUE(pane->results()->isVisible());
    EXPECT_FALSE(pane->votingCell(0)->isVisible());
    EXPECT_EQ(pane->maxVotes(), 9);
    EXPECT_EQ(pane->totalVotes(), 12);
    EXPECT_TRUE(pane->caption()->text().contains("The next project"));
}

// The news pane over a test web view.
class NewsPaneTest : public testing::Test {
protected:
    VUKRecordingURLOpener opener;
    // Borrowed from the pane, which owns the view. It is declared before the pane: otherwise its
    // nullptr initializer would run after the pane's and wipe a pointer that the factory had
    // already stored.
    VUKFakeWebView *view = nullptr;
    VUKNewsViewController pane{opener, [this] {
                                   auto fake = std::make_unique<VUKFakeWebView>();
                                   view = fake.get();
                                   return fake;
                               }};
};

TEST_F(NewsPaneTest, LoadsItsPageInPlaceAndSendsClickedLinksToTheBrowser)
{
    pane.loadNewsFromURLString("/tmp/quorvik/VUK_news.html");
    EXPECT_EQ(view->url(), QUrl::fromLocalFile("/tmp/quorvik/VUK_news.html"));
    using Navigation = VUKWebLinkPolicy::Navigation;
    // navigate tells whether the view may go there itself. A clicked link or a new window is
    // refused and handed to the opener, while a clicked file link is refused and not opened
    // either.
    EXPECT_TRUE(view->navigate(QUrl("https://news.quorvik.org/desktop/2"), Navigation::Other));
    EXPECT_FALSE(view->navigate(QUrl("https://quorvik.org/story"), Navigation::LinkClicked));
    EXPECT_FALSE(view->navigate(QUrl("https://quorvik.org/popup"), Navigation::NewWindow));
    EXPECT_FALSE(view->navigate(QUrl("file:///etc/passwd"), Navigation::LinkClicked));
    EXPECT_EQ(opener.opened, (QList<QUrl>{QUrl("https://quorvik.org/story"), QUrl("https://quorvik.org/popup")}));
}

// Tab and Shift+Tab go round the pane, the options or the results, and
// stop once on its help link each way.
TEST_F(VotesPaneTest, TabAndShiftTabGoRoundThePaneThroughItsHelpLink)
{
    struct Case {
        const char *fault;
        qint64 votesLeft;
    };
    const Case cases[] = {
        {"the help link out of the keyboard's reach beside the options", 4},
        {"Tab kept moving through the results' cells, never reaching the help link", 0},
    };
    pane->activateWindow();
    ASSERT_TRUE(waitForKeyboardWindow(pane.get()));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        pane->reloadWithInfo(paneVoteInfo(c.votesLeft, {5, 7, 1}));
        // The walk starts at a widget that is visible in the mode under test: the button with
        // votes left, the results without. The cast gives both branches one pointer type.
        QWidget *start = c.votesLeft > 0 ? static_cast<QWidget *>(pane->voteNowButton()) : pane->results();
        vukExpectFocusRound(start, {QStringLiteral("?")});
    }
}

// The news cannot be had (the service does not answer): the pane says so in
// place of a blank page, and shows the news again once a load goes well; a
// link it refused changes nothing.
TEST_F(NewsPaneTest, NewsThatCannotBeHadAreSaidSoInsteadOfABlankPage)
{
    pane.resize(400, 300);
    pane.show();
    view->failsLoads = true;
    pane.loadNewsFromURLString("http://127.0.0.1:9/news");
    ASSERT_NE(pane.unavailableMessage(), nullptr);
    EXPECT_TRUE(pane.unavailableMessage()->isVisible()) << "a blank page";
    EXPECT_FALSE(view->widget()->isVisible());
    EXPECT_EQ(pane.unavailableMessage()->text(), VUKBundle::text(QStringLiteral("NewsUnavailable")));

    view->failsLoads = false;
    // The same address as before, so only the load's result can make the difference.
    pane.loadNewsFromURLString("http://127.0.0.1:9/news");
    EXPECT_TRUE(view->widget()->isVisible());
    EXPECT_FALSE(pane.unavailableMessage()->isVisible());
    // A navigation the pane refused ends as a failed load: the news stay.
    view->finishLoad(false);
    EXPECT_TRUE(view->widget()->isVisible());
}

} // namespace
