#pragma once

#include "VUKError.h"
#include "VUKSignInNavigation.h"
#include "VUKURLCredential.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QUrl>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class VUKExternalURLOpener;
class VUKWOstrelWebService;

// What the sign-in dialog decides, without its windows. One object serves one
// sign-in attempt of the online service.
//
// The user presses the sign-in button (okButtonPressed): the keying service
// names the address of its web authorization form; the dialog's window shows
// that form in a second window (presentAuthorizationForm) and hands every
// navigation of its web view to navigationRequested. The redirect to the
// redirect address is caught: with a code the form closes
// (dismissAuthorizationForm AuthorizationOK) and the code is exchanged for a
// credential, which signs in through the `login` dependency on a worker
// thread; without a usable code the form starts over with its cookies
// deleted (restartAuthorizationForm). Either way the attempt ends the dialog
// with LoginOK (dismissDialog); loginSuccess() and error() tell how it went.
// Cancelling ends the form (AuthorizationCancelled, back to idle) or the
// dialog (LoginCancelled).
//
// The form's address that cannot be had while the keying service's host is
// unreachable ends the attempt with 'licf'; while the host is reachable the
// dialog goes back to idle and says why (message()).
//
// States: idle (inProgress() false) -> requesting the form's address ->
// form shown -> exchanging the code -> signing in -> ended. While in
// progress the dialog's window cannot be closed.
//
// Called on the main thread; the service's completions hop back to it, and
// a completion arriving after this object is gone, or after a cancel, changes
// nothing.
class VUKLoginDialogModel : public QObject {
    Q_OBJECT

public:
    // How the dialog's and the form's modal runs end.
    enum EndCode : std::uint32_t {
        LoginOK = 0x6C676F6B, // 'lgok': after a sign-in attempt, successful or not
        LoginCancelled = 0x6C67636C, // 'lgcl'
        AuthorizationOK = 0x61756F6B, // 'auok': the form delivered a code
        AuthorizationCancelled = 0x6175636C, // 'aucl'
    };
    // Which window is modal when the user cancels.
    enum class ModalWindow { None, Dialog, AuthorizationForm };

    struct Links {
        QUrl learnMoreURL;
        QUrl troubleshootingURL;
        QUrl createFreeAccountURL;
        QUrl startFreeTrialURL;
        QUrl buyFerrowindKitURL;
    };

    struct Dependencies {
        VUKWOstrelWebService *server = nullptr; // lent; none: the sign-in button beeps
        // Whether the keying service's host can be reached; called on a worker thread.
        std::function<bool()> isHostReachable;
        // Signs in with the credential; called on a worker thread.
        std::function<bool(const VUKURLCredential &credential, VUKError *error)> login;
        VUKExternalURLOpener *urlOpener = nullptr; // lent
        std::function<void()> beep;
        Links links;
        // Whether cancelling the dialog ends the program (the sign-in at
        // start or after a sign-out), rather than leaving a session behind it:
        // what the dialog says of an outage depends on it.
        bool cancelEndsProgram = true;
        // Why the credential the keyring held did not sign in just before
        // the dialog (VUKOnlineService::storedCredentialFailure); null: the
        // keyring held none. The dialog opens saying why it asks.
        VUKError storedCredentialFailure;
    };

    // The five link addresses from a strings lookup ("LearnMoreLink",
    // "TroubleshootingLink", "CreateFreeAccountLink", "StartFreeTrialLink",
    // "BuyFerrowindKitLink"); a text that is empty or equal to its key gives
    // no address.
    static Links linksFromStrings(const std::function<QString(const QString &key)> &lookup);

    // The colours of a dialog button: white on green when enabled, black on
    // grey when not.
    struct ButtonColors {
        QColor background;
        QColor text;
    };
    static ButtonColors buttonColors(bool enabled);

    explicit VUKLoginDialogModel(Dependencies dependencies, QObject *parent = nullptr);
    ~VUKLoginDialogModel() override;

    const Links &links() const { return m_dependencies.links; }
    bool inProgress() const { return m_progress != nullptr; }
    QUrl authorizationURL() const { return m_form.authorizationURL; }
    // The redirect address the form's address names; empty when it names none.
    QUrl authorizationRedirectURL() const { return m_form.redirectURL; }
    bool loginSuccess() const { return m_loginSuccess; }
    VUKError error() const { return m_error; }
    // What the dialog tells the user: as it opens, why the keyring's
    // credential was not enough (messageForStoredCredential); after the
    // form's address could not be had while the host is reachable, why;
    // empty otherwise. Cleared by the next press of the sign-in button.
    QString message() const { return m_message; }
    // That message for a failure: the transport's own text for a connection
    // that could not be made secure (an untrusted certificate), else, of the
    // strings table "LoginDialog", "ServiceUnreachable" when cancelling ends
    // the program (no signed-in session is behind the dialog, so nothing can
    // be keyed until a sign-in succeeds) or "ServiceUnreachableInSession".
    static QString messageForFailure(const VUKError &error, bool cancelEndsProgram);
    // What the dialog says as it opens after the keyring's credential did
    // not sign in (`failure`): nothing when there was none; an outage or an
    // untrusted certificate as messageForFailure() tells them; a credential
    // the service refused (or whose account it did not name),
    // "StoredSignInRefused" (it may have expired: sign in again).
    static QString messageForStoredCredential(const VUKError &failure, bool cancelEndsProgram);

    // The sign-in button.
    void okButtonPressed();
    // The cancel button, and either window about to close.
    void cancel(ModalWindow modal);
    // The form's modal run ended with `code`.
    void authorizationFormEnded(std::uint32_t code);
    // A navigation of the form's web view: true when it happens in place.
    bool navigationRequested(const QUrl &url, VUKWebLinkPolicy::Navigation navigation);
    // Opens the address in the desktop's browser; beeps when there is none or it cannot be opened.
    void launchLink(const QUrl &url);

Q_SIGNALS:
    void inProgressChanged(bool inProgress);
    void messageChanged(const QString &message);
    // Show the form at `url` in its window and run that window modally.
    void presentAuthorizationForm(const QUrl &url);
    // Delete the form's cookies that `host` gets, and load `url` again.
    void restartAuthorizationForm(const QUrl &url, const QString &host);
    // Stop loading the form and end its modal run with `code`.
    void dismissAuthorizationForm(std::uint32_t code);
    // End the dialog's modal run with `code`.
    void dismissDialog(std::uint32_t code);

private:
    struct Progress {
        std::atomic<bool> cancelled{false};
    };

    // This object as work on other threads holds it: `post` queues work on
    // the main thread, where it is dropped when the object is gone by then.
    struct Handle {
        std::weak_ptr<int> alive;
        VUKLoginDialogModel *model;
        void post(std::function<void(VUKLoginDialogModel &)> work) const;
    };

    Handle handle() { return {m_lifetime, this}; }
    void setProgress(std::shared_ptr<Progress> progress);
    void setMessage(const QString &message);
    void presentForm(const QUrl &url, const QString &state);
    void loginWithAuthorizationCode(const QString &code);
    void completeLogin(const std::shared_ptr<Progress> &progress, const VUKError &error);

    Dependencies m_dependencies;
    std::shared_ptr<Progress> m_progress;
    VUKSignInNavigation::Form m_form;
    bool m_loginSuccess = false;
    VUKError m_error;
    QString m_message;
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};
