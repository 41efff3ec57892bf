/*
 * Sends a list of sets one after another as a chain of callbacks instead of a plain loop. next()
 * ends the run, asks the confirmer or submits at once; each answer or result leads to advance(),
 * which moves the index and calls next() again. m_running spans the time from start() to finish().
 */
#include "VUKSubmitLoop.h"

#include "VUKApplicationError.h"
#include "VUKUserDefaults.h"
#include "VUKWebServicesError.h"

const QString VUKSubmitLoop::NoConfirmSubmitAlertKey = QStringLiteral("NoConfirmSubmitAlertKey");

VUKSubmitConfirmer::~VUKSubmitConfirmer() = default;

VUKSubmitLoop::VUKSubmitLoop(std::shared_ptr<VUKImageSetSubmission> submission, VUKSubmitConfirmer &confirmer,
    VUKUserDefaults &defaults, QObject *parent)
    : QObject(parent), m_submission(std::move(submission)), m_confirmer(confirmer), m_defaults(defaults)
{
}

VUKSubmitLoop::~VUKSubmitLoop() = default;

bool VUKSubmitLoop::isTextError(const VUKError &error)
{
    if (error.is(VUKApplicationError::Domain, VUKApplicationError::SurveyNeedsSignIn))
        return true;
    return error.domain() == VUKWebServicesErrorDomain
        && (error.code() == VUKWebServicesErrorCannotUploadBatchData
            || error.code() == VUKWebServicesErrorCannotUploadBatchStats
            || error.code() == VUKWebServicesErrorCannotRejectBatch);
}

void VUKSubmitLoop::start(const QList<VUKConfigBatchPtr> &rows, bool useConfirm)
{
    if (m_running)
        return;
    m_rows = rows;
    m_index = 0;
    m_useConfirm = useConfirm;
    m_running = true;
    m_stop = false;
    m_outcome = Outcome();
    next();
}

void VUKSubmitLoop::next()
{
    // Tested before the texts are cleared, so that those of the last set survive into finish().
    // With an empty list finished() is emitted before start() returns.
    if (m_stop || m_index >= m_rows.size()) {
        finish();
        return;
    }
    // Each set starts clean: only the last set's texts reach the end.
    m_outcome.errorTitle.clear();
    m_outcome.errorString.clear();
    // Read anew for each set: ticking the box at the first of three sets spares the questions for
    // the other two.
    if (!m_useConfirm || m_defaults.boolForKey(NoConfirmSubmitAlertKey)) {
        submitCurrent();
        return;
    }
    Q_EMIT confirming();
    // The answer may come after this object is gone, so the callback holds a guarded pointer and
    // checks it first.
    QPointer<VUKSubmitLoop> self(this);
    m_confirmer.confirmSubmit(*m_rows.at(m_index), [self](bool proceed, bool suppress) {
        if (!self || !self->m_running)
            return;
        if (suppress) {
            self->m_defaults.setObject(NoConfirmSubmitAlertKey, true);
            self->m_defaults.synchronize();
        }
        if (proceed)
            self->submitCurrent();
        else
            self->advance();
    });
}

void VUKSubmitLoop::submitCurrent()
{
    const VUKConfigBatchPtr row = m_rows.at(m_index);
    Q_EMIT working(row->batchName());
    // Filled by the first function and read by the second. The first captures no `this`, which
    // keeps the loop's members off the worker thread.
    auto result = std::make_shared<VUKImageSetSubmission::Outcome>();
    std::shared_ptr<VUKImageSetSubmission> submission = m_submission;
    m_work.start(
        [submission, row, result] {
            *result = submission->submitBatch(row);
            return true;
        },
        [this, row, result] {
            if (result->ok) {
                m_outcome.submitted.append(row->batchId());
                m_outcome.rejected = m_outcome.rejected || result->rejected;
            } else if (isTextError(result->error)) {
                const VUKError texts = VUKImageSetSubmission::willPresentError(result->error);
                m_outcome.errorTitle = texts.localizedDescription();
                m_outcome.errorString = texts.localizedRecoverySuggestion();
            } else {
                m_outcome.submissionError = result->error;
                // advance() still follows; next() sees the flag and finishes.
                m_stop = true;
            }
            advance();
        });
}

void VUKSubmitLoop::advance()
{
    ++m_index;
    next();
}

void VUKSubmitLoop::finish()
{
    // All state is reset before the signal, so a slot may call start() again at once; the local
    // copy keeps this run's outcome apart from the new one.
    m_running = false;
    m_rows.clear();
    const Outcome outcome = m_outcome;
    m_outcome = Outcome();
    Q_EMIT finished(outcome);
}
