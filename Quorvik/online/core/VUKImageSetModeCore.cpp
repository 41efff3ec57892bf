/*
 * Makes the image-set mode's decisions as plain values, leaving it to the caller to show alerts,
 * unload sets or rebuild the list. decideAutosubmit looks up the open set in a list and says
 * whether to submit it; finishSubmitLoop later turns the submit loop's outcome into errors,
 * notices and flags. The two share the marks in VUKBatchInfo, which the first leaves standing for
 * the second when it decides to submit. VUKReturnQueue keeps state between calls: start() fills
 * it, then each row goes through answer(), or through begin() and complete() with the sending done
 * in between, until a step says Done or Stopped.
 */
#include "VUKImageSetModeCore.h"

#include "VUKBatchInfo.h"
#include "VUKImageSetPanes.h"
#include "VUKWebServicesError.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcImageSetMode, "quorvik.online.imagesetmode")

QString text(const char *key)
{
    return VUKImageSetList::localized(QString::fromLatin1(key));
}

// Actions are compared as whole strings, so the trailing colon is part of the name.
const QString NavigateNextAction = QStringLiteral("navigateNext:");
const QString DownloadImageSetsAction = QStringLiteral("downloadImageSets:");

} // namespace

// Follows the order of `keys` and leaves out keys that are no longer listed, so the result may be
// shorter than the selection it came from.
QList<VUKConfigBatchPtr> VUKImageSetModeCore::rowsForKeys(
    const QHash<VUKImageSetKey, VUKConfigBatchPtr> &loadedBatches, const QList<VUKImageSetKey> &keys)
{
    QList<VUKConfigBatchPtr> rows;
    for (const VUKImageSetKey &key : keys) {
        const VUKConfigBatchPtr row = loadedBatches.value(key);
        if (row)
            rows.append(row);
    }
    return rows;
}

// Clears the marks on every path except Submit: there finishSubmitLoop still needs them to choose
// between the submitted and the rejected notice.
VUKImageSetModeCore::Autosubmit VUKImageSetModeCore::decideAutosubmit(
    const VUKImageSetList::Result &list, VUKBatchInfo &batchInfo, bool connected, bool openSetUnsaved)
{
    Autosubmit decision;
    const auto clearMarks = [&batchInfo] {
        batchInfo.setMarkedToSubmit(false);
        batchInfo.setRejected(false);
    };
    if (!connected) {
        decision.kind = Autosubmit::Kind::NoInternet;
        clearMarks();
        return decision;
    }
    const VUKImageSetKey open{batchInfo.projectId(), batchInfo.batchId()};
    if (const std::optional<VUKImageSetList::Position> position = list.positionOf(open)) {
        if (openSetUnsaved) {
            qCWarning(lcImageSetMode) << "the finished image set" << batchInfo.batchName() << "(project"
                                      << batchInfo.projectId() << ", id" << batchInfo.batchId()
                                      << ") was not submitted: its last save failed";
            decision.kind = Autosubmit::Kind::NotSaved;
            // The position came from this same list, so itemAt cannot return null here. The row is
            // passed on, but `position` stays at its default because nothing is to be submitted.
            decision.row = list.itemAt(*position)->batch;
            clearMarks();
            return decision;
        }
        decision.kind = Autosubmit::Kind::Submit;
        decision.row = list.itemAt(*position)->batch;
        decision.position = *position;
        return decision;
    }
    qCWarning(lcImageSetMode) << "the finished image set" << batchInfo.batchName() << "(project"
                              << batchInfo.projectId() << ", id" << batchInfo.batchId()
                              << ") is not in the list; nothing was submitted and its marks were cleared";
    // The decision keeps its default kind, and the cleared marks keep the same set from being
    // tried again at the next rebuild.
    clearMarks();
    return decision;
}

// Finds the open set among `rows` when its last save failed; null means none of these rows is held
// up by unsaved work.
VUKConfigBatchPtr VUKImageSetModeCore::unsavedOpenSet(
    const QList<VUKConfigBatchPtr> &rows, const VUKBatchInfo &batchInfo, bool openSetUnsaved)
{
    if (!openSetUnsaved || !batchInfo.isBatchLoaded())
        return nullptr;
    const VUKImageSetKey open{batchInfo.projectId(), batchInfo.batchId()};
    for (const VUKConfigBatchPtr &row : rows) {
        if (row && VUKImageSetKey::of(*row) == open)
            return row;
    }
    return nullptr;
}

// True only when the row is another set than the open, unsaved one; the open set's own row does
// not count.
bool VUKImageSetModeCore::dropsUnsavedOpenSet(
    const VUKConfigBatch &row, const VUKBatchInfo &batchInfo, bool openSetUnsaved)
{
    return openSetUnsaved && batchInfo.isBatchLoaded()
        && VUKImageSetKey::of(row) != VUKImageSetKey{batchInfo.projectId(), batchInfo.batchId()};
}

bool VUKImageSetModeCore::submitsMarkedSetAfter(Rebuild reason)
{
    return reason != Rebuild::DownloadNoticeEnded;
}

bool VUKImageSetModeCore::listTakesKeyboardAfter(Rebuild reason, bool listsSets, bool keyboardInMode)
{
    if (!listsSets)
        return false;
    // A download brings the keyboard to the list wherever it was, while showing the mode does so
    // only if the keyboard is not already inside it. An empty list never takes it.
    switch (reason) {
    case Rebuild::Downloaded: return true;
    case Rebuild::Shown: return !keyboardInMode;
    case Rebuild::DownloadNoticeEnded:
    case Rebuild::Other: break;
    }
    return false;
}

VUKImageSetModeCore::LoopEnd VUKImageSetModeCore::finishSubmitLoop(
    const VUKSubmitLoop::Outcome &outcome, VUKBatchInfo &batchInfo, bool noAutosubmitAlert)
{
    LoopEnd end;
    // Tested first, so a submission error wins over any error text the outcome also carries.
    if (outcome.submissionError) {
        end.kind = LoopEnd::Kind::PresentError;
        end.error = outcome.submissionError;
        end.unload = true;
        batchInfo.setMarkedToSubmit(false);
        return end;
    }
    if (!outcome.errorString.isEmpty()) {
        end.kind = LoopEnd::Kind::ShowTexts;
        end.title = outcome.errorTitle;
        end.message = outcome.errorString;
        // A rejection that went through before the failing set still closed the open set.
        end.unload = outcome.rejected;
        return end;
    }
    end.kind = LoopEnd::Kind::Done;
    end.unload = true;
    end.refresh = true;
    // Only a set marked for automatic submission gets a notice; after a submission without the
    // mark the texts stay unset.
    if (batchInfo.isMarkedToSubmit()) {
        // Read before the marks are cleared, or the notice would say "Submitted" for a rejected
        // set too.
        const bool rejected = batchInfo.isRejected();
        batchInfo.setMarkedToSubmit(false);
        batchInfo.setRejected(false);
        // Suppresses the texts only; the marks are already cleared, so the set is not submitted a
        // second time.
        if (!noAutosubmitAlert) {
            end.noticeTitle = text(rejected ? "Rejected" : "Submitted");
            end.noticeText = text(rejected ? "BatchRejectedMessage" : "AutosubmittedMessage");
        }
    }
    return end;
}

// Takes its texts from a LoopEnd whose notice fields finishSubmitLoop has filled in.
VUKPrompts::Alert VUKImageSetModeCore::submittedNotice(const LoopEnd &end)
{
    VUKPrompts::Alert notice;
    notice.objectName = QStringLiteral("submittedNotice");
    notice.icon = VUKPrompts::Icon::Information;
    // The title as the notice's text too: the desktop's window titles of
    // modal notices are not always shown.
    notice.windowTitle = end.noticeTitle;
    notice.text = end.noticeTitle;
    notice.informativeText = end.noticeText;
    notice.defaultButton = text("OK");
    notice.suppressionBox = true;
    return notice;
}

VUKPrompts::Alert VUKImageSetModeCore::keptAsideNotice(const QList<VUKExternalBatchUtils::KeptSet> &sets)
{
    VUKPrompts::Alert notice;
    notice.objectName = QStringLiteral("workKeptAsideNotice");
    notice.icon = VUKPrompts::Icon::Warning;
    notice.text = text("WorkKeptAsideTitle");
    QStringList lines{text("WorkKeptAside")};
    for (const VUKExternalBatchUtils::KeptSet &set : sets) {
        const QString id = QString::number(set.batchId);
        // A set without a name is described by id, project and folder. The named text takes the
        // name first, which moves the other three one place along, so the two translations number
        // their arguments differently.
        lines.append(set.setName.isEmpty()
                ? VUKImageSetPanes::fillFormat(text("WorkKeptAsideSet"), {id, set.projectId, set.folder})
                : VUKImageSetPanes::fillFormat(
                    text("WorkKeptAsideNamedSet"), {set.setName, id, set.projectId, set.folder}));
    }
    notice.informativeText = lines.join(QStringLiteral("\n\n"));
    notice.defaultButton = text("OK");
    return notice;
}

// Only web service errors with a specific code qualify; the unknown code and errors of other
// domains do not.
bool VUKImageSetModeCore::presentsAllowanceError(const VUKError &error)
{
    return error.domain() == VUKWebServicesErrorDomain && error.code() != VUKWebServicesErrorUnknown;
}

// Replaces whatever was still queued. Null rows are removed because begin() and complete() read a
// null current() as the end of the queue.
void VUKReturnQueue::start(QList<VUKConfigBatchPtr> rows)
{
    m_rows = std::move(rows);
    m_rows.removeAll(nullptr);
}

// Handles one row in a single blocking call. If begin() sends nothing, its step is already the
// answer; otherwise the returnSet hook, which must be set, does the sending.
VUKReturnQueue::Step VUKReturnQueue::answer(int code, qint32 reasonEnum, const QString &reason)
{
    const Begun begun = begin(code);
    if (!begun.send)
        return begun.step;
    VUKError error;
    const bool returned = m_hooks.returnSet(*begun.row, reasonEnum, reason, &error);
    return complete(returned, error);
}

VUKReturnQueue::Begun VUKReturnQueue::begin(int code)
{
    Begun begun;
    begun.row = current();
    if (!begun.row)
        return begun;
    // Any code but 1 passes over the row without sending it and moves to the next. The row is
    // cleared so that the caller is not handed a set that is not being sent.
    if (code != 1) {
        begun.row = nullptr;
        begun.step = moveOn();
        return begun;
    }
    const std::optional<qint64> openId = m_hooks.openSetId ? m_hooks.openSetId() : std::nullopt;
    // Settled before the sending and remembered, because complete() needs it to know whether to
    // unload the open set. Its statistics are saved now, while the set is still loaded.
    m_sendingOpenSet = openId && *openId == begun.row->batchId();
    if (m_sendingOpenSet && m_hooks.saveOpenStatistics)
        m_hooks.saveOpenStatistics();
    begun.send = true;
    return begun;
}

// Expects a begin() that answered `send`, whose row is still at the head of the queue. With an
// empty queue it returns a default step.
VUKReturnQueue::Step VUKReturnQueue::complete(bool returned, const VUKError &error)
{
    if (!current())
        return {};
    if (!returned) {
        Step step;
        step.kind = Step::Kind::Stopped;
        step.error = error;
        // The first failure drops the rest: if the second of three rows fails, the third is never
        // tried.
        m_rows.clear();
        return step;
    }
    // Unloads only after a successful return, so a failed one leaves the set open.
    if (m_sendingOpenSet && m_hooks.unloadOpenSet)
        m_hooks.unloadOpenSet();
    m_sendingOpenSet = false;
    return moveOn();
}

// Needs a non-empty queue, as removeFirst() must not be called on an empty list. Of two rows, the
// first gives Next and the second Done; both ask for a rebuild, even when the row was passed over.
VUKReturnQueue::Step VUKReturnQueue::moveOn()
{
    Step step;
    m_rows.removeFirst();
    step.kind = m_rows.isEmpty() ? Step::Kind::Done : Step::Kind::Next;
    step.rebuild = true;
    return step;
}

bool VUKImageSetModeCore::handlesMenuCommand(const QString &action)
{
    return action == NavigateNextAction || action == DownloadImageSetsAction;
}

bool VUKImageSetModeCore::isMenuItemEnabled(const QString &action, bool downloadButtonEnabled)
{
    if (action == DownloadImageSetsAction)
        return downloadButtonEnabled;
    // The next-image item is handled here yet always disabled; any action not named here counts as
    // enabled.
    return action != NavigateNextAction;
}

QString VUKImageSetModeCore::menuItemTitleKey(const QString &action)
{
    return action == NavigateNextAction ? QStringLiteral("NextImageMenuItem") : QString();
}

VUKImageSetModeCore::Question VUKImageSetModeCore::submitQuestion(const VUKConfigBatch &batch)
{
    Question question;
    question.text = VUKImageSetList::localized(QStringLiteral("SubmitBatchQuestion"));
    // The two-argument arg() fills both places in one pass, so a set name that itself contains
    // "%2" is not replaced by the project name.
    question.informativeText
        = VUKImageSetList::localized(QStringLiteral("ConfirmBatchSubmit")).arg(batch.batchName(), batch.projectName());
    return question;
}
