/*
 * Fills the pane from one vote info record and sends the user's votes. reloadWithInfo stores the
 * record first, because loadVotingOptions and loadVotingResults both read it from m_voteInfo, and
 * then runs one of the two, depending on whether the user can vote now. voteNow reads the option's
 * id from a property that loadVotingOptions put on the chosen button, submits through the
 * callbacks in Dependencies, and on success fetches a fresh record and passes it to
 * reloadWithInfo. A callback may be left empty, as each is tested before it is called.
 */
#include "VUKVotesViewController.h"

#include "VUKBundle.h"
#include "VUKImageSetPanes.h"
#include "VUKLinkLabel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Converts to local time before taking the day: 23:30 UTC on 1 May shows as 2 May in a zone two
// hours ahead.
QString mediumDate(const QDateTime &date)
{
    return QLocale().toString(date.toLocalTime().date(), QLocale::ShortFormat);
}

} // namespace

VUKVotesViewController::VUKVotesViewController(Dependencies dependencies, QWidget *parent)
    : QWidget(parent), m_dependencies(std::move(dependencies))
{
    setObjectName(QStringLiteral("VotesView"));
    m_caption = new QLabel(this);
    m_caption->setWordWrap(true);
    // The caption shows text from the vote info; as plain text, any markup in it appears literally
    // instead of being rendered.
    m_caption->setTextFormat(Qt::PlainText);
    m_votingTime = new QLabel(this);
    m_votingTime->setTextFormat(Qt::PlainText);
    m_votingResult = new QLabel(this);
    m_votingResult->setWordWrap(true);
    m_votingResult->setTextFormat(Qt::PlainText);

    m_results = new QTableWidget(0, 3, this);
    m_results->setHorizontalHeaderLabels(
        {QString(), VUKBundle::text("VotesColumnQuantity"), VUKBundle::text("VotesColumnCategory")});
    m_results->setObjectName(QStringLiteral("results"));
    m_results->verticalHeader()->hide();
    m_results->horizontalHeader()->setStretchLastSection(true);
    m_results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_results->setSelectionMode(QAbstractItemView::NoSelection);
    // Nothing to pick in the results: Tab leaves them, the arrows read them.
    m_results->setTabKeyNavigation(false);

    m_votingMatrix = new QWidget(this);
    auto *matrix = new QGridLayout(m_votingMatrix);
    m_cells = new QButtonGroup(this);
    for (int i = 0; i < MatrixCells; ++i) {
        auto *cell = new QRadioButton(m_votingMatrix);
        // Cells fill downwards, five to a column: index 7 lands in row 2 of column 1. The index is
        // also the button's group id, which votingCell relies on.
        matrix->addWidget(cell, i % 5, i / 5);
        m_cells->addButton(cell, i);
    }
    m_voteNow = new QPushButton(VUKBundle::text("VoteNow"), this);
    connect(m_voteNow, &QPushButton::clicked, this, &VUKVotesViewController::voteNow);

    auto *help = new VUKLinkLabel(QStringLiteral("<a href=\"help\">?</a>"), this);
    connect(help, &QLabel::linkActivated, this, [this] {
        if (m_dependencies.openVotingHelp)
            m_dependencies.openVotingHelp();
    });

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(m_caption, 1);
    top->addWidget(help);
    layout->addLayout(top);
    layout->addWidget(m_votingTime);
    layout->addWidget(m_results, 1);
    layout->addWidget(m_votingMatrix, 1);
    layout->addWidget(m_votingResult);
    layout->addWidget(m_voteNow, 0, Qt::AlignRight);
    // Nothing can be shown or voted on until an info arrives, so all three start hidden.
    m_results->hide();
    m_votingMatrix->hide();
    m_voteNow->hide();
}

QDateTime VUKVotesViewController::now() const
{
    return m_dependencies.now ? m_dependencies.now() : QDateTime::currentDateTimeUtc();
}

// Gives null for an index outside 0 to 9, as the group has no button with that id.
QRadioButton *VUKVotesViewController::votingCell(int index) const
{
    return qobject_cast<QRadioButton *>(m_cells->button(index));
}

void VUKVotesViewController::reloadWithInfo(const VUKWUserVoteInfo &info)
{
    m_voteInfo = info;
    m_caption->setText(
        VUKImageSetPanes::fillFormat(VUKBundle::text("VotesViewCaptionFormat"), {info.surveyDescription()}));
    m_votingTime->setText(VUKImageSetPanes::fillFormat(VUKBundle::text("VotesViewDatesFormat"),
        {mediumDate(info.surveyStartDate()), mediumDate(info.surveyEndDate())}));
    if (VUKImageSetPanes::canVoteNow(info, now()))
        loadVotingOptions();
    else
        loadVotingResults();
}

void VUKVotesViewController::showUnavailable(const QString &reason)
{
    // With no record, voteNow only beeps until the next info arrives.
    m_voteInfo.reset();
    m_caption->setText(reason);
    m_votingTime->clear();
    m_votingResult->clear();
    m_results->hide();
    m_votingMatrix->hide();
    m_voteNow->hide();
}

void VUKVotesViewController::loadVotingOptions()
{
    m_results->hide();
    m_votingMatrix->show();
    m_voteNow->show();
    // The loop reads the list by position without checking its size, so votingCells must return at
    // least MatrixCells entries.
    const QList<VUKImageSetPanes::VoteCell> cells = VUKImageSetPanes::votingCells(*m_voteInfo, MatrixCells);
    for (int i = 0; i < MatrixCells; ++i) {
        QRadioButton *button = votingCell(i);
        button->setText(cells.at(i).title);
        m_cells->setId(button, i);
        // The tag holds the option's id for the service, while the group id remains the cell's
        // place in the matrix.
        button->setProperty("tag", cells.at(i).tag);
        button->setVisible(cells.at(i).visible);
    }
    // A choice made earlier survives a reload; the first cell is picked only if nothing is checked
    // and that cell is on screen.
    if (QAbstractButton *first = m_cells->button(0); first && first->isVisible() && !m_cells->checkedButton())
        first->setChecked(true);
    // voteTotals returns the largest count and the sum. Only the sum is needed here, as the
    // largest serves to scale the result bars.
    m_totalVotes = VUKImageSetPanes::voteTotals(*m_voteInfo).second;
    m_votingResult->setText(VUKImageSetPanes::fillFormat(VUKBundle::text("VotesViewResultsFormat"),
        {QString::number(m_totalVotes), QString::number(m_voteInfo->surveyRecordsPerVote())}));
}

void VUKVotesViewController::loadVotingResults()
{
    m_results->show();
    m_votingMatrix->hide();
    m_voteNow->hide();
    std::tie(m_maxVotes, m_totalVotes) = VUKImageSetPanes::voteTotals(*m_voteInfo);
    m_votingResult->setText(VUKImageSetPanes::fillFormat(VUKBundle::text("VotesViewResultsFormat"),
        {QString::number(m_totalVotes), QString::number(m_voteInfo->surveyRecordsPerVote())}));
    const QList<VUKWSurveyOptionInfo> &options = m_voteInfo->surveyOptions();
    // Shrinking the table drops the surplus rows left from an earlier record.
    m_results->setRowCount(int(options.size()));
    for (int row = 0; row < options.size(); ++row) {
        const VUKWSurveyOptionInfo &option = options.at(row);
        auto *graph = new QProgressBar;
        // Bars are scaled to the leading option, not to the total: with a maximum of 40, an option
        // with 10 votes fills a quarter. Counts are capped before the cast because QProgressBar
        // takes int.
        graph->setRange(0, int(std::min<qint64>(m_maxVotes, INT_MAX)));
        graph->setValue(int(std::min<qint64>(option.voteCount(), INT_MAX)));
        // Shows the real, uncapped count on the bar in place of a percentage.
        graph->setFormat(QString::number(option.voteCount()));
        // The table takes ownership of the bar and the items, and deletes those they replace, so a
        // reload needs no clean-up.
        m_results->setCellWidget(row, 0, graph);
        m_results->setItem(row, 1, new QTableWidgetItem(QString::number(option.voteCount())));
        m_results->setItem(row, 2, new QTableWidgetItem(option.surveyOption()));
    }
}

void VUKVotesViewController::voteNow()
{
    QAbstractButton *selected = m_cells->checkedButton();
    const QString title = VUKBundle::text("Vote_Title");
    // A cell checked under an earlier record can since have been hidden, so being checked is not
    // enough for a vote.
    if (!m_voteInfo || !selected || !selected->isVisible()) {
        QApplication::beep();
        return;
    }
    // The count, id and title are copied before submitting because the refresh below replaces the
    // record and may retitle the buttons. After giving 3 votes, the closing message still says 3
    // even if the new record has 0 left.
    const qint64 votes = m_voteInfo->userAvailableVoteCount();
    const qint64 optionId = selected->property("tag").toLongLong();
    const QString optionTitle = selected->text();
    const bool connected = m_dependencies.isConnectedToInternet && m_dependencies.isConnectedToInternet();
    // A missing connection check counts as offline. The tests stop at the first failure, so
    // nothing is submitted without a connection, and each failure gives the same message.
    if (!connected || !m_dependencies.submitUserVote || !m_dependencies.submitUserVote(optionId, votes)) {
        if (m_dependencies.showAlert)
            m_dependencies.showAlert(title, VUKBundle::text("Vote_SubmitFailure"));
        return;
    }
    // If the fresh record cannot be had, the pane keeps what it showed and the vote is still
    // reported as submitted.
    if (m_dependencies.userVoteInfo) {
        if (const std::optional<VUKWUserVoteInfo> info = m_dependencies.userVoteInfo())
            reloadWithInfo(*info);
    }
    // Told last, so the pane behind the alert is already up to date.
    if (m_dependencies.showAlert)
        m_dependencies.showAlert(title,
            VUKImageSetPanes::fillFormat(VUKBundle::text("Vote_Submitted"), {QString::number(votes), optionTitle}));
}
