#pragma once

#include "VUKConfigBatch.h"
#include "VUKError.h"
#include "VUKImageSetList.h"
#include "VUKPrompts.h"
#include "VUKSubmitLoop.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <functional>

class VUKBatchInfo;

// What the image-set mode decides around its list, without widgets: which
// rows the Submit and Return buttons and the automatic submission act on,
// the question before each submitted set, what the end of a submit loop
// shows, and the reject dialog's answers and reason list.
// Main thread.
class VUKImageSetModeCore {
public:
    // The catalogue rows of the selected sets (by project and id, in the
    // order given); sets the list does not hold are passed over.
    static QList<VUKConfigBatchPtr> rowsForKeys(
        const QHash<VUKImageSetKey, VUKConfigBatchPtr> &loadedBatches, const QList<VUKImageSetKey> &keys);

    // ---- Automatic submission of the set finished in the enter-data mode ---

    struct Autosubmit {
        enum class Kind {
            Submit, // submit `row` without confirmation
            NoInternet, // the marks are cleared; "UnableToSubmit" / "NoInternet"
            NoRow, // the open set is not listed: the marks are cleared, nothing is sent
            // the open set's last save failed: its file lacks the latest work;
            // the marks are cleared, nothing is sent, "UnableToSubmit" /
            // "SubmitUnsavedMessage" with the set's name
            NotSaved,
        };
        Kind kind = Kind::NoRow;
        VUKConfigBatchPtr row;
        // The list position of `row` (to select it alone).
        VUKImageSetList::Position position;
    };
    // The listed item of the open set (its project and id). Clears the open
    // set's marks (to submit, rejected) unless something is to be submitted,
    // and logs a missing row: a selection left over from the list, or another
    // set of the same name, must never be sent. Nor is the open set's file
    // while its last save failed (`openSetUnsaved`, the open batch file's
    // VUKDataManager::lastSaveFailed()): it lacks what the user keyed since.
    static Autosubmit decideAutosubmit(
        const VUKImageSetList::Result &list, VUKBatchInfo &batchInfo, bool connected, bool openSetUnsaved = false);
    // Of the rows the Submit button is to send, the open set's when its last
    // save failed (`openSetUnsaved`): nothing is sent then, and the user is
    // told as for NotSaved. Null when every row may go.
    static VUKConfigBatchPtr unsavedOpenSet(
        const QList<VUKConfigBatchPtr> &rows, const VUKBatchInfo &batchInfo, bool openSetUnsaved);
    // Whether opening `row` would drop the open set's work that its last
    // failed save left in memory alone (another set takes its place); the
    // user is asked first then.
    static bool dropsUnsavedOpenSet(const VUKConfigBatch &row, const VUKBatchInfo &batchInfo, bool openSetUnsaved);

    // ---- What a list rebuild brings about ------------------------------------

    // Why the list is rebuilt.
    enum class Rebuild {
        Shown, // the mode was shown: at start, after a sign-in, back from a keying mode
        Downloaded, // a download brought sets
        DownloadNoticeEnded, // a notice of the Download button ended (no connection, no service, the allowance)
        Other, // a return, the end of a submit loop
    };
    // Whether the open set marked to submit goes once the rebuild shows. Not
    // after a notice of the Download button: the user asked for sets and was
    // just told why none come; a submission then would fail as the download
    // did and say so in a second box. The set stays marked and goes at the
    // next rebuild.
    static bool submitsMarkedSetAfter(Rebuild reason);
    // Whether the list takes the keyboard once the rebuild shows: only while
    // it lists sets; after a download always (the new set is selected), after
    // the mode was shown unless the keyboard is already on a control of the
    // mode (`keyboardInMode`: a button the user went to), never otherwise.
    // So after a start Return opens the selected set and the arrows go
    // through the list.
    static bool listTakesKeyboardAfter(Rebuild reason, bool listsSets, bool keyboardInMode);

    // ---- The end of a submit loop ------------------------------------------

    struct LoopEnd {
        enum class Kind {
            PresentError, // `error` ended the loop
            ShowTexts, // `title` / `message` of the last set's text error
            Done,
        };
        Kind kind = Kind::Done;
        VUKError error;
        QString title;
        QString message;
        // Unload the open set (performSuspend).
        bool unload = false;
        // Reload the statistics pane and rebuild the list.
        bool refresh = false;
        // "Submitted"/"AutosubmittedMessage" or "Rejected"/"BatchRejectedMessage"
        // (localized); empty: no notice.
        QString noticeTitle;
        QString noticeText;
    };
    // Also updates the open set's marks: an ended loop clears its mark to
    // submit; a finished one clears the mark and the rejected flag.
    static LoopEnd finishSubmitLoop(
        const VUKSubmitLoop::Outcome &outcome, VUKBatchInfo &batchInfo, bool noAutosubmitAlert);
    // The notice of a loop that ended with `noticeTitle` ("submittedNotice"):
    // an information, titled with what happened, its "OK" and its "do not
    // show again" box.
    static VUKPrompts::Alert submittedNotice(const LoopEnd &end);

    // ---- Keyed work kept aside by the clean-up ---------------------------------

    // The notice that tells the user which sets' keyed work the clean-up
    // moved aside, and where each is now ("workKeptAsideNotice").
    static VUKPrompts::Alert keptAsideNotice(const QList<VUKExternalBatchUtils::KeptSet> &sets);

    // ---- The Download button's allowance error -------------------------------

    // True: present the error itself; false: "UnableToConnect" / "WsErr".
    static bool presentsAllowanceError(const VUKError &error);

    // ---- The window's menu commands --------------------------------------------

    // The mode serves two of the window's mode commands. "navigateNext:": it
    // has no next document, so the item is disabled and titled
    // "NextImageMenuItem" (another mode may have retitled it).
    // "downloadImageSets:" is the Download button's command, enabled as the
    // button is. The other commands ("navigatePrevious:",
    // "showChooseBatchType:") are not the mode's, so the window disables them.
    static bool handlesMenuCommand(const QString &action);
    static bool isMenuItemEnabled(const QString &action, bool downloadButtonEnabled);
    static QString menuItemTitleKey(const QString &action);

    // ---- The question before each set the Submit button sends ----------------

    struct Question {
        QString text; // the bold question
        QString informativeText;
    };
    // "SubmitBatchQuestion", and "ConfirmBatchSubmit" naming the set and its
    // project: the question asks about sending the set, not closing it.
    static Question submitQuestion(const VUKConfigBatch &batch);

    // ---- The reject dialog ---------------------------------------------------

    // OK is enabled while a reason row is selected (-1: none).
    static bool rejectOkEnabled(int selectedRow) { return selectedRow >= 0; }
    // OK ends with 1 for the first three reasons, else 0.
    static int rejectReturnCode(int selectedRow) { return selectedRow >= 0 && selectedRow <= 2 ? 1 : 0; }
    // The reason list's height: its rows exactly, within its frame (a
    // review's one reason in a box of one line).
    static int rejectReasonsHeight(int rows, int rowHeight, int frameWidth)
    {
        return std::max(rows, 1) * rowHeight + 2 * frameWidth;
    }
};

// The Return button's queue: one reason sheet per selected set, in order.
// OK returns the set (the open set's statistics are saved first, and it is
// unloaded once returned); Cancel sends nothing and goes on with the next
// set; a failed return stops the queue with its error, leaving that set and
// the rest listed. Main thread.
class VUKReturnQueue {
public:
    struct Hooks {
        // Sends the return and removes the set; false with the error.
        std::function<bool(const VUKConfigBatch &batch, qint32 reasonEnum, const QString &reason, VUKError *error)>
            returnSet;
        // The open set's id; none when no set is open.
        std::function<std::optional<qint64>()> openSetId;
        std::function<void()> saveOpenStatistics;
        std::function<void()> unloadOpenSet;
    };

    struct Step {
        enum class Kind {
            Next, // ask for current()
            Done, // the queue is empty
            Stopped, // `error` stopped it
        };
        Kind kind = Kind::Done;
        VUKError error;
        // Rebuild the list (every step but a stop).
        bool rebuild = false;
    };

    explicit VUKReturnQueue(Hooks hooks) : m_hooks(std::move(hooks)) { }

    // Replaces any earlier queue.
    void start(QList<VUKConfigBatchPtr> rows);
    // The set whose reason is asked now; null when the queue is empty or stopped.
    VUKConfigBatchPtr current() const { return m_rows.isEmpty() ? nullptr : m_rows.first(); }
    bool isActive() const { return !m_rows.isEmpty(); }
    // The reason sheet of current() ended with `code` (1 OK, 0 Cancel); the
    // return call runs on the calling thread.
    Step answer(int code, qint32 reasonEnum, const QString &reason);

    // The same in two halves, for a caller that sends the return elsewhere
    // (a worker thread): begin() saves the open set's statistics when
    // current() is the open set and answers whether the return is to be sent
    // (OK); after Cancel it has moved on and `step` tells what follows. Once
    // sent, complete() takes the call's answer.
    struct Begun {
        bool send = false;
        VUKConfigBatchPtr row;
        Step step; // when nothing is sent
    };
    Begun begin(int code);
    Step complete(bool returned, const VUKError &error);

    // The hook that sends a return, for a caller running it elsewhere.
    using Sender = decltype(Hooks::returnSet);
    Sender sender() const { return m_hooks.returnSet; }

private:
    Step moveOn();

    Hooks m_hooks;
    QList<VUKConfigBatchPtr> m_rows;
    bool m_sendingOpenSet = false;
};
