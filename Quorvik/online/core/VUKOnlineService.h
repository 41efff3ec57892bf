#pragma once

#include "VUKDictionaryKey.h"
#include "VUKError.h"
#include "VUKImageSetOnline.h"
#include "VUKOnlineSession.h"
#include "VUKURLCredential.h"
#include "VUKWQuorvikLinkURL.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QUrl>

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>

class VUKExternalURLOpener;
class VUKFKeychain;
class VUKOnlineServiceDelegate;
class VUKReachability;
class VUKReviewFeedbackStorage;
class VUKSignInPresenter;
class VUKUserDefaults;
class VUKWOstrelStatsWebService;
class VUKWOstrelWebService;

// The application's one bridge to the keying and statistics services and the
// holder of the signed-in session.
//
// Sign-in: a stored credential first (the default keychain's items of
// serviceId() with a password, the last signed-in account's first, the
// others while the service refuses one: VUKStoredCredentialChooser), else
// the sign-in dialog, at most three attempts
// (loginUserWithError). A credential signs in online -- user GUID, role,
// dictionary key and vector, terms and conditions, country, in this order --
// or, when the keying service's host cannot be reached and the keychain holds
// an item of the service, offline against the stored login signature. A
// credential that signed in is kept: a permanent one in the default keychain
// with its signature and user name in the preferences ("LastLoginSignature",
// "LastLoginUserName"), any other in
// a private keychain that goes with this object.
//
// Sessions: signed out -> signed in online (userId set) or offline (userId
// empty) -> signed out by logoutUser. ensureUserOnline turns an offline
// session into an online one.
//
// Also: the help-link table ("linkURLs.bin", refreshed from the statistics
// service), the dictionary key and vector ("k.bin", "iv.bin") and opening
// help links in the desktop's browser.
//
// Everything outside goes through seams given at construction, so that
// tests run the whole sign-in against the local test service with scripted
// windows and an in-memory keychain. Sign-in and sign-out are called on the
// main thread, one at a time; loginUserWithCredential may run on a worker
// thread (the sign-in dialog's credential step); the help-link table may be
// read from any thread.
class VUKOnlineService : public VUKOnlineSession, public VUKImageSetOnline {
public:
    // Fetches an address once, ignoring the answer (the sign-out page).
    using AddressFetcher = std::function<void(const QUrl &address)>;

    struct Dependencies {
        std::unique_ptr<VUKWOstrelWebService> server;
        std::unique_ptr<VUKWOstrelStatsWebService> statsServer;
        VUKReachability *reachability = nullptr; // lent
        VUKFKeychain *defaultKeychain = nullptr; // lent
        VUKUserDefaults *preferences = nullptr; // lent
        VUKSignInPresenter *presenter = nullptr; // lent; none: no windows (every window is cancelled)
        VUKExternalURLOpener *urlOpener = nullptr; // lent
        // Where "k.bin", "iv.bin" and "linkURLs.bin" are kept; empty: nowhere.
        QString applicationFolder;
        // The application's bundle identifier, the first half of serviceId().
        QString bundleIdentifier;
        // The folder whose "Userdictionary.cache" every stored-credential attempt deletes.
        QString cacheFolder;
        // None: a plain HTTP(S) fetch without credentials.
        AddressFetcher addressFetcher;
    };

    // The program makes one from the service addresses
    // (VUKServiceAddresses), the preferences, the desktop's keychain and
    // browser, with the sign-in's windows as its presenter and its feedback
    // store.
    explicit VUKOnlineService(Dependencies dependencies);
    ~VUKOnlineService() override;
    VUKOnlineService(const VUKOnlineService &) = delete;
    VUKOnlineService &operator=(const VUKOnlineService &) = delete;

    // The exit routine: drops the private keychain, forgets the session's
    // user and credential (no sign-out is sent) and invalidates both service
    // objects: calls of either still under way on worker threads end within
    // about a second (among them the question of resumeOnlineSession()), and
    // no further SOAP call is sent, so that none keeps the program's end
    // waiting or outlives the service objects.
    void shutdown();

    VUKWOstrelWebService &server() const { return *m_server; }
    VUKWOstrelStatsWebService &statsServer() const { return *m_statsServer; }
    VUKWOstrelWebService *keyingService() const override { return m_server.get(); }
    VUKWOstrelStatsWebService *statisticsService() const override { return m_statsServer.get(); }

    void setPresenter(VUKSignInPresenter *presenter) { m_presenter = presenter; }
    // Where isConnectedToInternet() asks (lent, never null); the one it
    // replaces is returned. Set on the main thread while no sign-in runs.
    VUKReachability *setReachability(VUKReachability *reachability);
    // Not owned; told credentialsChanged on the main thread.
    void setDelegate(VUKOnlineServiceDelegate *delegate) override { m_delegate = delegate; }
    // The signed-in user's review feedback (lent; none: no store): a kept
    // credential starts loading it, a sign-out forgets it.
    void setFeedbackStorage(VUKReviewFeedbackStorage *storage) { m_feedbackStorage = storage; }
    VUKOnlineServiceDelegate *delegate() const { return m_delegate; }

    bool isArbiter() const { return m_isArbiter; }
    bool isOffline() const override { return m_offline; }
    QString userId() const override;
    // The user name of the credential the keying service holds.
    QString userName() const override;
    // "<bundle identifier>: <keying service host>".
    QString serviceId() const;
    // The keychain holding the current credential; none when signed out.
    VUKFKeychain *keychain() const;
    // The error of the last sign-in attempt.
    VUKError error() const;

    // Whether the keying service's host can be reached; rewrites isOffline().
    bool isConnectedToInternet() override;
    // This build signs in.
    bool isSignInAvailable() const override { return true; }
    // The keying service's role of the user (0 none, 1 keyer, 2 reviewer); 0 when the call fails.
    std::int32_t userRoleWithId(const QString &userId, VUKError *error) override;

    // ---- Sign-in -----------------------------------------------------------

    // The whole sign-in: the help links refreshed (updateLinkURLs), then up
    // to three attempts, an alert between them. Ends
    // with 'clgi' when the user cancels, '!T&C' when the terms are declined,
    // 'tmla' after the third failure.
    bool loginUserWithError(VUKError *error = nullptr) override;
    // One attempt: the stored credential under the wait window, else the
    // sign-in dialog. Cancelling the wait window signs the stored credential
    // in offline at once, as when the service cannot be reached (its calls
    // under way are cancelled).
    void loginToApplication();
    // Whether cancelling the sign-in dialog now ends the program: true for
    // the sign-in of loginUserWithError (at start, after a sign-out), false
    // for the one ensureUserOnline runs within a session.
    bool cancellingSignInEndsProgram() const { return m_cancellingSignInEndsProgram; }
    // Why the credential the keyring held did not sign in, in the attempt
    // whose sign-in dialog shows now (the dialog says so); null when the
    // keyring held none.
    VUKError storedCredentialFailure() const;
    // Signs in with the credential, online or else offline, and keeps it;
    // the delegate hears credentialsChanged after it, whatever came of it.
    bool loginUserWithCredential(const VUKURLCredential &credential, VUKError *error = nullptr);
    bool onlineLoginWithCredential(const VUKURLCredential &credential, VUKError *error = nullptr);
    bool loginUserWithOfflineCredential(const VUKURLCredential &credential, VUKError *error = nullptr);
    bool acceptsTermsAndConditionsWithError(VUKError *error = nullptr);
    // Makes an offline session online with the stored credential of the
    // current user, else tells the user and runs another attempt. An attempt
    // that leaves the session offline as it was tells the delegate nothing.
    void ensureUserOnline() override;
    // A session signed in offline (a user, no user id) whose keychain holds
    // the user's credential asks, on a worker thread, whether the keying
    // service answers that credential again, with the online sign-in's calls
    // (GetUserGuid first); when they all answer, the session takes their
    // answers on the main thread at once, keeps the credential and tells its
    // delegate, as a sign-in does -- while `stillWanted` (none: always)
    // answers true. No window is shown and nothing changes when the service
    // still does not answer, or asks for its terms to be accepted. One
    // question at a time; main thread.
    void resumeOnlineSession(std::function<bool()> stillWanted = {}) override;
    // The question of resumeOnlineSession() has not been answered yet.
    bool isResumingOnlineSession() const { return m_resuming; }
    // Signs out: the keychain item and the signature go, the service is told,
    // and the sign-out address it names is fetched (http and https only,
    // without credentials). One sign-out request is pending at a time. The
    // feedback store forgets the user's feedback.
    void logoutUser() override;
    // Moves a credential kept in the preferences ("UserName", "Password")
    // into the keychain.
    void transferLegacyCredentialToKeychain(VUKFKeychain &keychain);
    // SHA-256 of user name and password together; empty without a password.
    static QByteArray loginSignature(const VUKURLCredential &credential);

    // ---- Dictionary key ----------------------------------------------------

    QByteArray symKey() const { return m_dictionaryKey.symKey(); }
    QByteArray initialVector() const { return m_dictionaryKey.initialVector(); }
    static QByteArray decryptBlock(
        QByteArray data, const QByteArray &key, const QByteArray &initVector, std::int64_t *status = nullptr)
    {
        return VUKDictionaryKey::decryptBlock(std::move(data), key, initVector, status);
    }

    // ---- Help links --------------------------------------------------------

    using LinkTable = QHash<QString, VUKWQuorvikLinkURL>;

    // The table, read from "linkURLs.bin" on first use.
    LinkTable wikiLinks();
    void setWikiLinks(const LinkTable &links);
    // "linkURLs.bin" in the application folder; empty without one.
    QString wikiLinksLocation() const;
    // None for a missing or unreadable file or one that holds no array.
    static std::optional<LinkTable> readWikiLinksFromURL(const QString &path);
    static bool writeWikiLinks(const LinkTable &links, const QString &path);
    // Merges the statistics service's links into the table (by name; links it
    // does not list are kept) and writes the file; no answer changes nothing.
    // Nothing is asked while the statistics service's host cannot be reached.
    // loginUserWithError() calls it first, under its wait window.
    void updateLinkURLs();
    // The link's address in the system language (en, de, fr, it, es, sv),
    // else in English; null for an unknown name.
    QString linkURLForString(const QString &linkName);
    static QString linkURLForLanguage(const VUKWQuorvikLinkURL &link, const QString &language);
    // Opens the link in the desktop's browser: 'onlr' is presented when
    // offline; an unknown name, a bad address or a failure beeps.
    bool launchLinkURLWithString(const QString &linkName) override;
    // The "WikiURLLive" address followed by the project name and "#" and the
    // document name (spaces as "_"); empty without the link.
    QString wikiURLForProjectName(const QString &projectName, const QString &docName, const QString &langCode) override;

private:
    // What the online sign-in's calls answered, to be applied to the session.
    struct SignInAnswers {
        QString userId;
        std::optional<std::int32_t> role;
        // Each empty when its call failed; none when not asked.
        std::optional<QByteArray> symKey;
        std::optional<QByteArray> initialVector;
        // Both were had: they are written to their files.
        bool keyComplete = false;
    };
    enum class TermsWindow { Shown, NotShown };
    // The main-thread half of resumeOnlineSession(): the offline session
    // takes the answers and is online with its credential.
    void resumeOnlineWithAnswers(const SignInAnswers &answers, const VUKURLCredential &credential);
    // loginUserWithCredential() without telling the delegate.
    bool signInWithCredential(const VUKURLCredential &credential, VUKError *error);
    // The default keychain's credentials of the service to sign in with, in
    // the order to try them (VUKStoredCredentialChooser).
    QList<VUKURLCredential> storedCredentials();
    VUKFKeychain &defaultKeychain() const { return *m_defaultKeychain; }
    void setKeychain(VUKFKeychain *keychain, std::unique_ptr<VUKFKeychain> owned);
    void setError(const VUKError &error);
    void setUserId(const QString &userId);
    // The online sign-in's calls after the credential is set: user id, role,
    // dictionary key and vector, terms, country, their answers applied to
    // the session. The first failure, or none.
    VUKError signInSteps();
    // The same calls, their answers kept in `answers`, touching nothing of
    // the session; any thread. Terms still to be accepted are asked for in
    // the terms window, or, without it, fail the sign-in ('!T&C').
    VUKError askSignInSteps(SignInAnswers &answers, TermsWindow terms);
    void applySignInAnswers(const SignInAnswers &answers);
    void keepCredential(const VUKURLCredential &credential);
    void storeSignature(const QByteArray &signature);
    void notifyDelegate();
    void fetchAddress(const QUrl &address);

    std::unique_ptr<VUKWOstrelWebService> m_server;
    std::unique_ptr<VUKWOstrelStatsWebService> m_statsServer;
    VUKReachability *m_reachability;
    VUKFKeychain *m_defaultKeychain;
    VUKUserDefaults *m_preferences;
    VUKSignInPresenter *m_presenter;
    VUKExternalURLOpener *m_urlOpener;
    QString m_applicationFolder;
    QString m_bundleIdentifier;
    QString m_cacheFolder;
    AddressFetcher m_addressFetcher;
    VUKOnlineServiceDelegate *m_delegate = nullptr;
    VUKReviewFeedbackStorage *m_feedbackStorage = nullptr;

    std::atomic<bool> m_isArbiter{false};
    std::atomic<bool> m_offline{true};
    std::shared_ptr<std::atomic<bool>> m_logoutPending = std::make_shared<std::atomic<bool>>(false);
    // Expires with this object, for work queued to the main thread.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
    mutable QMutex m_sessionMutex; // guards the four below
    QString m_userId;
    VUKError m_error;
    VUKError m_storedCredentialFailure;
    VUKFKeychain *m_keychain = nullptr;
    std::unique_ptr<VUKFKeychain> m_privateKeychain;
    // The state of the sign-in loop.
    bool m_refreshLinksFirst = false;
    // The user cancelled the wait window of the attempt under way (main
    // thread; read by the attempt's worker).
    std::atomic<bool> m_waitCancelled{false};
    bool m_loginResult = false;
    bool m_loginCanceled = false;
    bool m_cancellingSignInEndsProgram = true;
    // resumeOnlineSession() asks the service (main thread); the question's
    // own thread, which the destructor waits for.
    bool m_resuming = false;
    std::future<void> m_resumeQuestion;

    VUKDictionaryKey m_dictionaryKey;
    QMutex m_linksMutex;
    LinkTable m_wikiLinks;
};
