/*
 * Puts the sign-in dialog and the form's window on screen and joins them to the model: clicks and
 * closes become calls on m_model, and its signals become changes of the windows. A press of the
 * sign-in button goes to the model, whose presentAuthorizationForm signal runs the form's window
 * in an exec() nested inside the one login() started. Neither window closes itself on cancel: both
 * hand the request to m_model.cancel() and close when a dismiss signal leads to done(). The codes
 * are unsigned in the model and int in QDialog, so they are cast on the way in and again on the
 * way out.
 */
#include "VUKLoginDialog.h"

#include "VUKBundle.h"
#include "VUKLinkLabel.h"
#include "VUKSignInNavigation.h"
#include "VUKWebView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <functional>

// The form's window: closing it (or Escape) cancels the form.
class VUKLoginDialog::FormWindow : public QDialog {
public:
    FormWindow(QWidget *parent, std::function<void()> cancel) : QDialog(parent), m_cancel(std::move(cancel)) { }
    // Does not call QDialog::reject(), so Escape or the close button leaves this window open until
    // the model dismisses it with a code of its choice.
    void reject() override { m_cancel(); }

private:
    std::function<void()> m_cancel;
};

VUKLoginDialogModel::Links VUKLoginDialog::linksFromBundle()
{
    return VUKLoginDialogModel::linksFromStrings([](const QString &key) {
        return VUKBundle::text(key, VUKBundle::MissingKey::Key, QStringLiteral("LoginDialog"));
    });
}

VUKLoginDialog::VUKLoginDialog(
    VUKLoginDialogModel::Dependencies dependencies, std::unique_ptr<VUKWebView> formView, QWidget *parent)
    : QDialog(parent),
      m_model(std::move(dependencies)),
      m_formView(formView ? std::move(formView) : VUKWebView::create())
{
    setWindowTitle(VUKBundle::text("LoginDialogTitle", VUKBundle::MissingKey::Key, QStringLiteral("LoginDialog")));
    setModal(true);

    auto *heading = new QLabel(
        VUKBundle::text("LoginDialogHeading", VUKBundle::MissingKey::Key, QStringLiteral("LoginDialog")), this);
    heading->setWordWrap(true);
    // The address "learn-more" is just a mark that makes the text a link; the handler below
    // ignores it and opens links().learnMoreURL. The two-argument arg() fills both places in one
    // pass, so a "%2" inside the first text is not replaced.
    m_learnMoreView = new VUKLinkLabel(
        QStringLiteral("%1 <a href=\"learn-more\">%2</a>")
            .arg(VUKBundle::text("LearnMoreText", VUKBundle::MissingKey::Key, QStringLiteral("LoginDialog")),
                VUKBundle::text("LearnMoreLinkText", VUKBundle::MissingKey::Key, QStringLiteral("LoginDialog"))),
        this);
    m_learnMoreView->setWordWrap(true);
    m_loginButton = new QPushButton(
        VUKBundle::text("SignInButton", VUKBundle::MissingKey::Key, QStringLiteral("LoginDialog")), this);
    m_loginButton->setDefault(true);
    // The window opens with the keyboard on the button Return presses, not on
    // the first text with a link, where no link would be chosen.
    m_loginButton->setFocus();
    m_createAccountButton = new QPushButton(
        VUKBundle::text("CreateFreeAccountButton", VUKBundle::MissingKey::Key, QStringLiteral("LoginDialog")), this);
    m_startTrialButton = new QPushButton(
        VUKBundle::text("StartFreeTrialButton", VUKBundle::MissingKey::Key, QStringLiteral("LoginDialog")), this);
    m_buyDNAButton = new QPushButton(
        VUKBundle::text("BuyFerrowindKitButton", VUKBundle::MissingKey::Key, QStringLiteral("LoginDialog")), this);
    m_troubleshootingButton = new QPushButton(
        VUKBundle::text("HavingTroubleButton", VUKBundle::MissingKey::Key, QStringLiteral("LoginDialog")), this);
    m_troubleshootingButton->setFlat(true);
    m_cancelButton = new QPushButton(
        VUKBundle::text("CancelButton", VUKBundle::MissingKey::Key, QStringLiteral("LoginDialog")), this);
    // Push buttons in a dialog become the default when they take the keyboard; without this,
    // Return would cancel once Cancel had been reached with Tab.
    m_cancelButton->setAutoDefault(false);
    m_messageLabel = new QLabel(this);
    m_messageLabel->setObjectName(QStringLiteral("signInMessage"));
    m_messageLabel->setWordWrap(true);
    m_messageLabel->hide();

    // The paragraphs wrap at a width that keeps each a few lines long, not
    // at the buttons' width; the window takes their height (and again when
    // a message comes, below).
    const int paragraphWidth = fontMetrics().averageCharWidth() * 56;
    for (QLabel *paragraph : {heading, m_learnMoreView, m_messageLabel})
        paragraph->setMinimumWidth(paragraphWidth);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_learnMoreView);
    layout->addWidget(m_messageLabel);
    auto *accountRow = new QHBoxLayout;
    accountRow->addWidget(m_loginButton);
    accountRow->addWidget(m_createAccountButton);
    layout->addLayout(accountRow);
    auto *kitRow = new QHBoxLayout;
    kitRow->addWidget(m_startTrialButton);
    kitRow->addWidget(m_buyDNAButton);
    layout->addLayout(kitRow);
    auto *bottomRow = new QHBoxLayout;
    bottomRow->addWidget(m_troubleshootingButton);
    bottomRow->addStretch();
    bottomRow->addWidget(m_cancelButton);
    layout->addLayout(bottomRow);

    // Painted once here because the event filter repaints a button when its enabled state changes,
    // and no such event has come yet.
    for (QPushButton *button : {m_loginButton, m_createAccountButton, m_startTrialButton, m_buyDNAButton}) {
        button->setAutoFillBackground(true);
        button->installEventFilter(this);
        paintButton(button);
    }

    m_authorizationDialog = new FormWindow(this, [this] { m_model.cancel(modalWindow()); });
    m_authorizationDialog->setWindowTitle(
        VUKBundle::text("AuthorizationFormTitle", VUKBundle::MissingKey::Key, QStringLiteral("LoginDialog")));
    m_authorizationDialog->setModal(true);
    m_authorizationDialog->resize(520, 640);
    auto *formLayout = new QVBoxLayout(m_authorizationDialog);
    formLayout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the page's widget a child of the form's window. Members are destroyed
    // before the QWidget base deletes its children, so m_formView goes before that window does.
    formLayout->addWidget(m_formView->widget());
    // The form's window opens with the keyboard in the page, whose own first
    // field (the name) then takes the typing.
    m_formView->widget()->setFocusPolicy(Qt::StrongFocus);
    m_authorizationDialog->setFocusProxy(m_formView->widget());
    // The identity provider's form needs its scripts; no other view runs any.
    m_formView->setJavaScriptEnabled(true);
    // The handler uses m_model, which is declared before m_formView and therefore outlives it;
    // keep that order of the members.
    m_formView->setNavigationHandler([this](const QUrl &url, VUKWebLinkPolicy::Navigation navigation) {
        return m_model.navigationRequested(url, navigation);
    });

    connect(m_loginButton, &QPushButton::clicked, &m_model, &VUKLoginDialogModel::okButtonPressed);
    connect(m_cancelButton, &QPushButton::clicked, this, &VUKLoginDialog::reject);
    connect(m_troubleshootingButton, &QPushButton::clicked, this,
        [this] { m_model.launchLink(m_model.links().troubleshootingURL); });
    connect(m_createAccountButton, &QPushButton::clicked, this,
        [this] { m_model.launchLink(m_model.links().createFreeAccountURL); });
    connect(m_startTrialButton, &QPushButton::clicked, this,
        [this] { m_model.launchLink(m_model.links().startFreeTrialURL); });
    connect(m_buyDNAButton, &QPushButton::clicked, this,
        [this] { m_model.launchLink(m_model.links().buyFerrowindKitURL); });
    connect(
        m_learnMoreView, &QLabel::linkActivated, this, [this] { m_model.launchLink(m_model.links().learnMoreURL); });

    connect(&m_model, &VUKLoginDialogModel::inProgressChanged, this, [this](bool inProgress) {
        // Disabled, the button gives the keyboard to the next one; it takes
        // it back, so that Return signs in again rather than opening a page.
        const bool hadKeyboard = m_loginButton->hasFocus();
        // Also sends EnabledChange to the button, on which eventFilter() gives it the colours of
        // its new state.
        m_loginButton->setEnabled(!inProgress);
        // The pointer tells that the sign-in is under way.
        if (inProgress) {
            // When the sign-in ends the button is still disabled and hadKeyboard is false, so the
            // answer from the start is kept in a member.
            m_keyboardToSignIn = hadKeyboard;
            setCursor(Qt::BusyCursor);
        } else {
            unsetCursor();
            if (m_keyboardToSignIn && isVisible())
                m_loginButton->setFocus(Qt::OtherFocusReason);
        }
    });
    connect(&m_model, &VUKLoginDialogModel::messageChanged, this, &VUKLoginDialog::showMessage);
    // Why the dialog asks, when the saved sign-in was not enough.
    showMessage(m_model.message());
    connect(&m_model, &VUKLoginDialogModel::presentAuthorizationForm, this, &VUKLoginDialog::presentAuthorizationForm);
    connect(
        &m_model, &VUKLoginDialogModel::restartAuthorizationForm, this, [this](const QUrl &url, const QString &host) {
            // Cookies go before the load, or the form would be requested with the old ones. Unlike
            // presentAuthorizationForm(), this neither opens the window nor waits for it.
            m_formView->deleteCookies(
                [&host](const QString &domain) { return VUKSignInNavigation::cookieDomainMatches(domain, host); });
            m_formView->load(url);
        });
    connect(&m_model, &VUKLoginDialogModel::dismissAuthorizationForm, this, &VUKLoginDialog::dismissAuthorizationForm);
    connect(&m_model, &VUKLoginDialogModel::dismissDialog, this, &VUKLoginDialog::dismissWithCode);
}

// Needs the dialog's layout, so the constructor calls it after the rows are built.
void VUKLoginDialog::showMessage(const QString &message)
{
    m_messageLabel->setText(message);
    m_messageLabel->setVisible(!message.isEmpty());
    // A word-wrapped paragraph gives the window no height of its own: the
    // window is made as high as its paragraphs need at its width.
    layout()->activate();
    // The window grows but does not shrink: at a height of 400, a need of 460 makes it 460, and a
    // later need of 400 leaves it there.
    const int needed = layout()->totalHeightForWidth(width());
    if (height() < needed)
        resize(width(), needed);
}

// The web view goes before the form's window that holds its widget.
VUKLoginDialog::~VUKLoginDialog() = default;

bool VUKLoginDialog::login()
{
    // The final size must be known before the window is centred by it.
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // On a 1920 by 1080 screen at (0, 0), a window of 500 by 400 goes to (960 - 250, 540 -
        // 200), which is (710, 340).
        move(area.topLeft() + QPoint(area.width() / 2, area.height() / 2) - QPoint(width() / 2, height() / 2));
    }
    const int code = exec();
    return static_cast<std::uint32_t>(code) == VUKLoginDialogModel::LoginOK;
}

// The form is tested first, since the dialog is visible beneath it as well. A visible dialog
// counts even when another modal window, such as an alert, is the active one.
VUKLoginDialogModel::ModalWindow VUKLoginDialog::modalWindow() const
{
    const QWidget *modal = QApplication::activeModalWidget();
    if (modal == m_authorizationDialog && m_authorizationDialog->isVisible())
        return VUKLoginDialogModel::ModalWindow::AuthorizationForm;
    if (modal == this || isVisible())
        return VUKLoginDialogModel::ModalWindow::Dialog;
    return VUKLoginDialogModel::ModalWindow::None;
}

// The cancel button, Escape and a permitted close all arrive here. Escape does not pass through
// closeEvent(), so it can cancel a sign-in that is under way.
void VUKLoginDialog::reject()
{
    m_model.cancel(modalWindow());
}

void VUKLoginDialog::closeEvent(QCloseEvent *event)
{
    if (!isCloseEnabled()) {
        event->ignore();
        return;
    }
    // The base class calls reject() for a visible dialog, so closing the window ends in the
    // model's cancel as well.
    QDialog::closeEvent(event);
}

bool VUKLoginDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The cast holds because the filter is installed on push buttons alone. Setting the palette
    // sends no EnabledChange, so painting does not call itself again.
    if (event->type() == QEvent::EnabledChange)
        paintButton(static_cast<QPushButton *>(watched));
    return QDialog::eventFilter(watched, event);
}

void VUKLoginDialog::paintButton(QPushButton *button)
{
    const auto colors = VUKLoginDialogModel::buttonColors(button->isEnabled());
    QPalette palette = button->palette();
    // Qt picks the group by the state of the window and the button; setting all three keeps the
    // colours the same when the window loses the keyboard.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Button, colors.background);
        palette.setColor(group, QPalette::ButtonText, colors.text);
    }
    button->setPalette(palette);
}

void VUKLoginDialog::presentAuthorizationForm(const QUrl &url)
{
    m_formView->load(url);
    m_formView->widget()->setFocus(Qt::ActiveWindowFocusReason);
    // Blocks until done() is called on the form's window, so loading and focus are set up before
    // it. The model's signal does not return until then either.
    const int code = m_authorizationDialog->exec();
    m_model.authorizationFormEnded(static_cast<std::uint32_t>(code));
}

void VUKLoginDialog::dismissAuthorizationForm(std::uint32_t code)
{
    m_formView->stop();
    m_authorizationDialog->done(static_cast<int>(code));
}

void VUKLoginDialog::dismissWithCode(std::uint32_t code)
{
    // The form's exec() is nested in the dialog's and must end first. done() merely asks its loop
    // to stop, so authorizationFormEnded() receives the cancelled code after this method has
    // returned and the dialog is already hidden.
    if (m_authorizationDialog->isVisible())
        m_authorizationDialog->done(static_cast<int>(VUKLoginDialogModel::AuthorizationCancelled));
    done(static_cast<int>(code));
}
