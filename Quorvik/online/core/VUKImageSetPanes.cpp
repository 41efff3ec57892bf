/*
 * Works out what the panes beside the list of sets show, turning plain values into a decision, a
 * text or a set of cells. Nothing is kept between calls, and the current time is passed in rather
 * than read. The votes functions build on each other: the decision after a reload falls back on
 * the plain one, which asks canVoteNow which tab to select.
 */
#include "VUKImageSetPanes.h"

#include "VUKExternalURLOpener.h"

#include <algorithm>

namespace VUKImageSetPanes {

// A false flag is a feedback without details, so {true, false, false} gives 2.
int unreadFeedbacksCount(const QList<bool> &detailFlags)
{
    return int(std::count(detailFlags.cbegin(), detailFlags.cend(), false));
}

QString surveyTabTitle(const QString &survey, int unreadFeedbacksCount)
{
    if (unreadFeedbacksCount <= 0)
        return survey;
    // The number is put into the suffix before joining, so a percent sign in the localized title
    // is left alone: "Survey" with 3 gives "Survey (3)".
    return survey + QStringLiteral(" (%1)").arg(unreadFeedbacksCount);
}

// Both ends of the survey period count as inside it. A survey lacking either date cannot be voted
// on.
bool canVoteNow(const VUKWUserVoteInfo &info, const QDateTime &now)
{
    return info.userAvailableVoteCount() > 0 && info.surveyStartDate().isValid() && info.surveyEndDate().isValid()
        && info.surveyStartDate() <= now && now <= info.surveyEndDate();
}

VotesTabDecision decideVotesTab(const std::optional<VUKWUserVoteInfo> &info, const QDateTime &now)
{
    VotesTabDecision decision;
    if (!info || info->surveyOptions().isEmpty())
        return decision;
    decision.votesTabExists = true;
    decision.selectTab = canVoteNow(*info, now) ? VotesTab : NewsfeedTab;
    return decision;
}

VotesTabDecision decideVotesTabAfterReload(
    bool connected, const std::optional<VUKWUserVoteInfo> &info, const QDateTime &now, bool shown)
{
    // Applies only to a tab already on screen; one not yet shown does not appear just to report a
    // failure.
    if (shown && (!connected || !info)) {
        VotesTabDecision decision;
        decision.votesTabExists = true;
        decision.unavailable = true;
        return decision;
    }
    // Without a connection any info passed in is ignored.
    return decideVotesTab(connected ? info : std::nullopt, now);
}

StatsSource decideStatsSource(bool hasFolder, bool online, bool lastPageExists)
{
    if (!hasFolder)
        return StatsSource::Unavailable;
    if (online)
        return StatsSource::Service;
    return lastPageExists ? StatsSource::LastPage : StatsSource::Unavailable;
}

NewsSource decideNewsSource(bool connected, bool hasTemporaryFolder)
{
    if (connected)
        return NewsSource::Online;
    return hasTemporaryFolder ? NewsSource::OfflinePage : NewsSource::None;
}

NewsView decideNewsView(bool loaded, bool asked)
{
    if (loaded)
        return NewsView::Page;
    return asked ? NewsView::Unavailable : NewsView::Unchanged;
}

StatsLink decideStatsLink(const QUrl &url, bool linkClicked)
{
    if (!linkClicked)
        return StatsLink::LoadInPlace;
    if (url.isLocalFile() || url.scheme() == QLatin1String("file"))
        return StatsLink::ShowAccuracyAlert;
    return VUKExternalURLOpener::isOpenableExternally(url) ? StatsLink::OpenExternally : StatsLink::Refuse;
}

// A negative cell count gives an empty list. With 5 cells and 3 options the last two stay hidden;
// with 2 cells the third option is left out.
QList<VoteCell> votingCells(const VUKWUserVoteInfo &info, int cellCount)
{
    QList<VoteCell> cells(std::max(cellCount, 0));
    const QList<VUKWSurveyOptionInfo> &options = info.surveyOptions();
    for (int i = 0; i < cells.size() && i < options.size(); ++i) {
        cells[i].title = options.at(i).surveyOption();
        cells[i].tag = options.at(i).surveyOptionID();
        cells[i].visible = true;
    }
    return cells;
}

// Votes of 4, 1 and 7 give {7, 12}.
std::pair<qint64, qint64> voteTotals(const VUKWUserVoteInfo &info)
{
    qint64 maximum = 0;
    qint64 total = 0;
    for (const VUKWSurveyOptionInfo &option : info.surveyOptions()) {
        maximum = std::max(maximum, option.voteCount());
        total += option.voteCount();
    }
    return {maximum, total};
}

// Searches the format and not the text built so far, so a "%@" inside an argument is kept
// literally. Missing arguments become empty and surplus ones are ignored: "%@ of %@" with only "3"
// gives "3 of ".
QString fillFormat(const QString &format, const QStringList &arguments)
{
    QString text;
    qsizetype next = 0;
    qsizetype from = 0;
    for (qsizetype at = format.indexOf(QLatin1String("%@")); at >= 0; at = format.indexOf(QLatin1String("%@"), from)) {
        text += format.mid(from, at - from);
        text += next < arguments.size() ? arguments.at(next++) : QString();
        from = at + 2;
    }
    return text + format.mid(from);
}

} // namespace VUKImageSetPanes
