/*
 * Carries a sign-in through asynchronous steps tied together by one shared Progress object:
 * okButtonPressed creates it, the callbacks take it along, and cancel() or the destructor marks it
 * cancelled. Results from other threads return to the main thread through Handle::post or
 * VUKAsyncWork::runThen, where the progress is checked before the model changes and signals its
 * windows. m_form joins the two halves: presentForm fills it, navigationRequested judges
 * navigations by it, and an intercepted code starts the exchange. completeLogin stores the result
 * and ends the dialog.
 */
#include "VUKLoginDialogModel.h"

#include "VUKStoredCredentialChooser.h"

#include "VUKApplicationError.h"
#include "VUKAsyncWork.h"
#include "VUKBundle.h"
#include "VUKExternalURLOpener.h"
#include "VUKStoredCredentialChooser.h"
#include "VUKWOstrelWebService.h"
#include "VUKWTransportFailure.h"

VUKLoginDialogModel::Links VUKLoginDialogModel::linksFromStrings(
    const std::function<QString(const QString &key)> &lookup)
{
    const auto address = [&](const QString &key) {
        const QString text = lookup(key);
        // A lookup may answer a missing string with its key. Taken as an address, "LearnMoreLink"
        // would become a relative URL; an empty one makes launchLink beep instead.
        return text.isEmpty() || text == key ? QUrl() : QUrl(text);
    };
    Links links;
    links.learnMoreURL = address(QStringLiteral("LearnMoreLink"));
    links.troubleshootingURL = address(QStringLiteral("TroubleshootingLink"));
    links.createFreeAccountURL = address(QStringLiteral("CreateFreeAccountLink"));
    links.startFreeTrialURL = address(QStringLiteral("StartFreeTrialLink"));
    links.buyFerrowindKitURL = address(QStringLiteral("BuyFerrowindKitLink"));
    return links;
}

VUKLoginDialogModel::ButtonColors VUKLoginDialogModel::buttonColors(bool enabled)
{
    if (enabled)
        return {QColor(107, 164, 16), QColor(Qt::white)};
    return {QColor(222, 222, 222), QColor(Qt::black)};
}

// The message is built from m_dependencies, not from the parameter, which has been moved from by
// then. This relies on m_dependencies being declared before m_message in the class.
VUKLoginDialogModel::VUKLoginDialogModel(Dependencies dependencies, QObject *parent)
    : QObject(parent),
      m_dependencies(std::move(dependencies)),
      m_message(messageForStoredCredential(m_dependencies.storedCredentialFailure, m_dependencies.cancelEndsProgram))
{
}

// A worker may hold its own share of the Progress, so the flag still reaches it after this object
// is gone; a sign-in that has not begun is then skipped. m_lifetime goes with the object, which
// makes the handles' weak references expire.
VUKLoginDialogModel::~VUKLoginDialogModel()
{
    // Work still under way finds nothing to report to.
    if (m_progress)
        m_progress->cancelled = true;
}

// Signals only a change between idle and busy. Replacing one Progress by another, or clearing it
// twice, emits nothing.
void VUKLoginDialogModel::setProgress(std::shared_ptr<Progress> progress)
{
    const bool was = inProgress();
    m_progress = std::move(progress);
    if (was != inProgress())
        Q_EMIT inProgressChanged(inProgress());
}

void VUKLoginDialogModel::setMessage(const QString &message)
{
    if (message == m_message)
        return;
    m_message = message;
    Q_EMIT messageChanged(m_message);
}

QString VUKLoginDialogModel::messageForFailure(const VUKError &error, bool cancelEndsProgram)
{
    // A connection that could not be made secure (an untrusted certificate)
    // says so; anything else means the service is out of reach.
    if (VUKWTransportFailure::isSecureConnectionFailure(error))
        return VUKWTransportFailure::urlError(error)->localizedDescription();
    return VUKBundle::text(
        cancelEndsProgram ? QStringLiteral("ServiceUnreachable") : QStringLiteral("ServiceUnreachableInSession"),
        VUKBundle::MissingKey::Key, QStringLiteral("LoginDialog"));
}

QString VUKLoginDialogModel::messageForStoredCredential(const VUKError &failure, bool cancelEndsProgram)
{
    if (!failure)
        return {};
    // LoginNoConnection is the application's own code, set when the reachability test fails, so it
    // is tested beside the two transport failures.
    if (failure.is(VUKApplicationError::Domain, VUKApplicationError::LoginNoConnection)
        || VUKWTransportFailure::isServiceUnreachable(failure)
        || VUKWTransportFailure::isSecureConnectionFailure(failure))
        return messageForFailure(failure, cancelEndsProgram);
    // The service refused it or named no account; any other answer (a fault
    // of the service) says nothing of the saved sign-in.
    return VUKBundle::text(VUKStoredCredentialChooser::triesNextAfter(failure)
            ? QStringLiteral("StoredSignInRefused")
            : QStringLiteral("StoredSignInUnchecked"),
        VUKBundle::MissingKey::Key, QStringLiteral("LoginDialog"));
}

// The model pointer is copied into the queued work because this handle may no longer exist when
// the work runs. It must not be dereferenced before `alive` has been tested.
void VUKLoginDialogModel::Handle::post(std::function<void(VUKLoginDialogModel &)> work) const
{
    // The model lives and dies on the main thread, so the weak reference is
    // tested where it cannot change under the work.
    VUKAsyncWork::later(alive, [model = model, work = std::move(work)] { work(*model); });
}

void VUKLoginDialogModel::okButtonPressed()
{
    // One attempt at a time: a second press while one is running only beeps.
    if (!m_dependencies.server || inProgress()) {
        if (m_dependencies.beep)
            m_dependencies.beep();
        return;
    }
    auto progress = std::make_shared<Progress>();
    setMessage(QString());
    // Set before the request goes out, because the completion compares its own Progress with
    // m_progress and would otherwise discard its answer.
    setProgress(progress);
    // Copied here so that the completion does not read m_dependencies from another thread.
    const auto reachable = m_dependencies.isHostReachable;
    m_dependencies.server->fetchAuthorizationFormURLWithCompletion(
        [self = handle(), progress, reachable](
            const std::optional<VUKWAuthorizationForm> &form, const VUKError &error) {
            // The reachability test may wait on the network: it runs here, off the main thread.
            const bool offline = (!form || error) && reachable && !reachable();
            self.post([progress, form, error, offline](VUKLoginDialogModel &model) {
                // Comparing the pointers tells attempts apart: after a cancel and a new press
                // m_progress is another object, and the first attempt's late answer is ignored.
                // The flag covers a cancelled attempt whose Progress is still in place.
                if (model.m_progress != progress || progress->cancelled)
                    return;
                if (form && !error) {
                    model.presentForm(form->url(), form->state());
                } else if (offline) {
                    model.completeLogin(progress, VUKApplicationError::make(VUKApplicationError::LoginNoConnection));
                } else {
                    // The user is told, and may press the button again.
                    model.setProgress(nullptr);
                    model.setMessage(messageForFailure(error, model.m_dependencies.cancelEndsProgram));
                }
            });
        });
}

// m_form is filled before the signal, since the window may run modally inside it and navigations
// can arrive before the emit returns.
void VUKLoginDialogModel::presentForm(const QUrl &url, const QString &state)
{
    m_form.authorizationURL = url;
    m_form.redirectURL = VUKSignInNavigation::redirectURLFromURL(url);
    m_form.state = state;
    Q_EMIT presentAuthorizationForm(url);
}

void VUKLoginDialogModel::authorizationFormEnded(std::uint32_t code)
{
    m_form.authorizationURL = QUrl();
    // After AuthorizationOK the code is still being exchanged, so the model stays busy until
    // completeLogin. Any other end puts it back to idle, and the dialog stays open.
    if (code != AuthorizationOK)
        setProgress(nullptr);
}

bool VUKLoginDialogModel::navigationRequested(const QUrl &url, VUKWebLinkPolicy::Navigation navigation)
{
    const auto decision = VUKSignInNavigation::decide(url, navigation, m_form);
    switch (decision.action) {
    case VUKSignInNavigation::Action::Allow: return true;
    case VUKSignInNavigation::Action::OpenExternally: launchLink(decision.url); return false;
    case VUKSignInNavigation::Action::Intercept:
        // The form is told to close before the exchange starts, because loginWithAuthorizationCode
        // can end the dialog at once when there is no server.
        m_form.authorizationURL = QUrl();
        Q_EMIT dismissAuthorizationForm(AuthorizationOK);
        loginWithAuthorizationCode(decision.code);
        return false;
    case VUKSignInNavigation::Action::Restart:
        // m_form is left as it is, so the reloaded form is judged by the same redirect address and
        // state.
        Q_EMIT restartAuthorizationForm(m_form.authorizationURL, m_form.authorizationURL.host());
        return false;
    case VUKSignInNavigation::Action::Refuse: break;
    }
    // A refused navigation of the kind Other is dropped without a sound; the other kinds beep.
    if (navigation != VUKWebLinkPolicy::Navigation::Other && m_dependencies.beep)
        m_dependencies.beep();
    return false;
}

void VUKLoginDialogModel::loginWithAuthorizationCode(const QString &code)
{
    if (!m_dependencies.server) {
        Q_EMIT dismissDialog(LoginCancelled);
        return;
    }
    // Taken on the main thread, together with `login`, so that the callbacks below need not touch
    // the model's members from elsewhere.
    const std::shared_ptr<Progress> progress = m_progress;
    const auto login = m_dependencies.login;
    m_dependencies.server->fetchUserCredentialUsingAuthorizationCode(code,
        [self = handle(), progress, login](const std::optional<VUKURLCredential> &credential, const VUKError &error) {
            // No sign-in is tried without a credential: m_loginSuccess is not touched, and the
            // dialog ends with the error received.
            if (error || !credential) {
                self.post([progress, error](VUKLoginDialogModel &model) { model.completeLogin(progress, error); });
                return;
            }
            // Takes over user and password unchanged and sets the persistence to Permanent,
            // whatever the received credential had.
            const VUKURLCredential permanent(
                credential->user(), credential->password(), VUKURLCredential::Persistence::Permanent);
            // The sign-in may wait for the terms window, which the main thread runs meanwhile.
            struct Outcome {
                bool tried = false;
                bool success = false;
                VUKError failure;
            };
            VUKAsyncWork::runThen(
                self.alive,
                [progress, login, permanent] {
                    Outcome outcome;
                    // Last look at the flag before signing in. A cancel that comes later does not
                    // interrupt `login`; its result is dropped on the main thread.
                    if (progress && progress->cancelled)
                        return outcome;
                    outcome.tried = true;
                    outcome.success = login && login(permanent, &outcome.failure);
                    return outcome;
                },
                [progress, model = self.model](const Outcome &outcome) {
                    if (!outcome.tried)
                        return;
                    // Stored before completeLogin, whose dismissDialog signal is the point at
                    // which the outcome may be read. A null progress counts as not cancelled.
                    if (!progress || !progress->cancelled)
                        model->m_loginSuccess = outcome.success;
                    model->completeLogin(progress, outcome.failure);
                });
        });
}

void VUKLoginDialogModel::completeLogin(const std::shared_ptr<Progress> &progress, const VUKError &error)
{
    // A cancelled attempt has already ended the dialog: its late answer changes nothing.
    if (progress && progress->cancelled)
        return;
    // The error is stored and the model made idle before the signal, so that whoever handles
    // dismissDialog finds the final error() and a window that may close.
    m_error = error;
    setProgress(nullptr);
    Q_EMIT dismissDialog(LoginOK);
}

void VUKLoginDialogModel::cancel(ModalWindow modal)
{
    if (modal == ModalWindow::None)
        return;
    // Marked before any signal goes out, so that an answer arriving while the windows close is
    // already ignored.
    if (m_progress)
        m_progress->cancelled = true;
    if (modal == ModalWindow::AuthorizationForm) {
        // Progress is not cleared in this branch: that happens in authorizationFormEnded, once the
        // form's modal run ends with AuthorizationCancelled.
        m_form.authorizationURL = QUrl();
        Q_EMIT dismissAuthorizationForm(AuthorizationCancelled);
    } else {
        setProgress(nullptr);
        Q_EMIT dismissDialog(LoginCancelled);
    }
}

void VUKLoginDialogModel::launchLink(const QUrl &url)
{
    const bool opened = !url.isEmpty() && m_dependencies.urlOpener && m_dependencies.urlOpener->openURL(url);
    if (!opened && m_dependencies.beep)
        m_dependencies.beep();
}
