/*
 * Connects the feedback store, the service and the table model for the pane. Changes flow one way:
 * details and acceptances go from the service into the store, whose notification refills the
 * model, so rows are never edited here. Details are written to an HTML file and announced by URL,
 * an empty URL meaning that there is no page. Service answers are moved through
 * VUKAsyncWork::later before they touch the controller.
 */
#include "VUKReviewFeedbacksController.h"

#include "VUKAsyncWork.h"
#include "VUKPrivateFolder.h"
#include "VUKReviewFeedbackService.h"
#include "VUKReviewFeedbackStorage.h"
#include "VUKSafeSave.h"

#include <QDir>

VUKReviewFeedbacksController::VUKReviewFeedbacksController(
    VUKReviewFeedbackStorage &store, VUKReviewFeedbackService &service, const QString &pagesFolder, QObject *parent)
    : QObject(parent), m_store(store), m_service(service), m_pagesFolder(pagesFolder), m_model(this)
{
}

VUKReviewFeedbacksController::~VUKReviewFeedbacksController() = default;

void VUKReviewFeedbacksController::start()
{
    // Observes before the first fill, so no change is missed; that fill also starts the store's
    // first load.
    m_observer = VUKObserverToken(
        VUKReviewFeedbackSource::ChangedNotification, &m_store, [this](const VUKNotification &) { updateFeedbacks(); });
    updateFeedbacks();
}

void VUKReviewFeedbacksController::updateFeedbacks()
{
    m_model.setFeedbacks(m_store.allFeedbacks());
}

std::optional<int> VUKReviewFeedbacksController::actionRow(int clickedRow, int selectedRow) const
{
    // A clicked row wins over the selection. Clicked 2 and selected 5 give 2, clicked -1 and
    // selected 3 give 3; a clicked row past the end gives none rather than the selection.
    const int row = clickedRow >= 0 ? clickedRow : selectedRow;
    if (row < 0 || row >= m_model.rowCount())
        return std::nullopt;
    return row;
}

void VUKReviewFeedbacksController::displayDetails(int clickedRow, int selectedRow)
{
    const std::optional<int> row = actionRow(clickedRow, selectedRow);
    if (!row)
        return;
    const VUKWReviewFeedback feedback = *m_model.feedbackAtRow(*row);
    m_shown.reset();
    // Counted up even when the details are at hand, so that an earlier request still under way
    // cannot replace the page shown now.
    const int request = ++m_detailsRequest;
    Q_EMIT popoverRequested(*row);
    if (feedback.hasDetails()) {
        showPage(feedback);
        return;
    }
    const std::uint64_t generation = m_store.generation();
    m_service.receiveDetailsForReviewFeedback(feedback,
        [this, request, generation, lifetime = std::weak_ptr<int>(m_lifetime)](
            const std::optional<VUKWReviewFeedback> &details, const VUKError &error) {
            const std::optional<VUKWReviewFeedback> answer
                = error.isNull() ? details : std::optional<VUKWReviewFeedback>();
            VUKAsyncWork::later(lifetime, [this, request, generation, answer] {
                // Stored even when the popover has moved on. Example: A is request 1 and B request
                // 2; A's late answer is kept in the store, but 1 is not 2, so its page is not
                // shown.
                if (answer)
                    m_store.addFeedback(*answer, generation);
                if (request != m_detailsRequest)
                    return; // the popover shows another feedback by now
                if (answer)
                    showPage(*answer);
                else
                    Q_EMIT detailsPageReady(QUrl());
            });
        });
}

void VUKReviewFeedbacksController::deleteFeedback(int clickedRow, int selectedRow)
{
    const std::optional<int> row = actionRow(clickedRow, selectedRow);
    if (!row)
        return;
    // Copied, because the row may move or vanish before the answer. The feedback goes only once
    // the service has accepted it; on an error the row stays.
    const VUKWReviewFeedback feedback = *m_model.feedbackAtRow(*row);
    const std::uint64_t generation = m_store.generation();
    m_service.acceptReviewFeedback(
        feedback, [this, feedback, generation, lifetime = std::weak_ptr<int>(m_lifetime)](const VUKError &error) {
            if (!error.isNull())
                return;
            VUKAsyncWork::later(
                lifetime, [this, feedback, generation] { m_store.removeFeedback(feedback, generation); });
        });
}

QString VUKReviewFeedbacksController::pagePathForFeedback(const VUKWReviewFeedback &feedback) const
{
    return QDir(m_pagesFolder)
        .filePath(QStringLiteral("%1_%2.html").arg(feedback.keyerBatchId()).arg(feedback.reviewerBatchId()));
}

void VUKReviewFeedbacksController::showPage(const VUKWReviewFeedback &feedback)
{
    const QString path = pagePathForFeedback(feedback);
    // The byte order mark makes the page UTF-8 whatever it declares.
    const QByteArray page = QByteArray("\xEF\xBB\xBF") + feedback.HTMLBody().toUtf8();
    if (m_pagesFolder.isEmpty() || !VUKPrivateFolder::make(m_pagesFolder) || !VUKSafeSave::write(path, page)) {
        Q_EMIT detailsPageReady(QUrl());
        return;
    }
    // Set only after the page is written, so m_shown stays empty when showing fails.
    m_shown = feedback;
    Q_EMIT detailsPageReady(QUrl::fromLocalFile(path));
}

int VUKReviewFeedbacksController::rowSelectedOnFocus(int rowCount, int selectedRow, bool byClick)
{
    // Gives row 0 when focus arrives without a click and nothing is selected, otherwise -1; a
    // click picks its own row.
    return rowCount > 0 && selectedRow < 0 && !byClick ? 0 : -1;
}

std::optional<QSize> VUKReviewFeedbacksController::popoverContentSize(
    const QSizeF &documentSize, const QSize &available, int scrollerExtent, const QSize &minimum)
{
    QSize size = documentSize.toSize();
    if (size.isEmpty())
        return std::nullopt;
    // Both overflows are judged on the document's own size, before room for scrollers is added.
    // Example: 400x900 in 600x500 with extent 15 overflows in height only, becomes 415x900 and is
    // cut to 415x500.
    const bool vertical = size.height() > available.height();
    const bool horizontal = size.width() > available.width();
    if (vertical)
        size.setWidth(size.width() + scrollerExtent);
    if (horizontal)
        size.setHeight(size.height() + scrollerExtent);
    // The minimum is itself cut to the available size, so the result never exceeds what is
    // available.
    return size.boundedTo(available).expandedTo(minimum.boundedTo(available));
}
