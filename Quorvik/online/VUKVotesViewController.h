#pragma once

#include "VUKWUserVoteInfo.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

// The "Votes" pane: the programme's current survey. While the user has votes
// and the survey is open it shows the options (a matrix of option buttons)
// and a Vote button that gives all the user's votes to the chosen option;
// otherwise it shows the results as a table (a bar, the count and the
// option). Submitting a vote blocks for the round trip, refreshes the pane
// from the service and tells the user the outcome.
class VUKVotesViewController : public QWidget {
    Q_OBJECT

public:
    static constexpr int MatrixCells = 10;

    // How the pane reaches the statistics service and the user.
    struct Dependencies {
        std::function<bool()> isConnectedToInternet;
        // The signed-in user's vote info again; none when the call failed.
        std::function<std::optional<VUKWUserVoteInfo>()> userVoteInfo;
        // True when the service took the votes.
        std::function<bool(qint64 optionId, qint64 voteCount)> submitUserVote;
        // An alert sheet with one button.
        std::function<void(const QString &title, const QString &message)> showAlert;
        // Opens the voting help link.
        std::function<void()> openVotingHelp;
        std::function<QDateTime()> now; // none: the clock
    };

    explicit VUKVotesViewController(Dependencies dependencies, QWidget *parent = nullptr);

    // Shows the info: the options when the user may vote now, else the results.
    void reloadWithInfo(const VUKWUserVoteInfo &info);
    // Says that the votes cannot be had now (`reason`), in place of the
    // options and the results; the next info shows them again.
    void showUnavailable(const QString &reason);
    const std::optional<VUKWUserVoteInfo> &voteInfo() const { return m_voteInfo; }
    void voteNow();
    void displayContent() { }

    QLabel *caption() const { return m_caption; }
    QLabel *votingTime() const { return m_votingTime; }
    QLabel *votingResult() const { return m_votingResult; }
    QTableWidget *results() const { return m_results; }
    QRadioButton *votingCell(int index) const;
    QPushButton *voteNowButton() const { return m_voteNow; }
    qint64 maxVotes() const { return m_maxVotes; }
    qint64 totalVotes() const { return m_totalVotes; }

private:
    void loadVotingOptions();
    void loadVotingResults();
    QDateTime now() const;

    Dependencies m_dependencies;
    std::optional<VUKWUserVoteInfo> m_voteInfo;
    QLabel *m_caption;
    QLabel *m_votingTime;
    QLabel *m_votingResult;
    QTableWidget *m_results;
    QWidget *m_votingMatrix;
    QButtonGroup *m_cells;
    QPushButton *m_voteNow;
    qint64 m_maxVotes = 0;
    qint64 m_totalVotes = 0;
};
