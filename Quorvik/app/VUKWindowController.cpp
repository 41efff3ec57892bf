/*
 * Connects the main window's widgets to VUKWindowControllerCore in both directions. Tab and close
 * events go to the core, which answers through the host methods that add, select and enable tabs,
 * set texts and ask questions. The core becomes usable once the constructor has built the widgets
 * and set the host; loadWindow() then places the window before the core loads its part. m_frame
 * links start, show and close, deciding when the window is maximized and when its geometry is
 * stored.
 */
#include "VUKWindowController.h"

#include "VUKApplicationCore.h"
#include "VUKBundle.h"
#include "VUKPrompts.h"
#include "VUKTabView.h"
#include "VUKUserDefaults.h"
#include "VUKViewController.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>

namespace {

const QString kFrameKey = QStringLiteral("MainWindowFrame");

// A question or notice of the main window: the title as the bold text and
// the message below it, with the window's OK and Cancel texts.
VUKPrompts::Alert sheetAlert(const QString &title, const QString &message, bool withCancel)
{
    VUKPrompts::Alert alert;
    alert.icon = VUKPrompts::Icon::Warning;
    alert.text = title;
    alert.informativeText = message;
    alert.defaultButton = VUKBundle::text(QStringLiteral("OKButton"));
    // Questions alone get a second button text; a notice leaves that field as constructed.
    if (withCancel)
        alert.alternateButton = VUKBundle::text(QStringLiteral("CancelButton"));
    return alert;
}

} // namespace

VUKWindowController::VUKWindowController(VUKModeFactory &modes, const VUKModeSession &session,
    VUKWindowControllerCore::OpenSetSaver saveOpenSet, VUKOnlineSession *online, VUKPrompts &prompts,
    VUKUserDefaults &defaults, QWidget *parent)
    : QMainWindow(parent),
      m_core(modes, session, std::move(saveOpenSet), online, &prompts),
      m_prompts(prompts),
      m_defaults(defaults)
{
    setObjectName(QStringLiteral("MainWindow"));
    setMinimumSize(MinimumWidth, MinimumHeight);
    m_tabView = new VUKTabView(this);
    m_tabView->setControlSize(0);
    m_tabView->setMinimalCaptionWidth(30);
    m_tabView->setIsBordered(true);
    m_tabView->setIsWorspaceTabView(false);
    m_tabView->setDelegate(this);

    setCentralWidget(m_tabView);
    // The welcome text stands at the end of the menu bar's line: the page
    // and the records get every other line of the window.
    m_userNameControl = new QLabel(this);
    m_userNameControl->setObjectName(QStringLiteral("userNameControl"));
    m_userNameControl->setContentsMargins(0, 0, 8, 0);
    menuBar()->setCornerWidget(m_userNameControl, Qt::TopRightCorner);
    // Comes last because the core's calls into this host use the tab view and the label, which are
    // null until created above.
    m_core.setHost(this);
}

VUKWindowController::~VUKWindowController()
{
    // The tab view is a child widget, deleted by the base class after m_core is gone. Without a
    // delegate it cannot call back into destroyed members.
    m_tabView->setDelegate(nullptr);
}

void VUKWindowController::loadWindow()
{
    // Missing or unreadable data makes restoreGeometry() return false, which leads to the
    // first-start branch below.
    const bool restored = restoreGeometry(m_defaults.dataForKey(kFrameKey));
    const bool maximized = restored && (windowState() & Qt::WindowMaximized);
    if (maximized) {
        // Left maximized: maximized as it shows, like the first start. Given
        // to the hidden window, the state does not reach a window manager
        // that maps the window later (openbox showed it at its normal frame).
        const QRect normal = normalGeometry();
        setWindowState(windowState() & ~Qt::WindowMaximized);
        setGeometry(normal);
    } else if (!restored) {
        // The first start: maximized within the work area (the desktop's
        // panels stay visible), and a frame inside it to return to.
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // A work area of 1920 by 1040 gives 1728 by 936. One of 800 by 480 gives 720 by 432,
            // raised to the minimum 800 by 500, then cut by boundedTo() to 800 by 480.
            const QSize size = QSize(area.width() * 9 / 10, area.height() * 9 / 10).expandedTo(minimumSize());
            setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size.boundedTo(area.size()), area));
        }
    }
    // Must precede the first show, since setVisible() asks m_frame whether to maximize.
    m_frame.started(restored, maximized);
    m_core.loadWindow();
}

void VUKWindowController::saveFrame()
{
    if (!m_frame.storesOnClose())
        return;
    m_defaults.setObject(kFrameKey, saveGeometry());
    m_defaults.synchronize();
}

// Title and count arrive separately, so each setter stores its own part and rebuilds the whole:
// "Sets" with 3 shows as "(3) Sets", with 0 as "Sets".
void VUKWindowController::setBadgeCount(int count)
{
    m_badgeCount = count;
    // The base class is named on purpose: this class's override would store the finished text in
    // m_title, and the count would then appear twice.
    QMainWindow::setWindowTitle(VUKApplicationCore::titleWithBadge(m_title, m_badgeCount));
}

void VUKWindowController::addTab(const QString &identifier, const QString &title, VUKModeController *mode)
{
    // A null mode, or one whose controller is not a VUKViewController, yields null here, and the
    // tab is added with that null.
    auto *viewController = mode ? qobject_cast<VUKViewController *>(mode->viewController()) : nullptr;
    m_tabView->addTabWithName(title, identifier, viewController);
}

void VUKWindowController::removeTab(const QString &identifier)
{
    m_tabView->removeTabWithIdentifier(identifier);
}

void VUKWindowController::selectTab(const QString &identifier)
{
    m_tabView->selectTabWithIdentifier(identifier);
}

void VUKWindowController::setTabEnabled(const QString &identifier, bool enabled)
{
    if (enabled)
        m_tabView->enableTabWithIdentifier(identifier);
    else
        m_tabView->disableTabWithIdentifier(identifier);
}

bool VUKWindowController::isTabEnabled(const QString &identifier) const
{
    const std::int64_t index = m_tabView->tabItemIndexWithIdentifier(identifier);
    // A negative index means an unknown tab; it answers false before at() could be reached with
    // it.
    return index >= 0 && m_tabView->state().items().at(index).isEnabled();
}

QString VUKWindowController::selectedTabIdentifier() const
{
    return m_tabView->selectedItemIdentifier().toString();
}

void VUKWindowController::setWindowTitle(const QString &title)
{
    m_title = title;
    // Without the base class's name this would call itself endlessly.
    QMainWindow::setWindowTitle(VUKApplicationCore::titleWithBadge(m_title, m_badgeCount));
}

void VUKWindowController::setWelcomeText(const QString &text)
{
    m_userNameControl->setText(text);
}

void VUKWindowController::focusModeView(VUKModeController *mode)
{
    auto *viewController = mode ? qobject_cast<VUKViewController *>(mode->viewController()) : nullptr;
    if (viewController)
        viewController->view()->setFocus(Qt::OtherFocusReason);
}

void VUKWindowController::beginConfirmationSheet(
    const QString &title, const QString &message, std::function<void(int)> answer)
{
    VUKPrompts::QuestionEnd end;
    // Calling an empty std::function throws, so a missing answer leaves the end callback empty
    // too. The default button arrives as 1, any other outcome as 0.
    if (answer) {
        end = [answer = std::move(answer)](
                  VUKPrompts::Answer chosen, bool) { answer(chosen == VUKPrompts::Answer::Default ? 1 : 0); };
    }
    m_prompts.beginQuestion(this, sheetAlert(title, message, true), this, std::move(end));
}

void VUKWindowController::beginNoticeSheet(const QString &title, const QString &message)
{
    m_prompts.beginAlert(this, sheetAlert(title, message, false), this, {});
}

bool VUKWindowController::runQuitQuestion(const QString &title, const QString &message)
{
    VUKPrompts::Alert question = sheetAlert(title, message, true);
    question.windowTitle = title;
    question.modality = VUKPrompts::Modality::Application;
    // Unlike the two sheets, this returns the answer to its caller, so nothing after the call runs
    // until the user has chosen.
    return m_prompts.ask(this, question) == VUKPrompts::Answer::Default;
}

void VUKWindowController::setVisible(bool visible)
{
    // Hiding skips showing() entirely. The maximized bit is added to the state, so other state
    // bits stay as they are.
    if (visible && m_frame.showing())
        setWindowState(windowState() | Qt::WindowMaximized);
    QMainWindow::setVisible(visible);
}

void VUKWindowController::closeEvent(QCloseEvent *event)
{
    // The core's second call, which saves, is reached once the first has agreed. After
    // markCloseConfirmed() both are skipped, yet the frame is still stored below.
    if (!m_closeConfirmed) {
        // Asked, then saved; a failed save the user answers by staying keeps the window.
        if (!m_core.windowShouldClose() || !m_core.windowWillClose()) {
            // Leaves before the frame is stored and willClose() is sent, so windows tied to this
            // one stay open as well.
            event->ignore();
            return;
        }
    }
    saveFrame();
    event->accept();
    Q_EMIT willClose();
}

void VUKWindowController::tabViewWillSelectTabWithIdentifier(VUKTabView *tabView, const QVariant &identifier)
{
    // Read before the switch takes place, so this is still the tab being left; with no tab
    // selected the core gets an empty string.
    const QVariant old = tabView->selectedItemIdentifier();
    m_core.tabViewWillSelectTabWithIdentifier(identifier.toString(), old.isValid() ? old.toString() : QString());
}

void VUKWindowController::tabViewDidSelectTabWithIdentifier(VUKTabView *tabView, const QVariant &identifier)
{
    Q_UNUSED(tabView)
    m_core.tabViewDidSelectTabWithIdentifier(identifier.toString());
    // Sent after the core has handled the change, so listeners find it up to date.
    Q_EMIT tabSelected();
}
