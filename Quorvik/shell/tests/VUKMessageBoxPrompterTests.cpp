/*
 * Opens real message boxes and the validation sheet through the prompter, answers them by click or
 * key, and checks what the callback is told. An alert goes in as a plain description and comes
 * back as a box that is a child of a window, where the tests find it and press its buttons. The
 * tests then check that the callback runs once, or not at all when its receiver has gone, and
 * which window a box stands on while others are up. Boxes are deleted later, not at once, so
 * several tests flush the deferred deletions themselves.
 */
#include "VUKKeyboardWindow.h"
#include "VUKMessageBoxPrompter.h"
#include "VUKValidationInfoController.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// The code starts at -1, which is neither of the two answers 0 and 1, so an answer that never came
// cannot pass for a real one.
struct Answer {
    int code = -1;
    bool suppress = false;
};

TEST(VUKMessageBoxPrompter, TheBoxShowsTheAlertAndAnswersWithTheButtonAndTheBox)
{
    enum class Click { Default, Alternate, Escape };
    struct Case {
        const char *fault;
        Click click;
        // Three states: no value means a single button, an empty string a second button with the
        // standard Cancel text, and other text is the label itself.
        std::optional<QString> alternate;
        bool suppressionBox;
        bool tick;
        int code;
    };
    const Case cases[] = {
        {"the default button answers 1", Click::Default, QStringLiteral("Later"), false, false, 1},
        {"the other button answers 0", Click::Alternate, QStringLiteral("Later"), false, false, 0},
        {"Escape takes the other button", Click::Escape, QStringLiteral("Later"), true, true, 0},
        {"the standard Cancel text when none is given", Click::Alternate, QString(), false, false, 0},
        {"a single button takes Escape", Click::Escape, std::nullopt, true, false, 1},
        {"the ticked box is reported", Click::Default, std::nullopt, true, true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        QWidget window;
        VUKPrompts::Alert alert;
        alert.objectName = QStringLiteral("question");
        alert.icon = VUKPrompts::Icon::Question;
        alert.text = QStringLiteral("Go on?");
        alert.informativeText = QStringLiteral("The set is sent.");
        alert.defaultButton = QStringLiteral("Send");
        alert.alternateButton = c.alternate;
        alert.suppressionBox = c.suppressionBox;
        Answer answer;
        int ends = 0;
        VUKMessageBoxPrompter prompter;
        // The callback writes to locals of this pass by reference, so the box has to be answered
        // before the pass ends.
        QObject *shown = prompter.beginAlert(&window, alert, nullptr, [&](int code, bool suppress) {
            ++ends;
            answer = {code, suppress};
        });
        // The alert's object name becomes the box's, and the box is a child of the window; both
        // are needed for this search to find it.
        auto *box = window.findChild<QMessageBox *>(QStringLiteral("question"));
        ASSERT_TRUE(box);
        EXPECT_EQ(shown, box);
        EXPECT_EQ(box->text(), alert.text);
        EXPECT_EQ(box->informativeText(), alert.informativeText);
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        ASSERT_TRUE(box->button(QMessageBox::Ok));
        EXPECT_EQ(box->button(QMessageBox::Ok)->text(), QStringLiteral("Send"));
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Ok));
        // The test is whether a text was given, not whether it has characters: an empty one still
        // brings the button.
        EXPECT_EQ(box->button(QMessageBox::Cancel) != nullptr, c.alternate.has_value());
        if (c.alternate && !c.alternate->isEmpty()) {
            EXPECT_EQ(box->button(QMessageBox::Cancel)->text(), *c.alternate);
        }
        if (c.alternate && c.alternate->isEmpty()) {
            // Only checked for being there, since the standard text depends on the style and the
            // language.
            EXPECT_FALSE(box->button(QMessageBox::Cancel)->text().isEmpty());
        }
        // Fatal, because the next step goes through this pointer when the case ticks the box.
        ASSERT_EQ(box->checkBox() != nullptr, c.suppressionBox);
        if (c.tick)
            box->checkBox()->setChecked(true);
        // The box may be gone once it is answered; the guarded pointer turns null then, where the
        // plain one would dangle.
        QPointer<QMessageBox> guard(box);
        switch (c.click) {
        case Click::Default: box->button(QMessageBox::Ok)->click(); break;
        case Click::Alternate: box->button(QMessageBox::Cancel)->click(); break;
        // Escape goes to the box itself and presses no button directly. It answers 0 when there is
        // a second button and 1 when the only button is the default one.
        case Click::Escape: QTest::keyClick(box, Qt::Key_Escape); break;
        }
        // No event loop runs here, so deletions posted with deleteLater would stay pending; this
        // carries them out before the guard is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(answer.code, c.code);
        // The tick is reported whichever way the box ends: the Escape case has it set and expects
        // code 0 together with true.
        EXPECT_EQ(answer.suppress, c.tick);
        EXPECT_TRUE(guard.isNull()) << "the box stays after its answer";
    }
}

// A second notice on a window that already shows one stands over the first:
// the window manager keeps it above and gives it the keyboard, Return ends
// it, and then Return ends the first. (Two boxes each over the window alone
// were stacked as the window manager chose: the older one could end up on
// top with the keyboard, blocked by the newer one, taking no key.)
TEST(VUKMessageBoxPrompter, ASecondNoticeOnAWindowStandsOverTheFirstAndTakesTheKeys)
{
    QWidget window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(waitForKeyboardWindow(&window));
    VUKMessageBoxPrompter prompter;
    QStringList ended;
    // The text is captured by value because the callback runs long after this call has returned;
    // the list of ended notices is shared by reference and keeps their order.
    const auto notice = [&](const QString &text) {
        VUKPrompts::Alert alert;
        alert.text = text;
        return qobject_cast<QMessageBox *>(
            prompter.beginAlert(&window, alert, nullptr, [&ended, text](int, bool) { ended.append(text); }));
    };
    QPointer<QMessageBox> first = notice(QStringLiteral("first"));
    // The window handles used below exist only once the boxes are really shown, so each is waited
    // for before the next step.
    ASSERT_TRUE(first && QTest::qWaitForWindowExposed(first));
    QPointer<QMessageBox> second = notice(QStringLiteral("second"));
    ASSERT_TRUE(second && QTest::qWaitForWindowExposed(second));
    EXPECT_EQ(QApplication::activeModalWidget(), second.data());
    // The transient parent is what the window manager goes by when it stacks windows, so it has to
    // be the first notice and not the window under both.
    EXPECT_EQ(second->windowHandle()->transientParent(), first->windowHandle())
        << "the newer notice is not kept over the older one";

    // As the desktop delivers it: to the window, where a blocked one drops it.
    QTest::keyClick(second->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(ended, QStringList({"second"})) << "the newer notice took no key";
    // The second notice stands on the first but must not take it along when it ends; the next line
    // still needs the first one's window.
    ASSERT_TRUE(first);
    QTest::keyClick(first->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(ended, QStringList({"second", "first"})) << "the first notice took no key once the newer one went";
}

// The receiver only bounds the callback's life: the box outlives it and can still be answered, but
// the answer is dropped.
TEST(VUKMessageBoxPrompter, AnAnswerReachesNoReceiverThatHasGone)
{
    QWidget window;
    VUKPrompts::Alert alert;
    alert.text = QStringLiteral("Notice");
    // The only alert in these tests that asks for application modality; the others leave the field
    // alone or check for window modality.
    alert.modality = VUKPrompts::Modality::Application;
    auto receiver = std::make_unique<QObject>();
    int ends = 0;
    VUKMessageBoxPrompter prompter;
    prompter.beginAlert(&window, alert, receiver.get(), [&](int, bool) { ++ends; });
    auto *box = window.findChild<QMessageBox *>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    // Has to go while the box is still up, between the question and the answer.
    receiver.reset();
    box->button(QMessageBox::Ok)->click();
    EXPECT_EQ(ends, 0);
}

TEST(VUKMessageBoxPrompter, TheValidationSheetEndsOnceAndOnlyForAReceiverStillThere)
{
    // One shared sheet serves both passes, so the second also shows that it can be begun again
    // after it has ended, without help from the test.
    VUKValidationInfoController *sheet = VUKValidationInfoController::sharedController();
    QWidget window;
    window.show();
    for (const bool receiverGoes : {false, true}) {
        SCOPED_TRACE(receiverGoes ? "the receiver has gone" : "the receiver stays");
        auto receiver = std::make_unique<QObject>();
        int ends = 0;
        VUKMessageBoxPrompter prompter;
        prompter.beginValidationSheet(&window, receiver.get(), [&] { ++ends; });
        ASSERT_TRUE(sheet->isVisible());
        // Visible alone would not do: the sheet must also count as attached to this very window.
        EXPECT_TRUE(VUKSheetDialog::hasAttachedSheet(&window));
        if (receiverGoes)
            receiver.reset();
        QTest::mouseClick(sheet->defaultButton(), Qt::LeftButton);
        EXPECT_FALSE(sheet->isVisible());
        // The sheet closes on the click in both passes; only the callback depends on the receiver.
        EXPECT_EQ(ends, receiverGoes ? 0 : 1);
    }
}

// A notice asked for a window on which a sheet (or another notice) is up
// goes on the frontmost of them: beside it, both would block the window under
// them and the keyboard could land there, where nothing takes it. Answered,
// the window it was on has the keyboard again.
TEST(VUKMessageBoxPrompter, ANoticeGoesOnTheFrontmostModalWindowAndGivesTheKeyboardBack)
{
    enum class Up { Nothing, Sheet, SheetAndNotice, SheetOfAnotherWindow };
    struct Case {
        const char *fault;
        Up up;
    };
    const Case cases[] = {
        {"no sheet: the window itself", Up::Nothing},
        {"a sheet up: the sheet", Up::Sheet},
        {"a notice up on the sheet: that notice", Up::SheetAndNotice},
        {"another window's sheet: the window asked for", Up::SheetOfAnotherWindow},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        QWidget window;
        QWidget other;
        window.show();
        other.show();
        // Made in each pass but opened only where the case asks for it, so the first case also
        // shows that a closed dialog is not taken for a sheet that is up.
        QDialog sheet(c.up == Up::SheetOfAnotherWindow ? &other : &window);
        VUKMessageBoxPrompter prompter;
        // Follows the stack as it is built: the window, then its sheet, then the notice on the
        // sheet. Another window's sheet leaves it at the window.
        QWidget *expected = &window;
        if (c.up != Up::Nothing) {
            sheet.open();
            if (c.up != Up::SheetOfAnotherWindow)
                expected = &sheet;
        }
        VUKPrompts::Alert first;
        first.objectName = QStringLiteral("first");
        if (c.up == Up::SheetAndNotice) {
            // Also asked for the window, yet it lands on the sheet; the notice under test must
            // then land on this one, two levels up.
            expected = qobject_cast<QWidget *>(prompter.beginAlert(&window, first, nullptr, {}));
            ASSERT_NE(expected, nullptr);
        }
        // The window that is to get the keyboard back must have it beforehand, or its return below
        // would prove nothing.
        expected->activateWindow();
        ASSERT_TRUE(waitForKeyboardWindow(expected));
        VUKPrompts::Alert alert;
        alert.text = QStringLiteral("The image sets could not be downloaded.");
        int ends = 0;
        auto *box
            = qobject_cast<QMessageBox *>(prompter.beginAlert(&window, alert, nullptr, [&](int, bool) { ++ends; }));
        ASSERT_NE(box, nullptr);
        // The prompter is handed the plain window in every case, so the parent shows where it
        // chose to put the box.
        EXPECT_EQ(box->parentWidget(), expected);
        ASSERT_TRUE(waitForKeyboardWindow(box));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(ends, 1);
        EXPECT_TRUE(waitForKeyboardWindow(expected)) << "the keyboard did not come back";
        // Removes the answered box now, while the windows it hung on are still alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A sheet that goes while a notice is up on it takes the notice along no
// more: the notice moves to the window it was asked for and still ends once.
TEST(VUKMessageBoxPrompter, ANoticeOutlivesTheSheetItWasOn)
{
    // Hiding and deleting are different ways to lose the sheet: a hidden one keeps its children,
    // while a deleted one would destroy the notice with them.
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "the sheet is deleted" : "the sheet is hidden");
        QWidget window;
        window.show();
        // On the heap, because one pass deletes it halfway through.
        auto *sheet = new QDialog(&window);
        sheet->open();
        VUKMessageBoxPrompter prompter;
        VUKPrompts::Alert alert;
        alert.text = QStringLiteral("Notice");
        int ends = 0;
        QPointer<QMessageBox> box
            = qobject_cast<QMessageBox *>(prompter.beginAlert(&window, alert, nullptr, [&](int, bool) { ++ends; }));
        ASSERT_FALSE(box.isNull());
        // The starting point has to hold first: a notice that was never on the sheet could not
        // show that it moves off it.
        ASSERT_EQ(box->parentWidget(), sheet);
        if (deleted)
            delete sheet;
        else
            sheet->hide();
        ASSERT_FALSE(box.isNull()) << "the notice went with the sheet";
        EXPECT_EQ(box->parentWidget(), &window);
        // Qt hides a widget when its parent changes, so the move has to show the notice again, and
        // as a window-modal box.
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(ends, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // In the other pass it is already gone, and a second delete would be undefined.
        if (!deleted)
            delete sheet;
    }
}

} // namespace
