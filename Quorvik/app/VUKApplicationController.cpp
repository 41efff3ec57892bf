#include "VUKApplicationController.h"

#include "VUKApplicationCore.h"
#include "VUKApplicationPreferences.h"
#include "VUKApplicationPreferencesController.h"
#include "VUKBatchInfo.h"
#include "VUKBundle.h"
#include "VUKColumnsInfo.h"
#include "VUKEnterDataMenu.h"
#include "VUKExternalURLOpener.h"
#include "VUKGridSelection.h"
#include "VUKLauncherBadge.h"
#include "VUKManagingPanelsAdditions.h"
#include "VUKMenuBarKeyboardReturn.h"
#include "VUKModeCommands.h"
#include "VUKPickListLogic.h"
#include "VUKProjectInstructionsDialog.h"
#include "VUKPrompts.h"
#include "VUKRejectBatchDialogController.h"
#include "VUKSheetDialog.h"
#include "VUKShortcutKeysDialog.h"
#include "VUKTellingURLOpener.h"
#include "VUKUserDefaults.h"
#include "VUKWebView.h"
#include "VUKWindowController.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QSet>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

const QString RejectKeyingAction = QStringLiteral("rejectBatch:");
const QString RejectReviewAction = QStringLiteral("rejectReviewBatch:");
const QString RejectArbitrationAction = QStringLiteral("rejectArbitrationBatch:");

// The end of the survey after a rejected review returns the window to the image sets.
class SurveyEnd : public VUKSubmissionSurveyDelegate {
public:
    explicit SurveyEnd(VUKWindowControllerCore &window) : m_window(window) { }
    void surveyDidEnd() override { m_window.surveyDidEnd(); }

private:
    VUKWindowControllerCore &m_window;
};

// The menus the selected mode's commands (VUKModeCommands) sit in.
enum class ModeMenu { File, Edit, Records, View, Go };

// A command's keys, none, one or more; the first is the one its item shows.
struct ModeKeys : QList<QKeySequence> {
    ModeKeys(const QKeySequence &key = {})
    {
        if (!key.isEmpty())
            append(key);
    }
    ModeKeys(const QList<QKeySequence> &keys) : QList<QKeySequence>(keys) { }
};

// The menu commands a mode serves, in their menus' order, with their first
// titles and their keys. A separator goes before an item that opens a group.
// Ctrl+X/C/V reach the grid's cell only while no editor is open: an open
// editor takes its own text keys first. No key of moving on types text.
struct ModeCommand {
    QString name;
    QString titleKey;
    ModeMenu menu;
    ModeKeys shortcuts;
    bool opensGroup = false;
};

// The keys of a zoom of the page, as the image viewer window holds them too.
QList<QKeySequence> pageZoomKeys(const QString &action)
{
    const VUKEnterDataMenu::ZoomCommand *zoom = VUKEnterDataMenu::zoomCommand(action);
    return zoom ? zoom->keys : QList<QKeySequence>();
}

const QList<ModeCommand> &modeCommands()
{
    using K = QKeySequence;
    static const QList<ModeCommand> commands{
        {QStringLiteral("downloadImageSets:"), QStringLiteral("MenuDownloadImageSets"), ModeMenu::File,
            K(Qt::CTRL | Qt::SHIFT | Qt::Key_D)},
        {QStringLiteral("cut:"), QStringLiteral("MenuCut"), ModeMenu::Edit, K(K::Cut)},
        {QStringLiteral("copy:"), QStringLiteral("MenuCopy"), ModeMenu::Edit, K(K::Copy)},
        {QStringLiteral("paste:"), QStringLiteral("MenuPaste"), ModeMenu::Edit, K(K::Paste)},
        {QStringLiteral("clearField:"), QStringLiteral("MenuClearField"), ModeMenu::Edit, K(Qt::CTRL | Qt::Key_Delete)},
        {QStringLiteral("clearRecord:"), QStringLiteral("MenuClearRecord"), ModeMenu::Edit,
            K(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete)},
        {QStringLiteral("revertToOriginalValue:"), QStringLiteral("MenuRevertToOriginalValue"), ModeMenu::Edit,
            K(Qt::CTRL | Qt::Key_R)},
        {QStringLiteral("acceptField:"), QStringLiteral("MenuAcceptField"), ModeMenu::Edit,
            K(Qt::CTRL | Qt::SHIFT | Qt::Key_A), true},
        // The arbitrator's: their keys are the arbitration grid's.
        {QStringLiteral("acceptFieldA:"), QStringLiteral("MenuAcceptFieldA"), ModeMenu::Edit, K()},
        {QStringLiteral("acceptFieldB:"), QStringLiteral("MenuAcceptFieldB"), ModeMenu::Edit, K()},
        {QStringLiteral("markFieldBlank:"), QStringLiteral("MenuMarkFieldBlank"), ModeMenu::Edit,
            K(Qt::CTRL | Qt::Key_B)},
        {QStringLiteral("markFieldIllegible:"), QStringLiteral("MenuMarkFieldIllegible"), ModeMenu::Edit,
            K(Qt::CTRL | Qt::Key_I)},
        {QStringLiteral("markRecordBlank:"), QStringLiteral("MenuMarkRecordBlank"), ModeMenu::Edit,
            K(Qt::CTRL | Qt::SHIFT | Qt::Key_B)},
        {QStringLiteral("markRecordIllegible:"), QStringLiteral("MenuMarkRecordIllegible"), ModeMenu::Edit,
            K(Qt::CTRL | Qt::SHIFT | Qt::Key_I)},
        {QStringLiteral("duplicateFieldAbove:"), QStringLiteral("MenuDuplicateFieldAbove"), ModeMenu::Edit,
            K(Qt::CTRL | Qt::Key_D)},
        {QStringLiteral("addRecord:"), QStringLiteral("MenuAddRecord"), ModeMenu::Records, K(Qt::CTRL | Qt::Key_N)},
        {QStringLiteral("deleteRecord:"), QStringLiteral("MenuDeleteRecord"), ModeMenu::Records,
            K(Qt::CTRL | Qt::SHIFT | Qt::Key_K)},
        {QStringLiteral("moveRowUp:"), QStringLiteral("MenuMoveRowUp"), ModeMenu::Records, K(Qt::ALT | Qt::Key_Up)},
        {QStringLiteral("moveRowDown:"), QStringLiteral("MenuMoveRowDown"), ModeMenu::Records,
            K(Qt::ALT | Qt::Key_Down)},
        {QStringLiteral("addSection:"), QStringLiteral("MenuAddSection"), ModeMenu::Records,
            K(Qt::CTRL | Qt::ALT | Qt::Key_N), true},
        {QStringLiteral("deleteSection:"), QStringLiteral("MenuDeleteSection"), ModeMenu::Records,
            K(Qt::CTRL | Qt::ALT | Qt::Key_K)},
        {QStringLiteral("navigateToNextRow:"), QStringLiteral("MenuNextRow"), ModeMenu::Records,
            K(Qt::CTRL | Qt::SHIFT | Qt::Key_Down), true},
        {QStringLiteral("goToNextInvalidField:"), QStringLiteral("MenuNextInvalidField"), ModeMenu::Records,
            K(Qt::Key_F8)},
        {QStringLiteral("goToPrevInvalidField:"), QStringLiteral("MenuPreviousInvalidField"), ModeMenu::Records,
            K(Qt::SHIFT | Qt::Key_F8)},
        {QStringLiteral("zoomIn:"), QStringLiteral("MenuZoomIn"), ModeMenu::View,
            pageZoomKeys(VUKEnterDataMenu::ZoomIn)},
        {QStringLiteral("zoomOut:"), QStringLiteral("MenuZoomOut"), ModeMenu::View,
            pageZoomKeys(VUKEnterDataMenu::ZoomOut)},
        {QStringLiteral("zoomToFit:"), QStringLiteral("MenuZoomToFit"), ModeMenu::View,
            pageZoomKeys(VUKEnterDataMenu::ZoomToFit)},
        {QStringLiteral("zoomToActualSize:"), QStringLiteral("MenuZoomToActualSize"), ModeMenu::View,
            pageZoomKeys(VUKEnterDataMenu::ZoomToActualSize)},
        {QStringLiteral("showImageViewer:"), QStringLiteral("MenuImageViewer"), ModeMenu::View,
            K(Qt::CTRL | Qt::SHIFT | Qt::Key_O), true},
        // Tab moves between a grid's fields: the panes of the mode are reached with these.
        {QStringLiteral("focusNextPane:"), QStringLiteral("MenuNextPane"), ModeMenu::View, K(Qt::Key_F6), true},
        {QStringLiteral("focusPreviousPane:"), QStringLiteral("MenuPreviousPane"), ModeMenu::View,
            K(Qt::SHIFT | Qt::Key_F6)},
        {QStringLiteral("navigateNext:"), QStringLiteral("NextImageMenuItem"), ModeMenu::Go,
            K(Qt::CTRL | Qt::Key_PageDown)},
        {QStringLiteral("navigatePrevious:"), QStringLiteral("MenuNavigatePrevious"), ModeMenu::Go,
            K(Qt::CTRL | Qt::Key_PageUp)},
        {QStringLiteral("showChooseBatchType:"), QStringLiteral("MenuChangeFormType"), ModeMenu::Go,
            K(Qt::CTRL | Qt::Key_T)},
        {QStringLiteral("restore:"), QStringLiteral("ArbitrateRestore"), ModeMenu::Go, K()},
    };
    return commands;
}

// The cell and record commands the record grids' context menu offers.
bool isContextMenuCommand(const QString &name)
{
    static const QSet<QString> names{QStringLiteral("cut:"), QStringLiteral("copy:"), QStringLiteral("paste:"),
        QStringLiteral("clearField:"), QStringLiteral("clearRecord:"), QStringLiteral("revertToOriginalValue:"),
        QStringLiteral("acceptField:"), QStringLiteral("acceptFieldA:"), QStringLiteral("acceptFieldB:"),
        QStringLiteral("markFieldBlank:"), QStringLiteral("markFieldIllegible:"), QStringLiteral("markRecordBlank:"),
        QStringLiteral("markRecordIllegible:"), QStringLiteral("duplicateFieldAbove:"), QStringLiteral("addRecord:"),
        QStringLiteral("deleteRecord:"), QStringLiteral("moveRowUp:"), QStringLiteral("moveRowDown:")};
    return names.contains(name);
}

bool isModeCommand(const QString &name)
{
    return std::any_of(
        modeCommands().cbegin(), modeCommands().cend(), [&](const ModeCommand &c) { return c.name == name; });
}

// The title and key of a mode's command while `commands` is the selected
// mode's: the mode's where it gives them, else the menu's own.
QString modeCommandTitle(const ModeCommand &command, const VUKModeCommands *commands)
{
    const QString key
        = commands && commands->handlesMenuCommand(command.name) ? commands->menuItemTitleKey(command.name) : QString();
    return VUKBundle::text(key.isEmpty() ? command.titleKey : key);
}

QList<QKeySequence> modeCommandShortcuts(const ModeCommand &command, const VUKModeCommands *commands)
{
    const QKeySequence keys = commands && commands->handlesMenuCommand(command.name)
        ? commands->menuItemShortcut(command.name)
        : QKeySequence();
    return keys.isEmpty() ? ModeKeys(command.shortcuts) : ModeKeys(keys);
}

} // namespace

VUKApplicationController::VUKApplicationController(const Services &services, VUKUserDefaults &defaults, QObject *parent)
    : QObject(parent), m_defaults(defaults), m_services(services)
{
    m_window = std::make_unique<VUKWindowController>(*m_services.modes, m_services.session, m_services.saveOpenSet,
        m_services.online, *m_services.prompts, m_defaults);
    m_core = std::make_unique<VUKApplicationCore>(
        m_defaults, VUKBundle::mainBundle(), m_services.online, m_services.feedback, m_window->core(), *this);
    if (VUKColumnsInfo *columns = m_services.columnsInfo)
        m_core->setColumnsInfoSaver([columns] { columns->saveColumnsInfo(); });
    // Until the main window has been shown, closing a window does not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (m_terminated)
            return;
        m_terminated = true;
        m_core->applicationWillTerminate();
        VUKManagingPanelsAdditions::releasePanels();
    });
    // The survey after a rejected review: the program's survey sheet.
    m_surveyEnd = std::make_unique<SurveyEnd>(m_window->core());
    m_window->core().setSurveyStarter([this](const QString &projectPath, const QString &batchPath) {
        VUKOnlineWorkflow *workflow = m_services.survey;
        return workflow && workflow->beginSurveySheetForProjectPath(projectPath, batchPath, m_surveyEnd.get());
    });
    buildMenus();
}

VUKApplicationController::~VUKApplicationController()
{
    m_instructions.reset();
    m_preferences.reset();
    m_core.reset();
    m_window.reset();
}

void VUKApplicationController::applicationDidFinishLaunching()
{
    m_core->applicationDidFinishLaunching();
}

VUKApplicationPreferencesController *VUKApplicationController::appPreferences()
{
    if (!m_preferences) {
        m_preferences = std::make_unique<VUKApplicationPreferencesController>(m_defaults, m_services.online);
        if (VUKColumnsInfo *columns = m_services.columnsInfo)
            m_preferences->setColumnsInfoClearer([columns] { columns->clearColumnsInfo(); });
    }
    return m_preferences.get();
}

void VUKApplicationController::loadWindow()
{
    m_window->loadWindow();
}

void VUKApplicationController::showWindow()
{
    m_window->show();
    m_window->raise();
    // The sign-in's windows have gone: without this the window system may
    // name no window for the keyboard, and the user's first keys are lost.
    m_window->activateWindow();
    QApplication::setQuitOnLastWindowClosed(true);
}

void VUKApplicationController::hideWindow()
{
    QApplication::setQuitOnLastWindowClosed(false);
    m_window->hide();
}

void VUKApplicationController::showError(const VUKError &error)
{
    VUKPrompts::Alert alert;
    alert.icon = VUKPrompts::Icon::Warning;
    alert.windowTitle = VUKBundle::mainBundle().bundleName();
    alert.text = error.localizedDescription();
    alert.informativeText = error.localizedRecoverySuggestion();
    // On the window while it shows; before it does, a window of its own,
    // answered before the program goes on.
    if (m_window->isVisible()) {
        m_services.prompts->beginAlert(m_window.get(), alert, nullptr, {});
    } else {
        alert.modality = VUKPrompts::Modality::Application;
        m_services.prompts->ask(nullptr, alert);
    }
}

void VUKApplicationController::beginConfirmationSheet(
    const QString &title, const QString &message, std::function<void(int)> answer)
{
    m_window->beginConfirmationSheet(title, message, std::move(answer));
}

void VUKApplicationController::setBadgeCount(int count)
{
    m_window->setBadgeCount(count);
    VUKLauncherBadge::setCount(count);
}

void VUKApplicationController::terminate()
{
    // The event loop may not run yet (a sign-in that failed at start-up).
    QTimer::singleShot(0, this, &VUKApplicationController::quit);
}

void VUKApplicationController::quit()
{
    if (m_terminated || !m_core->applicationShouldTerminate())
        return;
    m_window->markCloseConfirmed();
    m_window->close();
    QCoreApplication::quit();
}

void VUKApplicationController::quitWithoutAsking()
{
    if (m_terminated)
        return;
    if (!m_core->mainWindowShown()) {
        // Still signing in: nothing is open to save, and the sign-in's modal
        // windows would only open the next one when their loops were ended.
        // Clean up and end at once.
        m_terminated = true;
        m_core->applicationWillTerminate();
        std::fflush(nullptr);
        std::_Exit(0);
    }
    // No one to ask: a save that fails is logged, and the program ends.
    m_window->core().windowWillClose(false);
    m_window->markCloseConfirmed();
    m_window->close();
    QCoreApplication::quit();
}

bool VUKApplicationController::bringToFront()
{
    QWidget *front = QApplication::activeModalWidget();
    if (!front && m_window->isVisible())
        front = m_window.get();
    if (!front)
        return false;
    if (front->isMinimized())
        front->setWindowState((front->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    front->raise();
    front->activateWindow();
    return true;
}

QAction *VUKApplicationController::addAction(QMenu *menu, const QString &name, const QString &titleKey,
    std::function<void()> perform, const QKeySequence &shortcut)
{
    QAction *action = menu->addAction(VUKBundle::text(titleKey));
    action->setObjectName(name);
    action->setShortcut(shortcut);
    // A shortcut reaches an action without its menu opening: check the rule again.
    connect(action, &QAction::triggered, this, [this, name, perform = std::move(perform)] {
        if (validateAction(name))
            perform();
    });
    m_actions.insert(name, action);
    return action;
}

void VUKApplicationController::buildMenus()
{
    QMenuBar *bar = m_window->menuBar();
    VUKWindowControllerCore &window = m_window->core();

    QMenu *file = bar->addMenu(VUKBundle::text(QStringLiteral("MenuFile")));
    QMenu *edit = bar->addMenu(VUKBundle::text(QStringLiteral("MenuEdit")));
    QMenu *records = bar->addMenu(VUKBundle::text(QStringLiteral("MenuRecords")));
    QMenu *view = bar->addMenu(VUKBundle::text(QStringLiteral("MenuView")));
    QMenu *go = bar->addMenu(VUKBundle::text(QStringLiteral("MenuGo")));
    // The selected mode's own commands: enabled, retitled and run by the mode.
    const auto addModeCommands = [&](ModeMenu which, QMenu *menu) {
        for (const ModeCommand &command : modeCommands()) {
            if (command.menu != which)
                continue;
            if (command.opensGroup)
                menu->addSeparator();
            addAction(menu, command.name, command.titleKey, [&window, name = command.name] {
                if (VUKModeCommands *commands = window.selectedModeCommands())
                    commands->perform(name);
            })->setShortcuts(command.shortcuts);
        }
    };

    addModeCommands(ModeMenu::File, file);
    file->addSeparator();
    addAction(
        file, QStringLiteral("closeImageSet:"), QStringLiteral("MenuCloseImageSet"),
        [&window] { window.closeImageSet(); }, QKeySequence::Close);
    // One reject item per kind of open set (keying, review, arbitration).
    for (const auto &[name, titleKey] :
        {std::pair{RejectKeyingAction, "MenuRejectImageSet"}, std::pair{RejectReviewAction, "MenuRejectReview"},
            std::pair{RejectArbitrationAction, "MenuRejectArbitration"}}) {
        addAction(file, name, QString::fromLatin1(titleKey), [&window] {
            VUKRejectBatchDialogController::showRejectForDelegate(
                [&window](int code) { window.rejectDialogSheetDidEndWithReturnCode(code); },
                window.batchInfo().keyType() == VUKBatchInfo::KeyTypeReview, window.mainWindow());
        });
    }
    file->addSeparator();
    addAction(file, QStringLiteral("logout:"), QStringLiteral("Logout"), [this] { m_core->logout(); });
    addAction(
        file, QStringLiteral("terminate:"), QStringLiteral("MenuQuit"), [this] { quit(); }, QKeySequence::Quit);

    addModeCommands(ModeMenu::Edit, edit);
    addModeCommands(ModeMenu::Records, records);
    addModeCommands(ModeMenu::View, view);
    addModeCommands(ModeMenu::Go, go);
    // The record grids' context menu: the same actions, in the menus' order.
    m_contextMenu = new QMenu(m_window.get());
    m_contextMenu->setObjectName(QStringLiteral("RecordsContextMenu"));
    std::optional<ModeMenu> previousMenu;
    for (const ModeCommand &command : modeCommands()) {
        if (!isContextMenuCommand(command.name))
            continue;
        if (previousMenu && (command.opensGroup || command.menu != *previousMenu))
            m_contextMenu->addSeparator();
        previousMenu = command.menu;
        m_contextMenu->addAction(m_actions.value(command.name));
    }
    edit->addSeparator();
    addAction(edit, QStringLiteral("showPreferences:"), QStringLiteral("MenuPreferences"),
        [this] { appPreferences()->showWindow(); })
        ->setShortcuts(
            VUKApplicationPreferences::showWindowShortcuts(QKeySequence::keyBindings(QKeySequence::Preferences)));

    QMenu *help = bar->addMenu(VUKBundle::text(QStringLiteral("MenuHelp")));
    addAction(
        help, QStringLiteral("viewOnlineHelp:"), QStringLiteral("MenuOnlineHelp"),
        [this] { launchLink("LinkOnlineHelp"); }, QKeySequence::HelpContents);
    addAction(help, QStringLiteral("viewOnlineKeyingStandards:"), QStringLiteral("MenuKeyingStandards"),
        [this] { launchLink("LinkOnlineGuidelines"); });
    addAction(help, QStringLiteral("viewOnlineTutorial:"), QStringLiteral("MenuTutorial"),
        [this] { launchLink("LinkOnlineTutorial"); });
    addAction(help, QStringLiteral("viewGettingStarted:"), QStringLiteral("MenuGettingStarted"),
        [this] { launchLink("LinkGettingStartedGuide"); });
    addAction(help, QStringLiteral("contactSupport:"), QStringLiteral("ContactSupport"),
        [this] { launchLink("LinkProvideFeedback"); });
    help->addSeparator();
    addAction(help, QStringLiteral("showProjectInstructions:"), QStringLiteral("MenuProjectInstructions"),
        [this] { showProjectInstructions(); });
    addAction(help, QStringLiteral("viewMoreAboutThisProject:"), QStringLiteral("MenuMoreAboutProject"),
        [this] { viewMoreAboutThisProject(); });
    help->addSeparator();
    addAction(
        help, QStringLiteral("showShortcutKeys:"), QStringLiteral("MenuShortcutKeys"), [this] { showShortcutKeys(); });
    addAction(help, QStringLiteral("showHandwritingSample:"), QStringLiteral("MenuHandwritingSample"),
        [] { VUKManagingPanelsAdditions::orderFrontHandwritingPalette(); });
    addAction(help, QStringLiteral("turnOnGettingStartedTips:"), QStringLiteral("MenuShowTipsAgain"),
        [this] { m_core->turnOnGettingStartedTips(); });
    addAction(help, QStringLiteral("clearUserSettings:"), QStringLiteral("MenuClearSettings"),
        [this] { m_core->clearUserSettings(); });
    help->addSeparator();
    addAction(help, QStringLiteral("viewProductAcknowledgements:"), QStringLiteral("MenuAcknowledgements"),
        [this] { viewProductAcknowledgements(); });
    addAction(help, QStringLiteral("orderFrontStandardAboutPanel:"), QStringLiteral("MenuAbout"),
        [] { VUKManagingPanelsAdditions::orderFrontCustomAboutPanel(); });

    for (QMenu *menu : {file, edit, records, view, go, help, m_contextMenu}) {
        connect(menu, &QMenu::aboutToShow, this, &VUKApplicationController::validateMenuItems);
        // A disabled action takes no key: once its menu is closed, every key
        // reaches its action, which asks its rule again when pressed.
        connect(menu, &QMenu::aboutToHide, this, &VUKApplicationController::enableShortcuts);
    }
    // One Escape from a menu gives the keyboard back to the field it came from.
    new VUKMenuBarKeyboardReturn(bar);
    validateMenuItems();
    enableShortcuts();
    connect(m_window.get(), &VUKWindowController::tabSelected, this, [this] {
        enableShortcuts();
        if (VUKModeCommands *commands = m_window->core().selectedModeCommands())
            commands->setContextMenu([this](const QPoint &at) { m_contextMenu->popup(at); });
    });
}

bool VUKApplicationController::validateAction(const QString &name) const
{
    if (QApplication::activeModalWidget())
        return false;
    const VUKWindowControllerCore &window = m_window->core();
    if (name == QLatin1String("logout:"))
        return m_services.online->isSignInAvailable() && !VUKSheetDialog::hasAttachedSheet(m_window.get());
    if (name == QLatin1String("closeImageSet:"))
        return !window.isImageSetSelected();
    if (name == QLatin1String("showProjectInstructions:") || name == QLatin1String("viewMoreAboutThisProject:"))
        return window.validateProjectItem();
    if (name == RejectKeyingAction)
        return window.validateRejectItem(VUKBatchInfo::KeyTypeKeying);
    if (name == RejectReviewAction)
        return window.validateRejectItem(VUKBatchInfo::KeyTypeReview);
    if (name == RejectArbitrationAction)
        return window.validateRejectItem(VUKBatchInfo::KeyTypeArbitration);
    if (isModeCommand(name)) {
        const VUKModeCommands *commands = m_window->core().selectedModeCommands();
        return commands && commands->handlesMenuCommand(name) && commands->isMenuItemEnabled(name);
    }
    return true;
}

void VUKApplicationController::validateMenuItems()
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setEnabled(validateAction(it.key()));
    // A title another mode gave goes back to the menu's own.
    const VUKModeCommands *commands = m_window ? m_window->core().selectedModeCommands() : nullptr;
    for (const ModeCommand &command : modeCommands())
        m_actions.value(command.name)->setText(modeCommandTitle(command, commands));
}

void VUKApplicationController::enableShortcuts()
{
    // The selected mode's commands only: a mode's own view may hold the same
    // keys for its own commands (the arbitration grid's), and two enabled
    // holders of one key would leave it to neither.
    const VUKModeCommands *commands = m_window ? m_window->core().selectedModeCommands() : nullptr;
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setEnabled(!isModeCommand(it.key()) || (commands && commands->handlesMenuCommand(it.key())));
    // The selected mode's titles and keys (the arbitration grid's own, its
    // views then holding none of them).
    for (const ModeCommand &command : modeCommands()) {
        QAction *item = m_actions.value(command.name);
        item->setText(modeCommandTitle(command, commands));
        item->setShortcuts(modeCommandShortcuts(command, commands));
    }
}

void VUKApplicationController::launchLink(const char *linkName)
{
    m_services.online->launchLinkURLWithString(QString::fromLatin1(linkName));
}

void VUKApplicationController::viewProductAcknowledgements()
{
    const QString path
        = VUKBundle::mainBundle().pathForResource(QStringLiteral("Acknowledgements"), QStringLiteral("html"));
    if (path.isEmpty()) {
        QApplication::beep();
        return;
    }
    const QUrl document = QUrl::fromLocalFile(path);
    if (!m_services.openDocument(document))
        m_services.prompts->beginAlert(m_window.get(), VUKTellingURLOpener::alertFor(document), nullptr, {});
}

void VUKApplicationController::viewMoreAboutThisProject()
{
    const QUrl address = m_window->core().projectInformationAddress();
    if (address.isEmpty() || !address.isValid() || !m_services.urlOpener->openURL(address))
        QApplication::beep();
}

void VUKApplicationController::showProjectInstructions()
{
    if (!m_instructions) {
        m_instructions = std::make_unique<VUKProjectInstructionsDialog>(*m_services.prompts, *m_services.urlOpener,
            m_services.makeWebView ? m_services.makeWebView() : VUKWebView::create());
    }
    const VUKWindowControllerCore::ProjectInstructions shown = m_window->core().projectInstructions();
    // Asked for: shown even when viewed before; for a project without a page a notice says so.
    m_instructions->showProjectInstructionsWithUserName(shown.userName, shown.projectId, shown.projectName,
        shown.configFileName, shown.languageCode, true, shown.arbitration, shown.review, m_window.get());
}

QString VUKApplicationController::shortcutKeysText() const
{
    // Made from the actions as they stand, so that the list cannot drift from the keys.
    QStringList lines;
    QSet<const QAction *> listed;
    const auto line = [&lines, &listed](const QAction *item) {
        listed.insert(item);
        lines.append(
            QStringLiteral("%1\t%2").arg(QKeySequence::listToString(item->shortcuts(), QKeySequence::NativeText),
                QString(item->text()).remove(u'&')));
    };
    for (QAction *menuItem : m_window->menuBar()->actions()) {
        QMenu *menu = menuItem->menu();
        if (!menu)
            continue;
        const qsizetype heading = lines.size();
        for (QAction *item : menu->actions()) {
            if (!item->shortcut().isEmpty())
                line(item);
        }
        if (lines.size() > heading)
            lines.insert(heading, menu->title().remove(u'&'));
    }
    lines.append(VUKBundle::text(QStringLiteral("ShortcutKeysGrids")));
    for (const VUKGridKeyBinding &binding : VUKGridKeyBindings())
        lines.append(QStringLiteral("%1\t%2").arg(
            binding.keys.toString(QKeySequence::NativeText), VUKBundle::text(binding.descriptionKey)));
    lines.append(VUKBundle::text(QStringLiteral("ShortcutKeysPickLists")));
    for (const VUKPickListKeyBinding &binding : VUKPickListLogic::keyBindings())
        lines.append(QStringLiteral("%1\t%2").arg(binding.keys, VUKBundle::text(binding.descriptionKey)));
    // The views' own commands that hold keys of their own (none while the
    // window's menus serve them) while their mode is made, under the name of
    // the view that holds them (the one a screen reader says), never under
    // the title above them: its keys are others.
    for (QWidget *holder : m_window->findChildren<QWidget *>()) {
        const qsizetype heading = lines.size();
        for (QAction *item : holder->actions()) {
            if (!item->shortcut().isEmpty() && !listed.contains(item))
                line(item);
        }
        if (lines.size() > heading) {
            const QString name = holder->accessibleName();
            lines.insert(heading, name.isEmpty() ? VUKBundle::text(QStringLiteral("ShortcutKeysOther")) : name);
        }
    }
    return lines.join(u'\n');
}

void VUKApplicationController::showShortcutKeys()
{
    auto *box = new VUKShortcutKeysDialog(
        VUKBundle::text(QStringLiteral("MenuShortcutKeys")).remove(u'&'), shortcutKeysText(), m_window.get());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
