/*
 * Drives a real application controller and its main window inside the test process, with doubles
 * standing in for the modes, the online session and the desktop's openers. A typical test makes a
 * recording mode factory, builds the controller from the fixture's services, starts the program,
 * then triggers menu actions or sends keys and compares the factory's log with the commands that
 * should have arrived. The services hold plain pointers, so the doubles are declared before the
 * controller and outlive it. Message boxes block their caller in a nested event loop, so their
 * answers are queued before the step that opens them.
 */
#include "VUKAppTestDoubles.h"

#include "VUKAnsweringPrompts.h"
#include "VUKApplicationController.h"
#include "VUKApplicationCore.h"
#include "VUKApplicationPreferencesController.h"
#include "VUKBatchFile.h"
#include "VUKBatchInfo.h"
#include "VUKBundle.h"
#include "VUKCConfigManager.h"
#include "VUKDataManager.h"
#include "VUKEnterDataMenu.h"
#include "VUKFConstants.h"
#include "VUKFakeWebView.h"
#include "VUKGettingStartedTips.h"
#include "VUKKeyboardWindow.h"
#include "VUKMessageBoxPrompter.h"
#include "VUKOnlineWorkflow.h"
#include "VUKProjectInstructionsDialog.h"
#include "VUKRecordingURLOpener.h"
#include "VUKRejectBatchDialogController.h"
#include "VUKShortcutKeysDialog.h"
#include "VUKSubmissionSurveyController.h"
#include "VUKTabView.h"
#include "VUKTestEnvironment.h"
#include "VUKTestEvents.h"
#include "VUKUserDefaults.h"
#include "VUKWindowController.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Clicks the button of the next message box that comes up with `role`.
void answerNextMessageBox(QMessageBox::ButtonRole role)
{
    // The zero timer fires inside the event loop that the message box itself runs, so this has to
    // be called before the code that opens the box; called afterwards, it would be reached only
    // once the box had been closed some other way.
    QTimer::singleShot(0, [role] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            // A box can stay among the top-level widgets while it is hidden, before it is shown or
            // after it was answered, so only a visible one counts as the next box.
            if (!box || !box->isVisible())
                continue;
            for (QAbstractButton *button : box->buttons()) {
                if (box->buttonRole(button) == role) {
                    // One call answers one box. Returning straight after the click also keeps the
                    // loops off widgets that the click may have closed or deleted; a test that
                    // expects two boxes arms this twice.
                    button->click();
                    return;
                }
            }
        }
        // No visible box has a button of that role yet, so the search queues itself again for the
        // next turn of the event loop. That lets a test arm the answer well before the box
        // appears, as the quit test does.
        answerNextMessageBox(role);
    });
}

// The reject sheet shown on the main window; null when none is.
VUKRejectBatchDialogController *shownRejectDialog(VUKApplicationController &controller)
{
    VUKRejectBatchDialogController *dialog = nullptr;
    // The search goes through all descendants of the main window and filters by visibility,
    // because a dialog that was closed can still be a child. Should several be visible, the last
    // one found is returned.
    for (auto *candidate : controller.windowController()->findChildren<VUKRejectBatchDialogController *>())
        if (candidate->isVisible())
            dialog = candidate;
    return dialog;
}

// The members are the services that a controller points to. They belong to the fixture, so they
// outlive a controller that is a local of the test body, and several controllers made one after
// another in a test share the same preferences.
class ApplicationControllerTest : public testing::Test {
protected:
    // Starts the program and opens a set for keying; the modes' log is then empty.
    static void startKeying(VUKApplicationController &controller, RecordingModeFactory &modes)
    {
        // Some tests have already launched the controller to look at the image-set mode first; for
        // them this is a second launch of the same controller, and the log is cleared below so
        // that neither launch shows in it.
        controller.applicationDidFinishLaunching();
        VUKWindowControllerCore &core = controller.windowController()->core();
        // The open set's path and the wanted mode are put in place before the open call, which is
        // given nothing but the role.
        core.batchInfo().setFilePath(VUKTestEnvironment::homePath() + QStringLiteral("/Batch.xml"));
        core.setNextMode(VUKWindowControllerCore::EnterDataMode);
        core.openBatchForKeyingWithRole(1);
        // A failed ASSERT returns from this helper only, not from the test, and it leaves the log
        // uncleared. Callers that must not go on wrap the call in ASSERT_NO_FATAL_FAILURE or check
        // the mode they get back.
        ASSERT_EQ(controller.windowController()->selectedTabIdentifier(), QStringLiteral("EnterData"));
        modes.log.clear();
    }

    // Opens a set for keying and gives its mode; null when none was made.
    static RecordingMode *startEnterData(VUKApplicationController &controller, RecordingModeFactory &modes)
    {
        startKeying(controller, modes);
        // value() gives a null pointer for a mode that was never made, so callers assert on the
        // result before they use it.
        return modes.made.value(QStringLiteral("EnterData"));
    }

    // The controller's parts: the recording modes and their open set, message
    // boxes, and what the test gives besides (no online session: one nobody
    // signs in to).
    VUKApplicationController::Services services(
        RecordingModeFactory &modes, VUKOnlineSession *online = nullptr, VUKReviewFeedbackSource *feedback = nullptr)
    {
        // The struct is returned by value, so a test can replace single parts in its copy, such as
        // the prompts or the web view maker, before it builds the controller. The pointers in it
        // still refer to the fixture's members and to the given factory.
        VUKApplicationController::Services services;
        services.prompts = &prompter;
        services.modes = &modes;
        services.session = modes.session();
        services.saveOpenSet = modes.saver();
        // A null session is replaced by the unavailable one, while a null feedback source is
        // passed on as null: tests that give no feedback run the controller without any.
        services.online = online ? online : &unavailable;
        services.feedback = feedback;
        services.urlOpener = &opener;
        // Records the document and reports it as opened, so nothing is started on the desktop. The
        // acknowledgements test swaps in a function that returns false to reach the failure path.
        services.openDocument = [this](const QUrl &document) {
            documents.append(document);
            return true;
        };
        return services;
    }

    // The preferences live in the test's own home folder. Code that wants to check stored state
    // can read it back through this same object, as the font size and tips tests do.
    VUKUserDefaults defaults{VUKTestEnvironment::homePath() + QStringLiteral("/prefs.conf")};
    UnavailableOnlineSession unavailable;
    VUKRecordingURLOpener opener;
    QList<QUrl> documents;
    // This prompter shows real message boxes, which is why tests that lead to a question must
    // queue an answer with answerNextMessageBox or a timer of their own.
    VUKMessageBoxPrompter prompter;
};

} // namespace

// Compares the program before and after launch: building the controller alone must not show the
// window, and launching must make and display the image-set mode and no other.
TEST_F(ApplicationControllerTest, StartUpShowsTheImageSetModeAndADisabledEnterDataTab)
{
    RecordingModeFactory modes;
    VUKApplicationController controller(services(modes), defaults);
    EXPECT_EQ(controller.windowController()->isVisible(), false);
    controller.applicationDidFinishLaunching();

    VUKWindowController *window = controller.windowController();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kesmora - Quorvik"));
    VUKTabView *tabs = window->tabView();
    EXPECT_EQ(tabs->selectedItemIdentifier().toString(), QStringLiteral("ImageSet"));
    EXPECT_EQ(tabs->tabCount(), 2);
    EXPECT_FALSE(window->isTabEnabled(QStringLiteral("EnterData")));
    EXPECT_EQ(tabs->tabTitleForIdentifier(QStringLiteral("ImageSet")), VUKBundle::text("SelectBatchText"));
    // The whole log is compared, so a data entry mode made early would fail here. That mode is
    // made when a set is opened, which is why its tab is still disabled.
    EXPECT_EQ(modes.log, QStringList({"ImageSet:made", "ImageSet:display"}));
    EXPECT_EQ(modes.windows.value(QStringLiteral("ImageSet")), &window->core()) << "a mode reaches another window";

    // The defaults are registered; signing out is not offered without sign-in.
    EXPECT_EQ(defaults.integerForKey(kVUKPreferencesFontSize), 13);
    EXPECT_TRUE(controller.core().mainWindowShown());
    // This flag belongs to the whole application, not to the controller. It has to be on while the
    // main window is shown, and the signing-out test checks that it goes off again when the window
    // is hidden.
    EXPECT_TRUE(QApplication::quitOnLastWindowClosed());
    // Enabled states are brought up to date by this call, so the actions are read after it and not
    // straight after launch.
    controller.validateMenuItems();
    EXPECT_FALSE(controller.action(QStringLiteral("logout:"))->isEnabled());
    EXPECT_FALSE(controller.action(QStringLiteral("closeImageSet:"))->isEnabled());
    EXPECT_TRUE(controller.action(QStringLiteral("showPreferences:"))->isEnabled());
    // Edit › Preferences has a key on a desktop whose standard names none.
    EXPECT_TRUE(controller.action(QStringLiteral("showPreferences:"))
                    ->shortcuts()
                    .contains(QKeySequence(Qt::CTRL | Qt::Key_Comma)));
}

// The window opens maximized within the work area the first time, then as
// the user left it (a start whose sign-in is cancelled changes nothing); the
// welcome text takes one line under the tabs.
TEST_F(ApplicationControllerTest, TheWindowOpensMaximizedThenAsLeftWithTheWelcomeOnOneLine)
{
    {
        // Each block is one run of the program. Its controller and window are destroyed at the
        // closing brace, so whatever the next run knows about the frame can only have come through
        // the shared preferences.
        RecordingModeFactory modes;
        VUKApplicationController controller(services(modes), defaults);
        controller.applicationDidFinishLaunching();
        VUKWindowController *window = controller.windowController();
        EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
        const QRect area = window->screen()->availableGeometry();
        // The normal geometry is the frame a maximized window returns to, so it is checked while
        // the window is still maximized.
        EXPECT_TRUE(area.contains(window->normalGeometry())) << "un-maximized it would leave the work area";
        window->setWelcomeText(QStringLiteral("Welcome, demo"));
        // Layout changes caused by the new text are handled by the event loop; the measurements
        // below would otherwise still show the old sizes.
        QApplication::processEvents();
        // The tab view's rectangle is converted to window coordinates so that its bottom edge can
        // be taken from the window's height. With a font 16 pixels high, up to 32 pixels may lie
        // below the tabs: room for one line with its margins, but not for two.
        const QRect tabs(window->tabView()->mapTo(window, QPoint()), window->tabView()->size());
        EXPECT_LE(window->height() - tabs.bottom(), window->fontMetrics().height() * 2)
            << "below the tabs: " << window->height() - tabs.bottom();
        EXPECT_TRUE(window->userNameControl()->isVisible());
        // The window leaves the maximized state before it gets a frame, so that the frame becomes
        // its normal one; events are then served before the close so that the window has really
        // taken it.
        window->showNormal();
        window->setGeometry(QRect(QPoint(40, 50), QSize(900, 600)));
        QApplication::processEvents();
        window->close();
    }
    {
        RecordingModeFactory modes;
        VUKApplicationController controller(services(modes), defaults);
        controller.applicationDidFinishLaunching();
        VUKWindowController *window = controller.windowController();
        EXPECT_FALSE(window->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(window->geometry(), QRect(QPoint(40, 50), QSize(900, 600)));
        // Left maximized this time.
        window->showMaximized();
        QApplication::processEvents();
        window->close();
    }
    {
        // The next start's sign-in is cancelled: the program ends with the
        // window never shown, which keeps the frame the user left.
        RecordingModeFactory modes;
        QStringList log;
        ScriptedOnlineSession online(log);
        // An error in this list makes the sign-in fail, while std::nullopt lets it succeed, as in
        // the tests further down.
        online.loginResults.push_back(VUKError(QStringLiteral("VUKTestDomain"), 1));
        VUKApplicationController controller(services(modes, &online), defaults);
        // The spy and the answer are both set up before the launch, because the refused sign-in
        // may show its box and close the window before applicationDidFinishLaunching returns.
        QSignalSpy closed(controller.windowController(), &VUKWindowController::willClose);
        answerNextMessageBox(QMessageBox::AcceptRole);
        controller.applicationDidFinishLaunching();
        // The signal may already have come during the launch. Waiting alone would then miss it and
        // run into the five seconds, so the count is looked at first.
        EXPECT_TRUE(closed.count() > 0 || closed.wait(5000)) << "the cancelled sign-in did not end the program";
        EXPECT_FALSE(controller.windowController()->isVisible());
    }
    RecordingModeFactory modes;
    VUKApplicationController controller(services(modes), defaults);
    controller.applicationDidFinishLaunching();
    VUKWindowController *window = controller.windowController();
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized) << "left maximized, shown at its normal frame";
    // The window was closed maximized, yet its normal frame is still the 900 by 600 one at 40, 50
    // set in the first run. Both the state and the normal frame must be kept, and the cancelled
    // start must have overwritten neither.
    EXPECT_EQ(window->normalGeometry(), QRect(QPoint(40, 50), QSize(900, 600)));
}

// Follows a command from the mode's answer to the menu and back: the mode says which commands it
// serves and under which title, validation carries that to the actions, and a triggered action
// comes back to the mode as a perform entry in the log.
TEST_F(ApplicationControllerTest, TheSelectedModeEnablesRetitlesAndRunsItsMenuCommands)
{
    RecordingModeFactory modes;
    VUKApplicationController controller(services(modes), defaults);
    const QString next = QStringLiteral("navigateNext:");
    const QString chooseType = QStringLiteral("showChooseBatchType:");
    const QString restore = QStringLiteral("restore:");
    controller.applicationDidFinishLaunching();
    controller.validateMenuItems();
    EXPECT_FALSE(controller.action(next)->isEnabled()) << "the image-set mode serves no such command";

    startKeying(controller, modes);
    RecordingMode *enterData = modes.made.value(QStringLiteral("EnterData"));
    ASSERT_NE(enterData, nullptr);
    // An entry of true enables the item and one of false disables it; a command without an entry,
    // such as navigatePrevious:, is disabled as well. The cases below cover all three.
    enterData->enabledCommands = {{next, true}, {chooseType, false}, {restore, true}};
    // The mode names a text key, not a title. The action must end up with the bundle's text for
    // that key, while restore:, which has no such entry, keeps its own title.
    enterData->commandTitleKeys = {{next, QStringLiteral("NextSectionMenuItem")}};
    controller.validateMenuItems();
    EXPECT_TRUE(controller.action(next)->isEnabled());
    EXPECT_EQ(controller.action(next)->text(), VUKBundle::text("NextSectionMenuItem"));
    EXPECT_FALSE(controller.action(chooseType)->isEnabled()) << "the mode's answer holds";
    EXPECT_FALSE(controller.action(QStringLiteral("navigatePrevious:"))->isEnabled())
        << "a command the mode does not serve";

    ASSERT_NE(controller.action(restore), nullptr);
    EXPECT_TRUE(controller.action(restore)->isEnabled());
    EXPECT_EQ(controller.action(restore)->text(), VUKBundle::text("ArbitrateRestore"));

    controller.action(next)->trigger();
    controller.action(chooseType)->trigger(); // a shortcut reaching a disabled command
    controller.action(restore)->trigger();
    // Three actions were triggered but only two entries are expected, because QAction ignores a
    // trigger while it is explicitly disabled. Comparing the whole list also catches a command
    // that runs twice or out of order.
    EXPECT_EQ(modes.log,
        QStringList({QStringLiteral("EnterData:perform navigateNext:"), QStringLiteral("EnterData:perform restore:")}));
}

// Every key of a mode's menu command reaches the selected mode's command, with
// no menu open; a command the mode does not serve leaves its key alone (the
// mode's own views may hold it); each key is listed in Help › Keyboard
// Shortcuts with its item's title, and no two items of a menu share a key or
// a mnemonic.
TEST_F(ApplicationControllerTest, EveryKeyOfTheMenusReachesTheSelectedModesCommandAndIsListed)
{
    RecordingModeFactory modes;
    VUKApplicationController controller(services(modes), defaults);
    RecordingMode *enterData = startEnterData(controller, modes);
    ASSERT_NE(enterData, nullptr);
    VUKWindowController *window = controller.windowController();
    window->show();
    window->activateWindow();
    // Simulated keys find menu shortcuts only while their window is the active one, so the test
    // stops here if it does not become active.
    ASSERT_TRUE(waitForKeyboardWindow(window));

    const char *const served[] = {"cut:", "copy:", "paste:", "clearField:", "clearRecord:", "revertToOriginalValue:",
        "acceptField:", "markFieldBlank:", "markFieldIllegible:", "markRecordBlank:", "markRecordIllegible:",
        "duplicateFieldAbove:", "addRecord:", "deleteRecord:", "moveRowUp:", "moveRowDown:", "addSection:",
        "deleteSection:", "navigateToNextRow:", "goToNextInvalidField:", "goToPrevInvalidField:", "zoomIn:", "zoomOut:",
        "zoomToFit:", "zoomToActualSize:", "navigateNext:", "navigatePrevious:", "showChooseBatchType:"};
    // With every listed command answered by true, a key that fails to arrive points to the
    // shortcut or its routing and not to a disabled item.
    for (const char *name : served)
        enterData->enabledCommands.insert(QString::fromLatin1(name), true);
    // The mode's answers changed after the set was opened, so the actions are updated here; a key
    // pressed against the old, disabled state would do nothing.
    controller.enableShortcuts();

    const QString list = controller.shortcutKeysText();
    for (const char *name : served) {
        QAction *item = controller.action(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        ASSERT_FALSE(item->shortcut().isEmpty()) << name << " has no key";
        // A sequence can hold several strokes pressed one after another. The test sends the first
        // one, so it relies on these shortcuts being single strokes.
        const QKeyCombination keys = item->shortcut()[0];
        modes.log.clear();
        QTest::keyClick(window, keys.key(), keys.keyboardModifiers());
        // The log was cleared just before the key, so the list must hold exactly this one command:
        // a key that also set off a second item would fail here.
        EXPECT_EQ(modes.log, QStringList(QStringLiteral("EnterData:perform ") + QLatin1String(name))) << name;
        // Rebuilds the line as the list writes it: all keys of the item, a tab, then the title
        // without its mnemonic mark. text() returns a copy, so removing the mark leaves the menu
        // item as it is.
        const QString shown = QKeySequence::listToString(item->shortcuts(), QKeySequence::NativeText) + u'\t'
            + item->text().remove(u'&');
        EXPECT_TRUE(list.contains(shown)) << shown.toStdString();
    }

    // Every key of the page's zooms, the image viewer window's too, zooms
    // the mode's page here (Ctrl+= as well as Ctrl++).
    for (const VUKEnterDataMenu::ZoomCommand &zoom : VUKEnterDataMenu::zoomCommands()) {
        for (const QKeySequence &shortcut : zoom.keys) {
            modes.log.clear();
            QTest::keyClick(window, shortcut[0].key(), shortcut[0].keyboardModifiers());
            EXPECT_EQ(modes.log, QStringList(QStringLiteral("EnterData:perform ") + zoom.action))
                << shortcut.toString().toStdString();
        }
    }

    // Taking the entry out means that the mode no longer serves the command at all, which differs
    // from an answer of false. After the update the action must be disabled and Ctrl+X must leave
    // the log empty.
    enterData->enabledCommands.remove(QStringLiteral("cut:"));
    controller.enableShortcuts();
    EXPECT_FALSE(controller.action(QStringLiteral("cut:"))->isEnabled()) << "a key the mode does not serve";
    modes.log.clear();
    QTest::keyClick(window, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(modes.log.isEmpty());

    // Both sets start empty for each menu, since the same mnemonic may well be used in two menus.
    // Items without a shortcut give an empty string, which is let through however often it comes.
    for (QAction *menuItem : window->menuBar()->actions()) {
        QSet<QString> keys;
        QSet<QChar> mnemonics;
        for (QAction *item : menuItem->menu()->actions()) {
            const QString shortcut = item->shortcut().toString();
            EXPECT_TRUE(shortcut.isEmpty() || !keys.contains(shortcut)) << shortcut.toStdString() << " twice";
            keys.insert(shortcut);
            // The mnemonic is the character after the first mark: in "Zoom &In" the mark is at 5
            // and the letter at 6, stored as "i" so that case makes no difference. Separators and
            // titles without a mark give -1 and are skipped, as is a mark at the very end.
            const qsizetype at = item->text().indexOf(u'&');
            if (at < 0 || at + 1 >= item->text().size())
                continue;
            const QChar mnemonic = item->text().at(at + 1).toLower();
            EXPECT_FALSE(mnemonics.contains(mnemonic)) << item->text().toStdString() << " shares its mnemonic";
            mnemonics.insert(mnemonic);
        }
    }
    EXPECT_TRUE(list.contains(VUKBundle::text("GridKeyNextField"))) << "the grids' own keys";
    // A field's pick list: its Escape and its arrows and Return are named.
    for (const char *key : {"PickListKeyEscape", "PickListKeyMove", "PickListKeyChoose"})
        EXPECT_TRUE(list.contains(VUKBundle::text(key))) << key;
    EXPECT_TRUE(list.contains(QKeySequence(Qt::Key_Escape).toString(QKeySequence::NativeText) + u'\t'));

    // The window shows each title bold after an empty line, the keys plain.
    VUKShortcutKeysDialog shown(QStringLiteral("Keys"), list, window);
    // The walk below keeps the text of the block before the current one in `above`. For a key
    // line, an empty line and then a title, `above` is empty at the title and the check passes;
    // without the empty line it would hold the key line and fail.
    int titles = 0;
    QString above;
    for (QTextBlock block = shown.listView()->document()->begin(); block.isValid(); block = block.next()) {
        // Bold type can be set on the block or on the text inside it, so both are looked at. The
        // comparison with end() keeps an empty block, which has no fragment, from being read.
        const bool bold = block.charFormat().fontWeight() >= QFont::Bold
            || (block.begin() != block.end() && block.begin().fragment().charFormat().fontWeight() >= QFont::Bold);
        if (block.text().isEmpty()) {
            above = block.text();
            continue;
        }
        if (VUKShortcutKeysDialog::isHeading(block.text())) {
            ++titles;
            EXPECT_TRUE(bold) << block.text().toStdString() << " reads as a key";
            EXPECT_TRUE(block.blockNumber() == 0 || above.isEmpty())
                << block.text().toStdString() << " runs on from the keys above";
        } else {
            EXPECT_FALSE(bold) << block.text().toStdString();
        }
        above = block.text();
    }
    EXPECT_GE(titles, 4) << "the menus, the grids and the pick lists";
}

// A view's own keys (the feedback list's Return and Delete) stand under the
// view's name, not under the pick lists' title above them; no group names a
// key twice; the pick list's "+" reads as typed.
TEST_F(ApplicationControllerTest, AViewsOwnKeysStandUnderItsNameAndEachGroupNamesAKeyOnce)
{
    RecordingModeFactory modes;
    VUKApplicationController controller(services(modes), defaults);
    controller.applicationDidFinishLaunching();
    // Adds a child widget with two shortcut actions of its own, as a view with its own keys has.
    // The window owns the view and the view owns the actions, so nothing needs deleting here.
    const auto addView = [&](const QString &name) {
        auto *view = new QWidget(controller.windowController());
        view->setAccessibleName(name);
        for (const auto &[keys, title] : {std::pair{QKeySequence(Qt::Key_Return), "Show Details"},
                 std::pair{QKeySequence(QKeySequence::Delete), "Dismiss"}}) {
            auto *item = new QAction(QString::fromLatin1(title), view);
            item->setShortcut(keys);
            view->addAction(item);
        }
    };
    addView(QStringLiteral("Review feedback list"));
    // A view without an accessible name has nothing to be listed under, so its keys are expected
    // under the general heading from the bundle.
    addView(QString());

    const QStringList list = controller.shortcutKeysText().split(u'\n');
    const QString details
        = QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText) + QStringLiteral("\tShow Details");
    const QString dismiss
        = QKeySequence(QKeySequence::Delete).toString(QKeySequence::NativeText) + QStringLiteral("\tDismiss");
    for (const QString &heading : {QStringLiteral("Review feedback list"), VUKBundle::text("ShortcutKeysOther")}) {
        // indexOf on a string list matches whole lines, so a heading counts only when it stands
        // alone on its line and not when it is part of a longer one.
        const qsizetype at = list.indexOf(heading);
        ASSERT_GE(at, 0) << heading.toStdString() << " is no heading";
        // The two lines right after the heading must be these, in the order in which the actions
        // were added. Keys sorted differently or placed under a neighbouring heading would fail.
        EXPECT_EQ(list.mid(at + 1, 2), QStringList({details, dismiss})) << heading.toStdString();
    }
    QSet<QString> keys;
    for (const QString &line : list) {
        if (VUKShortcutKeysDialog::isHeading(line)) {
            keys.clear();
            continue;
        }
        // The key is the part before the first tab: "Ctrl+X\tCut" gives "Ctrl+X". The set is
        // emptied at each heading, so the same key may appear again in another group.
        const QString key = line.section(u'\t', 0, 0);
        EXPECT_FALSE(keys.contains(key)) << key.toStdString() << " twice under one heading";
        keys.insert(key);
    }
    EXPECT_TRUE(list.contains(QStringLiteral("+\t") + VUKBundle::text("PickListKeyMore")));
}

// File › Download Image Sets… is the image-set mode's command, reached by its
// key from the list of sets with no menu open.
TEST_F(ApplicationControllerTest, TheDownloadItemOfTheFileMenuReachesTheImageSetModeByItsKey)
{
    RecordingModeFactory modes;
    VUKApplicationController controller(services(modes), defaults);
    controller.applicationDidFinishLaunching();
    RecordingMode *imageSets = modes.made.value(QStringLiteral("ImageSet"));
    ASSERT_NE(imageSets, nullptr);
    const QString download = QStringLiteral("downloadImageSets:");
    // The image-set mode has to serve the command before enableShortcuts runs, or the item stays
    // disabled and its key does nothing.
    imageSets->enabledCommands.insert(download, true);
    controller.enableShortcuts();
    VUKWindowController *window = controller.windowController();
    window->activateWindow();
    ASSERT_TRUE(waitForKeyboardWindow(window));
    QAction *item = controller.action(download);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(window->menuBar()->actions().constFirst()->menu()->actions().contains(item)) << "not in File";
    modes.log.clear();
    const QKeyCombination keys = item->shortcut()[0];
    QTest::keyClick(window, keys.key(), keys.keyboardModifiers());
    EXPECT_EQ(modes.log, QStringList(QStringLiteral("ImageSet:perform ") + download));
}

// A menu of the menu bar closed with Escape gives the keyboard back to the
// field it came from at once, however the menu was reached: what is typed
// next lands in the field, not in the menu bar, where a letter would open
// the menu it names. The bar's own keys still work on the way: Alt+letter
// opens a menu, the arrows go to the next one.
TEST_F(ApplicationControllerTest, EscapeFromAMenuGivesTheKeyboardBackToTheFieldAtOnce)
{
    RecordingModeFactory modes;
    VUKApplicationController controller(services(modes), defaults);
    // The helper's own ASSERT would end only the helper, so this wrapper ends the test when no set
    // could be opened.
    ASSERT_NO_FATAL_FAILURE(startKeying(controller, modes));
    VUKWindowController *window = controller.windowController();
    QMenuBar *bar = window->menuBar();
    // The field is a plain child placed by hand over the window's content. It gives the test a
    // known place for the focus that does not depend on what a mode shows.
    auto *field = new QLineEdit(window);
    field->setGeometry(20, 120, 200, 24);
    window->show();
    field->show();
    window->activateWindow();
    ASSERT_TRUE(waitForKeyboardWindow(window));
    // Finds a menu by its title text from the bundle, so the test does not depend on the menu's
    // position in the bar. A title that is not there gives null, which is asserted below.
    const auto menu = [bar](const char *titleKey) -> QMenu * {
        for (QAction *title : bar->actions()) {
            if (title->text() == VUKBundle::text(QString::fromLatin1(titleKey)))
                return title->menu();
        }
        return nullptr;
    };
    QMenu *go = menu("MenuGo");
    QMenu *help = menu("MenuHelp");
    ASSERT_TRUE(go && help);
    const auto opened
        = [](QMenu *shown) { return serveEventsUntil([shown] { return QApplication::activePopupWidget() == shown; }); };

    // Each row opens a menu in its own way and returns the one that should be open afterwards; the
    // loop then runs the same Escape and typing checks on it. The text names what has gone wrong
    // when the row fails.
    const struct {
        const char *fault;
        std::function<QMenu *()> open; // the menu it leaves open
    } rows[] = {
        {"Alt+G, Escape: the keyboard stays in the menu bar",
            [&] {
                QTest::keyClick(field, Qt::Key_G, Qt::AltModifier);
                return go;
            }},
        {"Alt+G, Right to the next menu, Escape: the keyboard stays in the menu bar",
            [&] {
                QTest::keyClick(field, Qt::Key_G, Qt::AltModifier);
                // The arrow key is sent to the first menu itself, so that menu has to be open
                // before it is pressed. Right must then lead to the menu of the next title, Help.
                EXPECT_TRUE(opened(go)) << "Alt+G opened no menu";
                QTest::keyClick(go, Qt::Key_Right);
                return help;
            }},
        {"a menu opened with the mouse, Escape: the keyboard goes to the menu bar",
            [&] {
                // The title's rectangle is in the menu bar's own coordinates, as is the position
                // that mouseClick takes, so its centre can be used without any conversion.
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(go->menuAction()).center());
                return go;
            }},
    };
    for (const auto &row : rows) {
        // Every row starts from an empty field that has the focus, so the text checked at the end
        // was typed in this row alone.
        field->clear();
        field->setFocus(Qt::OtherFocusReason);
        QMenu *shown = row.open();
        ASSERT_TRUE(opened(shown)) << row.fault << ": the menu did not open";
        QTest::keyClick(shown, Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << row.fault << ": Escape left a menu open";
        EXPECT_EQ(QApplication::focusWidget(), field) << row.fault;
        EXPECT_EQ(bar->activeAction(), nullptr) << row.fault << ": a title stays highlighted";
        // Typed where the keyboard is: "r" in the menu bar would open Records.
        QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : window, QStringLiteral("r5"));
        EXPECT_EQ(field->text(), QStringLiteral("r5")) << row.fault;
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << row.fault << ": a letter opened a menu";
        // The checks above do not stop the loop when they fail, so a menu left open is closed
        // here; otherwise it would take the next row's keys and make that row fail as well.
        if (QWidget *left = QApplication::activePopupWidget())
            left->close();
    }
}

// The record grids' context menu holds the menus' own cell and record
// actions, enabled by the selected mode's answers as the menu bar's are when
// it opens; an item chosen there runs the mode's command.
TEST_F(ApplicationControllerTest, TheGridsContextMenuOffersTheCellAndRecordCommandsEnabledAsTheMenus)
{
    RecordingModeFactory modes;
    VUKApplicationController controller(services(modes), defaults);
    RecordingMode *enterData = startEnterData(controller, modes);
    ASSERT_NE(enterData, nullptr);
    // The mode is handed a function that opens the context menu at a point. The test calls it
    // below in place of a right click in a grid.
    ASSERT_TRUE(enterData->contextMenu) << "the selected mode was given no context menu";

    struct Case {
        const char *action;
        // Three states are needed because a refused command and an unknown one reach the
        // controller differently, although both must leave the item disabled.
        std::optional<bool> served; // none: the mode does not serve it
        bool offered;
    };
    const Case cases[] = {
        {"cut:", true, true},
        {"copy:", false, true},
        {"paste:", std::nullopt, true},
        {"revertToOriginalValue:", false, true},
        {"markFieldIllegible:", true, true},
        {"duplicateFieldAbove:", true, true},
        {"addRecord:", true, true},
        {"moveRowDown:", false, true},
        {"addSection:", true, false},
        {"goToNextInvalidField:", true, false},
        {"zoomIn:", true, false},
        {"navigateNext:", true, false},
    };
    for (const Case &c : cases) {
        // Cases without a value are left out of the mode's answers on purpose: paste: stays
        // unknown to the mode, while copy: is entered as false.
        if (c.served)
            enterData->enabledCommands.insert(QString::fromLatin1(c.action), *c.served);
    }
    controller.enableShortcuts();
    QMenu *menu = controller.contextMenu();
    ASSERT_NE(menu, nullptr);
    enterData->contextMenu(QPoint(100, 100));
    // The menu need not be up when the call returns, so events are served until it is visible. The
    // enabled states are read while it is open, since closing it changes them again.
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
    for (const Case &c : cases) {
        QAction *item = controller.action(QString::fromLatin1(c.action));
        ASSERT_NE(item, nullptr) << c.action;
        // Being served does not put a command in this menu: addSection: and zoomIn: are answered
        // with true and still must not appear. Their enabled state is not looked at here.
        EXPECT_EQ(menu->actions().contains(item), c.offered) << c.action;
        if (c.offered) {
            EXPECT_EQ(item->isEnabled(), c.served.value_or(false)) << c.action;
        }
    }
    modes.log.clear();
    controller.action(QStringLiteral("cut:"))->trigger();
    menu->hide();
    EXPECT_EQ(modes.log, QStringList(QStringLiteral("EnterData:perform cut:")));
    // Closing the menu must not leave the actions in a state that holds their shortcuts back, so
    // an item served by the mode is read once more after the hide.
    EXPECT_TRUE(controller.action(QStringLiteral("markFieldIllegible:"))->isEnabled())
        << "with the menu closed its keys reach their commands again";
}

// Checks the two conditions for the reject items one at a time, first the mode and then the kind
// of set, and follows one rejection through to the image sets.
TEST_F(ApplicationControllerTest, TheRejectItemOfTheOpenSetsKindRejectsItAndReturnsToTheImageSets)
{
    RecordingModeFactory modes;
    VUKApplicationController controller(services(modes), defaults);
    const QString keying = QStringLiteral("rejectBatch:");
    const QString review = QStringLiteral("rejectReviewBatch:");
    controller.applicationDidFinishLaunching();
    VUKBatchInfo &info = controller.windowController()->core().batchInfo();
    // The kind is set to keying although no set is open for keying, so the mode is the only thing
    // left that can disable the item.
    info.setKeyType(VUKBatchInfo::KeyTypeKeying);
    controller.validateMenuItems();
    EXPECT_FALSE(controller.action(keying)->isEnabled()) << "rejecting from the image-set mode";

    startKeying(controller, modes);
    controller.validateMenuItems();
    EXPECT_TRUE(controller.action(keying)->isEnabled());
    EXPECT_FALSE(controller.action(review)->isEnabled()) << "the review item serves a keying set";

    controller.action(keying)->trigger();
    VUKRejectBatchDialogController *dialog = shownRejectDialog(controller);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->reasons()->isEnabled()) << "a keying set's reasons are fixed";
    // The dialog is accepted just as it comes up, with no reason chosen by the test. The two flags
    // below are read through the reference taken before the set was opened, so the core must go on
    // using the same batch info.
    dialog->ok();
    EXPECT_TRUE(info.isRejected());
    EXPECT_TRUE(info.isMarkedToSubmit());
    EXPECT_EQ(controller.windowController()->selectedTabIdentifier(), QStringLiteral("ImageSet"));
}

// Opens a set through the arbitration path with real files on disk, because the kind of set
// checked here has to come from the opening itself and not from a setter.
TEST_F(ApplicationControllerTest, AnArbitrationSetIsRejectedThroughItsOwnItem)
{
    RecordingModeFactory modes;
    VUKApplicationController controller(services(modes), defaults);
    controller.applicationDidFinishLaunching();
    VUKWindowControllerCore &core = controller.windowController()->core();
    // The set and both keyers' files, as opening a set for arbitration finds them.
    const QString home = VUKTestEnvironment::homePath();
    // All three files get the same number, title and two images, so that they describe one and the
    // same set. The count of 2 given to the batch info below matches those two images.
    for (const char *name : {"Batch.xml", "KeyerA.xml", "KeyerB.xml"}) {
        VUKError error;
        ASSERT_TRUE(VUKBatchFile::writeNewBatchFile(home + u'/' + QLatin1String(name), 4711,
            QStringLiteral("Parish 4711"), {QStringLiteral("1.png"), QStringLiteral("2.png")}, &error));
    }
    core.batchData().setBatchFileName(home + QStringLiteral("/Batch.xml"));
    VUKBatchInfo &info = core.batchInfo();
    info.setFilePath(home + QStringLiteral("/Batch.xml"));
    info.setDocCount(2);
    info.setIsBatchLoaded(true);
    ASSERT_TRUE(
        core.openBatchForArbitration(home + QStringLiteral("/KeyerA.xml"), home + QStringLiteral("/KeyerB.xml")));
    ASSERT_EQ(info.keyType(), VUKBatchInfo::KeyTypeArbitration);

    controller.validateMenuItems();
    struct Case {
        const char *fault;
        const char *action;
        bool enabled;
    };
    const Case cases[] = {
        {"an arbitration set cannot be rejected", "rejectArbitrationBatch:", true},
        {"the keying item serves an arbitration set", "rejectBatch:", false},
        {"the review item serves an arbitration set", "rejectReviewBatch:", false},
    };
    // Exactly one of the three reject items may be enabled, so the two others are checked as well;
    // two enabled at once would offer the wrong way of rejecting for this set.
    for (const Case &c : cases) {
        QAction *item = controller.action(QString::fromLatin1(c.action));
        ASSERT_NE(item, nullptr) << c.fault;
        EXPECT_EQ(item->isEnabled(), c.enabled) << c.fault;
    }

    controller.action(QStringLiteral("rejectArbitrationBatch:"))->trigger();
    VUKRejectBatchDialogController *dialog = shownRejectDialog(controller);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->reasons()->isEnabled()) << "the arbitrator cannot choose a reason";
    EXPECT_EQ(dialog->reasons()->count(), 3);
    // Rows count from 0, so row 2 is the last of the three reasons. With this choice the status
    // must become "Keyer" once the dialog is accepted.
    dialog->reasons()->setCurrentRow(2);
    dialog->ok();
    EXPECT_EQ(core.batchData().status(), QStringLiteral("Keyer"));
    EXPECT_TRUE(info.isRejected());
    EXPECT_TRUE(info.isMarkedToSubmit());
    EXPECT_EQ(controller.windowController()->selectedTabIdentifier(), QStringLiteral("ImageSet"));
}

// File › Sign Out, then the sign-in cancelled: the signed-out user's window
// is off the screen while the sign-in asks, and the cancellation is shown in
// a window of its own (not a sheet on a window about to go) before the end.
TEST_F(ApplicationControllerTest, CancellingTheSignInAfterSigningOutHidesTheWindowAndSaysSo)
{
    QStringList log;
    ScriptedOnlineSession online(log);
    // Signed in at start; the sign-in after the sign-out is cancelled.
    online.loginResults = {std::nullopt, VUKError(VUKApplicationError::Domain, VUKApplicationError::LoginCancelled)};
    RecordingModeFactory modes;
    VUKApplicationController controller(services(modes, &online), defaults);
    controller.applicationDidFinishLaunching();
    VUKWindowController *window = controller.windowController();
    ASSERT_TRUE(window->isVisible());

    QString shown;
    // Starts as true so that the test fails if no box is ever seen: the value can only become
    // false inside the handler, while the box is on the screen.
    bool windowVisibleMeanwhile = true;
    // This runs in the message box's own event loop, before the trigger below returns, so the
    // references to the locals are still valid. It looks just once and does not queue itself
    // again.
    QTimer::singleShot(0, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (box && box->isVisible()) {
                shown = box->text();
                windowVisibleMeanwhile = window->isVisible();
                box->accept();
            }
        }
    });
    controller.action(QStringLiteral("logout:"))->trigger();
    EXPECT_EQ(shown, "Sign-in was cancelled.");
    EXPECT_FALSE(windowVisibleMeanwhile);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(controller.core().mainWindowShown());
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
}

// Closing the window is a request that the user can refuse. The test refuses first and confirms
// second on the same controller, so it also shows that a refusal leaves the program able to ask
// again.
TEST_F(ApplicationControllerTest, QuittingWhileKeyingAsksAndRefusingKeepsTheProgram)
{
    RecordingModeFactory modes;
    VUKApplicationController controller(services(modes), defaults);
    startKeying(controller, modes);

    answerNextMessageBox(QMessageBox::RejectRole);
    // close() returns false when the window ignores its close event. The log must stay empty too,
    // since a refused quit must not save the open set.
    EXPECT_FALSE(controller.windowController()->close());
    EXPECT_TRUE(controller.windowController()->isVisible());
    EXPECT_TRUE(modes.log.isEmpty());

    // Confirmed: the open set is saved once, as closing the window saves it.
    answerNextMessageBox(QMessageBox::AcceptRole);
    EXPECT_TRUE(controller.windowController()->close());
    EXPECT_EQ(modes.log, QStringList({"OpenSet:save"}));
}

// Takes the way through a running event loop, because ending that loop is the very thing being
// checked; the test above covers closing the window without one.
TEST_F(ApplicationControllerTest, TheQuitActionEndsTheEventLoopAfterSavingOnce)
{
    RecordingModeFactory modes;
    VUKApplicationController controller(services(modes), defaults);
    startKeying(controller, modes);

    answerNextMessageBox(QMessageBox::AcceptRole);
    // The action is triggered from inside exec(), as quitting has no loop to end before that. The
    // answer queued above keeps looking until the question appears, so it does not matter that it
    // is queued first.
    QTimer::singleShot(0, &controller, [&controller] { controller.action(QStringLiteral("terminate:"))->trigger(); });
    QTimer stillRunning;
    // A watchdog: if the quit does not end the loop within five seconds, the loop is left with
    // code 1. The result of exec() then tells a real quit, which gives 0, from a hanging one.
    QObject::connect(&stillRunning, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    stillRunning.start(5000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(controller.windowController()->isVisible());
    EXPECT_EQ(modes.log, QStringList({"OpenSet:save"}));
}

// Covers two separate things about the preferences window: which options follow the role reported
// by the online session, and how a new font size is stored and announced.
TEST_F(ApplicationControllerTest, PreferencesOfferReviewOptionsToReviewersAndChangeTheFontLive)
{
    QStringList log;
    ScriptedOnlineSession online(log);
    online.loginResults.push_back(std::nullopt);
    RecordingModeFactory modes;
    VUKApplicationController controller(services(modes, &online), defaults);
    controller.applicationDidFinishLaunching();

    // The role is asked off the main thread; the options follow the answer.
    for (std::int32_t role : {2, 1, 2}) {
        online.role = role;
        VUKApplicationPreferencesController *preferences = controller.appPreferences();
        // The window is hidden first so that each turn opens it anew; the role is asked for when
        // it is shown.
        preferences->hide();
        preferences->showWindow();
        EXPECT_TRUE(preferences->isVisible());
        EXPECT_TRUE(serveEventsUntil([preferences] { return !preferences->isRoleRequestPending(); })) << role;
        EXPECT_EQ(preferences->reviewingFormsButton()->isEnabled(), role == 2) << role;
        EXPECT_EQ(preferences->reviewingFieldsButton()->isEnabled(), role == 2) << role;
    }
    // A request that fails leaves the options as the last answer left them.
    online.roleFails = true;
    // The last answer was role 2, with the options on. If the failed request's 0 were taken for an
    // answer, they would go off, so this value makes the mistake visible.
    online.role = 0;
    controller.appPreferences()->hide();
    controller.appPreferences()->showWindow();
    EXPECT_TRUE(serveEventsUntil([&controller] { return !controller.appPreferences()->isRoleRequestPending(); }));
    EXPECT_TRUE(controller.appPreferences()->reviewingFormsButton()->isEnabled()) << "a failed request disabled them";

    VUKApplicationPreferencesController *preferences = controller.appPreferences();
    defaults.setObject(kVUKPreferencesFontSize, 12);
    preferences->initFromSettings();
    EXPECT_EQ(preferences->fontSizeComboBox()->currentText(), VUKBundle::text("Large"));

    int notifications = 0;
    const VUKObserverToken watcher(kVUKDefaultFontSizeDidChangeNotificationName, nullptr,
        [&notifications](const VUKNotification &) { ++notifications; });
    preferences->fontSizeComboBox()->setCurrentIndex(3);
    // setCurrentIndex alone does not emit activated, which Qt sends when the user chooses an
    // entry, so the signal is sent by hand to stand for that choice.
    Q_EMIT preferences->fontSizeComboBox()->activated(3);
    EXPECT_EQ(defaults.integerForKey(kVUKPreferencesFontSize), 15);
    EXPECT_EQ(notifications, 1);
    // Choosing the same entry again stores the value 15 that is already there, and the observers
    // must not be told a second time.
    Q_EMIT preferences->fontSizeComboBox()->activated(3);
    EXPECT_EQ(notifications, 1);

    // No column layouts in this build: the button is off.
    EXPECT_FALSE(preferences->restoreToDefaultsButton()->isEnabled());
}

// Uses the preferences window alone, without a controller, and gives both buttons something to do
// whose effect can be seen, so that a stray press by Return cannot go unnoticed.
TEST_F(ApplicationControllerTest, ReturnInThePreferencesPressesNoneOfItsButtons)
{
    // Return on a choice of the window ends at the window; neither the tips'
    // reset nor the column layouts' clearing may take it as their click.
    VUKApplicationPreferencesController preferences(defaults, nullptr);
    int layoutsCleared = 0;
    // With a function to call, the column layouts button has work to do; in the test above, where
    // none was given, it is disabled.
    preferences.setColumnsInfoClearer([&layoutsCleared] { ++layoutsCleared; });
    const QString tip = QStringLiteral("ReturnTestTip");
    // One tip is switched off first, since a reset shows only when there is a tip to bring back.
    // The tips object is a temporary and what it changed is read later through a new one, so the
    // state must live in the preferences.
    VUKGettingStartedTips(defaults).switchOffTip(tip);
    preferences.showWindow();
    // A disabled button could not take Return anyway, and the checks below would then pass without
    // showing anything.
    ASSERT_TRUE(preferences.showGettingStartedTipsButton()->isEnabled());
    // The two controls have different classes, so both are cast to QWidget to give the list a
    // single element type.
    for (QWidget *control : {static_cast<QWidget *>(preferences.fontSizeComboBox()),
             static_cast<QWidget *>(preferences.autoCompleteButton())}) {
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Return);
        EXPECT_FALSE(VUKGettingStartedTips(defaults).isCanShowTip(tip)) << "the tips were reset";
        EXPECT_EQ(layoutsCleared, 0) << "the column layouts were cleared";
    }
    // Their own clicks still do their work.
    preferences.showGettingStartedTipsButton()->click();
    EXPECT_TRUE(VUKGettingStartedTips(defaults).isCanShowTip(tip));
    // click() does nothing on a disabled button, so a count of exactly 1 shows that the button was
    // enabled and that no earlier Return had reached it.
    preferences.restoreToDefaultsButton()->click();
    EXPECT_EQ(layoutsCleared, 1);
}

// Changes the feedback list twice, with and without unread entries, and checks that the count is
// put in front of the plain title and taken away again.
TEST_F(ApplicationControllerTest, TheUnreadCountGoesInFrontOfTheTitle)
{
    ListedFeedback feedback;
    RecordingModeFactory modes;
    VUKApplicationController controller(services(modes, nullptr, &feedback), defaults);
    controller.applicationDidFinishLaunching();
    feedback.flags = {false, true, false, false};
    // The double does not announce its own changes, so the test posts the notification with the
    // source as sender, and the controller then reads the new flags.
    VUKNotificationCenter::defaultCenter().postNotificationName(
        VUKReviewFeedbackSource::ChangedNotification, &feedback);
    // A false flag stands for an unread entry: false, true, false, false gives 3. With the single
    // true flag below the count is 0, and the title must then be plain and not start with "(0)".
    EXPECT_EQ(controller.windowController()->windowTitle(), QStringLiteral("(3) Kesmora - Quorvik"));
    feedback.flags = {true};
    VUKNotificationCenter::defaultCenter().postNotificationName(
        VUKReviewFeedbackSource::ChangedNotification, &feedback);
    EXPECT_EQ(controller.windowController()->windowTitle(), QStringLiteral("Kesmora - Quorvik"));
}

// Help › Project Instructions and More About This Project serve the open set.
// A desktop without a program for the acknowledgements page: a notice names
// the page's path, to open by hand, instead of a bare beep.
TEST_F(ApplicationControllerTest, AnAcknowledgementsPageTheDesktopCannotOpenIsNamedInANotice)
{
    RecordingModeFactory modes;
    // These prompts record what was asked and show no window, so nothing blocks and no answer has
    // to be queued.
    VUKAnsweringPrompts prompts;
    VUKApplicationController::Services parts = services(modes);
    parts.prompts = &prompts;
    QList<QUrl> tried;
    // The failing opener still records the page it was given, so that the notice can be compared
    // with the very path that was tried.
    parts.openDocument = [&tried](const QUrl &document) {
        tried.append(document);
        return false;
    };
    VUKApplicationController controller(parts, defaults);
    controller.applicationDidFinishLaunching();
    controller.action(QStringLiteral("viewProductAcknowledgements:"))->trigger();
    ASSERT_EQ(tried.size(), 1);
    // Both size checks are assertions because first() is called on these lists below, which is not
    // allowed on an empty list.
    ASSERT_EQ(prompts.asked.size(), 1) << "the page that did not open was not told";
    EXPECT_EQ(prompts.asked.first().text, VUKBundle::text(QStringLiteral("LinkNotOpened")));
    EXPECT_TRUE(prompts.asked.first().informativeText.contains(tried.first().toLocalFile()));
    EXPECT_TRUE(prompts.asked.first().selectableText);
}

// Runs the two project commands with their pages present, then without them, and last from the
// image-set mode, where both must be disabled.
TEST_F(ApplicationControllerTest, TheProjectsInstructionsAndInformationPageOpenForTheOpenSet)
{
    QStringList log;
    ScriptedOnlineSession online(log);
    online.loginResults.push_back(std::nullopt);
    online.wikiURL = QStringLiteral("https://example.org/wiki/Parish_registers#");
    RecordingModeFactory modes;
    VUKRecordingURLOpener browser;
    VUKApplicationController::Services parts = services(modes, &online);
    parts.urlOpener = &browser;
    // Each web view asked for is a fake, so the test can read which address it was given without a
    // real page being loaded.
    parts.makeWebView = [] { return std::make_unique<VUKFakeWebView>(); };
    VUKApplicationController controller(parts, defaults);
    ASSERT_NO_FATAL_FAILURE(startKeying(controller, modes));
    const QString home = VUKTestEnvironment::homePath();
    QFile page(home + QStringLiteral("/p7_instructions.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<p>Key every name.</p>");
    page.close();
    // The controller is told only the configuration file's name. From P7_config.xml it has to
    // arrive at p7_instructions.html in the same folder, with the project part in lower case,
    // which is the page written above.
    controller.windowController()->core().configData().setConfigFileName(home + QStringLiteral("/P7_config.xml"));
    controller.validateMenuItems();
    ASSERT_TRUE(controller.action(QStringLiteral("showProjectInstructions:"))->isEnabled());
    ASSERT_TRUE(controller.action(QStringLiteral("viewMoreAboutThisProject:"))->isEnabled());

    // The instructions, always shown, as a sheet on the main window.
    for (int time = 0; time < 2; ++time) {
        // The second turn makes sure that having seen the instructions once does not keep them
        // from being shown again when they are asked for.
        controller.action(QStringLiteral("showProjectInstructions:"))->trigger();
        VUKProjectInstructionsDialog *dialog = controller.projectInstructionsDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible()) << "time " << time;
        EXPECT_EQ(dialog->projectInstructionsView()->url(), QUrl::fromLocalFile(page.fileName()));
        dialog->closeDialog();
        // Lets the closing of the sheet finish before the command is triggered again.
        QCoreApplication::processEvents();
    }

    // A project that sent no instructions: the command says so on the main window instead of passing silently.
    ASSERT_TRUE(page.remove());
    controller.action(QStringLiteral("showProjectInstructions:"))->trigger();
    EXPECT_FALSE(controller.projectInstructionsDialog()->isVisible());
    // The notice is found by its object name, since it is a child of the window and does not go
    // through the prompter.
    auto *notice = controller.windowController()->findChild<QMessageBox *>(QStringLiteral("NoProjectInstructions"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->windowModality(), Qt::WindowModal);
    EXPECT_EQ(notice->text(), VUKBundle::text(QStringLiteral("NoProjectInstructions")));
    notice->accept();
    QCoreApplication::processEvents();

    // The information page in the browser; without one, nothing opens.
    controller.action(QStringLiteral("viewMoreAboutThisProject:"))->trigger();
    EXPECT_EQ(browser.opened, QList<QUrl>{QUrl(online.wikiURL)});
    online.wikiURL.clear();
    controller.action(QStringLiteral("viewMoreAboutThisProject:"))->trigger();
    // The list still holds the one address from before, so the empty address was not passed on to
    // the browser.
    EXPECT_EQ(browser.opened.size(), 1);

    // Back in the image sets, neither is offered.
    controller.windowController()->core().setNextMode(VUKWindowControllerCore::ImageSetMode);
    // Setting the next mode only records where to go; the switch is made by this call, and the
    // menu items are validated after it so that they are judged by the mode now selected.
    controller.windowController()->core().selectNextTab();
    controller.validateMenuItems();
    EXPECT_FALSE(controller.action(QStringLiteral("showProjectInstructions:"))->isEnabled());
    EXPECT_FALSE(controller.action(QStringLiteral("viewMoreAboutThisProject:"))->isEnabled());
}
