/*
 * Puts each arbitration mode's widget behind a light object that the main window can hold before
 * the widget exists. Whatever needs the widget goes through controller(), which has makeView
 * build, fill and wire it on first use. Hiding and the menu commands look at m_controller instead
 * and do without the widget while it is null. Menu calls pass through VUKForwardedModeCommands to
 * commandTarget(); in the other direction, lambdas connected in makeView turn the widget's signals
 * into calls on the window.
 */
#include "VUKArbitrationModes.h"

#include "VUKArbitrateModeController.h"
#include "VUKMainWindowControlling.h"
#include "VUKSetFormTypeModeController.h"

namespace {

// selectNextTab takes no argument, so the mode to go to has to be handed to the window first.
void showNextMode(VUKMainWindowControlling &window, std::int32_t mode)
{
    window.setNextMode(mode);
    window.selectNextTab();
}

// Works for either controller type, which only needs a setSources taking these five values in this
// order.
template<class Controller> void giveSession(Controller *controller, const VUKModeSession &session)
{
    if (controller)
        controller->setSources(
            session.batchInfo, session.batchData, session.batchDataA, session.batchDataB, session.configData);
}

} // namespace

// ---- Menu commands ----------------------------------------------------------------

bool VUKForwardedModeCommands::handlesMenuCommand(const QString &action) const
{
    return commandTarget() && commandTarget()->handlesMenuCommand(action);
}

bool VUKForwardedModeCommands::isMenuItemEnabled(const QString &action) const
{
    // Before the widget exists this gives false, so a menu checked early shows the command
    // disabled and does not cause the widget to be built.
    return commandTarget() && commandTarget()->isMenuItemEnabled(action);
}

QString VUKForwardedModeCommands::menuItemTitleKey(const QString &action) const
{
    return commandTarget() ? commandTarget()->menuItemTitleKey(action) : QString();
}

QKeySequence VUKForwardedModeCommands::menuItemShortcut(const QString &action) const
{
    return commandTarget() ? commandTarget()->menuItemShortcut(action) : QKeySequence();
}

void VUKForwardedModeCommands::setContextMenu(ContextMenu popUp)
{
    // popUp is empty-handed after the move, so the target gets a copy of the member. The member
    // stays for makeView, which may run later.
    m_contextMenu = std::move(popUp);
    if (VUKModeCommands *target = commandTarget())
        target->setContextMenu(m_contextMenu);
}

void VUKForwardedModeCommands::perform(const QString &action)
{
    if (VUKModeCommands *target = commandTarget())
        target->perform(action);
}

// ---- The arbitrate mode ----------------------------------------------------------

VUKArbitrateMode::VUKArbitrateMode(const VUKModeSession &session, VUKMainWindowControlling &window,
    const VUKArbitrationModeServices &services, QObject *parent)
    : VUKViewController(parent), m_session(session), m_window(window), m_services(services)
{
}

VUKArbitrateMode::~VUKArbitrateMode() = default;

VUKArbitrateModeController *VUKArbitrateMode::controller()
{
    // Called for its effect: the first call runs makeView, which sets m_controller. Without it the
    // first displayContent would go through a null pointer.
    view();
    return m_controller;
}

QWidget *VUKArbitrateMode::makeView()
{
    m_controller = new VUKArbitrateModeController(m_services);
    giveSession(m_controller.data(), m_session);
    m_controller->setContextMenu(contextMenu());
    // The previous and next image buttons move through the set as the
    // window's document commands do.
    connect(m_controller, &VUKArbitrateModeController::nextDocumentRequested, this,
        [this] { m_window.selectNextDocument(); });
    connect(m_controller, &VUKArbitrateModeController::previousDocumentRequested, this,
        [this] { m_window.selectPrevDocument(); });
    connect(m_controller, &VUKArbitrateModeController::setSubmitted, this,
        [this] { showNextMode(m_window, VUKMainWindowControlling::ImageSetMode); });
    return m_controller;
}

void VUKArbitrateMode::displayContent()
{
    controller()->displayContent();
}

void VUKArbitrateMode::hideContent()
{
    // Uses m_controller and not controller(), so that hiding a mode that was never shown does not
    // build its widget.
    if (m_controller)
        m_controller->hideContent();
}

bool VUKArbitrateMode::canNavigateForward()
{
    // Asking builds the widget if need be; without a model there is nowhere to go and the answer
    // is false.
    return controller()->model() && controller()->model()->canNavigateForward();
}

bool VUKArbitrateMode::canNavigateBackvard()
{
    return controller()->model() && controller()->model()->canNavigateBackward();
}

VUKModeCommands *VUKArbitrateMode::commandTarget() const
{
    // Null until makeView has run, and again once the widget is destroyed, since a QPointer clears
    // itself.
    return m_controller;
}

// ---- The set-form-type mode ------------------------------------------------------

VUKSetFormTypeMode::VUKSetFormTypeMode(const VUKModeSession &session, VUKMainWindowControlling &window,
    const VUKArbitrationModeServices &services, QObject *parent)
    : VUKViewController(parent), m_session(session), m_window(window), m_services(services)
{
}

VUKSetFormTypeMode::~VUKSetFormTypeMode() = default;

VUKSetFormTypeModeController *VUKSetFormTypeMode::controller()
{
    view();
    return m_controller;
}

QWidget *VUKSetFormTypeMode::makeView()
{
    m_controller = new VUKSetFormTypeModeController(m_services);
    giveSession(m_controller.data(), m_session);
    m_controller->setContextMenu(contextMenu());
    // Connected before the widget is handed out, so the signal sent while the first displayContent
    // fills the table already reaches the window.
    connect(m_controller, &VUKSetFormTypeModeController::arbitrateModeEnabled, this,
        [this](bool enabled) { m_window.enableArbitrateMode(enabled); });
    connect(m_controller, &VUKSetFormTypeModeController::nextModeSelected, this,
        [this](std::int32_t mode) { showNextMode(m_window, mode); });
    return m_controller;
}

void VUKSetFormTypeMode::displayContent()
{
    controller()->displayContent();
}

void VUKSetFormTypeMode::hideContent()
{
    if (m_controller)
        m_controller->hideContent();
}

VUKModeCommands *VUKSetFormTypeMode::commandTarget() const
{
    return m_controller;
}
