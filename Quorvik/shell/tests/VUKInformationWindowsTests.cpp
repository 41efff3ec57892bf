/*
 * Checks the information window in its ways of running: as a sheet on another window, as a modal
 * run, and simply shown. All the tests use the one shared controller, which outlives them, so each
 * must leave it hidden and without handlers into its own variables. The buttons, Escape and a
 * direct call all end it with a code, which goes to the sheet's handler or is the result of the
 * modal run.
 */
#include "VUKKeyboardWindow.h"
#include "VUKValidationInfoController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <future>

namespace {

TEST(VUKInformationController, ButtonsEndASheetWithTheirCodesAndOrderItOut)
{
    VUKValidationInfoController *info = VUKValidationInfoController::sharedController();
    QWidget window;
    window.show();
    struct Case {
        const char *fault;
        std::function<void()> press;
        int code;
    };
    const QList<Case> cases = {
        {"the default button ends with 1", [info] { QTest::mouseClick(info->defaultButton(), Qt::LeftButton); }, 1},
        {"the alternate button ends with 0", [info] { QTest::mouseClick(info->alternateButton(), Qt::LeftButton); }, 0},
        {"Escape acts as the alternate button", [info] { QTest::keyClick(info, Qt::Key_Escape); }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        QList<int> ends;
        info->beginSheetModalForWindow(&window, [&](int code) { ends.append(code); });
        ASSERT_TRUE(info->isVisible());
        EXPECT_EQ(info->windowModality(), Qt::WindowModal);
        EXPECT_TRUE(VUKSheetDialog::hasAttachedSheet(&window));
        c.press();
        // Comparing the whole list shows that the handler ran exactly once. It is checked straight
        // after the press, so the handler has to run before the press returns.
        EXPECT_EQ(ends, QList<int>({c.code}));
        EXPECT_FALSE(info->isVisible());
        EXPECT_FALSE(VUKSheetDialog::hasAttachedSheet(&window));
    }
}

// A sheet that has the keyboard gives it back to its window as it ends, by
// whichever way: the keyer's next key goes on in the window, not nowhere.
TEST(VUKInformationController, ASheetGivesTheKeyboardBackToItsWindowAsItEnds)
{
    VUKValidationInfoController *info = VUKValidationInfoController::sharedController();
    QWidget window;
    window.show();
    window.activateWindow();
    // The window must have the keyboard to begin with, or getting it back would prove nothing.
    ASSERT_TRUE(waitForKeyboardWindow(&window));
    struct Case {
        const char *way;
        std::function<void()> end;
    };
    const QList<Case> cases = {
        {"the default button", [info] { QTest::mouseClick(info->defaultButton(), Qt::LeftButton); }},
        {"Escape", [info] { QTest::keyClick(info, Qt::Key_Escape); }},
        {"its end step", [info] { info->endWithCode(1); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.way);
        info->beginSheetModalForWindow(&window);
        ASSERT_TRUE(waitForKeyboardWindow(info)) << "the sheet did not take the keyboard";
        c.end();
        ASSERT_FALSE(info->isVisible());
        EXPECT_TRUE(waitForKeyboardWindow(&window)) << "the window did not get the keyboard back";
    }
}

TEST(VUKInformationController, RunModalAnswersTheButtonsCode)
{
    VUKValidationInfoController *info = VUKValidationInfoController::sharedController();
    // runModal blocks until the window ends, so the click is queued first and is delivered by the
    // event loop that runs inside it. Queued afterwards, it would never be reached.
    QTimer::singleShot(0, info, [info] { QTest::mouseClick(info->defaultButton(), Qt::LeftButton); });
    EXPECT_EQ(info->runModal(), 1);
    QTimer::singleShot(0, info, [info] { info->alternateClicked(); });
    EXPECT_EQ(info->runModal(), 0);
    EXPECT_FALSE(info->isVisible());
}

// A window that was simply shown has no result to hand over, so ending it hides it and leaves the
// finished signal out.
TEST(VUKInformationController, EndingAWindowThatIsNeitherOnlyOrdersItOut)
{
    VUKValidationInfoController *info = VUKValidationInfoController::sharedController();
    int finished = 0;
    auto connection = QObject::connect(info, &QDialog::finished, [&] { ++finished; });
    info->show();
    info->endWithCode(1);
    EXPECT_FALSE(info->isVisible());
    EXPECT_EQ(finished, 0); // no sheet or modal run was ended
    // The controller outlives this test and the handler writes to a local variable, so the
    // connection must not stay.
    QObject::disconnect(connection);
}

// Widgets belong to the main thread, so the worker waits for it to answer. The main thread must
// therefore keep handling events; a plain wait for the future could leave both waiting for each
// other.
TEST(VUKValidationInfoController, OneInstanceForRequestsFromAnyThread)
{
    VUKValidationInfoController *onMain = VUKValidationInfoController::sharedController();
    // The async policy forces a real thread. A deferred call would never report ready, and the
    // loop below would not end.
    std::future<VUKValidationInfoController *> fromWorker
        = std::async(std::launch::async, [] { return VUKValidationInfoController::sharedController(); });
    // The worker's request is served by the main thread.
    while (fromWorker.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        QApplication::processEvents();
    EXPECT_EQ(fromWorker.get(), onMain);
    EXPECT_EQ(onMain->thread(), QApplication::instance()->thread());
}

} // namespace
