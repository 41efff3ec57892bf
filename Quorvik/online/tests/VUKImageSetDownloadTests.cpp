// The download of image sets against the local test service's download road:
// what a run leaves on the computer (images, keyer A's file, catalogue rows,
// configuration, review answers, dictionaries), what it asks the service, and
// what a cancel, a failing service and hostile answers leave behind.
#include "VUKConfigBatch.h"
#include "VUKConfigContext.h"
#include "VUKConfigProject.h"
#include "VUKDDataManager.h"
#include "VUKDownloadImageSetDialogModel.h"
#include "VUKExternalBatchUtils.h"
#include "VUKFPathProvider.h"
#include "VUKImageSetDownload.h"
#include "VUKImageSetList.h"
#include "VUKLocalBatchCatalog.h"
#include "VUKSharedTestService.h"
#include "VUKTestEnvironment.h"
#include "VUKTestFiles.h"
#include "VUKUserDefaults.h"
#include "VUKWOstrelStatsWebService.h"
#include "VUKWOstrelWebServiceImpl.h"
#include "VUKWebServicesError.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <thread>

namespace {

const QString User = QStringLiteral("tester");
const QString ProjectId = QStringLiteral("P100");

// Five fields that yield two dictionary names. Surnames stands twice and counts once; the value
// "dictionary" and the field whose text is "Dictionary" are placeholders, so Places is dropped;
// Parishes stays. Version 3 is what a later run compares with the service's version, so tests that
// need a new fetch serve "configVersion" 4.
const char *const Configuration = R"(<Config><ConfigInfo Version="3"/><Fields>
<Field><Value name="dictionary" value="Surnames"/></Field>
<Field><Value name="dictionary" value="Surnames"/></Field>
<Field><Value name="dictionary" value="dictionary"/></Field>
<Field><Value name="dictionary" value="Places">Dictionary</Value></Field>
<Field><Value name="dictionary" value="Parishes"/></Field>
</Fields></Config>)";

// The numbers 12, 2 and 4 come back in the catalogue's project rows: a keying run stores 12 as the
// number of batches, a review run 2 + 4 = 6.
VUKWProjectRecord downloadProject()
{
    return VUKWProjectRecord(ProjectId, "Parish registers", "Baptisms", "EN", 12, 2, 4, 0.375, 2, "USA");
}

// Records what the run reports and can cancel it at a chosen moment.
class RecordingProgress : public VUKDownloadProgress {
public:
    // Optional hooks, called after the report was recorded. Through them a test acts in the middle
    // of a run: it cancels, stops the service or kills the process at a known step.
    std::function<void(VUKDownloadProgress::State)> onState;
    std::function<void(const QString &)> onFile;

    void setCurrentState(State state) override
    {
        {
            // The lock covers the append alone and is released before the hook runs. The mutex is
            // not recursive, so a hook that calls `states()` would deadlock if the lock were still
            // held.
            QMutexLocker locker(&m_mutex);
            m_states.append(state);
        }
        if (onState)
            onState(state);
    }
    void setCurrentFile(const QString &fileName, int, int) override
    {
        {
            QMutexLocker locker(&m_mutex);
            m_files.append(fileName);
        }
        if (onFile)
            onFile(fileName);
    }
    // Returns a copy made under the lock, so the caller can compare it without holding the mutex.
    // The states are kept as plain numbers: a complete run gives 0, 1, 2, 3.
    QList<int> states() const
    {
        QMutexLocker locker(&m_mutex);
        return m_states;
    }

private:
    mutable QMutex m_mutex;
    QList<int> m_states;
    QStringList m_files;
};

// Describes one set for the service's road; id 11 is named "Parish 11". `keyer` decides the role
// that lands in the catalogue: "Keyer" and "Reviewer" are stored as they are, a word the client
// does not know as "None".
QJsonObject page(int id, const QJsonArray &pages, const QString &keyer = QStringLiteral("Keyer"))
{
    return QJsonObject{
        {"batchID", id}, {"batchName", QStringLiteral("Parish %1").arg(id)}, {"keyer", keyer}, {"pages", pages}};
}

// `form` tells the service how to pack the text. Files sent as "gzip" or "fname" arrive intact in
// these tests; "truncated", "corrupt" and "plain" are the forms that must leave the local file
// alone.
QJsonObject configFile(const QString &name, const QString &text, const QString &form = QStringLiteral("gzip"))
{
    return QJsonObject{{"name", name}, {"text", text}, {"form", form}};
}

class ImageSetDownloadTest : public VUKSharedTestServiceTest {
protected:
    void SetUp() override
    {
        VUKSharedTestServiceTest::SetUp();
        // A fatal failure in the base class only ends that function, not this one. Without the
        // check the lines below would use a service that may not have started.
        if (HasFatalFailure())
            return;
        m_server = std::make_unique<VUKWOstrelWebServiceImpl>(QUrl(s_service->keyingServiceUrl()));
        m_server->setUserName(User, "test-token");
        m_stats = VUKWOstrelStatsWebService::newServiceWithURL(QUrl(s_service->statisticsServiceUrl()));
    }

    // Completes the road with defaults for the configuration and the dictionaries, but only for
    // keys the test left out, so a test can replace either. The road is taken by value because it
    // is changed here.
    void serve(QJsonObject road)
    {
        if (!road.contains("configFiles"))
            road["configFiles"] = QJsonArray{configFile(ProjectId + "_config.xml", Configuration)};
        if (!road.contains("dictionaries")) {
            // The names match the two that `Configuration` yields. The versions matter later:
            // Surnames is stored with version 2, and the next run asks with that number.
            road["dictionaries"]
                = QJsonObject{{"Surnames", QJsonObject{{"version", "2"}, {"text", "<Dictionary version=\"2\"/>"}}},
                    {"Parishes", QJsonObject{{"version", "1"}, {"text", "<Dictionary version=\"1\"/>"}}}};
        }
        const QJsonObject answer = s_service->command(QJsonObject{{"command", "road"}, {"road", road}});
        ASSERT_TRUE(answer.value("ok").toBool()) << QJsonDocument(answer).toJson().toStdString();
    }

    // Builds a runner with short pauses and fixed limits: three passes over a set's images and
    // three attempts at keyer A's file. Failure counts in the tests are chosen against these
    // limits: 1 is overcome by a repeat, 99 outlasts them all. The runner borrows the fixture's
    // two services and must not outlive the fixture.
    std::unique_ptr<VUKImageSetDownload> download(bool connected = true)
    {
        VUKImageSetDownload::Services services;
        services.server = m_server.get();
        services.statsServer = m_stats.get();
        services.userName = User;
        // Holds the flag by value, because the function outlives this call's argument.
        services.isConnectedToInternet = [connected] { return connected; };
        VUKImageSetDownload::Pacing pacing;
        pacing.imagePasses = 3;
        pacing.keyerAFileAttempts = 3;
        pacing.firstPause = std::chrono::milliseconds(5);
        return std::make_unique<VUKImageSetDownload>(services, pacing);
    }

    // Runs one download to its end and returns its result. Without a runner it makes one that
    // lives for this call, so a test that wants to cancel, or to ask `downloadedImageSet()`
    // afterwards, must pass its own. The tests use operation key 0 for keying and 1 for review.
    VUKImageSetDownload::Result run(std::uint64_t count, std::uint32_t operationKey = 0,
        RecordingProgress *progress = nullptr, VUKImageSetDownload *runner = nullptr)
    {
        std::unique_ptr<VUKImageSetDownload> own;
        if (!runner) {
            own = download();
            runner = own.get();
        }
        RecordingProgress fallback;
        return runner->buildLocalBatch(downloadProject(), count, operationKey, progress ? progress : &fallback);
    }

    static QString projectFolder() { return VUKFPathProvider::projectPathWithUserName(User, ProjectId); }
    static QString imageFolder(int id)
    {
        return VUKFPathProvider::imagePathWithUserName(User, ProjectId) + "/" + QString::number(id);
    }
    static QString batchFolder(int id)
    {
        return VUKFPathProvider::batchPathForProjectId(ProjectId, User) + "/" + QString::number(id);
    }
    static QStringList imagesOf(int id) { return QDir(imageFolder(id)).entryList(QDir::Files, QDir::Name); }
    // A catalogue that cannot be read looks the same as an empty one here. A test that must tell
    // them apart looks at the file itself.
    static VUKLocalBatchCatalog::Rows catalogue()
    {
        return VUKLocalBatchCatalog(User, ProjectId).read().value_or(VUKLocalBatchCatalog::Rows());
    }

    // The requests of one operation the service received, as their bodies.
    static QStringList requestsOf(const QString &operation)
    {
        QStringList bodies;
        for (const QJsonValue &request : s_service->requests()) {
            const QString body = request.toObject().value("body").toString();
            // The name must follow a colon or an opening bracket and end at a space or a closing
            // bracket. So an element whose name merely begins with the operation's name does not
            // count, with or without a namespace prefix. A body is appended once, however many of
            // the four forms it contains.
            if (body.contains(":" + operation + " ") || body.contains("<" + operation + " ")
                || body.contains(":" + operation + ">") || body.contains("<" + operation + ">"))
                bodies.append(body);
        }
        return bodies;
    }

    // Looks at both folders of each set, but at the catalogue as a whole: it must have no batch
    // row at all. So it fits only tests in which no other set was kept.
    static void expectNothingOfSets(const QList<int> &ids)
    {
        for (int id : ids) {
            EXPECT_FALSE(QFileInfo::exists(imageFolder(id))) << id;
            EXPECT_FALSE(QFileInfo::exists(batchFolder(id))) << id;
        }
        EXPECT_TRUE(catalogue().batches.isEmpty());
    }

    std::unique_ptr<VUKWOstrelWebServiceImpl> m_server;
    std::unique_ptr<VUKWOstrelStatsWebService> m_stats;
};

TEST_F(ImageSetDownloadTest, TwoSetsArriveWithTheirImagesCatalogueRowsConfigurationAndDictionaries)
{
    // Five configuration files are listed and two may be fetched: P100_config.xml and
    // Instructions.xml. The two spellings of the thumbnail file and the name that leads out of the
    // folder are dropped before a request is made.
    serve(QJsonObject{{"batches", QJsonArray{page(11, {"0001.png", "0002.tif"}), page(12, {"0001.png"})}},
        {"configFiles",
            QJsonArray{configFile(ProjectId + "_config.xml", Configuration), QJsonObject{{"name", "THUMBS.DB"}},
                QJsonObject{{"name", "tHuMbS.dB"}}, configFile("../x", "<Escaped/>"),
                configFile("Instructions.xml", "<Instructions/>", "fname")}}});
    RecordingProgress progress;
    auto runner = download();
    const auto result = run(2, 0, &progress, runner.get());

    EXPECT_FALSE(result.error) << result.error.localizedDescription().toStdString();
    ASSERT_EQ(result.records.size(), 2);
    EXPECT_EQ(runner->downloadedImageSet(), "Parish 11");
    // The steps are reported once for the whole run and in order, not once for each set.
    EXPECT_EQ(progress.states(), (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(imagesOf(11), (QStringList{"0001.png", "0002.tif"}));
    EXPECT_EQ(imagesOf(12), (QStringList{"0001.png"}));
    // The batch folder is made for a keying set too, though nothing is put into it; keyer A's file
    // belongs to review sets.
    EXPECT_TRUE(QFileInfo(batchFolder(11)).isDir());
    EXPECT_FALSE(QFileInfo::exists(batchFolder(11) + "/" + VUKImageSetDownload::keyerAFileName()));

    const auto rows = catalogue();
    ASSERT_EQ(rows.batches.size(), 2);
    // One project row is written for each set, so two sets of the same project give two rows.
    ASSERT_EQ(rows.projects.size(), 2);
    EXPECT_EQ(rows.batches[0]->batchId(), 11);
    EXPECT_EQ(rows.batches[1]->batchName(), "Parish 12");
    EXPECT_EQ(rows.batches[0]->role(), "Keyer");
    EXPECT_EQ(rows.batches[0]->statusName(), "Ready");
    EXPECT_EQ(rows.projects[0]->numberOfBatches(), 12);
    EXPECT_EQ(rows.projects[1]->languageCode(), "EN");

    // Configuration: the listed files, not "Thumbs.db" in any case, not the hostile name.
    EXPECT_TRUE(QFileInfo::exists(projectFolder() + "/P100_config.xml"));
    QFile instructions(projectFolder() + "/Instructions.xml");
    ASSERT_TRUE(instructions.open(QIODevice::ReadOnly));
    EXPECT_EQ(instructions.readAll(), "<Instructions/>");
    const QStringList configRequests = requestsOf("DownloadFileFromConfigFolder");
    EXPECT_EQ(configRequests.size(), 2);
    for (const QString &body : configRequests) {
        EXPECT_FALSE(body.contains("THUMBS", Qt::CaseInsensitive));
        EXPECT_FALSE(body.contains("../x"));
    }
    // Where the listed name would have landed if it had been joined to the project folder as it
    // stands.
    EXPECT_FALSE(QFileInfo::exists(VUKFPathProvider::projectPathWithUserName(User, ProjectId) + "/../x"));
    EXPECT_TRUE(QFileInfo::exists(projectFolder() + "/reviewanswers.xml"));

    // Dictionaries: each name once, not the placeholder ones.
    const QStringList dictionaryRequests = requestsOf("DownloadDictionary");
    ASSERT_EQ(dictionaryRequests.size(), 2);
    EXPECT_TRUE(dictionaryRequests[0].contains("Surnames"));
    EXPECT_TRUE(dictionaryRequests[1].contains("Parishes"));
    EXPECT_TRUE(QFileInfo::exists(VUKFPathProvider::userDictionaryPath() + "/Surnames.dic"));
    // The version is read back from the saved dictionary, which is what lets the next run ask for
    // a newer one only.
    EXPECT_EQ(
        VUKImageSetDownload::dictionaryVersionForFile(VUKFPathProvider::userDictionaryPath() + "/Surnames.dic"), "2");
}

TEST_F(
    ImageSetDownloadTest, ACurrentConfigurationIsNotFetchedButTheReviewAnswersAreRewrittenAndDictionariesAskedByVersion)
{
    serve(QJsonObject{{"batches", QJsonArray{page(21, {"0001.png"})}}});
    // The first run puts the configuration and the dictionaries on the computer; the checks below
    // are about the second run.
    ASSERT_EQ(run(1).records.size(), 1);
    QFile answers(projectFolder() + "/reviewanswers.xml");
    ASSERT_TRUE(answers.open(QIODevice::WriteOnly | QIODevice::Truncate));
    answers.write("stale");
    answers.close();
    // Clears what the service recorded, so that the requests counted below are those of the second
    // run.
    s_service->reset();

    serve(QJsonObject{{"batches", QJsonArray{page(22, {"0001.png"})}}});
    ASSERT_EQ(run(1).records.size(), 1);
    // The version already here is the one served, so the run asks for neither the list of files
    // nor a file. The review answers do not depend on that version: the "stale" text must be gone.
    EXPECT_TRUE(requestsOf("DownloadFileFromConfigFolder").isEmpty());
    EXPECT_TRUE(requestsOf("GetConfigFilenameList").isEmpty());
    ASSERT_TRUE(answers.open(QIODevice::ReadOnly));
    EXPECT_TRUE(answers.readAll().startsWith("<?xml version=\"1.0\"?>"));
    // The dictionaries already here are current: asked with their version, not sent again.
    const QStringList dictionaryRequests = requestsOf("DownloadDictionary");
    ASSERT_EQ(dictionaryRequests.size(), 2);
    // The version appears as the text of an element in the request; 2 is the version of Surnames
    // saved by the first run.
    EXPECT_TRUE(dictionaryRequests[0].contains(">2<"));
}

TEST_F(ImageSetDownloadTest, OfflineAtTheReviewAnswersStepLeavesTheFileAlone)
{
    serve(QJsonObject{{"batches", QJsonArray{page(23, {"0001.png"})}}});
    // The runner is told that there is no connection, although the service does answer. The set
    // still arrives, so the answer holds back the review answers and not the download.
    auto runner = download(false);
    ASSERT_EQ(run(1, 0, nullptr, runner.get()).records.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(projectFolder() + "/reviewanswers.xml"));
}

TEST_F(ImageSetDownloadTest, AReviewSetGetsKeyerAsFileAfterAFailedAttempt)
{
    QJsonObject review = page(31, {"0001.png"}, "Reviewer");
    review["batchA"] = "<Batch keyer=\"A\"/>";
    // The first request for keyer A's file fails and the second brings it, within the three
    // attempts that `download()` allows.
    review["batchAFailures"] = 1;
    serve(QJsonObject{{"batches", QJsonArray{review}}});
    const auto result = run(1, 1);
    ASSERT_EQ(result.records.size(), 1);
    QFile keyerA(batchFolder(31) + "/" + VUKImageSetDownload::keyerAFileName());
    ASSERT_TRUE(keyerA.open(QIODevice::ReadOnly));
    EXPECT_EQ(keyerA.readAll(), "<Batch keyer=\"A\"/>");
    const auto rows = catalogue();
    ASSERT_EQ(rows.batches.size(), 1);
    EXPECT_EQ(rows.batches[0]->role(), "Reviewer");
    EXPECT_EQ(rows.projects[0]->numberOfBatches(), 6); // to arbitrate and to review
    EXPECT_TRUE(requestsOf("DownloadDataFile").last().contains("batchA.xml"));
}

TEST_F(ImageSetDownloadTest, AReviewSetWithoutKeyerAsFileFailsAndIsRemoved)
{
    QJsonObject review = page(32, {"0001.png"}, "Reviewer");
    // More failures than attempts, so the run gives up after exactly three requests. A review set
    // is of no use without this file, so its images, already fetched or not, must go with it.
    review["batchAFailures"] = 99;
    review["batchA"] = "<Batch/>";
    serve(QJsonObject{{"batches", QJsonArray{review}}});
    const auto result = run(1, 1);
    EXPECT_TRUE(result.records.isEmpty());
    EXPECT_TRUE(result.error.is(VUKWebServicesErrorDomain, VUKWebServicesErrorCannotDownloadBatch));
    EXPECT_EQ(requestsOf("DownloadDataFile").filter("batchA.xml").size(), 3);
    expectNothingOfSets({32});
}

// A set the service answers for `projectId`, whatever project was asked for.
QJsonObject ofProject(int id, const QString &projectId)
{
    // Everything but the project id is that of an ordinary set, so a refusal can only come from
    // the id.
    QJsonObject set = page(id, {"0001.png"});
    set["projectID"] = projectId;
    return set;
}

// Sets the service hands out, and the run's outcome.
struct ReservationCase {
    // Also the name of the test instance, so it may contain only letters, digits and underscores
    // and must be unique in its suite.
    const char *fault;
    QJsonArray batches;
    int count;
    int records;
    std::int64_t error; // 0: none
    // Whether progress was reported at all. The cases expect it exactly where at least one set was
    // accepted, since the steps after the reservation are what report.
    bool anyState;
};

class ReservationTest : public ImageSetDownloadTest, public testing::WithParamInterface<ReservationCase> { };

TEST_P(ReservationTest, ReservationOutcome)
{
    // Runs one case and compares records, error, progress and catalogue rows. Id 47 is kept for
    // sets of another project, so the checks on it at the end hold for the other cases as well.
    const ReservationCase &c = GetParam();
    serve(QJsonObject{{"batches", c.batches}});
    RecordingProgress progress;
    const auto result = run(c.count, 0, &progress);
    EXPECT_EQ(result.records.size(), c.records);
    if (c.error)
        EXPECT_TRUE(result.error.is(VUKWebServicesErrorDomain, c.error))
            << result.error.domain().toStdString() << " " << result.error.code();
    else
        EXPECT_FALSE(result.error) << result.error.localizedDescription().toStdString();
    EXPECT_EQ(!progress.states().isEmpty(), c.anyState);
    EXPECT_EQ(catalogue().batches.size(), c.records);
    // Nothing is filed for a set of another project, nor anywhere under it.
    EXPECT_FALSE(QFileInfo::exists(VUKFPathProvider::projectsRootPath() + "/P999"));
    EXPECT_FALSE(QFileInfo::exists(imageFolder(47)));
    EXPECT_FALSE(QFileInfo::exists(batchFolder(47)));
    EXPECT_TRUE(requestsOf("GetImageFileList").filter(">47<").isEmpty());
}

// The error survives or not by its kind. A daily quota reached after set 41 came is dropped, while
// the same answer with nothing reserved is reported. A set of another project is reported even
// beside set 48, which is kept. A negative id yields neither a set nor an error.
INSTANTIATE_TEST_SUITE_P(Reservations, ReservationTest,
    testing::Values(ReservationCase{"QuotaAfterOneSetKeepsTheSetAndDropsTheError",
                        QJsonArray{page(41, {"0001.png"}), QJsonObject{{"errorCode", 2}}}, 3, 1, 0, true},
        ReservationCase{"QuotaBeforeAnySetIsReported", QJsonArray{QJsonObject{{"errorCode", 2}}}, 2, 0,
            VUKWebServicesErrorBatchDailyQuotaExceeded, false},
        ReservationCase{"NoSetIsCannotDownload", QJsonArray{}, 1, 0, VUKWebServicesErrorCannotDownloadBatch, false},
        ReservationCase{"ASetOfAnotherProjectIsRefused", QJsonArray{ofProject(47, "P999")}, 1, 0,
            VUKWebServicesErrorCannotDownloadBatch, false},
        ReservationCase{"ASetOfAnotherProjectIsRefusedBesideOneThatComes",
            QJsonArray{ofProject(47, "P999"), page(48, {"0001.png"})}, 2, 1, VUKWebServicesErrorCannotDownloadBatch,
            true},
        ReservationCase{"NegativeIdsGiveNothingAndNoError",
            QJsonArray{QJsonObject{{"batchID", -3}, {"pages", QJsonArray{"0001.png"}}}}, 1, 0, 0, false}),
    [](const testing::TestParamInfo<ReservationCase> &info) { return std::string(info.param.fault); });

// The service may have reserved a set for a request whose connection died
// before the reply: that reservation is never sent again on its own, which
// would reserve a further set. The run keeps what it reserved before.
TEST_F(ImageSetDownloadTest, ASecondReservationWhoseConnectionDiesIsSentOnce)
{
    serve(QJsonObject{{"batches", QJsonArray{page(51, {"0001.png"}), page(52, {"0001.png"})}}});
    // With "after" at 1 the first reservation is answered, and the connection of the second is
    // dropped without a reply.
    ASSERT_TRUE(s_service->script(
        QJsonObject{{"behaviour", "hang-up"}, {"operation", "GetBatch"}, {"after", 1}, {"times", 1}}));
    const auto result = run(2);

    // Two sets were asked for and two requests went out, the dropped one included; a third would
    // be the repeat that must not happen.
    EXPECT_EQ(s_service->calls().count("GetBatch"), 2) << s_service->calls().join(' ').toStdString();
    ASSERT_EQ(result.records.size(), 1);
    EXPECT_EQ(result.records[0].batchId(), 51);
    EXPECT_EQ(catalogue().batches.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(imageFolder(52)));
}

// Where a cancel comes, and what it must leave.
enum class CancelAt { ProjectFiles, SecondSetImages, Dictionaries };

class CancelTest : public ImageSetDownloadTest, public testing::WithParamInterface<CancelAt> { };

TEST_P(CancelTest, RemovesEverySetOfTheRun)
{
    // Three sets, so that each moment of the cancel finds something to undo: sets that are
    // complete, one in progress, or one not yet begun.
    serve(QJsonObject{{"batches",
        QJsonArray{page(51, {"0001.png", "0002.png"}), page(52, {"0001.png", "0002.png"}), page(53, {"0001.png"})}}});
    auto runner = download();
    RecordingProgress progress;
    bool secondSet = false;
    // The cancel comes from inside the run's own report, so it falls on the same step each time,
    // without threads or waiting.
    progress.onState = [&](VUKDownloadProgress::State state) {
        if ((GetParam() == CancelAt::ProjectFiles && state == VUKDownloadProgress::ProjectFiles)
            || (GetParam() == CancelAt::Dictionaries && state == VUKDownloadProgress::Dictionaries))
            runner->cancel();
    };
    progress.onFile = [&](const QString &) {
        // Folder 52 appears only once the run has moved on to the second set, so set 51 is
        // complete by then and must still be removed. The flag keeps later pages from cancelling
        // again.
        if (GetParam() == CancelAt::SecondSetImages && QFileInfo::exists(imageFolder(52)) && !secondSet) {
            secondSet = true;
            runner->cancel();
        }
    };
    const auto result = run(3, 0, &progress, runner.get());
    EXPECT_TRUE(result.cancelled);
    EXPECT_TRUE(result.records.isEmpty());
    // A cancel is told by its own flag and not as an error, and the run names no downloaded set
    // afterwards.
    EXPECT_FALSE(result.error);
    EXPECT_TRUE(runner->downloadedImageSet().isNull());
    expectNothingOfSets({51, 52, 53});
}

INSTANTIATE_TEST_SUITE_P(Steps, CancelTest,
    testing::Values(CancelAt::ProjectFiles, CancelAt::SecondSetImages, CancelAt::Dictionaries),
    [](const testing::TestParamInfo<CancelAt> &info) {
        switch (info.param) {
        case CancelAt::ProjectFiles: return std::string("ProjectFiles");
        case CancelAt::SecondSetImages: return std::string("SecondSetImages");
        case CancelAt::Dictionaries: return std::string("Dictionaries");
        }
        return std::string();
    });

TEST_F(ImageSetDownloadTest, ACancelDuringTheReservationsWritesNothing)
{
    serve(QJsonObject{{"batches", QJsonArray{page(61, {"0001.png"}), page(62, {"0001.png"})}}});
    // The first reservation's reply comes only after the cancel, however
    // slowly either side runs.
    ASSERT_TRUE(s_service->script(QJsonObject{{"behaviour", "hold"}, {"operation", "GetBatch"}, {"times", 1}}));
    auto runner = download();
    // The order fixes the outcome: wait until the service has the request, cancel, and only then
    // let the reply go. Released before the cancel, the reply could reach the run first and a
    // second reservation could go out.
    std::thread canceller([&] {
        // The wait ends after 30 seconds even if no request comes. The cancel and the release then
        // still happen, so the run is not left waiting for a held reply.
        QDeadlineTimer deadline(30000);
        while (requestsOf("GetBatch").isEmpty() && !deadline.hasExpired())
            QThread::msleep(5);
        runner->cancel();
        s_service->release("GetBatch");
    });
    RecordingProgress progress;
    const auto result = run(2, 0, &progress, runner.get());
    // The thread uses `runner` by reference, so it must have ended before the test leaves its
    // scope, and before the checks look at the requests.
    canceller.join();
    EXPECT_TRUE(result.cancelled);
    EXPECT_TRUE(progress.states().isEmpty());
    // Two sets were asked for, but the cancel is seen before the second reservation is sent. The
    // set already reserved leaves neither a catalogue file nor a folder.
    EXPECT_EQ(requestsOf("GetBatch").size(), 1);
    EXPECT_FALSE(QFileInfo::exists(VUKLocalBatchCatalog(User, ProjectId).filePath()));
    EXPECT_FALSE(QFileInfo::exists(imageFolder(61)));
}

// Image lists that must fail the set (and remove it), or still complete it.
struct ImageCase {
    const char *fault;
    QJsonObject set;
    bool completes;
};

class ImageListTest : public ImageSetDownloadTest, public testing::WithParamInterface<ImageCase> { };

TEST_P(ImageListTest, SetOutcome)
{
    const ImageCase &c = GetParam();
    serve(QJsonObject{{"batches", QJsonArray{c.set}}});
    const int id = c.set.value("batchID").toInt();
    // "extra" is a key for this test: the named file is put into the set's image folder before the
    // run, as something left there earlier.
    if (c.set.contains("extra")) {
        QDir().mkpath(imageFolder(id));
        QFile extra(imageFolder(id) + "/" + c.set.value("extra").toString());
        ASSERT_TRUE(extra.open(QIODevice::WriteOnly));
    }
    const auto result = run(1);
    if (c.completes) {
        EXPECT_FALSE(result.error);
        ASSERT_EQ(result.records.size(), 1);
        EXPECT_EQ(catalogue().batches.size(), 1);
    } else {
        EXPECT_TRUE(result.error.is(VUKWebServicesErrorDomain, VUKWebServicesErrorCannotDownloadBatch));
        EXPECT_TRUE(result.records.isEmpty());
        expectNothingOfSets({id});
    }
    // "../evil.png" joined to the folder of set 72 would land here, one level up. No case may
    // leave such a file.
    EXPECT_FALSE(QFileInfo::exists(VUKFPathProvider::imagePathWithUserName(User, ProjectId) + "/evil.png"));
}

// Page 0002.png fails `failures` times before it comes. With three passes, 1 means that the second
// pass completes the set, and 99 that the last pass still lacks the page and the set fails.
QJsonObject flaky(int id, int failures)
{
    QJsonObject set = page(id, {"0001.png", "0002.png"});
    set["flaky"] = QJsonObject{{"0002.png", failures}};
    return set;
}

QJsonObject withExtraFile(int id)
{
    QJsonObject set = page(id, {"0001.png"});
    set["extra"] = "left-over.tmp";
    return set;
}

// A set is complete when each distinct name in its list has its file: the three names of set 75
// ask for two files, and an unlisted file in the folder of set 77 is no hindrance. An empty list
// is never complete, and one unusable name fails the set even when its other pages are good.
INSTANTIATE_TEST_SUITE_P(Lists, ImageListTest,
    testing::Values(ImageCase{"EmptyListFailsAfterTheLastPass", page(71, {}), false},
        ImageCase{"HostileNameFailsTheSet", page(72, {"0001.png", "../evil.png"}), false},
        ImageCase{"SlashInNameFailsTheSet", page(73, {"a/b.png"}), false},
        ImageCase{"ASavesTemporaryNameFailsTheSet", page(78, {"0001.png", "0001.png.quorvik-save-Ab12Cd"}), false},
        ImageCase{"APageThatNeverComesFailsTheSet", flaky(74, 99), false},
        ImageCase{"DuplicateNamesCountOnce", page(75, {"0001.png", "0001.png", "0002.tif"}), true},
        ImageCase{"AFailedImageComesOnTheNextPass", flaky(76, 1), true},
        ImageCase{"AnExtraFileInTheFolderDoesNotMatter", withExtraFile(77), true}),
    [](const testing::TestParamInfo<ImageCase> &info) { return std::string(info.param.fault); });

// What a run that brought less than asked tells of itself, for the words the
// user reads: whether the service said it had no set to give (nothing came,
// nothing was removed), and how many sets were removed after they failed.
struct ShortfallCase {
    const char *fault;
    QJsonArray batches;
    QJsonObject script; // a behaviour scripted first; empty: none
    int count;
    // True only when the service's list was empty from the start. A fault, a reached quota or a
    // set that came before the list ran out must all leave it false.
    bool noSetLeft;
    // Counts sets that were begun and then taken away. A set refused for its project was never
    // begun, so it does not count.
    int removed;
};

class ShortfallTest : public ImageSetDownloadTest, public testing::WithParamInterface<ShortfallCase> { };

TEST_P(ShortfallTest, TellsWhatHappened)
{
    const ShortfallCase &c = GetParam();
    serve(QJsonObject{{"batches", c.batches}});
    // Scripted after `serve()`, so the behaviour applies to the requests of the run itself.
    if (!c.script.isEmpty()) {
        ASSERT_TRUE(s_service->script(c.script));
    }
    const auto result = run(c.count);
    EXPECT_EQ(result.noSetLeft, c.noSetLeft);
    EXPECT_EQ(result.removed, c.removed);
}

INSTANTIATE_TEST_SUITE_P(Runs, ShortfallTest,
    testing::Values(ShortfallCase{"TheServiceHasNoSetLeft", QJsonArray{}, {}, 1, true, 0},
        ShortfallCase{"TheListRunsOutAfterASetCame", QJsonArray{page(65, {"0001.png"})}, {}, 2, false, 0},
        ShortfallCase{"AFaultIsNoEmptyList", QJsonArray{page(66, {"0001.png"})},
            QJsonObject{{"behaviour", "fault"}, {"operation", "GetBatch"}}, 1, false, 0},
        ShortfallCase{"TheQuotaIsNoEmptyList", QJsonArray{QJsonObject{{"errorCode", 2}}}, {}, 1, false, 0},
        ShortfallCase{"ASetThatNeverCompletesIsRemoved", QJsonArray{flaky(67, 99)}, {}, 1, false, 1},
        ShortfallCase{"ASetOfAnotherProjectIsRefusedNotRemoved", QJsonArray{ofProject(68, "P999")}, {}, 1, false, 0}),
    [](const testing::TestParamInfo<ShortfallCase> &info) { return std::string(info.param.fault); });

TEST_F(ImageSetDownloadTest, AKeyerTypeTheClientDoesNotKnowIsStoredAsNone)
{
    // The set is still accepted; an unknown role is no reason to refuse it.
    serve(QJsonObject{{"batches", QJsonArray{page(81, {"0001.png"}, "Bogus")}}});
    ASSERT_EQ(run(1).records.size(), 1);
    const auto rows = catalogue();
    ASSERT_EQ(rows.batches.size(), 1);
    EXPECT_EQ(rows.batches[0]->role(), "None");
}

TEST_F(ImageSetDownloadTest, AnUnreadableCatalogueIsKeptAsideAndTheSetFails)
{
    serve(QJsonObject{{"batches", QJsonArray{page(82, {"0001.png"})}}});
    const VUKLocalBatchCatalog catalog(User, ProjectId);
    QFile file(catalog.filePath());
    // Puts a file that is no catalogue where the run must add its row. The run may neither
    // overwrite it nor go on without a row, so it keeps the old file under another name, fails the
    // set and removes its images.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<not a catalogue");
    file.close();
    const auto result = run(1);
    EXPECT_TRUE(result.error.is(VUKWebServicesErrorDomain, VUKWebServicesErrorCannotDownloadBatch));
    EXPECT_TRUE(result.records.isEmpty());
    EXPECT_TRUE(catalog.hasKeptAsideCopy());
    EXPECT_FALSE(QFileInfo::exists(imageFolder(82)));
}

TEST_F(ImageSetDownloadTest, AServiceThatStopsAnsweringMidSetEndsTheSetAtTheIdleTimeout)
{
    serve(QJsonObject{{"batches", QJsonArray{page(83, {"0001.png", "0002.png"})}}});
    // The limit is on silence, so a stalled reply ends after about a second instead of blocking
    // the test.
    m_server->setTimeoutMilliseconds(1000);
    // No page ever comes, however slowly the download runs: the idle timeout ends each pass.
    ASSERT_TRUE(
        s_service->script(QJsonObject{{"behaviour", "stall"}, {"operation", "DownloadDataFile"}, {"times", -1}}));
    // Built here and not by `download()`, because each pass costs a whole timeout: two passes keep
    // the test short.
    VUKImageSetDownload::Services services{m_server.get(), m_stats.get(), User, {}};
    VUKImageSetDownload::Pacing pacing;
    pacing.imagePasses = 2;
    pacing.firstPause = std::chrono::milliseconds(5);
    VUKImageSetDownload runner(services, pacing);
    RecordingProgress progress;
    const auto result = runner.buildLocalBatch(downloadProject(), 1, 0, &progress);
    EXPECT_TRUE(result.error.is(VUKWebServicesErrorDomain, VUKWebServicesErrorCannotDownloadBatch));
    // One request a pass: the pass ends at the first call that got no answer.
    EXPECT_EQ(requestsOf("DownloadDataFile").size(), 2);
    expectNothingOfSets({83});
}

// The service stops while a set's pages come: the set is removed, and the
// user reads that the connection was lost, not only to try again later.
TEST_F(ImageSetDownloadTest, AServiceThatStopsMidSetTellsTheConnectionWasLost)
{
    serve(QJsonObject{{"batches", QJsonArray{page(84, {"0001.png", "0002.png", "0003.png"})}}});
    RecordingProgress progress;
    // The name is reported before the page is asked for, so the service stops between the first
    // and the second page. That is why exactly one page request was recorded.
    progress.onFile = [](const QString &name) {
        if (name == "0002.png")
            s_service->setListening(false);
    };
    // The service is shared by the tests of the suite. The guard lets it listen again even when an
    // assertion below ends this test early.
    const auto listenAgain = qScopeGuard([] { s_service->setListening(true); });
    const auto result = run(1, 0, &progress);
    ASSERT_EQ(s_service->calls().count("DownloadDataFile"), 1) << s_service->calls().join(' ').toStdString();
    ASSERT_TRUE(result.error.is(VUKWebServicesErrorDomain, VUKWebServicesErrorCannotDownloadBatch));
    VUKUserDefaults preferences(VUKTestEnvironment::homePath() + "/connection-lost.plist");
    const VUKDownloadImageSetDialogModel model(preferences);
    // Follows the road of the dialog: the result is turned into the end of a run and then into the
    // error the user sees. The words depend on what the run remembers of the lost connection,
    // since the error code alone is the same as for other failures.
    EXPECT_EQ(model.presentedRunError(VUKDownloadImageSetDialogModel::runEnd(result))
                  .localizedRecoverySuggestion()
                  .toStdString(),
        "The connection to the keying service was lost during the download. Try again once it is back. Image sets "
        "that did not arrive completely were removed from this computer.");
    expectNothingOfSets({84});
}

// Packed files that are not an intact gzip member leave the local file alone.
class GzipFaultTest : public ImageSetDownloadTest, public testing::WithParamInterface<const char *> { };

TEST_P(GzipFaultTest, LeavesTheLocalFile)
{
    // Version 4 is served so that the configuration counts as out of date and Help.xml is fetched
    // over the local one.
    serve(QJsonObject{{"batches", QJsonArray{page(91, {"0001.png"})}}, {"configVersion", "4"},
        {"configFiles",
            QJsonArray{configFile(ProjectId + "_config.xml", Configuration),
                configFile("Help.xml", "<NewHelp/>", QString::fromLatin1(GetParam()))}}});
    QFile help(projectFolder() + "/Help.xml");
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.write("<OldHelp/>");
    help.close();
    // A configuration file that cannot be unpacked does not fail the set; only that file keeps its
    // old content.
    ASSERT_EQ(run(1).records.size(), 1);
    ASSERT_TRUE(help.open(QIODevice::ReadOnly));
    EXPECT_EQ(help.readAll(), "<OldHelp/>");
}

INSTANTIATE_TEST_SUITE_P(Forms, GzipFaultTest, testing::Values("truncated", "corrupt", "plain"));

// Configuration files named like the program's own entries of the project
// folder: fetched and written, they took the place of the set folders (every
// set of the project failed) or of the catalogue.
TEST_F(ImageSetDownloadTest, AConfigurationListNamingTheProgramsFoldersCannotTakeTheirPlace)
{
    // Of the five names only the configuration itself may be fetched. The others are a folder of
    // the batches, the folder of the images, the review answers the program writes itself, and the
    // form of a catalogue kept aside.
    serve(QJsonObject{{"batches", QJsonArray{page(51, {"0001.png"})}},
        {"configFiles",
            QJsonArray{configFile(ProjectId + "_config.xml", Configuration), configFile("Batches", "<Batches/>"),
                configFile("Images", "<Images/>"), configFile("reviewanswers.xml", "<Answers/>"),
                configFile(ProjectId + "_config_local.xml.20240101-120000.unreadable", "<Kept/>")}}});
    const auto result = run(1);
    EXPECT_FALSE(result.error) << result.error.localizedDescription().toStdString();
    EXPECT_EQ(result.records.size(), 1);
    EXPECT_TRUE(QFileInfo(projectFolder() + "/Batches").isDir());
    EXPECT_TRUE(QFileInfo(projectFolder() + "/Images").isDir());
    EXPECT_EQ(imagesOf(51), QStringList{"0001.png"});
    // Had the last listed file been written, the catalogue would seem to have a damaged copy kept
    // aside.
    EXPECT_FALSE(VUKLocalBatchCatalog(User, ProjectId).hasKeptAsideCopy());
    const QStringList fetched = requestsOf("DownloadFileFromConfigFolder");
    ASSERT_EQ(fetched.size(), 1);
    EXPECT_TRUE(fetched[0].contains(ProjectId + "_config.xml<"));
}

// The whole road of the fault: keyed work on the computer, then a download
// whose configuration list names the catalogue (sent as a catalogue without
// rows) and whose one set fails, then the pruning and rebuild of the list.
TEST_F(ImageSetDownloadTest, KeyedWorkSurvivesAConfigurationListNamingTheCatalogueAndTheRebuildAfterIt)
{
    serve(QJsonObject{{"batches", QJsonArray{page(41, {"0001.png"})}}});
    ASSERT_EQ(run(1).records.size(), 1);
    const QByteArray keyed = "<BatchData><Document index=\"1\">keyed, not submitted</Document></BatchData>";
    // Stands for work that exists nowhere but on this computer; it is compared byte for byte at
    // the end.
    ASSERT_TRUE(VUKTestFiles::writeFile(batchFolder(41) + "/Batch.xml", keyed));

    // A catalogue of another user that has held a set: Project rows, no Batch row.
    const VUKLocalBatchCatalog other(QStringLiteral("other"), ProjectId);
    // Gets the bytes of a genuine catalogue without sets by letting the catalogue class write one
    // for another user. Served under the local catalogue's name, it would be read without
    // complaint, so its loss of rows would go unnoticed.
    ASSERT_EQ(other.update(VUKLocalBatchCatalog::WhenMissing::StartEmpty,
                  [](VUKConfigContext &rows) {
                      const VUKConfigProjectPtr row = rows.createProject();
                      row->setProjectId(ProjectId);
                      rows.projectManager()->addObject(row);
                      return true;
                  }),
        VUKLocalBatchCatalog::Outcome::Written);
    const QString emptyCatalogue = QString::fromUtf8(VUKTestFiles::contentsOf(other.filePath()));
    ASSERT_FALSE(emptyCatalogue.isEmpty());

    s_service->reset();
    QJsonObject failing = page(42, {"0001.png"});
    // The only set of the second run never completes, so the run adds no row that could hide the
    // loss of the old one.
    failing["flaky"] = QJsonObject{{"0001.png", 99}};
    serve(QJsonObject{{"batches", QJsonArray{failing}}, {"configVersion", "4"},
        {"configFiles",
            QJsonArray{configFile(ProjectId + "_config.xml", Configuration),
                configFile(ProjectId + "_config_local.xml", emptyCatalogue)}}});
    EXPECT_TRUE(run(1).records.isEmpty());

    // Pruning deletes what no set accounts for, and loading then rebuilds the list. In this order
    // a row lost during the download would show up as lost files or a missing set.
    VUKExternalBatchUtils::deleteOrphanFilesForUser(User);
    const VUKImageSetList::Result list
        = VUKImageSetList::loadAloneBatches(User, VUKImageSetKey(), false, QDateTime::currentDateTimeUtc());
    EXPECT_EQ(VUKTestFiles::contentsOf(batchFolder(41) + "/Batch.xml"), keyed);
    EXPECT_EQ(list.loadedBatches.keys(), QList<VUKImageSetKey>{(VUKImageSetKey{ProjectId, 41})});
    const auto rows = catalogue();
    // The one row for set 41 shows that the listed catalogue did not replace the local one and
    // that the failed set 42 left none.
    ASSERT_EQ(rows.batches.size(), 1);
    EXPECT_EQ(rows.batches[0]->batchId(), 41);
    EXPECT_TRUE(QFileInfo::exists(imageFolder(41) + "/0001.png"));
}

// Every file of a set on the computer (its batch and image folders), by path
// below the user's project folder, with its bytes.
QMap<QString, QByteArray> filesOfSet(int id)
{
    // Keyed by the path below the project folder, so two maps taken at different times are equal
    // only if no file was added, removed, renamed or changed. Hidden files are included, which
    // would also show a temporary file left behind. A folder that does not exist adds nothing.
    QMap<QString, QByteArray> files;
    const QDir downloadProject(VUKFPathProvider::projectPathWithUserName(User, ProjectId));
    for (const QString &folder : {VUKFPathProvider::batchPathForProjectId(ProjectId, User) + "/" + QString::number(id),
             VUKFPathProvider::imagePathWithUserName(User, ProjectId) + "/" + QString::number(id)}) {
        QDirIterator entries(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString path = entries.next();
            files.insert(downloadProject.relativeFilePath(path), VUKTestFiles::contentsOf(path));
        }
    }
    return files;
}

// How the run that offers a set already on the computer again ends.
enum class Repeat { Alone, BadPageName, PageNeverComes, CancelWhileAPageComes, ExpiredCopy };

class RepeatOfferTest : public ImageSetDownloadTest, public testing::WithParamInterface<Repeat> { };

// A review set downloaded and keyed, then handed out again by the service:
// whatever becomes of that second run, the set stays as it was, byte for
// byte, with its one catalogue row, through the pruning and the rebuild of
// the list after it; the run reports it as already here.
TEST_P(RepeatOfferTest, TheKeyedSetStaysByteForByte)
{
    QJsonObject review = page(41, {"0001.png", "0002.png"}, "Reviewer");
    review["batchA"] = "<Batch keyer=\"A\"/>";
    serve(QJsonObject{{"batches", QJsonArray{review}}});
    ASSERT_EQ(run(1, 1).records.size(), 1);
    ASSERT_TRUE(VUKTestFiles::writeFile(batchFolder(41) + "/Batch.xml", "<BatchData>keyed, not submitted</BatchData>"));
    ASSERT_TRUE(VUKTestFiles::writeFile(batchFolder(41) + "/Parish 41-stats.xml", "<Statistics/>"));
    const QMap<QString, QByteArray> before = filesOfSet(41);
    // Two pages, keyer A's file, Batch.xml and the statistics file. The count makes sure that the
    // later comparison is not one of two empty maps.
    ASSERT_EQ(before.size(), 5);
    s_service->reset();

    // The second offer of set 41, beside a new set 42 for the cancel.
    QJsonObject again = review;
    // Each change would do harm only if the set were taken again: a bad page name or a missing
    // page would fail and remove it, and a past expiry date would make the list treat it as
    // expired.
    switch (GetParam()) {
    case Repeat::Alone: break;
    case Repeat::BadPageName: again["pages"] = QJsonArray{"0001.png", ".."}; break;
    case Repeat::PageNeverComes: again["flaky"] = QJsonObject{{"0002.png", 99}}; break;
    case Repeat::CancelWhileAPageComes: break;
    case Repeat::ExpiredCopy: again["expirationDate"] = "2020-01-01T00:00:00Z"; break;
    }
    QJsonArray batches{again};
    // Set 41 is skipped, so no page of it is ever reported. Without set 42 the hook below would
    // not be called and nothing would cancel the run.
    if (GetParam() == Repeat::CancelWhileAPageComes)
        batches.append(page(42, {"0001.png", "0002.png"}, "Reviewer"));
    serve(QJsonObject{{"batches", batches}});
    auto runner = download();
    RecordingProgress progress;
    progress.onFile = [&](const QString &) {
        if (GetParam() == Repeat::CancelWhileAPageComes)
            runner->cancel();
    };
    // Asks for as many sets as are served: 2 in the cancel case, otherwise 1.
    const auto result = run(batches.size(), 1, &progress, runner.get());
    // Sets already here are reported apart from the new records, and a cancelled run reports them
    // too.
    ASSERT_EQ(result.alreadyHere.size(), 1);
    EXPECT_EQ(result.alreadyHere[0].batchId(), 41);
    EXPECT_TRUE(result.records.isEmpty());
    EXPECT_EQ(result.cancelled, GetParam() == Repeat::CancelWhileAPageComes);
    EXPECT_TRUE(requestsOf("GetImageFileList").filter(">41<").isEmpty()) << "nothing of set 41 is asked again";
    EXPECT_TRUE(requestsOf("DownloadDataFile").filter(">41<").isEmpty());

    VUKExternalBatchUtils::deleteOrphanFilesForUser(User);
    const VUKImageSetList::Result list
        = VUKImageSetList::loadAloneBatches(User, VUKImageSetKey(), false, QDateTime::currentDateTimeUtc());
    EXPECT_EQ(filesOfSet(41), before);
    const auto rows = catalogue();
    ASSERT_EQ(rows.batches.size(), 1);
    EXPECT_EQ(rows.batches[0]->batchId(), 41);
    EXPECT_EQ(list.loadedBatches.keys(), QList<VUKImageSetKey>{(VUKImageSetKey{ProjectId, 41})});
    // The expiry date of the second offer must not reach the row of the first, or the keyed set
    // would be listed as expired.
    EXPECT_TRUE(list.expired.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(imageFolder(42)));
}

INSTANTIATE_TEST_SUITE_P(Runs, RepeatOfferTest,
    testing::Values(
        Repeat::Alone, Repeat::BadPageName, Repeat::PageNeverComes, Repeat::CancelWhileAPageComes, Repeat::ExpiredCopy),
    [](const testing::TestParamInfo<Repeat> &info) {
        switch (info.param) {
        case Repeat::Alone: return std::string("Alone");
        case Repeat::BadPageName: return std::string("BadPageName");
        case Repeat::PageNeverComes: return std::string("PageNeverComes");
        case Repeat::CancelWhileAPageComes: return std::string("CancelWhileAPageComes");
        case Repeat::ExpiredCopy: return std::string("ExpiredCopy");
        }
        return std::string();
    });

// A set whose catalogue row is gone but whose keyed work is still in its
// batch folder is on the computer too; a set the service hands out twice in
// one run is taken once.
TEST_F(ImageSetDownloadTest, ABatchFolderWithoutItsRowIsLeftAndASetHandedOutTwiceComesOnce)
{
    // Only the batch file is written, no catalogue row, so the folder alone must be enough to
    // recognise the set.
    ASSERT_TRUE(VUKTestFiles::writeFile(batchFolder(44) + "/Batch.xml", "<BatchData>keyed</BatchData>"));
    serve(QJsonObject{{"batches", QJsonArray{page(44, {"0001.png"}), page(45, {"0001.png"}), page(45, {"0001.png"})}}});
    const auto result = run(3);
    EXPECT_FALSE(result.error) << result.error.localizedDescription().toStdString();
    // Three sets asked for give one record: 44 is already here, and the second 45 is the same set
    // again. Neither is an error.
    ASSERT_EQ(result.records.size(), 1);
    EXPECT_EQ(result.records[0].batchId(), 45);
    ASSERT_EQ(result.alreadyHere.size(), 1);
    EXPECT_EQ(result.alreadyHere[0].batchId(), 44);
    EXPECT_EQ(VUKTestFiles::contentsOf(batchFolder(44) + "/Batch.xml"), "<BatchData>keyed</BatchData>");
    // No images are fetched for a set that is already here, even though it has none.
    EXPECT_FALSE(QFileInfo::exists(imageFolder(44)));
    const auto rows = catalogue();
    ASSERT_EQ(rows.batches.size(), 1);
    EXPECT_EQ(rows.batches[0]->batchId(), 45);
}

// Pages the service names like the temporary files of earlier versions'
// saves ("<page>.XXXXXX") stay through every clean-up; a page named like a
// save's temporary file now fails its set.
TEST_F(ImageSetDownloadTest, PagesNamedLikeLeftoversSurviveTheCleanUp)
{
    // Two of the four names end in a dot and six characters, like the old temporary files. The
    // list is in name order, because `imagesOf()` sorts what it is compared with at the end.
    const QStringList pages{"0001.png", "0001.png.page02", "0002.tif", "0002.tif.Ab12Cd"};
    serve(QJsonObject{{"batches", QJsonArray{page(46, QJsonArray::fromStringList(pages))}}});
    ASSERT_EQ(run(1).records.size(), 1);
    const QMap<QString, QByteArray> before = filesOfSet(46);
    // All four files are pages, since a keying set has an empty batch folder after the download.
    ASSERT_EQ(before.size(), 4);
    VUKExternalBatchUtils::deleteOrphanFilesForUser(User);
    VUKImageSetList::loadAloneBatches(User, VUKImageSetKey(), false, QDateTime::currentDateTimeUtc());
    EXPECT_EQ(filesOfSet(46), before);
    EXPECT_EQ(imagesOf(46), pages);
}

// A download killed half way through a set (here the process kills itself
// once the first page is saved) leaves pages without a catalogue row; the
// next pruning removes them.
TEST_F(ImageSetDownloadTest, PagesOfADownloadKilledHalfWayGoAtTheNextPruning)
{
    serve(QJsonObject{{"batches", QJsonArray{page(43, {"0001.png", "0002.png", "0003.png"})}}});
    // The block runs in a child process, so the kill does not end the test program. Nothing the
    // child keeps in memory comes back; the checks below can look only at the files it left.
    EXPECT_EXIT(
        {
            RecordingProgress progress;
            progress.onFile = [](const QString &name) {
                // This signal cannot be caught, so no destructor and no clean-up of the run gets a
                // chance, as when the computer loses power.
                if (name == "0003.png")
                    std::raise(SIGKILL);
            };
            run(1, 0, &progress);
        },
        testing::KilledBySignal(SIGKILL), "");
    // The first page is in place by the time the third is asked for (the
    // second may be being put in place), the third never came.
    const QStringList left = imagesOf(43);
    ASSERT_TRUE(left.contains("0001.png")) << qPrintable(left.join(' '));
    ASSERT_FALSE(left.contains("0003.png"));
    // The row is written after the pages, so a set cut off in between has none. That is how the
    // pruning tells it from a set that arrived.
    EXPECT_TRUE(catalogue().batches.isEmpty());

    VUKExternalBatchUtils::deleteOrphanFilesForUser(User);
    EXPECT_FALSE(QFileInfo::exists(imageFolder(43)));
    // The pruning takes the folder of the unfinished set, not the configuration the same run had
    // already saved.
    EXPECT_TRUE(QFileInfo::exists(projectFolder() + "/" + ProjectId + "_config.xml"));
}

// The peak of the resident memory of this process, in bytes, since the last reset.
std::int64_t peakResidentBytes()
{
    // Linux gives the peak in the "VmHWM" line, in units of 1024 bytes: "VmHWM: 20480 kB" is cut
    // after its six-character label, trimmed and split, and gives 20480 * 1024 = 20971520. The
    // result is -1 when the file or the line is missing, as on other systems.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

bool resetPeakResidentBytes()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    // Writing 5 here makes the kernel set the peak back to the present resident size. Without it
    // an earlier test's peak could hide the growth measured here.
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// Configuration files and dictionaries inflate into their files in slices:
// a 600 MiB member (past the bound, refused) never comes near memory, and
// leaves the files there as they were and nothing beside them.
TEST_F(ImageSetDownloadTest, AHugeGzipMemberStreamsAndIsRefusedPastTheBoundLeavingTheOldFiles)
{
    constexpr int Mebibytes = 600;
    // Surnames is served as version 9 while version 2 is on the computer, and the configuration as
    // version 4, so both large members are really sent and not skipped as current.
    serve(QJsonObject{{"batches", QJsonArray{page(44, {"0001.png"})}}, {"configVersion", "4"},
        {"configFiles",
            QJsonArray{configFile(ProjectId + "_config.xml", Configuration),
                QJsonObject{{"name", "Help.xml"}, {"zeroMebibytes", Mebibytes}}}},
        {"dictionaries",
            QJsonObject{{"Surnames", QJsonObject{{"version", "9"}, {"zeroMebibytes", Mebibytes}}},
                {"Parishes", QJsonObject{{"version", "1"}, {"text", "<Dictionary version=\"1\"/>"}}}}}});
    const QString help = projectFolder() + "/Help.xml";
    const QString surnames = VUKFPathProvider::userDictionaryPath() + "/Surnames.dic";
    ASSERT_TRUE(VUKTestFiles::writeFile(help, "<OldHelp/>"));
    ASSERT_TRUE(VUKTestFiles::writeFile(surnames, "<Dictionary version=\"2\"/>"));

    ASSERT_TRUE(resetPeakResidentBytes());
    // Taken right after the reset, so it is the present size, and the difference below is what the
    // download added at its highest point.
    const std::int64_t before = peakResidentBytes();
    // The two refused files do not fail the run: the set still arrives.
    ASSERT_EQ(run(1).records.size(), 1);
    const std::int64_t growth = peakResidentBytes() - before;
    // The bound is 64 * 1048576 = 67108864 bytes. Holding one 600 MiB member in memory, even for a
    // moment, would go far past it.
    EXPECT_LT(growth, std::int64_t(64) << 20) << "peak grew by " << (growth >> 20) << " MiB";

    EXPECT_EQ(VUKTestFiles::contentsOf(help), "<OldHelp/>");
    EXPECT_EQ(VUKTestFiles::contentsOf(surnames), "<Dictionary version=\"2\"/>");
    // The pattern also finds names that continue after "Help.xml", so a partly inflated temporary
    // file beside it would fail the check.
    EXPECT_EQ(QDir(projectFolder()).entryList({"Help.xml*"}, QDir::Files | QDir::Hidden), QStringList{"Help.xml"});
    EXPECT_EQ(QDir(VUKFPathProvider::userDictionaryPath()).entryList({"Surnames*"}, QDir::Files | QDir::Hidden),
        QStringList{"Surnames.dic"});
    // One request for the configuration and one for Help.xml: a file refused for its size is not
    // asked for again.
    EXPECT_EQ(requestsOf("DownloadFileFromConfigFolder").size(), 2);
}

TEST(ReviewAnswersDocument, ListsEachOptionUnderItsKindWithSixLanguages)
{
    // The second number chooses the group: 1 exclusive, 2 inclusive. The texts are given in the
    // order English, French, German, Italian, Spanish, Swedish, but the document lists them as EN,
    // DE, ES, FR, IT, SV, so an exchange of two languages would show.
    const QList<VUKWReviewOption> options{
        VUKWReviewOption(
            7, 1, true, false, "Illegible", "Illisible", "Unleserlich", "Illeggibile", "Ilegible", "Oläslig"),
        VUKWReviewOption(9, 2, false, true, "Other & more", "", "", "", "", ""),
    };
    // Compared as exact text, indentation included. An empty translation is written as an empty
    // attribute and not left out, so each answer has six lines, and "&" is escaped.
    const QByteArray expected = R"(<?xml version="1.0"?>
<PossibleAnswers>
  <ExclusiveAnswers>
    <Answer AnswerCode="7" IsOtherSpecify="false">
      <AnswerStrings>
        <LanguageString LanguageCode="EN" Text="Illegible"/>
        <LanguageString LanguageCode="DE" Text="Unleserlich"/>
        <LanguageString LanguageCode="ES" Text="Ilegible"/>
        <LanguageString LanguageCode="FR" Text="Illisible"/>
        <LanguageString LanguageCode="IT" Text="Illeggibile"/>
        <LanguageString LanguageCode="SV" Text="Oläslig"/>
      </AnswerStrings>
    </Answer>
  </ExclusiveAnswers>
  <InclusiveAnswers>
    <Answer AnswerCode="9" IsOtherSpecify="true">
      <AnswerStrings>
        <LanguageString LanguageCode="EN" Text="Other &amp; more"/>
        <LanguageString LanguageCode="DE" Text=""/>
        <LanguageString LanguageCode="ES" Text=""/>
        <LanguageString LanguageCode="FR" Text=""/>
        <LanguageString LanguageCode="IT" Text=""/>
        <LanguageString LanguageCode="SV" Text=""/>
      </AnswerStrings>
    </Answer>
  </InclusiveAnswers>
</PossibleAnswers>
)";
    EXPECT_EQ(VUKImageSetDownload::reviewAnswersDocument(options).toStdString(), expected.toStdString());
    // Without options both groups still appear, as empty elements.
    EXPECT_EQ(VUKImageSetDownload::reviewAnswersDocument({}).toStdString(),
        "<?xml version=\"1.0\"?>\n<PossibleAnswers>\n  <ExclusiveAnswers/>\n  "
        "<InclusiveAnswers/>\n</PossibleAnswers>\n");
}

TEST(DictionaryNames, EachNameOnceWithoutPlaceholdersOrHostileNames)
{
    EXPECT_EQ(
        VUKImageSetDownload::dictionaryNamesInConfiguration(Configuration), (QStringList{"Surnames", "Parishes"}));
    // Of the four elements one counts: the first value is a path, the second has no value, and the
    // third belongs to a setting other than "dictionary".
    EXPECT_EQ(VUKImageSetDownload::dictionaryNamesInConfiguration(
                  R"(<C><Value name="dictionary" value="../../etc"/><Value name="dictionary"/>)"
                  R"(<Value name="other" value="X"/><Value name="dictionary" value="Ok"/></C>)"),
        QStringList{"Ok"});
    // A configuration that breaks off gives no names, and no error either.
    EXPECT_TRUE(VUKImageSetDownload::dictionaryNamesInConfiguration("<C><Value").isEmpty());
}

} // namespace
