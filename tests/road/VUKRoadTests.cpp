// A volunteer's road through the application, as one test against the local
// test service: the real online service, sign-in dialog model, feedback
// store and download, with headless windows (VUKRoadPresenter), an in-memory
// keyring that outlives each start of the program, and a reachability the
// road switches off for its offline start. Each step checks what the
// application holds afterwards and what the service's journal saw.
#include "VUKFDefaultKeychain.h"
#include "VUKFPathProvider.h"
#include "VUKImageSetDownload.h"
#include "VUKLocalBatchCatalog.h"
#include "VUKMemoryKeychainStore.h"
#include "VUKOnlineService.h"
#include "VUKOstrelReviewFeedbackService.h"
#include "VUKReachability.h"
#include "VUKReviewFeedbackStorage.h"
#include "VUKRoadPresenter.h"
#include "VUKSyncTimer.h"
#include "VUKTestEnvironment.h"
#include "VUKTestService.h"
#include "VUKUserDefaults.h"
#include "VUKWOstrelStatsWebService.h"
#include "VUKWOstrelWebService.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

const QString BundleId = QStringLiteral("org.quorvik.Quorvik");
const QString User = QStringLiteral("tester");
const QString ProjectId = QStringLiteral("P100");
constexpr int KeyingSet = 41;
constexpr int ReviewSet = 42;
const QByteArray KeyerAFile = "<Batch keyer=\"A\"/>";

// The network as the road switches it.
class RoadReachability : public VUKReachability {
public:
    std::atomic<bool> online{true};
    std::optional<std::uint32_t> flagsForHost(const QString &) override
    {
        return online ? std::optional<std::uint32_t>(Reachable | IsLocalAddress) : std::nullopt;
    }
};

// The feedback store's schedule never fires by itself on the road.
class IdleTimer : public VUKSyncTimer {
public:
    void start(int, std::function<void()>) override { }
    void cancel() override { }
};

// Whether `expected` appears in `calls` in this order (other calls between them allowed).
bool inOrder(const QStringList &expected, const QStringList &calls)
{
    qsizetype at = 0;
    for (const QString &call : calls) {
        if (at < expected.size() && call == expected[at])
            ++at;
    }
    return at == expected.size();
}

// Serves events until `done` holds or ten seconds passed.
template<typename Condition> bool serveEventsUntil(Condition done)
{
    const QDeadlineTimer deadline(10'000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

VUKWProjectRecord project()
{
    return VUKWProjectRecord(ProjectId, "Parish registers", "Baptisms", "EN", 12, 2, 4, 0.375, 2, "USA");
}

class VUKRoadTest : public testing::Test {
protected:
    // One start of the program: its online service and feedback store.
    struct Start {
        std::unique_ptr<VUKOnlineService> online;
        std::unique_ptr<VUKOstrelReviewFeedbackService> feedbackService;
        std::unique_ptr<VUKReviewFeedbackStorage> feedback;
    };

    void SetUp() override
    {
        QString problem;
        m_service = VUKTestService::start(&problem);
        ASSERT_TRUE(m_service) << problem.toStdString();
        m_preferences = std::make_unique<VUKUserDefaults>(
            QDir(VUKTestEnvironment::homePath()).filePath(QStringLiteral("road-preferences.ini")));
        m_keyring = std::make_unique<VUKFDefaultKeychain>(std::make_unique<VUKMemoryKeychainStore>());
    }

    void TearDown() override
    {
        quit();
        if (m_service)
            EXPECT_TRUE(m_service->violations().isEmpty()) << m_service->violations().join("\n").toStdString();
    }

    // Starts the program's services as the program does (VUKProgramServices).
    void start()
    {
        VUKOnlineService::Dependencies d;
        d.server = VUKWOstrelWebService::newServiceWithURL(QUrl(m_service->keyingServiceUrl()));
        d.statsServer = VUKWOstrelStatsWebService::newServiceWithURL(QUrl(m_service->statisticsServiceUrl()));
        d.reachability = &m_reachability;
        d.defaultKeychain = m_keyring.get();
        d.preferences = m_preferences.get();
        d.presenter = &m_presenter;
        d.urlOpener = &m_browser;
        d.applicationFolder = VUKFPathProvider::applicationPath();
        d.bundleIdentifier = BundleId;
        m_start.online = std::make_unique<VUKOnlineService>(std::move(d));
        m_start.feedbackService = std::make_unique<VUKOstrelReviewFeedbackService>(m_start.online->server());
        VUKReviewFeedbackStorage::Dependencies f;
        f.service = m_start.feedbackService.get();
        f.userName = [online = m_start.online.get()] { return online->userName(); };
        f.applicationFolder = VUKFPathProvider::applicationPath();
        f.timer = std::make_unique<IdleTimer>();
        m_start.feedback = std::make_unique<VUKReviewFeedbackStorage>(std::move(f));
        m_start.online->setFeedbackStorage(m_start.feedback.get());
    }

    // Ends the program without signing out, with its exit routines.
    void quit()
    {
        if (m_start.feedback) {
            m_start.online->setFeedbackStorage(nullptr);
            m_start.feedback->invalidateFeedbacksCache();
        }
        m_start = Start();
    }

    VUKOnlineService &online() { return *m_start.online; }
    VUKReviewFeedbackStorage &feedback() { return *m_start.feedback; }

    QList<VUKURLCredential> keyringItems()
    {
        return m_keyring->credentialsForService(BundleId + QStringLiteral(": 127.0.0.1"), {})
            .value_or(QList<VUKURLCredential>());
    }
    QString feedbackFolder() const
    {
        return VUKFPathProvider::applicationPath() + QStringLiteral("/Feedbacks/") + User;
    }
    static QString batchFolder(int id)
    {
        return VUKFPathProvider::batchPathForProjectId(ProjectId, User) + "/" + QString::number(id);
    }
    static QStringList imagesOf(int id)
    {
        return QDir(VUKFPathProvider::imagePathWithUserName(User, ProjectId) + "/" + QString::number(id))
            .entryList(QDir::Files, QDir::Name);
    }
    static VUKLocalBatchCatalog::Rows catalogue()
    {
        return VUKLocalBatchCatalog(User, ProjectId).read().value_or(VUKLocalBatchCatalog::Rows());
    }

    // ---- The steps ----------------------------------------------------------

    // A first sign-in: no credential yet, so the dialog and its form; the
    // service asks for the terms, which are accepted. The user's review
    // feedback starts loading.
    void signInWithTerms()
    {
        m_service->reset();
        ASSERT_TRUE(m_service->script(
            {{"behaviour", "result"}, {"operation", "TCAccepted"}, {"times", 1}, {"content", "false"}}));
        const int dialogs = m_presenter.dialogs;
        VUKError error;
        ASSERT_TRUE(online().loginUserWithError(&error)) << error.localizedDescription().toStdString();

        EXPECT_EQ(m_presenter.dialogs, dialogs + 1);
        EXPECT_EQ(m_presenter.termsWindows, 1);
        EXPECT_TRUE(m_presenter.alerts.isEmpty());
        EXPECT_FALSE(online().isOffline());
        EXPECT_FALSE(online().userId().isEmpty());
        EXPECT_EQ(online().userName(), User);
        const QList<VUKURLCredential> items = keyringItems();
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(items.first().user(), User);
        EXPECT_FALSE(m_preferences->dataForKey(QStringLiteral("LastLoginSignature")).isEmpty());
        EXPECT_TRUE(QFileInfo::exists(VUKFPathProvider::applicationPath() + QStringLiteral("/k.bin")));

        ASSERT_TRUE(serveEventsUntil([this] { return !feedback().allFeedbacks().isEmpty(); }))
            << "the review feedback did not arrive";
        m_feedbackCount = feedback().allFeedbacks().size();
        EXPECT_EQ(QDir(feedbackFolder()).entryList(QDir::Files).size(), m_feedbackCount);

        const QStringList calls = m_service->calls();
        EXPECT_TRUE(
            inOrder({"GET /api/oauthurl", "GET /oauth/authorize", "POST /oauth/authorize", "POST /api/exchangeocode",
                        "GetUserGuid", "GetUserRole", "GetSymKey", "GetInitVector", "TCAccepted", "SetTCAcceptedDate3",
                        "GetCountryCode", "SetCountryCode", "GET /api/korzel/feedback"},
                calls))
            << calls.join(' ').toStdString();
    }

    // The download of one keying set and then one review set (with keyer A's file).
    void downloadKeyingAndReviewSets()
    {
        m_service->reset();
        QJsonObject review{{"batchID", ReviewSet}, {"batchName", "Parish 42"}, {"keyer", "Reviewer"},
            {"pages", QJsonArray{"0001.png"}}, {"batchA", QString::fromUtf8(KeyerAFile)}};
        const QJsonObject road{{"batches",
                                   QJsonArray{QJsonObject{{"batchID", KeyingSet}, {"batchName", "Parish 41"},
                                                  {"pages", QJsonArray{"0001.png", "0002.png"}}},
                                       review}},
            {"configFiles",
                QJsonArray{QJsonObject{{"name", ProjectId + "_config.xml"},
                    {"text", "<Config><ConfigInfo Version=\"1\"/></Config>"}, {"form", "gzip"}}}},
            {"dictionaries", QJsonObject{}}};
        const QJsonObject answer = m_service->command({{"command", "road"}, {"road", road}});
        ASSERT_TRUE(answer.value("ok").toBool()) << QJsonDocument(answer).toJson().toStdString();

        VUKImageSetDownload::Services services;
        services.server = &online().server();
        services.statsServer = &online().statsServer();
        services.userName = online().userName();
        services.isConnectedToInternet = [this] { return online().isConnectedToInternet(); };
        VUKImageSetDownload::Pacing pacing;
        pacing.firstPause = std::chrono::milliseconds(5);

        VUKImageSetDownload keying(services, pacing);
        const auto keyed = keying.buildLocalBatch(project(), 1, 0, nullptr);
        EXPECT_FALSE(keyed.error) << keyed.error.localizedDescription().toStdString();
        ASSERT_EQ(keyed.records.size(), 1);
        VUKImageSetDownload reviewing(services, pacing);
        const auto reviewed = reviewing.buildLocalBatch(project(), 1, 1, nullptr);
        EXPECT_FALSE(reviewed.error) << reviewed.error.localizedDescription().toStdString();
        ASSERT_EQ(reviewed.records.size(), 1);

        EXPECT_EQ(imagesOf(KeyingSet), (QStringList{"0001.png", "0002.png"}));
        EXPECT_EQ(imagesOf(ReviewSet), QStringList{"0001.png"});
        QFile keyerA(batchFolder(ReviewSet) + "/" + VUKImageSetDownload::keyerAFileName());
        ASSERT_TRUE(keyerA.open(QIODevice::ReadOnly));
        EXPECT_EQ(keyerA.readAll(), KeyerAFile);
        const auto rows = catalogue();
        ASSERT_EQ(rows.batches.size(), 2);
        EXPECT_EQ(rows.batches[0]->batchId(), KeyingSet);
        EXPECT_EQ(rows.batches[0]->role(), "Keyer");
        EXPECT_EQ(rows.batches[1]->batchId(), ReviewSet);
        EXPECT_EQ(rows.batches[1]->role(), "Reviewer");

        const QStringList calls = m_service->calls();
        EXPECT_EQ(calls.count("GetBatch"), 2) << calls.join(' ').toStdString();
        EXPECT_EQ(calls.count("DownloadDataFile"), 4) << calls.join(' ').toStdString(); // 3 pages, keyer A's file
    }

    // Sign-out: the credential and the signature go, the service is told, the
    // feedback is forgotten; the downloaded sets stay on the computer.
    void signOut()
    {
        m_service->reset();
        online().logoutUser();
        EXPECT_TRUE(keyringItems().isEmpty());
        EXPECT_TRUE(m_preferences->dataForKey(QStringLiteral("LastLoginSignature")).isEmpty());
        EXPECT_TRUE(online().userId().isEmpty());
        EXPECT_TRUE(online().userName().isNull());
        EXPECT_TRUE(feedback().feedbackDetailFlags().isEmpty());
        EXPECT_EQ(catalogue().batches.size(), 2);
        const QDeadlineTimer deadline(10'000);
        while (!m_service->calls().contains("GET /api/logout") && !deadline.hasExpired())
            QThread::msleep(20);
        EXPECT_EQ(m_service->calls(), QStringList{"GET /api/logout"});
    }

    // A start without network, after a session that ended without signing
    // out: the stored credential signs in offline against its signature, no
    // window asks anything, the sets and the feedback come from the computer.
    void offlineStart()
    {
        m_service->reset();
        // Every request that still gets out is answered by a closed connection.
        ASSERT_TRUE(m_service->script({{"behaviour", "hang-up"}, {"operation", "*"}, {"times", -1}}));
        m_reachability.online = false;
        start();
        const int dialogs = m_presenter.dialogs;
        VUKError error;
        ASSERT_TRUE(online().loginUserWithError(&error)) << error.localizedDescription().toStdString();
        EXPECT_TRUE(online().isOffline());
        EXPECT_TRUE(online().userId().isEmpty());
        EXPECT_EQ(online().userName(), User);
        EXPECT_EQ(m_presenter.dialogs, dialogs);
        EXPECT_EQ(catalogue().batches.size(), 2);
        EXPECT_TRUE(serveEventsUntil([this] { return feedback().allFeedbacks().size() == m_feedbackCount; }));
        for (const QString &call : m_service->calls())
            EXPECT_EQ(call, "GET /api/korzel/feedback") << "asked the service while offline";
    }

    std::unique_ptr<VUKTestService> m_service;
    std::unique_ptr<VUKUserDefaults> m_preferences;
    std::unique_ptr<VUKFKeychain> m_keyring;
    RoadReachability m_reachability;
    VUKRoadPresenter m_presenter;
    VUKRoadNoBrowser m_browser;
    Start m_start;
    qsizetype m_feedbackCount = 0;
};

} // namespace

// The steps follow one another as a volunteer takes them; later steps of
// the road (opening a set, keying, submitting, the review, the feedback)
// go between the download and the sign-out.
TEST_F(VUKRoadTest, SignInDownloadSignOutAndAnOfflineStart)
{
    start();
    ASSERT_NO_FATAL_FAILURE(signInWithTerms());
    ASSERT_NO_FATAL_FAILURE(downloadKeyingAndReviewSets());
    ASSERT_NO_FATAL_FAILURE(signOut());

    // Signed in again (the form, no terms now), then the program ends without a sign-out.
    m_service->reset();
    ASSERT_TRUE(online().loginUserWithError());
    EXPECT_EQ(m_presenter.termsWindows, 1);
    EXPECT_EQ(keyringItems().size(), 1);
    quit();

    ASSERT_NO_FATAL_FAILURE(offlineStart());
}
