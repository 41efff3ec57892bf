/*
 * Exercises a view controller in isolation: when it creates its view and runs its hooks, what
 * replacing a view does to the former one, and how it asks the focused widget whether it may hide.
 * A subclass logs the overridden hooks into one list, so their order and their number are compared
 * together. QPointer guards show whether a widget was deleted, because they turn null when it is
 * destroyed.
 */
#include "VUKView.h"
#include "VUKViewController.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

class HookRecorder : public VUKViewController {
public:
    void viewWillLoad() override { calls.append(QStringLiteral("will")); }
    // The entry also records whether the view counted as loaded during the call, so a hook that
    // ran too early would log a plain "did".
    void viewDidLoad() override { calls.append(isViewLoaded() ? QStringLiteral("did+view") : QStringLiteral("did")); }
    void validateUserInterface() override { calls.append(QStringLiteral("validate")); }
    QStringList calls;
};

class RefusingEditor : public QLineEdit, public VUKShouldHideResponder {
public:
    bool shouldHideWithDelegate() override { return answer; }
    bool answer = true;
};

TEST(VUKViewController, LoadsItsViewOnFirstUseBetweenTheHooks)
{
    HookRecorder controller;
    EXPECT_TRUE(controller.isEnabled());
    EXPECT_FALSE(controller.isViewLoaded());
    QWidget *view = controller.view();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(controller.calls, QStringList({QStringLiteral("will"), QStringLiteral("did+view")}));
    EXPECT_EQ(controller.view(), view);
    auto *plain = qobject_cast<VUKView *>(view);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->viewController(), &controller);
}

TEST(VUKViewController, EnabledChangesValidateOnce)
{
    HookRecorder controller;
    controller.setEnabled(true);
    EXPECT_TRUE(controller.calls.isEmpty());
    controller.setEnabled(false);
    controller.setEnabled(false);
    // Of the three calls above only true to false is a change; setting the value already held adds
    // no entry.
    EXPECT_EQ(controller.calls, QStringList({QStringLiteral("validate")}));
    EXPECT_FALSE(controller.isEnabled());
}

TEST(VUKViewController, SetViewOnlyRecordsWhetherAViewWasGiven)
{
    HookRecorder controller;
    QPointer<QWidget> given = new QWidget;
    controller.setView(given);
    EXPECT_TRUE(controller.isViewLoaded());
    EXPECT_EQ(controller.view(), given.data());
    controller.setView(nullptr);
    EXPECT_FALSE(controller.isViewLoaded());
    EXPECT_TRUE(given.isNull()); // nothing else held it
}

TEST(VUKViewController, AViewTakenFromInsideTheFormerViewOutlivesIt)
{
    HookRecorder controller;
    QPointer<QWidget> outer = new QWidget;
    QPointer<QWidget> inner = new QWidget(outer);
    controller.setView(outer);
    // A QWidget deletes its children, so inner survives only if it leaves outer before outer is
    // deleted.
    controller.setView(inner);
    EXPECT_TRUE(outer.isNull());
    ASSERT_FALSE(inner.isNull());
    EXPECT_EQ(controller.view(), inner.data());
}

TEST(VUKViewController, DeletesItsViewWhereverItWasPlaced)
{
    QWidget window;
    QPointer<QWidget> view;
    {
        HookRecorder controller;
        view = controller.view();
        view->setParent(&window);
    }
    // The window that became the parent is still alive here, so it was the controller's destructor
    // that deleted the view.
    EXPECT_TRUE(view.isNull());
}

TEST(VUKViewController, AsksTheFocusedEditorWhetherItMayHide)
{
    HookRecorder controller;
    EXPECT_FALSE(controller.shouldHideWithDelegate());
    QWidget window;
    auto *editor = new RefusingEditor;
    editor->setParent(&window);
    window.show();
    window.activateWindow();
    // A widget gets application focus only inside the active window, so the window is shown and
    // activated before setFocus; the assertion below stops the test if focus did not arrive.
    QApplication::setActiveWindow(&window);
    editor->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), editor);
    EXPECT_TRUE(controller.shouldHideWithDelegate());
    editor->answer = false;
    EXPECT_FALSE(controller.shouldHideWithDelegate());
}

} // namespace
