#include "VUKApplicationError.h"
#include "VUKBundle.h"
#include "VUKErrorPresentationAdditions.h"
#include "VUKFDefaultKeychain.h"
#include "VUKFKeychain.h"
#include "VUKLoginSignature.h"
#include "VUKMemoryKeychainStore.h"
#include "VUKOnlineService.h"
#include "VUKOnlineServiceDelegate.h"
#include "VUKReachability.h"
#include "VUKRecordingURLOpener.h"
#include "VUKSignInPresenter.h"
#include "VUKTestEnvironment.h"
#include "VUKTestEvents.h"
#include "VUKTestFiles.h"
#include "VUKTestService.h"
#include "VUKUserDefaults.h"
#include "VUKWOstrelStatsWebService.h"
#include "VUKWOstrelStatsWebServiceImpl.h"
#include "VUKWOstrelWebService.h"
#include "VUKWOstrelWebServiceImpl.h"
#include "VUKWURLErrorDomain.h"
#include "VUKWebServicesError.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QMutex>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace {

const QString BundleId = QStringLiteral("org.quorvik.Quorvik");
const QString Guid = QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c3301");
using Persistence = VUKURLCredential::Persistence;

// Posts the stand-in's sign-in form as `user` would, and answers the
// authorization code of the redirect (empty when there is none).
QString codeFromForm(const VUKWAuthorizationForm &form, const QString &user)
{
    const QUrlQuery query(form.url());
    QUrl post = form.url();
    post.setQuery(QString());
    QUrlQuery fields;
    fields.addQueryItem("user", user);
    fields.addQueryItem("state", query.queryItemValue("state", QUrl::FullyDecoded));
    fields.addQueryItem("redirect_uri", query.queryItemValue("redirect_uri", QUrl::FullyDecoded));
    const QByteArray body = fields.query(QUrl::FullyEncoded).toUtf8();
    const QByteArray address = post.toEncoded();

    CURL *curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char *, size_t size, size_t count, void *) { return size * count; });
    QString code;
    if (curl_easy_perform(curl) == CURLE_OK) {
        char *location = nullptr;
        curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location);
        if (location) {
            const QUrl redirect(QString::fromUtf8(location));
            if (form.acceptsRedirect(redirect))
                code = QUrlQuery(redirect).queryItemValue("code", QUrl::FullyDecoded);
        }
    }
    curl_easy_cleanup(curl);
    return code;
}

// The windows of the sign-in, scripted.
class ScriptedPresenter : public VUKSignInPresenter {
public:
    enum class Dialog { SignInThroughForm, Cancel, Fail };
    Dialog dialog = Dialog::Cancel;
    // The error a failing dialog ends with.
    VUKError dialogError;
    bool acceptTerms = true;

    int dialogs = 0;
    int termsWindows = 0;
    bool termsOnMainThread = true;
    QStringList waitTitles;
    QList<std::pair<QString, QString>> alerts;
    QList<VUKError> presented;
    // What each dialog heard of the keyring's credential.
    QList<VUKError> storedCredentialFailures;
    int beeps = 0;

    void runWithWaitWindow(
        const QString &title, const std::function<void()> &work, const std::function<void()> &) override
    {
        waitTitles.append(title);
        runServingEvents(work);
    }

    DialogOutcome runSignInDialog(VUKOnlineService &service) override
    {
        ++dialogs;
        storedCredentialFailures.append(service.storedCredentialFailure());
        DialogOutcome outcome;
        switch (dialog) {
        case Dialog::Cancel: return outcome;
        case Dialog::Fail:
            outcome.finished = true;
            outcome.error = dialogError;
            return outcome;
        case Dialog::SignInThroughForm: break;
        }
        outcome.finished = true;
        std::promise<std::optional<VUKWAuthorizationForm>> formPromise;
        service.server().fetchAuthorizationFormURLWithCompletion(
            [&](const std::optional<VUKWAuthorizationForm> &form, const VUKError &) { formPromise.set_value(form); });
        const auto form = formPromise.get_future().get();
        if (!form)
            return outcome;
        const QString code = codeFromForm(*form, QStringLiteral("tester"));
        std::promise<std::optional<VUKURLCredential>> credentialPromise;
        service.server().fetchUserCredentialUsingAuthorizationCode(
            code, [&](const std::optional<VUKURLCredential> &credential, const VUKError &) {
                credentialPromise.set_value(credential);
            });
        const auto credential = credentialPromise.get_future().get();
        if (!credential)
            return outcome;
        // The dialog keeps what the form gave as a permanent credential.
        const VUKURLCredential permanent(credential->user(), credential->password(), Persistence::Permanent);
        runServingEvents([&] { outcome.loginSuccess = service.loginUserWithCredential(permanent, &outcome.error); });
        return outcome;
    }

    TermsOutcome runTermsWindow(const QUrl &, const QList<VUKWLocalizedStrings> &answers) override
    {
        ++termsWindows;
        termsOnMainThread = termsOnMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        TermsOutcome outcome;
        outcome.accepted = acceptTerms;
        outcome.countryCode = QStringLiteral("SE");
        outcome.decisionAnswer
            = answers.isEmpty() ? VUKWLocalizedStrings(7, "signup.other", "A friend") : answers.first();
        return outcome;
    }

    void showAlert(const QString &title, const QString &message) override { alerts.append({title, message}); }
    // As the program's windows do: the texts of the "Alerts" table.
    VUKError willPresentError(const VUKError &error) override
    {
        return VUKErrorPresentationAdditions::presentationError(VUKBundle::mainBundle(), error, "Alerts");
    }
    void presentError(const VUKError &error) override { presented.append(error); }
    void beep() override { ++beeps; }
};

class CountingDelegate : public VUKOnlineServiceDelegate {
public:
    int changes = 0;
    void credentialsChanged() override { ++changes; }
};

// Memory items that count the times a service holding items lost them all.
class EmptyingCountingStore : public VUKMemoryKeychainStore {
public:
    std::atomic<int> emptied{0};
    void removeItemsForService(const QString &service) override
    {
        const auto held = itemsForService(service);
        if (held && !held->isEmpty())
            ++emptied;
        VUKMemoryKeychainStore::removeItemsForService(service);
    }
};

class VUKOnlineServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        QString problem;
        m_service = VUKTestService::start(&problem);
        ASSERT_TRUE(m_service) << problem.toStdString();
        m_preferences = std::make_unique<VUKUserDefaults>(home("preferences.ini"));
        auto store = std::make_unique<VUKMemoryKeychainStore>();
        m_store = store.get();
        // The default keychain's kind over memory: its credentials come back permanent.
        m_keychain = std::make_unique<VUKFDefaultKeychain>(std::move(store));
    }

    void TearDown() override
    {
        if (m_service) {
            EXPECT_TRUE(m_service->violations().isEmpty()) << m_service->violations().join("\n").toStdString();
        }
    }

    QString home(const QString &name) const { return QDir(VUKTestEnvironment::homePath()).filePath(name); }
    QString applicationFolder() const { return home("Application Support/Quorvik"); }

    // `timeoutMilliseconds`: the service objects' idle timeout (0: their own).
    std::unique_ptr<VUKOnlineService> makeOnline(const QString &keyingURL = {}, std::int64_t timeoutMilliseconds = 0)
    {
        VUKOnlineService::Dependencies d;
        auto server = std::make_unique<VUKWOstrelWebServiceImpl>(
            QUrl(keyingURL.isEmpty() ? m_service->keyingServiceUrl() : keyingURL));
        if (timeoutMilliseconds > 0)
            server->setTimeoutMilliseconds(timeoutMilliseconds);
        d.server = std::move(server);
        auto statsServer = std::make_unique<VUKWOstrelStatsWebServiceImpl>(QUrl(m_service->statisticsServiceUrl()));
        if (timeoutMilliseconds > 0)
            statsServer->setTimeoutMilliseconds(timeoutMilliseconds);
        d.statsServer = std::move(statsServer);
        d.reachability = &m_reachability;
        d.defaultKeychain = m_keychain.get();
        d.preferences = m_preferences.get();
        d.presenter = &m_presenter;
        d.urlOpener = &m_opener;
        d.applicationFolder = applicationFolder();
        d.bundleIdentifier = BundleId;
        d.cacheFolder = home("cache");
        d.addressFetcher = m_addressFetcher;
        auto online = std::make_unique<VUKOnlineService>(std::move(d));
        online->setDelegate(&m_delegate);
        return online;
    }

    // The operations and JSON calls the service received, in order.
    QStringList calls() { return m_service->calls(); }

    QList<VUKFKeychainStore::Item> items() const { return m_store->items(); }

    void storeCredential(const QString &host, const QString &user, const QString &password)
    {
        ASSERT_TRUE(m_keychain->setCredential(
            VUKURLCredential(user, password, Persistence::Permanent), BundleId + ": " + host));
    }

    // A session signed in offline with the kept credential while the
    // service is stopped (its host answers, `network` says so).
    // `timeoutMilliseconds` as makeOnline() takes it.
    void startOfflineWhileTheServiceIsStopped(
        VUKReachability &network, std::unique_ptr<VUKOnlineService> &online, std::int64_t timeoutMilliseconds = 1000)
    {
        storeCredential("127.0.0.1", "tester", "test-token");
        m_preferences->setObject("LastLoginSignature",
            VUKLoginSignature::of(VUKURLCredential("tester", "test-token", Persistence::Permanent)));
        ASSERT_TRUE(m_service->setListening(false));
        online = makeOnline({}, timeoutMilliseconds);
        online->setReachability(&network);
        ASSERT_TRUE(online->loginUserWithError());
    }

    std::unique_ptr<VUKTestService> m_service;
    std::unique_ptr<VUKUserDefaults> m_preferences;
    VUKMemoryKeychainStore *m_store = nullptr;
    std::unique_ptr<VUKFKeychain> m_keychain;
    VUKHostReachability m_reachability{std::chrono::seconds(2)};
    ScriptedPresenter m_presenter;
    VUKRecordingURLOpener m_opener;
    CountingDelegate m_delegate;
    // What fetches the address a sign-out answers with (empty: the program's own).
    VUKOnlineService::AddressFetcher m_addressFetcher;
};

// The help links are refreshed first.
const QStringList FirstSignInCalls{"GetQuorvikLinkURLs", "GET /api/oauthurl", "POST /oauth/authorize",
    "POST /api/exchangeocode", "GetUserGuid", "GetUserRole", "GetSymKey", "GetInitVector", "TCAccepted",
    "GetLocalizedStrings", "SetTCAcceptedDate3", "GetCountryCode", "SetCountryCode"};

TEST_F(VUKOnlineServiceTest, AFirstSignInGoesThroughTheFormAndTheTermsAndKeepsTheCredential)
{
    m_presenter.dialog = ScriptedPresenter::Dialog::SignInThroughForm;
    ASSERT_TRUE(
        m_service->script({{"behaviour", "result"}, {"operation", "TCAccepted"}, {"times", 1}, {"content", "false"}}));
    auto online = makeOnline();

    VUKError error;
    EXPECT_TRUE(online->loginUserWithError(&error));
    EXPECT_FALSE(error) << error.localizedDescription().toStdString();

    EXPECT_EQ(calls(), FirstSignInCalls);
    EXPECT_EQ(m_presenter.dialogs, 1);
    EXPECT_EQ(m_presenter.termsWindows, 1);
    EXPECT_TRUE(m_presenter.termsOnMainThread);
    EXPECT_TRUE(m_presenter.alerts.isEmpty());
    EXPECT_EQ(online->userId(), Guid);
    EXPECT_EQ(online->userName(), "tester");
    EXPECT_FALSE(online->isOffline());
    EXPECT_FALSE(online->isArbiter());
    EXPECT_EQ(online->keychain(), m_keychain.get());

    const QString serviceId = BundleId + ": 127.0.0.1";
    EXPECT_EQ(online->serviceId(), serviceId);
    ASSERT_EQ(items().size(), 1);
    EXPECT_EQ(items().first().service, serviceId);
    EXPECT_EQ(items().first().account, "tester");
    EXPECT_EQ(items().first().secret, QByteArray("test-token"));
    EXPECT_TRUE(VUKLoginSignature::matches(VUKURLCredential("tester", "test-token", Persistence::Permanent),
        m_preferences->dataForKey("LastLoginSignature")));
    const QFileDevice::Permissions others
        = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    EXPECT_EQ(QFile(home("preferences.ini")).permissions() & others, QFileDevice::Permissions());

    QByteArray key, vector;
    for (char i = 0; i < 16; ++i) {
        key.append(i);
        vector.append(char(16 + i));
    }
    EXPECT_EQ(VUKTestFiles::contentsOf(QDir(applicationFolder()).filePath("k.bin")), key);
    EXPECT_EQ(VUKTestFiles::contentsOf(QDir(applicationFolder()).filePath("iv.bin")), vector);
    EXPECT_EQ(online->symKey(), key);

    QCoreApplication::processEvents();
    EXPECT_EQ(m_delegate.changes, 1);
}

TEST_F(VUKOnlineServiceTest, TheNextStartUsesTheStoredCredential)
{
    storeCredential("127.0.0.1", "tester", "test-token");
    auto online = makeOnline();
    EXPECT_TRUE(online->loginUserWithError());
    EXPECT_EQ(m_presenter.dialogs, 0);
    EXPECT_EQ(m_presenter.termsWindows, 0);
    EXPECT_EQ(m_presenter.waitTitles.size(), 1);
    EXPECT_EQ(calls(),
        (QStringList{"GetQuorvikLinkURLs", "GetUserGuid", "GetUserRole", "GetSymKey", "GetInitVector", "TCAccepted",
            "GetCountryCode", "SetCountryCode"}));
    EXPECT_EQ(online->userId(), Guid);
}

TEST_F(VUKOnlineServiceTest, AStoredCredentialTheServiceRefusesFallsBackToTheDialog)
{
    storeCredential("127.0.0.1", "tester", "expired-token");
    m_presenter.dialog = ScriptedPresenter::Dialog::SignInThroughForm;
    auto online = makeOnline();
    EXPECT_TRUE(online->loginUserWithError());
    EXPECT_EQ(m_presenter.dialogs, 1);
    ASSERT_EQ(items().size(), 1);
    EXPECT_EQ(items().first().secret, QByteArray("test-token"));
}

// The dialog hears why it is shown: the keyring's credential that the
// service refused; nothing when the keyring held none.
TEST_F(VUKOnlineServiceTest, TheDialogHearsThatTheServiceRefusedTheStoredCredential)
{
    m_presenter.dialog = ScriptedPresenter::Dialog::SignInThroughForm;
    storeCredential("127.0.0.1", "tester", "expired-token");
    EXPECT_TRUE(makeOnline()->loginUserWithError());
    ASSERT_EQ(m_presenter.storedCredentialFailures.size(), 1);
    // The service answers a token it does not know with 401.
    EXPECT_TRUE(
        m_presenter.storedCredentialFailures.first().is(VUKWebServicesErrorDomain, VUKWebServicesErrorUnauthorized))
        << "the dialog heard nothing of the refused credential";

    // A keyring without the service's credential: nothing was refused.
    m_keychain->removeCredentialsForService(BundleId + ": 127.0.0.1");
    EXPECT_TRUE(makeOnline()->loginUserWithError());
    ASSERT_EQ(m_presenter.storedCredentialFailures.size(), 2);
    EXPECT_FALSE(m_presenter.storedCredentialFailures.last()) << "a first sign-in heard of a refusal";
}

// The keyring is shared: beside the program's item lie items of another
// account, an older copy, a password manager's. The start signs in without
// the dialog with the user's valid item wherever it lies.
TEST_F(VUKOnlineServiceTest, AStartSignsInWithTheUsersValidItemAmongOthersOfTheService)
{
    ASSERT_TRUE(m_service->setAccounts(QJsonObject{{"tester", "test-token"}, {"other", "other-token"}}));
    const QString serviceId = BundleId + ": 127.0.0.1";
    using Item = VUKFKeychainStore::Item;
    struct Case {
        const char *fault;
        QList<Item> items;
        QString lastUser; // the account of the program's last sign-in; null: none
        QString signedIn;
    };
    const Case cases[] = {
        {"an item with an empty password was taken",
            {Item{serviceId, "tester", QByteArray("")}, Item{serviceId, "tester", QByteArray("test-token")}}, {},
            "tester"},
        {"another account's item was taken",
            {Item{serviceId, "other", QByteArray("other-token")}, Item{serviceId, "tester", QByteArray("test-token")}},
            "tester", "tester"},
        {"the dialog came before the keyring's other item",
            {Item{serviceId, "tester", QByteArray("expired-token")},
                Item{serviceId, "other", QByteArray("other-token")}},
            "tester", "other"},
    };
    for (const Case &c : cases) {
        m_store->removeItemsForService(serviceId);
        for (const Item &item : c.items)
            m_store->addItem(item);
        if (c.lastUser.isNull())
            m_preferences->removeObjectForKey("LastLoginUserName");
        else
            m_preferences->setObject("LastLoginUserName", c.lastUser);
        m_presenter.dialogs = 0;

        auto online = makeOnline();
        EXPECT_TRUE(online->loginUserWithError()) << c.fault;
        EXPECT_EQ(m_presenter.dialogs, 0) << c.fault;
        EXPECT_EQ(online->userName(), c.signedIn) << c.fault;
        // What signed in is the one item kept, and the account the next start prefers.
        const QList<VUKFKeychainStore::Item> kept = items();
        EXPECT_EQ(kept.size(), 1) << c.fault;
        EXPECT_EQ(kept.isEmpty() ? QString() : kept.first().account, c.signedIn) << c.fault;
        EXPECT_EQ(m_preferences->stringForKey("LastLoginUserName"), c.signedIn) << c.fault;
    }
}

// Only the service's refusal of the user's credential moves the start on to
// another account's item. A failure of the service would meet that item too:
// the start asks the user, as with one item, and the keyring stays as it was.
TEST_F(VUKOnlineServiceTest, AStartTriesAnotherAccountOnlyWhenTheServiceRefusedTheUsersItem)
{
    const QString serviceId = BundleId + ": 127.0.0.1";
    using Item = VUKFKeychainStore::Item;
    const auto described = [](const QList<Item> &held) {
        QStringList text;
        for (const Item &item : held)
            text.append(item.account + u'/' + QString::fromUtf8(item.secret.value_or("(unreadable)")));
        return text.join(", ").toStdString();
    };
    struct Case {
        const char *fault;
        QByteArray demoToken; // demo's item in the keyring
        QJsonObject script; // none: the service answers as usual
        QString signedIn; // null: nobody, the Sign In window is asked for
        QStringList keyring;
    };
    const Case cases[] = {
        {"a server fault on GetUserGuid signed in as another account", "demo-token",
            {{"behaviour", "fault"}, {"operation", "GetUserGuid"}, {"times", 1}}, {},
            {"demo/demo-token", "other/other-token"}},
        {"a server fault on GetUserRole after the service accepted the user signed in as another account", "demo-token",
            {{"behaviour", "fault"}, {"operation", "GetUserRole"}, {"times", 1}}, {},
            {"demo/demo-token", "other/other-token"}},
        {"a refused item did not make way for the next one", "expired-token", {}, "other", {"other/other-token"}},
        {"a refusal after the user's id did not make way for the next one", "demo-token",
            {{"behaviour", "unauthorized"}, {"operation", "GetUserRole"}, {"times", 1}}, "other",
            {"other/other-token"}},
    };
    for (const Case &c : cases) {
        m_service->reset();
        ASSERT_TRUE(m_service->setAccounts(QJsonObject{{"demo", "demo-token"}, {"other", "other-token"}}));
        if (!c.script.isEmpty()) {
            ASSERT_TRUE(m_service->script(c.script)) << c.fault;
        }
        m_store->removeItemsForService(serviceId);
        m_store->addItem(Item{serviceId, "demo", c.demoToken});
        m_store->addItem(Item{serviceId, "other", QByteArray("other-token")});
        m_preferences->setObject("LastLoginUserName", "demo");
        m_presenter.dialogs = 0;

        auto online = makeOnline();
        EXPECT_EQ(online->loginUserWithError(), !c.signedIn.isNull()) << c.fault;
        EXPECT_EQ(m_presenter.dialogs, c.signedIn.isNull() ? 1 : 0) << c.fault;
        EXPECT_EQ(online->userName().toStdString(), c.signedIn.toStdString()) << c.fault;
        EXPECT_EQ(described(items()), c.keyring.join(", ").toStdString()) << c.fault;
        const QString preferred = c.signedIn.isNull() ? QStringLiteral("demo") : c.signedIn;
        EXPECT_EQ(m_preferences->stringForKey("LastLoginUserName").toStdString(), preferred.toStdString()) << c.fault;
    }
}

TEST_F(VUKOnlineServiceTest, AnOfflineStartChecksTheStoredSignature)
{
    const QString offlineURL = QStringLiteral("http://keying.example.invalid/ws/Ostrel");
    storeCredential("keying.example.invalid", "tester", "test-token");
    m_preferences->setObject(
        "LastLoginSignature", VUKLoginSignature::of(VUKURLCredential("tester", "test-token", Persistence::Permanent)));

    auto online = makeOnline(offlineURL);
    EXPECT_TRUE(online->loginUserWithError());
    EXPECT_TRUE(online->isOffline());
    EXPECT_TRUE(online->userId().isEmpty());
    EXPECT_EQ(online->userName(), "tester");
    EXPECT_EQ(m_presenter.dialogs, 0);
    EXPECT_EQ(calls(), QStringList{"GetQuorvikLinkURLs"}) << "the keying service was asked";

    // The password in the keychain changed since the signature was kept.
    VUKError error;
    auto again = makeOnline(offlineURL);
    EXPECT_FALSE(
        again->loginUserWithCredential(VUKURLCredential("tester", "changed-token", Persistence::Permanent), &error));
    EXPECT_TRUE(error.is(VUKApplicationError::Domain, VUKApplicationError::OfflineCredentialMismatch));
    EXPECT_TRUE(again->userName().isNull());
}

// An offline start with a signature of the earlier form (an unsalted
// SHA-256 of user name and password): accepted once, and replaced by a
// salted one at once.
TEST_F(VUKOnlineServiceTest, AnUnsaltedSignatureIsAcceptedOnceAndReplaced)
{
    const QString offlineURL = QStringLiteral("http://keying.example.invalid/ws/Ostrel");
    storeCredential("keying.example.invalid", "tester", "test-token");
    const QByteArray unsalted = QCryptographicHash::hash("testertest-token", QCryptographicHash::Sha256);
    m_preferences->setObject("LastLoginSignature", unsalted);

    auto online = makeOnline(offlineURL);
    EXPECT_TRUE(online->loginUserWithError());
    EXPECT_TRUE(online->isOffline());
    EXPECT_EQ(online->userName(), "tester");
    const QByteArray replaced = m_preferences->dataForKey("LastLoginSignature");
    EXPECT_NE(replaced, unsalted);
    EXPECT_FALSE(VUKLoginSignature::needsReplacing(replaced));
    EXPECT_TRUE(VUKLoginSignature::matches(VUKURLCredential("tester", "test-token", Persistence::Permanent), replaced));
    EXPECT_FALSE(
        VUKLoginSignature::matches(VUKURLCredential("tester", "other-token", Persistence::Permanent), replaced));
}

TEST_F(VUKOnlineServiceTest, AFirstStartWithoutNetworkEndsInTheDialog)
{
    auto online = makeOnline("http://keying.example.invalid/ws/Ostrel");
    VUKError error;
    EXPECT_FALSE(
        online->loginUserWithCredential(VUKURLCredential("tester", "test-token", Persistence::Permanent), &error));
    EXPECT_TRUE(error.is(VUKApplicationError::Domain, VUKApplicationError::LoginNoConnection));
    EXPECT_TRUE(items().isEmpty());
}

// Every host is reachable as far as the network can tell.
class ReachableNetwork : public VUKReachability {
public:
    std::optional<std::uint32_t> flagsForHost(const QString &) override { return Reachable; }
};

// The network is up but the keying service cannot be reached: a start with
// a stored credential goes on offline against the kept signature, exactly as
// when the host is unreachable, and no window asks anything.
TEST_F(VUKOnlineServiceTest, AStartWhileTheServiceCannotBeReachedGoesOnOffline)
{
    ReachableNetwork network;
    const struct {
        const char *outage;
        QString keyingURL; // empty: the test service's
        std::function<void()> arrange;
    } cases[] = {
        {"the service stopped (its port closed)", {}, [this] { ASSERT_TRUE(m_service->setListening(false)); }},
        {"a stalled reply", {},
            [this] {
                ASSERT_TRUE(m_service->script({{"behaviour", "stall"}, {"operation", "*"}, {"times", -1}}));
            }},
        {"a name that does not resolve", "https://keying.quorvik.invalid/ws/Ostrel", [] {}},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.outage);
        const QString url = row.keyingURL.isEmpty() ? m_service->keyingServiceUrl() : row.keyingURL;
        storeCredential(QUrl(url).host(), "tester", "test-token");
        m_preferences->setObject("LastLoginSignature",
            VUKLoginSignature::of(VUKURLCredential("tester", "test-token", Persistence::Permanent)));
        row.arrange();
        auto online = makeOnline(url, 1000);
        online->setReachability(&network);
        const int dialogs = m_presenter.dialogs;

        VUKError error;
        EXPECT_TRUE(online->loginUserWithError(&error)) << error.localizedDescription().toStdString();
        EXPECT_TRUE(online->isOffline());
        EXPECT_TRUE(online->userId().isEmpty());
        EXPECT_EQ(online->userName(), "tester");
        EXPECT_EQ(m_presenter.dialogs, dialogs);
        EXPECT_TRUE(m_presenter.alerts.isEmpty());
        const auto kept = m_keychain->credentialsForService(online->serviceId(), {});
        EXPECT_TRUE(kept && kept->size() == 1) << "the credential stays kept";

        ASSERT_TRUE(m_service->setListening(true));
        m_service->reset();
    }
}

// A session that started offline while the service was stopped goes online
// by itself once the service answers again: quietly, without a window, and
// its delegate (the main window's welcome) hears of it. While the service
// still does not answer, the session stays offline as it was.
TEST_F(VUKOnlineServiceTest, AnOfflineSessionGoesOnlineOnceTheServiceAnswersAgain)
{
    ReachableNetwork network;
    std::unique_ptr<VUKOnlineService> online;
    ASSERT_NO_FATAL_FAILURE(startOfflineWhileTheServiceIsStopped(network, online));
    ASSERT_TRUE(online->userId().isEmpty());
    const int dialogs = m_presenter.dialogs;
    serveEventsUntil([this] { return m_delegate.changes > 0; });
    const int told = m_delegate.changes;

    // Still stopped: nothing changes, nothing is asked.
    online->resumeOnlineSession();
    EXPECT_TRUE(serveEventsUntil([&online] { return !online->isResumingOnlineSession(); }));
    EXPECT_TRUE(online->userId().isEmpty());
    EXPECT_EQ(online->userName(), "tester") << "the offline session lost its user";
    EXPECT_EQ(m_delegate.changes, told);

    // Back: the session signs in with its credential and says so.
    ASSERT_TRUE(m_service->setListening(true));
    online->resumeOnlineSession();
    EXPECT_TRUE(serveEventsUntil([&] { return !online->userId().isEmpty() && m_delegate.changes > told; }))
        << "the session stayed offline with the service back";
    EXPECT_EQ(online->userId(), Guid);
    EXPECT_FALSE(online->isOffline());
    EXPECT_EQ(m_presenter.dialogs, dialogs);
    EXPECT_TRUE(m_presenter.alerts.isEmpty());
    // Online now: a further call asks nothing more.
    const qsizetype asked = calls().size();
    online->resumeOnlineSession();
    EXPECT_FALSE(online->isResumingOnlineSession());
    EXPECT_EQ(calls().size(), asked);
}

// A network whose answer can be held (a slow name lookup): while closed, a
// question waits until the test opens it; then the host is reachable.
class GatedNetwork : public VUKReachability {
public:
    std::optional<std::uint32_t> flagsForHost(const QString &) override
    {
        std::unique_lock lock(m_mutex);
        m_asked = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
        return Reachable;
    }
    void close()
    {
        const std::lock_guard lock(m_mutex);
        m_open = false;
        m_asked = false;
    }
    void waitUntilAsked()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_asked; });
    }
    void open()
    {
        const std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_asked = false;
    bool m_open = true;
};

// The question runs on a thread of its own with the session's keying service:
// a session that ends while it is on its way (the program quits) waits for
// its answer, and no one hears of it afterwards.
TEST_F(VUKOnlineServiceTest, ASessionThatEndsWhileAskingWhetherTheServiceIsBackWaitsForTheAnswer)
{
    GatedNetwork network;
    std::unique_ptr<VUKOnlineService> online;
    ASSERT_NO_FATAL_FAILURE(startOfflineWhileTheServiceIsStopped(network, online));
    serveEventsUntil([this] { return m_delegate.changes > 0; });
    const int told = m_delegate.changes;
    ASSERT_TRUE(m_service->setListening(true));

    network.close();
    online->resumeOnlineSession();
    network.waitUntilAsked();
    // The network answers once the session is ending.
    std::thread answer([&network] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        network.open();
    });
    online.reset();
    answer.join();
    serveEventsUntil([] { return false; }, 300);
    EXPECT_EQ(m_delegate.changes, told);
}

// The service is back but stalls the question whether it is (GetUserGuid),
// or the sign-in's call after it. The window keeps answering meanwhile (a
// timer of the main thread keeps firing while the call is outstanding), and
// the program quits: the session's end cancels the call and ends at once,
// not when the transport gives up a minute later, and nobody hears of the
// question.
TEST_F(VUKOnlineServiceTest, QuittingWhileTheServiceStallsTheReturnOnlineEndsAtOnce)
{
    const struct {
        const char *name;
        const char *stalled;
    } rows[] = {
        {"the question", "GetUserGuid"},
        {"the sign-in that follows", "GetUserRole"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        m_service->reset();
        std::unique_ptr<VUKOnlineService> online;
        // The transport's own time limit: a minute.
        ASSERT_NO_FATAL_FAILURE(startOfflineWhileTheServiceIsStopped(m_reachability, online, 0));
        serveEventsUntil([this] { return m_delegate.changes > 0; });
        const int told = m_delegate.changes;
        ASSERT_TRUE(m_service->setListening(true));
        ASSERT_TRUE(m_service->script({{"behaviour", "stall"}, {"operation", row.stalled}, {"times", 1}}));

        online->resumeOnlineSession();
        ASSERT_TRUE(serveEventsUntil([this, &row] { return calls().contains(row.stalled); }));
        int ticks = 0;
        QTimer ticking;
        QObject::connect(&ticking, &QTimer::timeout, [&ticks] { ++ticks; });
        ticking.start(10);
        EXPECT_TRUE(serveEventsUntil([&] { return ticks >= 3; }) && online->isResumingOnlineSession())
            << "the main thread waited for the stalled call";
        EXPECT_TRUE(online->userId().isEmpty()) << "half signed in";
        ticking.stop();
        QElapsedTimer quitting;
        quitting.start();
        online->shutdown();
        online.reset();
        // A failure guard only: the call is cancelled within about a second.
        EXPECT_LT(quitting.elapsed(), 20'000) << "the end waited for the stalled call";
        QCoreApplication::processEvents();
        EXPECT_EQ(m_delegate.changes, told);
        m_delegate.changes = 0;
    }
}

// Before a download or a submit, an offline session tries to go online.
// While the service still does not answer, the session stays offline as it
// was, and nothing is told: the main window would reload its list and try
// the set marked to submit again, only to say once more that it could not be
// sent. Once it goes online, the window hears it.
TEST_F(VUKOnlineServiceTest, EnsuringAnOnlineSessionThatStaysOfflineTellsNothing)
{
    ReachableNetwork network;
    std::unique_ptr<VUKOnlineService> online;
    ASSERT_NO_FATAL_FAILURE(startOfflineWhileTheServiceIsStopped(network, online));
    serveEventsUntil([this] { return m_delegate.changes > 0; });
    const int told = m_delegate.changes;
    const int dialogs = m_presenter.dialogs;

    online->ensureUserOnline();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_delegate.changes, told) << "a session offline as before was told as changed";
    EXPECT_TRUE(online->userId().isEmpty());
    EXPECT_EQ(online->userName(), "tester");
    EXPECT_EQ(m_presenter.dialogs, dialogs);

    ASSERT_TRUE(m_service->setListening(true));
    online->ensureUserOnline();
    EXPECT_EQ(online->userId(), Guid);
    EXPECT_TRUE(serveEventsUntil([&] { return m_delegate.changes > told; })) << "going online was not told";
}

// A certificate this computer does not trust is no outage: the stored
// credential does not sign in, offline or online, and the failure says what
// it is, also in the alert between attempts.
TEST_F(VUKOnlineServiceTest, AnUntrustedCertificateIsNoOutageAndSaysSo)
{
    QString problem;
    const std::unique_ptr<VUKTestService> selfSigned
        = VUKTestService::start(VUKTestService::Options::withTls(), &problem);
    ASSERT_TRUE(selfSigned) << problem.toStdString();
    storeCredential("127.0.0.1", "tester", "test-token");
    m_preferences->setObject(
        "LastLoginSignature", VUKLoginSignature::of(VUKURLCredential("tester", "test-token", Persistence::Permanent)));

    auto online = makeOnline(selfSigned->keyingServiceUrl());
    VUKError error;
    EXPECT_FALSE(
        online->loginUserWithCredential(VUKURLCredential("tester", "test-token", Persistence::Permanent), &error));
    EXPECT_EQ(error.domain(), VUKWebServicesErrorDomain);
    ASSERT_NE(error.underlyingError(), nullptr);
    EXPECT_EQ(error.underlyingError()->code(), VUKWURLError::ServerCertificateUntrusted);
    EXPECT_TRUE(online->userName().isNull());

    // The dialog's sign-in failed the same way: the alert names the certificate.
    m_presenter.dialog = ScriptedPresenter::Dialog::Fail;
    m_presenter.dialogError = error;
    EXPECT_FALSE(online->loginUserWithError());
    ASSERT_FALSE(m_presenter.alerts.isEmpty());
    EXPECT_EQ(
        m_presenter.alerts.first().second, VUKBundle::text("WsErr") + "\nThe server's certificate is not trusted.");
    EXPECT_TRUE(selfSigned->requests().isEmpty());
}

// A user id answered empty without an error is no sign-in: nothing is kept
// and the user is told, instead of a session that acts as an offline one.
TEST_F(VUKOnlineServiceTest, AnEmptyUserIdIsAFailedSignIn)
{
    ASSERT_TRUE(m_service->script({{"behaviour", "result"}, {"operation", "GetUserGuid"}, {"times", -1},
        {"content", "<GetUserGuidResult></GetUserGuidResult>"}}));
    auto online = makeOnline();
    VUKError error;
    EXPECT_FALSE(
        online->loginUserWithCredential(VUKURLCredential("tester", "test-token", Persistence::Permanent), &error));
    EXPECT_TRUE(error.is(VUKApplicationError::Domain, VUKApplicationError::LoginNoUserId));
    EXPECT_TRUE(online->userId().isEmpty());
    EXPECT_TRUE(online->userName().isNull());
    EXPECT_TRUE(items().isEmpty());
    EXPECT_TRUE(m_preferences->dataForKey("LastLoginSignature").isEmpty());
    EXPECT_EQ(calls(), QStringList{"GetUserGuid"}) << "the sign-in stops at the empty answer";

    // Through the dialog: the alert between attempts has the error's own texts.
    m_presenter.dialog = ScriptedPresenter::Dialog::Fail;
    m_presenter.dialogError = error;
    EXPECT_FALSE(online->loginUserWithError());
    ASSERT_FALSE(m_presenter.alerts.isEmpty());
    const VUKError shown = m_presenter.willPresentError(error);
    EXPECT_EQ(m_presenter.alerts.first().first, shown.localizedDescription());
    EXPECT_EQ(m_presenter.alerts.first().first, "The keying service did not name your account.");
}

TEST_F(VUKOnlineServiceTest, ASessionCredentialGoesIntoAPrivateKeychainWithoutSignature)
{
    storeCredential("127.0.0.1", "someone", "earlier-token");
    auto online = makeOnline();
    ASSERT_TRUE(online->loginUserWithCredential(VUKURLCredential("tester", "test-token", Persistence::None)));
    VUKFKeychain *kept = online->keychain();
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept, m_keychain.get());
    EXPECT_TRUE(items().isEmpty()); // the default keychain's earlier item is gone
    EXPECT_TRUE(m_preferences->dataForKey("LastLoginSignature").isEmpty());
    const auto found = kept->credentialsForService(online->serviceId(), {});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->first().user(), "tester");
}

// Ended between two steps of a sign-in, the program must leave the user
// remembered: the keyring's credential is replaced, never removed first.
TEST_F(VUKOnlineServiceTest, ASignInReplacesTheRememberedCredentialWithoutRemovingItFirst)
{
    auto store = std::make_unique<EmptyingCountingStore>();
    EmptyingCountingStore *watched = store.get();
    m_store = watched;
    m_keychain = std::make_unique<VUKFDefaultKeychain>(std::move(store));
    storeCredential("127.0.0.1", "tester", "earlier-token");
    auto online = makeOnline();
    const VUKURLCredential credential("tester", "test-token", Persistence::Permanent);

    ASSERT_TRUE(online->loginUserWithCredential(credential));
    EXPECT_EQ(watched->emptied, 0);
    ASSERT_EQ(items().size(), 1);
    EXPECT_EQ(items().first().secret, QByteArray("test-token"));

    // A keyring refusing the new credential keeps neither.
    m_store->setStoreFails(true);
    EXPECT_TRUE(online->loginUserWithCredential(credential));
    EXPECT_TRUE(items().isEmpty());
    EXPECT_TRUE(m_preferences->dataForKey("LastLoginSignature").isEmpty());
}

TEST_F(VUKOnlineServiceTest, ThreeFailedAttemptsEndAfterTwoAlerts)
{
    m_presenter.dialog = ScriptedPresenter::Dialog::Fail;
    auto online = makeOnline();
    VUKError error;
    EXPECT_FALSE(online->loginUserWithError(&error));
    EXPECT_TRUE(error.is(VUKApplicationError::Domain, VUKApplicationError::TooManyLoginAttempts));
    EXPECT_EQ(m_presenter.dialogs, 3);
    ASSERT_EQ(m_presenter.alerts.size(), 2);
    EXPECT_EQ(m_presenter.alerts.first().first, VUKBundle::text("LoginFailed"));
    EXPECT_EQ(m_presenter.alerts.first().second, VUKBundle::text("LoginFailedMsg"));
}

TEST_F(VUKOnlineServiceTest, CancellingTheDialogEndsAtOnce)
{
    m_presenter.dialog = ScriptedPresenter::Dialog::Cancel;
    auto online = makeOnline();
    VUKError error;
    EXPECT_FALSE(online->loginUserWithError(&error));
    EXPECT_TRUE(error.is(VUKApplicationError::Domain, VUKApplicationError::LoginCancelled));
    EXPECT_EQ(m_presenter.dialogs, 1);
    EXPECT_TRUE(m_presenter.alerts.isEmpty());
}

TEST_F(VUKOnlineServiceTest, DecliningTheTermsEndsTheSignIn)
{
    storeCredential("127.0.0.1", "tester", "test-token");
    m_presenter.acceptTerms = false;
    ASSERT_TRUE(
        m_service->script({{"behaviour", "result"}, {"operation", "TCAccepted"}, {"times", 1}, {"content", "false"}}));
    auto online = makeOnline();
    VUKError error;
    EXPECT_FALSE(online->loginUserWithError(&error));
    EXPECT_TRUE(error.is(VUKApplicationError::Domain, VUKApplicationError::TermsNotAccepted));
    EXPECT_EQ(m_presenter.termsWindows, 1);
    EXPECT_EQ(m_presenter.dialogs, 0);
    EXPECT_TRUE(m_presenter.alerts.isEmpty());
    EXPECT_FALSE(calls().contains("SetTCAcceptedDate3"));
    EXPECT_TRUE(online->userName().isNull());
}

TEST_F(VUKOnlineServiceTest, SigningOutRemovesTheCredentialAndVisitsTheLogoutAddress)
{
    storeCredential("127.0.0.1", "tester", "test-token");
    auto online = makeOnline();
    ASSERT_TRUE(online->loginUserWithError());
    ASSERT_FALSE(m_preferences->dataForKey("LastLoginSignature").isEmpty());
    m_service->reset();
    ASSERT_TRUE(m_service->script({{"behaviour", "raw"}, {"operation", "logout"}, {"times", 1}, {"status", 200},
        {"body", m_service->baseUrl() + "/logged-out"}}));

    online->logoutUser();

    EXPECT_TRUE(items().isEmpty());
    EXPECT_TRUE(m_preferences->dataForKey("LastLoginSignature").isEmpty());
    EXPECT_EQ(online->keychain(), nullptr);
    EXPECT_TRUE(online->userId().isEmpty());
    EXPECT_TRUE(online->userName().isNull());

    QDeadlineTimer deadline(10000);
    while (!calls().contains("GET /logged-out") && !deadline.hasExpired())
        QThread::msleep(20);
    ASSERT_EQ(calls(), (QStringList{"GET /api/logout", "GET /logged-out"}));
    const QJsonArray requests = m_service->requests();
    const QJsonArray logoutHeaders = requests.at(0).toObject().value("headers").toArray();
    const QJsonArray pageHeaders = requests.at(1).toObject().value("headers").toArray();
    const auto hasAuthorization = [](const QJsonArray &headers) {
        for (const QJsonValue &header : headers)
            if (header.toArray().at(0).toString().compare("Authorization", Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    EXPECT_TRUE(hasAuthorization(logoutHeaders));
    EXPECT_FALSE(hasAuthorization(pageHeaders));
}

TEST_F(VUKOnlineServiceTest, AnotherSchemeInTheLogoutAnswerIsNotVisited)
{
    // Sign-out answers are handled on another thread, maybe after the test's end.
    struct Fetched {
        QMutex mutex;
        QList<QUrl> addresses;
    };
    const auto fetched = std::make_shared<Fetched>();
    m_addressFetcher = [fetched](const QUrl &address) {
        const QMutexLocker locker(&fetched->mutex);
        fetched->addresses.append(address);
    };
    auto online = makeOnline();
    storeCredential("127.0.0.1", "tester", "test-token");
    ASSERT_TRUE(online->loginUserWithError());
    m_service->reset();
    ASSERT_TRUE(m_service->script({{"behaviour", "raw"}, {"operation", "logout"}, {"times", 1}, {"status", 200},
        {"body", "file:///etc/passwd"}}));
    online->logoutUser();
    // A sign-out sends its request only once the one before has handled its
    // answer: a second request shows the first answer's fetch was decided.
    // (A probe may send a third before the second shows; each gets the
    // canned answer, which names no address.)
    QDeadlineTimer deadline(30000);
    QStringList received;
    while ((received = calls()).size() < 2 && !deadline.hasExpired()) {
        QThread::msleep(20);
        online->logoutUser();
    }
    ASSERT_GE(received.size(), 2) << "the first sign-out never handled its answer";
    EXPECT_EQ(received.count("GET /api/logout"), received.size()) << received.join(' ').toStdString();
    const QMutexLocker locker(&fetched->mutex);
    EXPECT_TRUE(fetched->addresses.isEmpty()) << fetched->addresses.first().toString().toStdString();
}

TEST_F(VUKOnlineServiceTest, ALegacyCredentialMovesIntoTheKeychain)
{
    m_preferences->setObject("UserName", "tester");
    m_preferences->setObject("Password", "test-token");
    ASSERT_TRUE(VUKTestFiles::writeFile(home("cache/Userdictionary.cache"), "old words"));
    auto online = makeOnline();
    online->transferLegacyCredentialToKeychain(*m_keychain);
    ASSERT_EQ(items().size(), 1);
    EXPECT_EQ(items().first().account, "tester");
    EXPECT_TRUE(m_preferences->stringForKey("UserName").isNull());
    EXPECT_TRUE(m_preferences->stringForKey("Password").isNull());
    EXPECT_FALSE(m_preferences->dataForKey("LastLoginSignature").isEmpty());
    EXPECT_FALSE(QFile::exists(home("cache/Userdictionary.cache")));
}

TEST_F(VUKOnlineServiceTest, AnOfflineLinkRequestIsPresentedAndOnlineLinksOpen)
{
    VUKOnlineService::LinkTable table;
    table.insert("LinkOnlineHelp",
        *VUKWQuorvikLinkURL::linkWithName("LinkOnlineHelp", {{"en", "https://help.example.org/en"}}, {}));
    table.insert("LinkBad", *VUKWQuorvikLinkURL::linkWithName("LinkBad", {{"en", "file:///etc/passwd"}}, {}));

    auto offline = makeOnline("http://keying.example.invalid/ws/Ostrel");
    offline->setWikiLinks(table);
    EXPECT_FALSE(offline->launchLinkURLWithString("LinkOnlineHelp"));
    ASSERT_EQ(m_presenter.presented.size(), 1);
    EXPECT_TRUE(m_presenter.presented.first().is(VUKApplicationError::Domain, VUKApplicationError::LinkNeedsInternet));

    auto online = makeOnline();
    online->setWikiLinks(table);
    EXPECT_TRUE(online->launchLinkURLWithString("LinkOnlineHelp"));
    EXPECT_FALSE(online->launchLinkURLWithString("LinkBad"));
    EXPECT_FALSE(online->launchLinkURLWithString("NoSuchLink"));
    EXPECT_EQ(m_opener.opened, QList<QUrl>{QUrl("https://help.example.org/en")});
    EXPECT_EQ(m_presenter.beeps, 2);
}

// The one test against the desktop's keyring (scripts/test-session gives it
// a private one); skipped where no Secret Service answers. The keyring is
// shared by every test of the session, and the program's own tests keep the
// demonstration user's credential under the program's identifier: this test
// keeps its own under an identifier of its own.
TEST_F(VUKOnlineServiceTest, ASignInKeepsItsCredentialInTheRealKeyring)
{
    VUKFKeychain &real = VUKFKeychain::defaultKeychain();
    const QString bundleId = BundleId + QStringLiteral(".keyring-test");
    const QString serviceId = bundleId + ": 127.0.0.1";
    real.removeCredentialsForService(serviceId);
    if (!real.setCredential(VUKURLCredential("probe", "probe", Persistence::Permanent), serviceId))
        GTEST_SKIP() << "no Secret Service here; run through scripts/test-session";
    real.removeCredentialsForService(serviceId);

    VUKOnlineService::Dependencies d;
    d.server = VUKWOstrelWebService::newServiceWithURL(QUrl(m_service->keyingServiceUrl()));
    d.statsServer = VUKWOstrelStatsWebService::newServiceWithURL(QUrl(m_service->statisticsServiceUrl()));
    d.reachability = &m_reachability;
    d.defaultKeychain = &real;
    d.preferences = m_preferences.get();
    d.presenter = &m_presenter;
    d.urlOpener = &m_opener;
    d.bundleIdentifier = bundleId;
    VUKOnlineService online(std::move(d));
    ASSERT_TRUE(online.loginUserWithCredential(VUKURLCredential("tester", "test-token", Persistence::Permanent)));
    const auto found = real.credentialsForService(serviceId, {});
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1);
    EXPECT_EQ(found->first().password(), "test-token");
    online.logoutUser();
    EXPECT_FALSE(real.credentialsForService(serviceId, {}));
}

} // namespace
