#pragma once

#include "VUKWUserVoteInfo.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// What the image-set mode decides about the panes beside its list of sets:
// the tabs "Newsfeed", "Votes" and "Survey", the survey tab's title with the
// count of unread review feedback, where the statistics page and the news
// come from, where the statistics page's links go, and what the votes pane
// shows. Plain functions over values, so that the
// widgets only apply them.
namespace VUKImageSetPanes {

inline const QString NewsfeedTab = QStringLiteral("Newsfeed");
inline const QString VotesTab = QStringLiteral("Votes");
inline const QString SurveyTab = QStringLiteral("Survey");

// The number of feedbacks without their details.
int unreadFeedbacksCount(const QList<bool> &detailFlags);
// `survey` (the localized "Survey"), followed by " (<count>)" when some
// feedback is unread.
QString surveyTabTitle(const QString &survey, int unreadFeedbacksCount);

// The user may vote: votes are available and now lies within the survey.
bool canVoteNow(const VUKWUserVoteInfo &info, const QDateTime &now);

// What the vote info makes of the tabs.
struct VotesTabDecision {
    bool votesTabExists = false;
    // The tab to select and whose pane gets the info; empty: none.
    QString selectTab;
    // The votes could not be had: the tab stays and its pane says why.
    bool unavailable = false;
};
// Without options (or without an info) the "Votes" tab goes; with options it
// exists, and "Votes" is selected when the user may vote now, else "Newsfeed".
VotesTabDecision decideVotesTab(const std::optional<VUKWUserVoteInfo> &info, const QDateTime &now);
// The same after a reload that was `connected` and got `info` (none: the
// service did not answer) while the "Votes" tab is `shown` or not. A tab the
// user sees does not vanish because the service cannot be reached: it stays,
// selects nothing and says that the votes are not available. Only a service
// that answers without options takes it away.
VotesTabDecision decideVotesTabAfterReload(
    bool connected, const std::optional<VUKWUserVoteInfo> &info, const QDateTime &now, bool shown);

// Where the statistics pane's page comes from.
enum class StatsSource { Unavailable, LastPage, Service };
// Without the user's statistics folder there is no page. `online` (connected,
// a user signed in online and a statistics service to ask): the service's
// figures make a new page. Otherwise the page written last, when there is
// one; else none.
StatsSource decideStatsSource(bool hasFolder, bool online, bool lastPageExists);

// Where the news pane's page comes from.
enum class NewsSource { None, Online, OfflinePage };
// Connected: the news address. Offline: the page written in the temporary
// folder, when there is one; else the pane keeps what it shows.
NewsSource decideNewsSource(bool connected, bool hasTemporaryFolder);

// What the news pane shows once its web view ended a load.
enum class NewsView { Page, Unavailable, Unchanged };
// A load that went well shows its page. A load of the pane's own news
// (`asked`) that failed -- the service cannot be reached -- shows a line
// saying the news cannot be shown now, not a blank page. A failure the pane
// did not ask for (a navigation it refused) changes nothing.
NewsView decideNewsView(bool loaded, bool asked);

// Where a clicked link of the statistics page goes.
enum class StatsLink { LoadInPlace, ShowAccuracyAlert, OpenExternally, Refuse };
// A navigation that is not a clicked link loads in place (the page itself);
// a clicked file: link explains accuracy; other clicked links leave for the
// desktop's browser when they are http, https or mailto, else are refused.
StatsLink decideStatsLink(const QUrl &url, bool linkClicked);

// One cell of the voting matrix.
struct VoteCell {
    QString title;
    qint64 tag = 0;
    bool visible = false;
};
// The first cells carry the options in order; cells beyond them are hidden.
QList<VoteCell> votingCells(const VUKWUserVoteInfo &info, int cellCount);
// The largest and the sum of the options' vote counts (both 0 without options).
std::pair<qint64, qint64> voteTotals(const VUKWUserVoteInfo &info);

// The localized format with each "%@" filled by the next argument.
QString fillFormat(const QString &format, const QStringList &arguments);

} // namespace VUKImageSetPanes
