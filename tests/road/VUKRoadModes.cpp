/*
 * Runs the data-entry and image-set modes with queued prompts that are answered by method calls.
 * The factory builds both modes on one shared session. Opening an image set switches the window to
 * data entry; when the image-set mode is displayed again, a loaded set marked for submission may
 * go to the submit loop. The loop's finished signal then suspends the set and records the outcome.
 */
#include "VUKRoadModes.h"

#include "VUKBatchInfo.h"
#include "VUKDataManager.h"
#include "VUKImageSetList.h"
#include "VUKImageSetModeCore.h"
#include "VUKWindowControllerCore.h"

#include <QDateTime>
#include <QFileInfo>

// Answers the oldest alert first. With two queued, the first two calls return their object names
// and a third returns a null string.
QString VUKRoadPrompts::answerAlert(int returnCode)
{
    if (alerts.empty())
        return QString();
    // The entry leaves the queue before its handler runs, so a handler that queues another alert
    // cannot have that one popped instead.
    Shown shown = std::move(alerts.front());
    alerts.pop_front();
    if (shown.end)
        shown.end(returnCode, false);
    return shown.alert.objectName;
}

bool VUKRoadPrompts::dismissValidation()
{
    if (validations.empty())
        return false;
    auto end = std::move(validations.front());
    validations.pop_front();
    if (end)
        end();
    return true;
}

bool VUKRoadSurvey::beginSurveySheetForProjectPath(
    const QString &projectPath, const QString &batchPath, VUKSubmissionSurveyDelegate *delegate)
{
    m_model.reload(projectPath, QStringLiteral("EN"));
    // An early false leaves the previous folder and delegate in place, although the model has
    // already been reloaded.
    if (!m_model.hasAnswers())
        return false;
    m_batchFolder = batchPath;
    m_delegate = delegate;
    return true;
}

bool VUKRoadSurvey::submit(const QList<qint64> &codes)
{
    if (!m_delegate)
        return false;
    for (qint64 code : codes)
        m_model.answerChecked(code, true);
    // On failure the delegate stays set, so submit can be called again; answers already checked
    // remain in the model.
    if (!m_model.canSubmit() || !m_model.writeFeedback(m_batchFolder, nullptr))
        return false;
    // Clearing the member before the callback lets the delegate begin another survey from inside
    // it without the new delegate being lost.
    VUKSubmissionSurveyDelegate *delegate = std::exchange(m_delegate, nullptr);
    delegate->surveyDidEnd();
    return true;
}

VUKRoadEnterDataMode::VUKRoadEnterDataMode(const VUKModeSession &session, VUKMainWindowControlling &window,
    VUKRoadPrompts &prompts, VUKRoadSurvey &survey, VUKUserDefaults &defaults)
{
    m_validator = std::make_unique<VUKValidator>();
    m_validator->setDictionaryPath(session.batchInfo->dictionaryPath());
    m_validator->clearRecentlyUsedWords();
    m_mode = std::make_unique<VUKEnterDataMode>(
        *session.batchInfo, *session.batchData, *session.configData, window, prompts, defaults, &survey);
    // The mode gets only a raw pointer; this object keeps ownership, so the validator must live as
    // long as the mode uses it.
    m_mode->setValidator(m_validator.get());
}

VUKRoadEnterDataMode::~VUKRoadEnterDataMode() = default;

void VUKRoadEnterDataMode::displayContent()
{
    if (m_mode)
        m_mode->reloadData();
}

void VUKRoadEnterDataMode::hideContent()
{
    if (m_mode)
        m_mode->hideContent();
}

VUKRoadImageSetMode::VUKRoadImageSetMode(const VUKModeSession &session, VUKMainWindowControlling &window,
    std::shared_ptr<VUKImageSetSubmission> submission, VUKUserDefaults &defaults, QString userName)
    : m_session(session),
      m_window(window),
      m_userName(std::move(userName)),
      m_loop(std::move(submission), m_confirmer, defaults)
{
    // With m_viewController as context, the connection ends when that object is destroyed.
    QObject::connect(&m_loop, &VUKSubmitLoop::finished, &m_viewController,
        [this](const VUKSubmitLoop::Outcome &outcome) { submitLoopEnded(outcome); });
}

VUKImageSetOpening VUKRoadImageSetMode::opening()
{
    return VUKImageSetOpening(m_session);
}

VUKImageSetOpening::Options VUKRoadImageSetMode::options() const
{
    VUKImageSetOpening::Options o;
    o.userName = m_userName;
    o.station = QStringLiteral("road");
    return o;
}

bool VUKRoadImageSetMode::openImageSet(const VUKConfigBatch &batch, VUKError *error)
{
    // A failed opening returns before the window is touched, so the current mode stays.
    if (!opening().openImageSet(batch, options(), error))
        return false;
    m_window.setNextMode(VUKMainWindowControlling::EnterDataMode);
    m_window.openBatchForKeyingWithRole(VUKConfigBatch::keyerTypeFromString(batch.role()));
    return true;
}

void VUKRoadImageSetMode::displayContent()
{
    VUKBatchInfo &info = *m_session.batchInfo;
    if (!info.isBatchLoaded() || !info.isMarkedToSubmit() || m_loop.isRunning())
        return;
    // The open set's row, as the program's mode finds it in its list.
    const VUKImageSetList::Result list
        = VUKImageSetList::loadAloneBatches(m_userName, {}, true, QDateTime::currentDateTimeUtc());
    // Missing batch data counts as no failed save.
    const VUKImageSetModeCore::Autosubmit decision = VUKImageSetModeCore::decideAutosubmit(
        list, info, true, m_session.batchData && m_session.batchData->lastSaveFailed());
    if (decision.kind != VUKImageSetModeCore::Autosubmit::Kind::Submit)
        return;
    lastSubmit.reset();
    // The hook runs after the old outcome is cleared and before the loop starts.
    if (beforeSubmit)
        beforeSubmit();
    m_loop.start({decision.row}, false);
}

void VUKRoadImageSetMode::submit(const QList<VUKConfigBatchPtr> &rows)
{
    if (m_loop.isRunning())
        return;
    if (ensureUserOnline)
        ensureUserOnline();
    lastSubmit.reset();
    m_loop.start(rows, true);
}

void VUKRoadImageSetMode::submitLoopEnded(const VUKSubmitLoop::Outcome &outcome)
{
    VUKBatchInfo &info = *m_session.batchInfo;
    // The mark is cleared even after a failed submission, so the next display does not submit the
    // set again by itself. The rejected flag is cleared only when there was no error.
    info.setMarkedToSubmit(false);
    if (outcome.submissionError.isNull())
        info.setRejected(false);
    opening().performSuspend();
    info.setIsBatchLoaded(false);
    // Stored last, so a filled lastSubmit means the set is already suspended and flagged as not
    // loaded.
    lastSubmit = outcome;
}

std::unique_ptr<VUKImageSetMode> VUKRoadModeFactory::makeImageSetMode(VUKMainWindowControlling &window)
{
    auto mode = std::make_unique<VUKRoadImageSetMode>(session, window, submission, *defaults, userName);
    // A non-owning pointer: the caller owns the mode, and a later call replaces the pointer.
    imageSets = mode.get();
    return mode;
}

std::unique_ptr<VUKModeController> VUKRoadModeFactory::makeEnterDataMode(VUKMainWindowControlling &window)
{
    auto mode = std::make_unique<VUKRoadEnterDataMode>(session, window, *prompts, *survey, *defaults);
    enterData = mode.get();
    return mode;
}
