/*
 * Runs the two waiting dialogs with real worker threads and checks which thread runs what, and
 * when the dialog goes away. The login dialog blocks its caller until the work and the finish are
 * over, so it is watched through a hook called while it is up. The sheet returns at once, and its
 * work's result decides whether it finishes or stays up. Semaphores order the threads, and the
 * tests spin the event loop to let the sheet's finish and the dialog's deletion arrive.
 */
#include "VUKWaitLoginDialog.h"
#include "VUKWaitSheetDialog.h"

#include "VUKProgressIndicator.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <semaphore>

namespace {

// QApplication lives in the thread that created it, so its thread stands for the main thread in
// the comparisons.
QThread *mainThread()
{
    return QApplication::instance()->thread();
}

TEST(VUKWaitLoginDialog, ReturnsOnlyAfterTheFinishRanWhileEventsKeepFlowing)
{
    std::atomic<QThread *> workThread{nullptr};
    QThread *finishThread = nullptr;
    bool finishedBeforeReturn = false;
    QString shownTitle;
    bool indicatorRan = false;
    // The work waits for an event that only the main thread can deliver.
    std::binary_semaphore eventHandled{0};
    std::atomic<bool> sawEvent{false};
    // The hook captures locals by reference, so it is reset to nullptr once the call returns; a
    // later dialog would otherwise write into variables that are gone.
    VUKWaitLoginDialog::setShownHook([&](VUKWaitLoginDialog *dialog) {
        shownTitle = dialog->windowTitle();
        indicatorRan = VUKProgressIndicator::isAnimating(dialog->waitIndicator());
        // Escape does not end the wait, nor is there a Cancel without a cancel step.
        EXPECT_EQ(dialog->cancelButton(), nullptr);
        QTest::keyClick(dialog, Qt::Key_Escape);
        // The timer fires only if the event loop turns during the wait. Were it blocked, the work
        // would give up after ten seconds and leave sawEvent false instead of hanging the test.
        QTimer::singleShot(10, dialog, [&] { eventHandled.release(); });
    });
    VUKWaitLoginDialog::showWaitLoginDialog(
        QStringLiteral("Signing in"),
        [&] {
            workThread = QThread::currentThread();
            sawEvent = eventHandled.try_acquire_for(std::chrono::seconds(10));
        },
        [&] {
            finishThread = QThread::currentThread();
            finishedBeforeReturn = true;
        });
    VUKWaitLoginDialog::setShownHook(nullptr);
    EXPECT_TRUE(finishedBeforeReturn);
    EXPECT_TRUE(sawEvent); // the main thread handled events while the work ran
    EXPECT_NE(workThread.load(), mainThread());
    EXPECT_EQ(finishThread, mainThread());
    EXPECT_EQ(shownTitle, QStringLiteral("Signing in"));
    EXPECT_TRUE(indicatorRan);
}

// Given a cancel step, the window offers Cancel: it (or Escape) runs the step
// once, on the main thread, and the window still waits for the work the
// step is to end early.
TEST(VUKWaitLoginDialog, ItsCancelRunsTheCancelStepOnceAndStillWaitsForTheWork)
{
    std::binary_semaphore cancelled{0};
    int cancels = 0;
    bool cancelOnMainThread = false;
    bool buttonShown = false;
    std::atomic<bool> workEndedByCancel{false};
    bool finishedAfterWork = false;
    VUKWaitLoginDialog::setShownHook([&](VUKWaitLoginDialog *dialog) {
        QPushButton *cancel = dialog->cancelButton();
        buttonShown = cancel && cancel->isVisible() && cancel->isEnabled();
        QTest::keyClick(dialog, Qt::Key_Escape);
        // Escape has already run the cancel step, so this click must leave cancels at 1.
        if (cancel)
            cancel->click(); // again: nothing more
    });
    // The work returns early only when the cancel step releases the semaphore; after ten seconds
    // it gives up with false. The finish copies that flag, so finishedAfterWork is true only if
    // the finish ran after the work had stored its result.
    VUKWaitLoginDialog::showWaitLoginDialog(
        QStringLiteral("Signing in"), [&] { workEndedByCancel = cancelled.try_acquire_for(std::chrono::seconds(10)); },
        [&] { finishedAfterWork = workEndedByCancel; },
        [&] {
            ++cancels;
            cancelOnMainThread = QThread::currentThread() == mainThread();
            cancelled.release();
        });
    VUKWaitLoginDialog::setShownHook(nullptr);
    EXPECT_TRUE(buttonShown);
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(cancelOnMainThread);
    EXPECT_TRUE(workEndedByCancel);
    EXPECT_TRUE(finishedAfterWork);
}

TEST(VUKWaitLoginDialog, WithoutWorkTheFinishStillRuns)
{
    int finishes = 0;
    VUKWaitLoginDialog::showWaitLoginDialog(QStringLiteral("x"), nullptr, [&] { ++finishes; });
    EXPECT_EQ(finishes, 1);
    VUKWaitLoginDialog::showWaitLoginDialog(QStringLiteral("x"), nullptr, nullptr); // returns all the same
}

// The sheets need a visible window to attach to. As a fixture member it outlives the locals of the
// test body.
class WaitSheetTest : public testing::Test {
protected:
    WaitSheetTest()
    {
        window.resize(500, 400);
        window.show();
    }
    QWidget window;
};

TEST_F(WaitSheetTest, FinishedWorkClosesTheSheetRunsTheFinishOnTheMainThreadAndFreesTheDialog)
{
    std::atomic<QThread *> workThread{nullptr};
    QThread *finishThread = nullptr;
    bool dialogAliveInFinish = false;
    QPointer<VUKWaitSheetDialog> dialog;
    // The pointer is declared first and assigned here because the finish captures it by reference.
    // The finish runs later from the event loop, when the assignment is done.
    dialog = VUKWaitSheetDialog::showWaitDialogForWindow(
        &window,
        [&] {
            workThread = QThread::currentThread();
            return true;
        },
        [&] {
            finishThread = QThread::currentThread();
            dialogAliveInFinish = !dialog.isNull() && !dialog->isVisible();
        },
        QStringLiteral("Submitting"));
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isSheet());
    EXPECT_TRUE(VUKSheetDialog::hasAttachedSheet(&window));
    EXPECT_EQ(dialog->waitText()->text(), QStringLiteral("Submitting"));
    QTRY_VERIFY(finishThread != nullptr);
    EXPECT_NE(workThread.load(), mainThread());
    EXPECT_EQ(finishThread, mainThread());
    EXPECT_TRUE(dialogAliveInFinish); // still usable by the finishing step, already hidden
    // Deletion comes after the finish has returned, so it needs its own wait.
    QTRY_VERIFY(dialog.isNull());
    EXPECT_FALSE(VUKSheetDialog::hasAttachedSheet(&window));
}

TEST_F(WaitSheetTest, PausedWorkKeepsTheSheetUntilHiddenAndResumesOnTheSameWindow)
{
    std::binary_semaphore paused{0};
    int finishes = 0;
    QPointer<VUKWaitSheetDialog> dialog = VUKWaitSheetDialog::showWaitDialogForWindow(
        &window,
        [&] {
            paused.release();
            return false;
        },
        [&] { ++finishes; }, QStringLiteral("Next image set"));
    // Once acquired, the work has run and is about to return false. The 30 ms of event handling
    // that follow give a mistaken finish time to show up before it is ruled out.
    paused.acquire();
    QTest::qWait(30);
    EXPECT_EQ(finishes, 0);
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(VUKProgressIndicator::isAnimating(dialog->waitIndicator()));

    // Hidden with 10000: the dialog stays.
    dialog->hideWindow();
    QTest::qWait(10);
    ASSERT_FALSE(dialog.isNull());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(VUKSheetDialog::hasAttachedSheet(&window));

    // Resumed: same window, same caption, and this time it finishes.
    dialog->showModalWithDelegate([] { return true; }, [&] { ++finishes; });
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->sheetParentWindow(), &window);
    EXPECT_EQ(dialog->waitText()->text(), QStringLiteral("Next image set"));
    // finishes was 0 before the resume, so 1 means that only the second piece of work, which
    // returns true, led to a finish.
    QTRY_COMPARE(finishes, 1);
    QTRY_VERIFY(dialog.isNull());
}

TEST_F(WaitSheetTest, HidingBeforeTheFinishArrivesKeepsItFromRunning)
{
    std::binary_semaphore done{0};
    int finishes = 0;
    QPointer<VUKWaitSheetDialog> dialog = VUKWaitSheetDialog::showWaitDialogForWindow(
        &window,
        [&] {
            done.release();
            return true;
        },
        [&] { ++finishes; }, QString());
    done.acquire();
    // Sleeping handles no events, unlike qWait, so the finish stays queued and hideWindow gets in
    // ahead of it. The pause covers the gap between the release and the work's return.
    QThread::msleep(20); // the finish is queued now
    dialog->hideWindow();
    QTest::qWait(30);
    EXPECT_EQ(finishes, 0);
    ASSERT_FALSE(dialog.isNull());
    // A hidden dialog is kept for reuse and does not free itself, so the test has to delete it.
    delete dialog.data();
}

TEST_F(WaitSheetTest, EndingCodesOtherThan10000FreeTheDialog)
{
    // The work returns false, so nothing but endWithCode ends these sheets. 9999 lies just below
    // the one code that keeps the dialog.
    for (int code : {0, 1, 2, 9999}) {
        SCOPED_TRACE(code);
        QPointer<VUKWaitSheetDialog> dialog = VUKWaitSheetDialog::showWaitDialogForWindow(
            &window, [] { return false; }, nullptr, QString());
        dialog->endWithCode(code);
        // The dialog must be gone before the next pass puts a new sheet on the same window.
        QTRY_VERIFY(dialog.isNull());
    }
    // Without a finishing step the sheet just closes.
    QPointer<VUKWaitSheetDialog> dialog = VUKWaitSheetDialog::showWaitDialogForWindow(
        &window, [] { return true; }, nullptr, QString());
    QTRY_VERIFY(dialog.isNull());
    // Escape leaves a waiting sheet up.
    QPointer<VUKWaitSheetDialog> waiting = VUKWaitSheetDialog::showWaitDialogForWindow(
        &window, [] { return false; }, nullptr, QString());
    QTest::keyClick(waiting, Qt::Key_Escape);
    QTest::qWait(10);
    ASSERT_FALSE(waiting.isNull());
    EXPECT_TRUE(waiting->isVisible());
    // The paused work will not end this sheet, so it is closed by hand and must then free itself
    // like the others.
    waiting->closeDialog();
    QTRY_VERIFY(waiting.isNull());
    // Without a window the work still runs and the dialog still goes.
    int finishes = 0;
    QPointer<VUKWaitSheetDialog> windowless = VUKWaitSheetDialog::showWaitDialogForWindow(
        nullptr, [] { return true; }, [&] { ++finishes; }, QString());
    QTRY_COMPARE(finishes, 1);
    QTRY_VERIFY(windowless.isNull());
}

} // namespace
