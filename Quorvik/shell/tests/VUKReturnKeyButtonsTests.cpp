// Return on the button that has the keyboard, on real widgets.
#include "VUKKeyboardWindow.h"
#include "VUKReturnKeyButtons.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class VUKReturnKeyButtonsTest : public testing::Test {
protected:
    // An event filter on the application object sees an event before the widget it is sent to, so
    // the rule works in the test's windows without being attached to them.
    void SetUp() override { qApp->installEventFilter(&m_rule); }
    void TearDown() override { qApp->removeEventFilter(&m_rule); }

    // Shows `window` with the keyboard on `button`.
    static void focus(QWidget &window, QAbstractButton *button)
    {
        // Showing and activating a window takes effect only after the window system has answered.
        // QApplication::focusWidget() stays null while the window is inactive, so the wait has to
        // come before the focus is set and checked.
        window.show();
        window.activateWindow();
        // A failed ASSERT leaves only this helper, not the test that called it, which is why the
        // callers wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(waitForKeyboardWindow(&window));
        button->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), button);
    }

    VUKReturnKeyButtons m_rule;
};

TEST_F(VUKReturnKeyButtonsTest, ReturnPressesTheMainWindowsFocusedButtonOnce)
{
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *download = new QPushButton(QStringLiteral("Download..."), &window);
    auto *tool = new QToolButton(&window);
    tool->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(download);
    layout->addWidget(tool);
    // The spies count from here to the end of the test, so the expected number grows by one with
    // each key: 1, 2, then 3. A press handled twice would show as a jump.
    QSignalSpy pressed(download, &QPushButton::clicked);
    QSignalSpy toolPressed(tool, &QToolButton::clicked);
    ASSERT_NO_FATAL_FAILURE(focus(window, download));

    QTest::keyClick(download, Qt::Key_Return);
    EXPECT_EQ(pressed.size(), 1) << "Return on the focused button";
    QTest::keyClick(download, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(pressed.size(), 2) << "the keypad's Enter";
    // A window-wide command on Return does not take the key from the button.
    auto *command = new QAction(&window);
    // Qt offers a key to the shortcuts before it arrives as a key press, unless the
    // ShortcutOverride event sent first is accepted. A rule that looked at key presses alone would
    // lose the key to this action.
    command->setShortcut(Qt::Key_Return);
    window.addAction(command);
    QSignalSpy commanded(command, &QAction::triggered);
    QTest::keyClick(download, Qt::Key_Return);
    EXPECT_EQ(pressed.size(), 3);
    EXPECT_EQ(commanded.size(), 0) << "a window's Return command took the button's key";

    tool->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tool, Qt::Key_Return);
    EXPECT_EQ(toolPressed.size(), 1) << "Return on a focused tool button";
}

TEST_F(VUKReturnKeyButtonsTest, DialogsKeepTheirOwnRules)
{
    QDialog dialog;
    auto *layout = new QHBoxLayout(&dialog);
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    auto *reset = new QPushButton(QStringLiteral("Reset"), &dialog);
    ok->setDefault(true);
    // A button that must not answer Return, as the preferences' reset.
    reset->setAutoDefault(false);
    layout->addWidget(ok);
    layout->addWidget(reset);
    QSignalSpy okPressed(ok, &QPushButton::clicked);
    QSignalSpy resetPressed(reset, &QPushButton::clicked);
    ASSERT_NO_FATAL_FAILURE(focus(dialog, reset));

    // With autoDefault off, the focused button does not stand in for the dialog's default one, so
    // QDialog's own handling of Return clicks OK. The rule has to let the key through for that to
    // happen.
    QTest::keyClick(reset, Qt::Key_Return);
    EXPECT_EQ(resetPressed.size(), 0) << "the rule pressed a button the dialog keeps from Return";
    EXPECT_EQ(okPressed.size(), 1) << "the dialog's default button lost its Return";
}

} // namespace
