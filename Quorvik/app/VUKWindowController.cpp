#include "VUKWindowController.h"

#include "VUKApplicationCore.h"
#include "VUKBundle.h"
#include "VUKSplitViewLimits.h"
#include "VUKTabView.h"
#include "VUKUserDefaults.h"
#include "VUKViewController.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kFrameKey = QStringLiteral("MainWindowFrame");

QString text(const QString &key)
{
    return VUKBundle::mainBundle().localizedString(key, QString(), VUKBundle::MissingKey::Key);
}

QMessageBox *makeQuestion(QWidget *parent, const QString &title, const QString &message, bool withCancel)
{
    auto *box = new QMessageBox(parent);
    box->setIcon(QMessageBox::Warning);
    box->setText(title);
    box->setInformativeText(message);
    QPushButton *ok = box->addButton(text(QStringLiteral("OKButton")), QMessageBox::AcceptRole);
    if (withCancel)
        box->addButton(text(QStringLiteral("CancelButton")), QMessageBox::RejectRole);
    box->setDefaultButton(ok);
    return box;
}

} // namespace

VUKWindowController::VUKWindowController(VUKModeFactory &modes, const VUKModeSession &session,
    std::function<void()> saveOpenSet, VUKOnlineSession *online, VUKUserDefaults &defaults, QWidget *parent)
    : QMainWindow(parent), m_core(modes, session, std::move(saveOpenSet), online), m_defaults(defaults)
{
    setObjectName(QStringLiteral("MainWindow"));
    setMinimumSize(MinimumWidth, MinimumHeight);
    m_splitView = new QSplitter(Qt::Vertical, this);
    m_splitView->setChildrenCollapsible(false);
    m_tabView = new VUKTabView(m_splitView);
    m_tabView->setControlSize(0);
    m_tabView->setMinimalCaptionWidth(30);
    m_tabView->setIsBordered(true);
    m_tabView->setIsWorspaceTabView(false);
    m_tabView->setDelegate(this);

    auto *lowerPane = new QWidget(m_splitView);
    auto *lowerLayout = new QVBoxLayout(lowerPane);
    m_userNameControl = new QLabel(lowerPane);
    m_userNameControl->setObjectName(QStringLiteral("userNameControl"));
    lowerLayout->addWidget(m_userNameControl, 0, Qt::AlignTop | Qt::AlignLeft);
    m_splitView->addWidget(m_tabView);
    m_splitView->addWidget(lowerPane);
    m_splitView->setStretchFactor(0, 1);
    m_splitView->setStretchFactor(1, 0);
    setCentralWidget(m_splitView);
    m_core.setHost(this);
}

VUKWindowController::~VUKWindowController()
{
    m_tabView->setDelegate(nullptr);
}

void VUKWindowController::loadWindow()
{
    if (!restoreGeometry(m_defaults.dataForKey(kFrameKey))) {
        if (QScreen *screen = QGuiApplication::primaryScreen())
            setGeometry(screen->availableGeometry());
    }
    m_core.loadWindow();
}

void VUKWindowController::saveFrame()
{
    m_defaults.setObject(kFrameKey, saveGeometry());
    m_defaults.synchronize();
}

void VUKWindowController::setBadgeCount(int count)
{
    m_badgeCount = count;
    QMainWindow::setWindowTitle(VUKApplicationCore::titleWithBadge(m_title, m_badgeCount));
}

void VUKWindowController::addTab(const QString &identifier, const QString &title, VUKModeController *mode)
{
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
    return index >= 0 && m_tabView->state().items().at(index).isEnabled();
}

QString VUKWindowController::selectedTabIdentifier() const
{
    return m_tabView->selectedItemIdentifier().toString();
}

void VUKWindowController::setWindowTitle(const QString &title)
{
    m_title = title;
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
    QMessageBox *box = makeQuestion(this, title, message, true);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    connect(box, &QMessageBox::finished, this, [box, answer = std::move(answer)] {
        const bool confirmed = box->buttonRole(box->clickedButton()) == QMessageBox::AcceptRole;
        if (answer)
            answer(confirmed ? 1 : 0);
    });
    box->open();
}

void VUKWindowController::beginNoticeSheet(const QString &title, const QString &message)
{
    QMessageBox *box = makeQuestion(this, title, message, false);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

bool VUKWindowController::runQuitQuestion(const QString &title, const QString &message)
{
    QMessageBox box(QMessageBox::Warning, title, title, QMessageBox::NoButton, this);
    box.setInformativeText(message);
    QPushButton *ok = box.addButton(text(QStringLiteral("OKButton")), QMessageBox::AcceptRole);
    box.addButton(text(QStringLiteral("CancelButton")), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    return box.clickedButton() == ok;
}

void VUKWindowController::closeEvent(QCloseEvent *event)
{
    if (!m_closeConfirmed) {
        if (!m_core.windowShouldClose()) {
            event->ignore();
            return;
        }
        m_core.windowWillClose();
    }
    saveFrame();
    event->accept();
    Q_EMIT willClose();
}

void VUKWindowController::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    applySplitLimits();
}

void VUKWindowController::applySplitLimits()
{
    // The divider keeps at least H × 175 / M from either end of the split
    // view: each pane gets that as its minimum height.
    const auto limits = VUKSplitViewLimits::limits(height(), minimumHeight(), m_splitView->height());
    const int margin = static_cast<int>(std::ceil(limits.minimum));
    for (int i = 0; i < m_splitView->count(); ++i)
        m_splitView->widget(i)->setMinimumHeight(margin);
}

void VUKWindowController::tabViewWillSelectTabWithIdentifier(VUKTabView *tabView, const QVariant &identifier)
{
    const QVariant old = tabView->selectedItemIdentifier();
    m_core.tabViewWillSelectTabWithIdentifier(identifier.toString(), old.isValid() ? old.toString() : QString());
}

void VUKWindowController::tabViewDidSelectTabWithIdentifier(VUKTabView *tabView, const QVariant &identifier)
{
    Q_UNUSED(tabView)
    m_core.tabViewDidSelectTabWithIdentifier(identifier.toString());
    Q_EMIT tabSelected();
}
