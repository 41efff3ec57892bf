/*
 * Shows the windows a sign-in needs and hands back what the user did as plain values. The sign-in
 * and terms dialogs live only for the length of one call: they are filled, run until they end, and
 * read into an outcome before they go. Alerts and errors go to the shared prompts, an error being
 * reworded by willPresentError first. What is shown for a dialog or a prompt is placed on
 * m_parent.
 */
#include "VUKSignInWindows.h"

#include "VUKBundle.h"
#include "VUKErrorPresentationAdditions.h"
#include "VUKExternalURLOpener.h"
#include "VUKLoginDialog.h"
#include "VUKOnlineService.h"
#include "VUKPrompts.h"
#include "VUKTermsAndConditions.h"
#include "VUKWaitLoginDialog.h"
#include "VUKWebView.h"

#include <QApplication>

VUKSignInWindows::VUKSignInWindows(VUKPrompts &prompts, VUKExternalURLOpener &urlOpener, WebViewFactory webViews)
    : m_prompts(prompts), m_urlOpener(&urlOpener), m_webViews(std::move(webViews))
{
}

VUKSignInWindows::~VUKSignInWindows() = default;

// Makes a new view at each call, because the dialog that receives it takes over its ownership.
std::unique_ptr<VUKWebView> VUKSignInWindows::newWebView() const
{
    return m_webViews ? m_webViews() : VUKWebView::create();
}

void VUKSignInWindows::runWithWaitWindow(
    const QString &title, const std::function<void()> &work, const std::function<void()> &cancel)
{
    VUKWaitLoginDialog::showWaitLoginDialog(title, work, {}, cancel);
}

// The callbacks below hold `service` by reference. That holds good because the dialog using them
// is a local of this method and is gone before the caller gets the outcome.
VUKSignInPresenter::DialogOutcome VUKSignInWindows::runSignInDialog(VUKOnlineService &service)
{
    VUKLoginDialogModel::Dependencies dependencies;
    dependencies.server = &service.server();
    dependencies.isHostReachable = [&service] { return service.isConnectedToInternet(); };
    dependencies.login = [&service](const VUKURLCredential &credential, VUKError *error) {
        return service.loginUserWithCredential(credential, error);
    };
    dependencies.urlOpener = m_urlOpener;
    dependencies.beep = [this] { beep(); };
    dependencies.links = VUKLoginDialog::linksFromBundle();
    dependencies.cancelEndsProgram = service.cancellingSignInEndsProgram();
    dependencies.storedCredentialFailure = service.storedCredentialFailure();
    // `dependencies` is moved from here, so whatever the dialog needs must be set above this line.
    VUKLoginDialog dialog(std::move(dependencies), newWebView(), m_parent);
    DialogOutcome outcome;
    // login() has to run first: the success flag and the error read after it are its results.
    outcome.finished = dialog.login();
    outcome.loginSuccess = dialog.loginSuccess();
    outcome.error = dialog.error();
    return outcome;
}

VUKSignInPresenter::TermsOutcome VUKSignInWindows::runTermsWindow(
    const QUrl &agreementsURL, const QList<VUKWLocalizedStrings> &answers)
{
    VUKTermsAndConditions window(*m_urlOpener, newWebView(), QString(), m_parent);
    window.setAgreementsLink(agreementsURL);
    window.setSuggestedAnswers(answers);
    TermsOutcome outcome;
    // Any way of closing the window other than accepting counts as a refusal. The country code and
    // the answer are copied in both cases.
    outcome.accepted = window.exec() == VUKTermsAndConditions::Accepted;
    outcome.countryCode = window.countryCode();
    outcome.decisionAnswer = window.decisionAnswer();
    return outcome;
}

void VUKSignInWindows::showAlert(const QString &title, const QString &message)
{
    VUKPrompts::Alert alert;
    alert.icon = VUKPrompts::Icon::Warning;
    alert.windowTitle = title;
    alert.text = message;
    alert.modality = VUKPrompts::Modality::Application;
    m_prompts.ask(m_parent, alert);
}

// The caller's error stays as it is; a separate one, worded for display, is returned.
VUKError VUKSignInWindows::willPresentError(const VUKError &error)
{
    return VUKErrorPresentationAdditions::presentationError(VUKBundle::mainBundle(), error, QStringLiteral("Alerts"));
}

void VUKSignInWindows::presentError(const VUKError &error)
{
    const VUKError shown = willPresentError(error);
    VUKPrompts::Alert alert;
    alert.icon = VUKPrompts::Icon::Warning;
    alert.windowTitle = shown.localizedDescription();
    alert.text = shown.localizedDescription();
    alert.informativeText = shown.localizedRecoverySuggestion();
    alert.modality = VUKPrompts::Modality::Application;
    m_prompts.ask(m_parent, alert);
}

void VUKSignInWindows::beep()
{
    QApplication::beep();
}
