#include "VUKOnlineService.h"

#include "VUKApplicationError.h"
#include "VUKAsyncWork.h"
#include "VUKBundle.h"
#include "VUKExternalURLOpener.h"
#include "VUKFDefaultKeychain.h"
#include "VUKFKeychain.h"
#include "VUKFPreferences.h"
#include "VUKLoginSignature.h"
#include "VUKOnlineServiceDelegate.h"
#include "VUKPrivateFolder.h"
#include "VUKPropertyList.h"
#include "VUKReachability.h"
#include "VUKReviewFeedbackStorage.h"
#include "VUKSafeSave.h"
#include "VUKSignInPresenter.h"
#include "VUKStoredCredentialChooser.h"
#include "VUKUserDefaults.h"
#include "VUKWOstrelStatsWebService.h"
#include "VUKWOstrelWebService.h"
#include "VUKWTransportFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutexLocker>

#include <system_error>
#include <utility>

#include <curl/curl.h>

namespace {

Q_LOGGING_CATEGORY(lcOnlineService, "quorvik.online.service")

const QString LastLoginSignatureKey = QStringLiteral("LastLoginSignature");
// The user name of the last permanent credential kept.
const QString LastLoginUserNameKey = QStringLiteral("LastLoginUserName");
const QString LegacyUserNameKey = QStringLiteral("UserName");
const QString LegacyPasswordKey = QStringLiteral("Password");
const QString TermsLinkName = QStringLiteral("LinkTermConditions");
const QString WikiLinkName = QStringLiteral("WikiURLLive");
constexpr int MaximumAttempts = 3;
constexpr std::int32_t ArbiterRole = 2;

// The sign-out page: fetched once with a short time limit, over http or
// https only, without any credential, and its answer ignored.
void fetchWithoutCredentials(const QUrl &address)
{
    const QByteArray url = address.toEncoded();
    VUKAsyncWork::detach([url] {
        CURL *curl = curl_easy_init();
        if (!curl)
            return;
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(
            curl, CURLOPT_WRITEFUNCTION, +[](char *, size_t size, size_t count, void *) { return size * count; });
        curl_easy_perform(curl);
        curl_easy_cleanup(curl);
    });
}

bool isWebAddress(const QUrl &address)
{
    const QString scheme = address.scheme().toLower();
    return address.isValid() && !address.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

void VUKOnlineService::shutdown()
{
    setKeychain(nullptr, nullptr);
    // The session ends with the program (nothing is sent): its user and
    // credential are not kept in memory past the exit routine.
    setUserId(QString());
    m_server->setUserName(QString(), QString());
    m_server->invalidate();
    m_statsServer->invalidate();
}

VUKOnlineService::VUKOnlineService(Dependencies dependencies)
    : m_server(std::move(dependencies.server)),
      m_statsServer(std::move(dependencies.statsServer)),
      m_reachability(dependencies.reachability),
      m_defaultKeychain(dependencies.defaultKeychain),
      m_preferences(dependencies.preferences),
      m_presenter(dependencies.presenter),
      m_urlOpener(dependencies.urlOpener),
      m_applicationFolder(std::move(dependencies.applicationFolder)),
      m_bundleIdentifier(std::move(dependencies.bundleIdentifier)),
      m_cacheFolder(std::move(dependencies.cacheFolder)),
      m_addressFetcher(dependencies.addressFetcher ? std::move(dependencies.addressFetcher) : fetchWithoutCredentials),
      m_dictionaryKey(m_applicationFolder)
{
    Q_ASSERT(m_server && m_statsServer && m_reachability && m_defaultKeychain && m_preferences && m_urlOpener);
}

VUKOnlineService::~VUKOnlineService()
{
    // A question of resumeOnlineSession() still on its way uses the keying
    // service and the network's reachability: it ends first, within about a
    // second after shutdown() (its calls cancelled), else within the
    // transport's time limit.
    if (m_resumeQuestion.valid())
        m_resumeQuestion.wait();
}

VUKReachability *VUKOnlineService::setReachability(VUKReachability *reachability)
{
    Q_ASSERT(reachability);
    return std::exchange(m_reachability, reachability);
}

QString VUKOnlineService::userId() const
{
    QMutexLocker locker(&m_sessionMutex);
    return m_userId;
}

void VUKOnlineService::setUserId(const QString &userId)
{
    QMutexLocker locker(&m_sessionMutex);
    m_userId = userId;
}

VUKError VUKOnlineService::error() const
{
    QMutexLocker locker(&m_sessionMutex);
    return m_error;
}

void VUKOnlineService::setError(const VUKError &error)
{
    QMutexLocker locker(&m_sessionMutex);
    m_error = error;
}

VUKError VUKOnlineService::storedCredentialFailure() const
{
    QMutexLocker locker(&m_sessionMutex);
    return m_storedCredentialFailure;
}

VUKFKeychain *VUKOnlineService::keychain() const
{
    QMutexLocker locker(&m_sessionMutex);
    return m_keychain;
}

void VUKOnlineService::setKeychain(VUKFKeychain *keychain, std::unique_ptr<VUKFKeychain> owned)
{
    std::unique_ptr<VUKFKeychain> dropped;
    QMutexLocker locker(&m_sessionMutex);
    dropped = std::move(m_privateKeychain);
    m_privateKeychain = std::move(owned);
    m_keychain = keychain;
}

QString VUKOnlineService::userName() const
{
    return m_server->userName();
}

QString VUKOnlineService::serviceId() const
{
    return QStringLiteral("%1: %2").arg(m_bundleIdentifier, m_server->serviceURL().host());
}

std::int32_t VUKOnlineService::userRoleWithId(const QString &userId, VUKError *error)
{
    return m_server->userRoleWithId(userId, error);
}

bool VUKOnlineService::isConnectedToInternet()
{
    const bool connected = m_reachability->isHostReachable(m_server->serviceURL().host());
    m_offline = !connected;
    return connected;
}

QByteArray VUKOnlineService::loginSignature(const VUKURLCredential &credential)
{
    return VUKLoginSignature::of(credential);
}

// ---- Sign-in --------------------------------------------------------------

bool VUKOnlineService::loginUserWithError(VUKError *error)
{
    int attempts = 1;
    m_cancellingSignInEndsProgram = true;
    // The help links are refreshed under the first attempt's wait window, so
    // that a service that does not answer keeps no one waiting unseen.
    m_refreshLinksFirst = true;
    loginToApplication();
    while (!m_loginResult) {
        VUKError ending;
        const VUKError last = this->error();
        if (m_loginCanceled) {
            ending = VUKApplicationError::make(VUKApplicationError::LoginCancelled);
        } else if (last.is(VUKApplicationError::Domain, VUKApplicationError::TermsNotAccepted)) {
            // Declined terms end the sign-in at once, whatever the count.
            ending = last;
        } else if (attempts >= MaximumAttempts) {
            ending = VUKApplicationError::make(VUKApplicationError::TooManyLoginAttempts);
        }
        if (ending) {
            m_loginCanceled = true;
            VUKSetError(error, ending);
            return false;
        }
        QString title = VUKBundle::text(QStringLiteral("LoginFailed"));
        QString message = VUKBundle::text(QStringLiteral("LoginFailedMsg"));
        if (last && last.domain() == VUKApplicationError::Domain) {
            const VUKError shown = m_presenter ? m_presenter->willPresentError(last) : last;
            setError(shown);
            title = shown.localizedDescription();
            message = shown.localizedRecoverySuggestion();
        } else if (last) {
            message = VUKBundle::text(QStringLiteral("WsErr"));
            // What the transport found (an untrusted certificate, ...) is said too.
            if (const VUKError *transport = VUKWTransportFailure::urlError(last))
                message += QLatin1Char('\n') + transport->localizedDescription();
        }
        if (m_presenter)
            m_presenter->showAlert(title, message);
        ++attempts;
        loginToApplication();
    }
    VUKSetError(error, VUKError());
    return true;
}

void VUKOnlineService::loginToApplication()
{
    const auto storedCredentialPart = [this] {
        if (std::exchange(m_refreshLinksFirst, false) && !m_waitCancelled)
            updateLinkURLs();
        m_loginCanceled = false;
        m_loginResult = false;
        setError(VUKError());
        transferLegacyCredentialToKeychain(defaultKeychain());
        VUKError error;
        if (const QList<VUKURLCredential> candidates = storedCredentials(); !candidates.isEmpty()) {
            for (const VUKURLCredential &candidate : candidates) {
                m_loginResult = signInWithCredential(candidate, &error);
                if (m_loginResult || !VUKStoredCredentialChooser::triesNextAfter(error))
                    break;
            }
            setError(error);
            notifyDelegate();
        }
        QMutexLocker locker(&m_sessionMutex);
        m_storedCredentialFailure = error;
    };
    // Cancelling the wait goes on as a sign-in that found no service does:
    // the calls waited for end at once and the stored credential signs in
    // offline. Calls are sent again once the attempt's work has ended.
    const auto cancelWait = [this] {
        m_waitCancelled = true;
        m_server->cancelCalls();
        m_statsServer->cancelCalls();
    };
    if (m_presenter)
        m_presenter->runWithWaitWindow(VUKBundle::text(QStringLiteral("LoggingIn")), storedCredentialPart, cancelWait);
    else
        storedCredentialPart();
    m_refreshLinksFirst = false;
    if (m_waitCancelled.exchange(false)) {
        m_server->resumeCalls();
        m_statsServer->resumeCalls();
    }

    if (m_loginResult || error().is(VUKApplicationError::Domain, VUKApplicationError::TermsNotAccepted))
        return;
    if (!m_presenter) {
        m_loginCanceled = true;
        return;
    }
    const VUKSignInPresenter::DialogOutcome outcome = m_presenter->runSignInDialog(*this);
    m_loginCanceled = !outcome.finished;
    m_loginResult = outcome.loginSuccess;
    setError(outcome.error);
}

QList<VUKURLCredential> VUKOnlineService::storedCredentials()
{
    const auto found = defaultKeychain().credentialsForService(serviceId(), {});
    return VUKStoredCredentialChooser::candidates(
        found.value_or(QList<VUKURLCredential>()), m_preferences->stringForKey(LastLoginUserNameKey));
}

bool VUKOnlineService::loginUserWithCredential(const VUKURLCredential &credential, VUKError *error)
{
    const bool signedIn = signInWithCredential(credential, error);
    notifyDelegate();
    return signedIn;
}

bool VUKOnlineService::signInWithCredential(const VUKURLCredential &credential, VUKError *error)
{
    VUKError failure;
    if (onlineLoginWithCredential(credential, &failure))
        m_offline = false;
    if (failure.is(VUKApplicationError::Domain, VUKApplicationError::LoginNoConnection)) {
        // Offline only when this computer signed in before: the keychain holds an item of the service.
        const auto items
            = defaultKeychain().credentialsForService(serviceId(), [](const VUKURLCredential &, qsizetype, bool &stop) {
                  stop = true;
                  return false;
              });
        if (items) {
            failure = VUKError();
            if (loginUserWithOfflineCredential(credential, &failure))
                m_offline = true;
        }
    }
    if (failure) {
        m_server->setUserName(QString(), QString());
        VUKSetError(error, failure);
        return false;
    }
    keepCredential(credential);
    VUKSetError(error, VUKError());
    return true;
}

void VUKOnlineService::keepCredential(const VUKURLCredential &credential)
{
    const bool permanent = credential.persistence() == VUKURLCredential::Persistence::Permanent;
    // A permanent credential replaces the one the keyring holds, which stays
    // until the new one is stored: ended at any moment, the program leaves one
    // of the two remembered. Any other credential is not to be remembered.
    if (!permanent)
        defaultKeychain().removeCredentialsForService(serviceId());
    m_preferences->removeObjectForKey(LastLoginSignatureKey);
    m_preferences->removeObjectForKey(LastLoginUserNameKey);
    QByteArray signature;
    if (permanent) {
        setKeychain(&defaultKeychain(), nullptr);
        signature = loginSignature(credential);
    } else {
        // Neither path nor password: a unique temporary file whose password is made at random.
        std::unique_ptr<VUKFKeychain> privateKeychain = VUKFKeychain::keychainAtPath(QString(), QString());
        VUKFKeychain *raw = privateKeychain.get();
        setKeychain(raw, std::move(privateKeychain));
    }
    if (VUKFKeychain *kept = keychain(); kept && kept->setCredential(credential, serviceId())) {
        // Not the password: the name alone picks the user's item among
        // others of the service at the next start.
        if (permanent)
            m_preferences->setObject(LastLoginUserNameKey, credential.user());
        storeSignature(signature);
    } else {
        // Neither the earlier credential nor the refused one stays remembered.
        if (permanent)
            defaultKeychain().removeCredentialsForService(serviceId());
        storeSignature({});
    }
    // Starts loading the new user's review feedback.
    if (m_feedbackStorage)
        m_feedbackStorage->allFeedbacks();
}

void VUKOnlineService::storeSignature(const QByteArray &signature)
{
    // The signature allows guessing the password offline: only its owner
    // ever reads the file holding it.
    VUKLoginSignature::store(*m_preferences, signature);
}

void VUKOnlineService::notifyDelegate()
{
    // Queued: this object may be gone when the main thread comes to it.
    VUKAsyncWork::later(std::weak_ptr<int>(m_lifetime), [this] {
        if (m_delegate)
            m_delegate->credentialsChanged();
    });
}

bool VUKOnlineService::onlineLoginWithCredential(const VUKURLCredential &credential, VUKError *error)
{
    if (m_waitCancelled || !isConnectedToInternet()) {
        VUKSetError(error, VUKApplicationError::make(VUKApplicationError::LoginNoConnection));
        return false;
    }
    setUserId(QString());
    if (credential.hasPassword())
        m_server->setUserName(credential.user(), credential.password());
    VUKError failure = signInSteps();
    if (!failure) {
        VUKSetError(error, VUKError());
        return true;
    }
    // A service that cannot be reached (stopped, not answering, its name
    // unknown) is an outage like a network that is down: the sign-in may go
    // on offline with the stored credential. So may a sign-in whose wait the
    // user cancelled. The transport's error stays with it, for the log.
    if (VUKWTransportFailure::isServiceUnreachable(failure) || m_waitCancelled) {
        const VUKError *transport = VUKWTransportFailure::urlError(failure);
        qCWarning(lcOnlineService) << "the keying service cannot be reached:"
                                   << (transport ? transport->localizedDescription() : QString());
        setUserId(QString());
        VUKError noConnection = VUKApplicationError::make(VUKApplicationError::LoginNoConnection);
        noConnection.setUnderlyingError(failure);
        failure = noConnection;
    }
    VUKSetError(error, failure);
    return false;
}

VUKError VUKOnlineService::signInSteps()
{
    SignInAnswers answers;
    const VUKError failure = askSignInSteps(answers, TermsWindow::Shown);
    applySignInAnswers(answers);
    return failure;
}

VUKError VUKOnlineService::askSignInSteps(SignInAnswers &answers, TermsWindow terms)
{
    VUKError failure;
    const QString guid = m_server->userGuidWithError(&failure);
    if (failure)
        return failure;
    // An account the service does not name is no sign-in: the session
    // would act as an offline one (no statistics, votes or survey answers).
    if (guid.isEmpty())
        return VUKApplicationError::make(VUKApplicationError::LoginNoUserId);
    answers.userId = guid;

    const std::int32_t role = m_server->userRoleWithId(guid, &failure);
    if (failure)
        return failure;
    answers.role = role;

    // A failed call leaves its value empty.
    const QByteArray key = m_server->symKeyWithError(&failure);
    answers.symKey = failure ? QByteArray() : key;
    if (failure)
        return failure;
    const QByteArray vector = m_server->initialVectorWithError(&failure);
    answers.initialVector = failure ? QByteArray() : vector;
    if (failure)
        return failure;
    answers.keyComplete = true;

    if (terms == TermsWindow::NotShown) {
        // Terms still to be accepted need the user: the session stays as it
        // is until the user signs in.
        if (!m_server->isTCAcceptedWithError(&failure))
            return failure ? failure : VUKApplicationError::make(VUKApplicationError::TermsNotAccepted);
    } else if (!acceptsTermsAndConditionsWithError(&failure)) {
        return failure;
    }
    const QString country = m_server->countryCodeWithError(&failure);
    if (failure)
        return failure;
    m_server->setCountryCode(country.isEmpty() ? QStringLiteral("en") : country, &failure);
    return failure;
}

void VUKOnlineService::applySignInAnswers(const SignInAnswers &answers)
{
    if (!answers.userId.isEmpty())
        setUserId(answers.userId);
    if (answers.role)
        m_isArbiter = *answers.role == ArbiterRole;
    if (answers.symKey)
        m_dictionaryKey.setSymKey(*answers.symKey);
    if (answers.initialVector)
        m_dictionaryKey.setInitialVector(*answers.initialVector);
    if (answers.keyComplete)
        m_dictionaryKey.writeFiles();
}

bool VUKOnlineService::acceptsTermsAndConditionsWithError(VUKError *error)
{
    if (m_server->isTCAcceptedWithError(nullptr)) {
        VUKSetError(error, VUKError());
        return true;
    }
    const QString link = linkURLForString(TermsLinkName);
    const QList<VUKWLocalizedStrings> answers
        = m_statsServer
              ->localizedStringsWithLocalizedCode(
                  QStringLiteral("en"), QStringLiteral("Korzel Quorvik"), QStringLiteral("Signup Source"))
              .value_or(QList<VUKWLocalizedStrings>());
    VUKSignInPresenter::TermsOutcome outcome;
    VUKAsyncWork::onMainThreadAndWait([&] {
        if (m_presenter)
            outcome = m_presenter->runTermsWindow(link.isEmpty() ? QUrl() : QUrl(link), answers);
    });
    if (!outcome.accepted) {
        VUKSetError(error, VUKApplicationError::make(VUKApplicationError::TermsNotAccepted));
        return false;
    }
    VUKError failure;
    const qint64 answerId = outcome.decisionAnswer ? outcome.decisionAnswer->stringId() : 0;
    const QString answerText = outcome.decisionAnswer ? outcome.decisionAnswer->text() : QString();
    m_server->setTCAcceptedDate3(answerId, answerText, outcome.countryCode, &failure);
    VUKSetError(error, failure);
    return !failure;
}

bool VUKOnlineService::loginUserWithOfflineCredential(const VUKURLCredential &credential, VUKError *error)
{
    const QByteArray stored = m_preferences->dataForKey(LastLoginSignatureKey);
    if (!VUKLoginSignature::matches(credential, stored)) {
        VUKSetError(error, VUKApplicationError::make(VUKApplicationError::OfflineCredentialMismatch));
        return false;
    }
    // A signature of the earlier, unsalted form is taken this once and
    // replaced by one of the present form.
    if (VUKLoginSignature::needsReplacing(stored))
        storeSignature(VUKLoginSignature::of(credential));
    m_server->setUserName(credential.user(), credential.password());
    VUKSetError(error, VUKError());
    return true;
}

void VUKOnlineService::resumeOnlineSession(std::function<bool()> stillWanted)
{
    const QString user = m_server->userName();
    if (m_resuming || user.isEmpty() || !userId().isEmpty())
        return;
    VUKFKeychain *current = keychain();
    const auto found = current ? current->credentialsForService(serviceId(),
                           [&user](const VUKURLCredential &credential, qsizetype, bool &stop) {
                               stop = credential.hasPassword() && credential.user() == user;
                               return stop;
                           })
                               : std::nullopt;
    if (!found || found->isEmpty())
        return;
    const VUKURLCredential credential = found->first();
    m_resuming = true;
    // The question and the sign-in's calls that follow it may wait on the
    // network: they are asked off the main thread, with the credential the
    // session already holds, touching nothing of the session (the destructor
    // waits for them). Their answers are applied on the main thread at once,
    // so the session is never half signed in while the window is in use.
    const auto ask = [this, alive = std::weak_ptr<int>(m_lifetime), credential, stillWanted,
                         reachability = m_reachability, host = m_server->serviceURL().host()] {
        SignInAnswers answers;
        bool signedIn = false;
        if (reachability->isHostReachable(host)) {
            const VUKError failure = askSignInSteps(answers, TermsWindow::NotShown);
            signedIn = !failure;
            if (failure)
                qCInfo(lcOnlineService) << "the offline session stays offline:" << failure.localizedDescription();
        }
        VUKAsyncWork::later(alive, [this, signedIn, answers, credential, stillWanted] {
            m_resuming = false;
            if (signedIn && userId().isEmpty() && m_server->userName() == credential.user()
                && (!stillWanted || stillWanted()))
                resumeOnlineWithAnswers(answers, credential);
        });
    };
    try {
        m_resumeQuestion = std::async(std::launch::async, ask);
    } catch (const std::system_error &) {
        m_resuming = false; // no thread to be had: asked again next time
    }
}

void VUKOnlineService::resumeOnlineWithAnswers(const SignInAnswers &answers, const VUKURLCredential &credential)
{
    applySignInAnswers(answers);
    m_offline = false;
    keepCredential(credential);
    notifyDelegate();
}

void VUKOnlineService::ensureUserOnline()
{
    if (!userId().isEmpty())
        return;
    const QString user = m_server->userName();
    if (VUKFKeychain *current = keychain(); current && !user.isNull()) {
        const auto found = current->credentialsForService(
            serviceId(), [&user](const VUKURLCredential &credential, qsizetype, bool &stop) {
                stop = credential.hasPassword() && credential.user() == user;
                return stop;
            });
        if (found && !found->isEmpty()) {
            const bool signedIn = signInWithCredential(found->first(), nullptr);
            // A session that signed in offline again is the session it was:
            // nothing is told, so the window does not reload its list (and
            // try the set marked to submit once more, to fail as before).
            if (!signedIn || !userId().isEmpty())
                notifyDelegate();
            if (signedIn)
                return;
        }
    }
    if (m_presenter)
        m_presenter->showAlert(
            VUKBundle::text(QStringLiteral("LoginFailed")), VUKBundle::text(QStringLiteral("LoginFailedMsg")));
    // The session goes on when this sign-in is cancelled.
    m_cancellingSignInEndsProgram = false;
    loginToApplication();
    m_cancellingSignInEndsProgram = true;
}

void VUKOnlineService::logoutUser()
{
    defaultKeychain().removeCredentialsForService(serviceId());
    if (!m_logoutPending->exchange(true)) {
        // The request takes the access token now, before the credential is
        // cleared below. Its completion runs on another thread, maybe after
        // this object is gone: it holds only what it needs.
        m_server->logoutUserWithCompletion(
            [fetch = m_addressFetcher, pending = m_logoutPending](const QUrl &address, const VUKError &) {
                if (isWebAddress(address))
                    fetch(address);
                *pending = false;
            });
    }
    m_preferences->removeObjectForKey(LastLoginSignatureKey);
    m_preferences->removeObjectForKey(LastLoginUserNameKey);
    m_preferences->synchronize();
    setKeychain(nullptr, nullptr);
    setUserId(QString());
    m_server->setUserName(QString(), QString());
    if (m_feedbackStorage)
        m_feedbackStorage->invalidateFeedbacksCache();
}

void VUKOnlineService::transferLegacyCredentialToKeychain(VUKFKeychain &keychain)
{
    const QString user = m_preferences->stringForKey(LegacyUserNameKey);
    const QString password = m_preferences->stringForKey(LegacyPasswordKey);
    if (!user.isEmpty() && !password.isEmpty()) {
        const VUKURLCredential credential(user, password, VUKURLCredential::Persistence::Permanent);
        if (keychain.setCredential(credential, serviceId()))
            storeSignature(loginSignature(credential));
    }
    m_preferences->removeObjectForKey(LegacyUserNameKey);
    m_preferences->removeObjectForKey(LegacyPasswordKey);
    m_preferences->synchronize();
    if (!m_cacheFolder.isEmpty())
        QFile::remove(QDir(m_cacheFolder).filePath(QStringLiteral("Userdictionary.cache")));
}

// ---- Help links -------------------------------------------------------------

QString VUKOnlineService::wikiLinksLocation() const
{
    return m_applicationFolder.isEmpty() ? QString()
                                         : QDir(m_applicationFolder).filePath(QStringLiteral("linkURLs.bin"));
}

std::optional<VUKOnlineService::LinkTable> VUKOnlineService::readWikiLinksFromURL(const QString &path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return std::nullopt;
    const std::optional<QVariant> list = VUKPropertyList::fromFile(path);
    if (!list || list->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    LinkTable table;
    for (const QVariant &element : list->toList())
        if (const auto link = VUKWQuorvikLinkURL::linkWithPropertyList(element))
            table.insert(link->name(), *link);
    return table;
}

bool VUKOnlineService::writeWikiLinks(const LinkTable &links, const QString &path)
{
    const QString folder = QFileInfo(path).path();
    if (!QFileInfo::exists(folder)) {
        if (links.isEmpty())
            return true;
        if (!VUKPrivateFolder::make(folder))
            return false;
    }
    QVariantList list;
    for (const VUKWQuorvikLinkURL &link : links)
        list.append(link.propertyListRepresentation());
    const QByteArray data = VUKPropertyList::toData(list, VUKPropertyList::Format::Binary);
    return !data.isEmpty() && VUKSafeSave::write(path, data);
}

VUKOnlineService::LinkTable VUKOnlineService::wikiLinks()
{
    QMutexLocker locker(&m_linksMutex);
    if (m_wikiLinks.isEmpty())
        m_wikiLinks = readWikiLinksFromURL(wikiLinksLocation()).value_or(LinkTable());
    return m_wikiLinks;
}

void VUKOnlineService::setWikiLinks(const LinkTable &links)
{
    QMutexLocker locker(&m_linksMutex);
    m_wikiLinks = links;
}

void VUKOnlineService::updateLinkURLs()
{
    // Without a network the start does not wait on a request that cannot succeed.
    if (!m_reachability->isHostReachable(m_statsServer->serviceURL().host()))
        return;
    const std::optional<QList<VUKWQuorvikLinkURL>> fetched = m_statsServer->quorvikLinkURLs();
    if (!fetched)
        return;
    LinkTable table = wikiLinks();
    for (const VUKWQuorvikLinkURL &link : *fetched)
        if (!link.name().isEmpty())
            table.insert(link.name(), link);
    if (const QString location = wikiLinksLocation(); !location.isEmpty())
        writeWikiLinks(table, location);
    setWikiLinks(table);
}

QString VUKOnlineService::linkURLForLanguage(const VUKWQuorvikLinkURL &link, const QString &language)
{
    const std::pair<const char *, QString> choices[] = {
        {"en", link.linkURLEnglish()},
        {"de", link.linkURLGerman()},
        {"fr", link.linkURLFrench()},
        {"it", link.linkURLItalian()},
        {"es", link.linkURLSpanish()},
        {"sv", link.linkURLSwedish()},
    };
    for (const auto &[code, address] : choices)
        if (language.compare(QLatin1String(code), Qt::CaseInsensitive) == 0)
            return address.isEmpty() ? link.linkURLEnglish() : address;
    return link.linkURLEnglish();
}

QString VUKOnlineService::linkURLForString(const QString &linkName)
{
    const LinkTable table = wikiLinks();
    const auto found = table.constFind(linkName);
    if (found == table.cend())
        return QString();
    return linkURLForLanguage(*found, VUKFPreferences::systemLanguage());
}

bool VUKOnlineService::launchLinkURLWithString(const QString &linkName)
{
    if (!isConnectedToInternet()) {
        if (m_presenter)
            m_presenter->presentError(VUKApplicationError::make(VUKApplicationError::LinkNeedsInternet));
        return false;
    }
    const QString address = linkURLForString(linkName);
    const QUrl url(address, QUrl::StrictMode);
    if (address.isEmpty() || !url.isValid() || !m_urlOpener->openURL(url)) {
        if (m_presenter)
            m_presenter->beep();
        return false;
    }
    return true;
}

QString VUKOnlineService::wikiURLForProjectName(
    const QString &projectName, const QString &docName, const QString &langCode)
{
    Q_UNUSED(langCode);
    QString address = linkURLForString(WikiLinkName);
    if (address.isEmpty())
        return QString(QLatin1String(""));
    if (!projectName.isNull())
        address += QString(projectName).replace(QLatin1Char(' '), QLatin1Char('_'));
    if (!docName.isEmpty())
        address += QStringLiteral("#%1").arg(QString(docName).replace(QLatin1Char(' '), QLatin1Char('_')));
    return address;
}
