// A volunteer's road through the application, as one test against the local
// test service: the real online service, sign-in dialog model, feedback
// store and download, with headless windows (VUKRoadPresenter), an in-memory
// keyring that outlives each start of the program, and a reachability the
// road switches off for its offline start. Each step checks what the
// application holds afterwards and what the service's journal saw.
#include "VUKAppTestDoubles.h"
#include "VUKApplicationCore.h"
#include "VUKBatchFile.h"
#include "VUKBatchInfo.h"
#include "VUKBundle.h"
#include "VUKDataManager.h"
#include "VUKDataSection.h"
#include "VUKFDefaultKeychain.h"
#include "VUKFPathProvider.h"
#include "VUKFieldEntry.h"
#include "VUKImageSetDownload.h"
#include "VUKImageSetSubmission.h"
#include "VUKLocalBatchCatalog.h"
#include "VUKMemoryKeychainStore.h"
#include "VUKOnlineService.h"
#include "VUKOpenSet.h"
#include "VUKOstrelReviewFeedbackService.h"
#include "VUKReviewFeedbackStorage.h"
#include "VUKRoadJournal.h"
#include "VUKRoadModes.h"
#include "VUKRoadPresenter.h"
#include "VUKRoadReachability.h"
#include "VUKSyncTimer.h"
#include "VUKTestEnvironment.h"
#include "VUKTestEvents.h"
#include "VUKTestService.h"
#include "VUKUserDefaults.h"
#include "VUKWOstrelStatsWebService.h"
#include "VUKWOstrelWebService.h"
#include "VUKWindowControllerCore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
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
constexpr int ReturnedSet = 43;
constexpr int KeptSet = 44;
const QString FormType = QStringLiteral("Baptism");

// The project's configuration: a header with the parish (a word of the
// "Parishes" dictionary) and the year, and records of surname (names of the
// "Surnames" dictionary) and age (whole numbers).
const char Configuration[] = R"(<?xml version="1.0" encoding="utf-8"?>
<ProjectConfiguration xmlns="http://localhost/OstrelWebService/ProjectConfiguration">
  <Batch defaultDocumentType="Baptism"/>
  <DocumentType documentTypeId="1" name="Baptism">
    <ConfigTable configTableId="10" type="single" name="Header">
      <ConfigRow oid="0" configRowId="100" order="0" type="column" headerText="Field Name"/>
      <ConfigRow oid="1" configRowId="101" order="1" type="column" headerText="Value"/>
      <ConfigRow oid="5" configRowId="105" order="0" type="line" headerText="Parish" dataPropertyName="Parish">
        <Property name="validation"><Value name="rule1" value="dictionary"/></Property>
        <Property name="dictionary"><Value name="dictionary" value="Parishes"/></Property>
      </ConfigRow>
      <ConfigRow oid="7" configRowId="107" order="1" type="line" headerText="Year" dataPropertyName="Year">
        <Property name="validation"><Value name="rule1" value="integer"/></Property>
      </ConfigRow>
    </ConfigTable>
    <ConfigTable configTableId="11" type="table" name="Records">
      <ConfigRow oid="10" configRowId="110" order="0" type="column" headerText="Surname" dataPropertyName="Surname">
        <Property name="validation"><Value name="rule1" value="name"/></Property>
        <Property name="name"><Value name="dictionary" value="Surnames"/></Property>
      </ConfigRow>
      <ConfigRow oid="11" configRowId="111" order="1" type="column" headerText="Age" dataPropertyName="Age">
        <Property name="validation"><Value name="rule1" value="integer"/></Property>
      </ConfigRow>
    </ConfigTable>
  </DocumentType>
</ProjectConfiguration>
)";

QString dictionary(const QStringList &words)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Dictionary version=\"1\">");
    for (const QString &word : words)
        xml += QStringLiteral("<w>%1</w>").arg(word);
    return xml + QStringLiteral("</Dictionary>\n");
}

// The feedback store's schedule: it fires only when the road lets the time pass.
class RoadTimer : public VUKSyncTimer {
public:
    std::function<void()> shot;
    int seconds = 0;
    void start(int s, std::function<void()> f) override
    {
        seconds = s;
        shot = std::move(f);
    }
    void cancel() override { shot = nullptr; }
    // The time passes; false when nothing was scheduled.
    bool fire()
    {
        auto f = std::exchange(shot, nullptr);
        if (f)
            f();
        return bool(f);
    }
};

using Call = VUKRoadCall;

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
        RoadTimer *timer = nullptr; // the feedback store's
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
        if (m_service) {
            EXPECT_TRUE(m_service->violations().isEmpty()) << m_service->violations().join("\n").toStdString();
        }
    }

    // Starts the program's services as the program's composition root (VUKProgram) does.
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
        auto timer = std::make_unique<RoadTimer>();
        m_start.timer = timer.get();
        f.timer = std::move(timer);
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
    // The set's row of the catalogue; none when it is not there.
    static VUKConfigBatchPtr catalogueRow(qint64 id)
    {
        for (const VUKConfigBatchPtr &batch : catalogue().batches)
            if (batch->batchId() == id)
                return batch;
        return nullptr;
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
        EXPECT_TRUE(vukRoadInOrder(
            {"GET /api/oauthurl", "GET /oauth/authorize", "POST /oauth/authorize", "POST /api/exchangeocode",
                "GetUserGuid", "GetUserRole", "GetSymKey", "GetInitVector", "TCAccepted", "SetTCAcceptedDate3",
                "GetCountryCode", "SetCountryCode", "GET /api/korzel/feedback"},
            calls))
            << calls.join(' ').toStdString();
    }

    // The download of one keying set and then one review set (with keyer A's file).
    void downloadKeyingAndReviewSets()
    {
        m_service->reset();
        ASSERT_NO_FATAL_FAILURE(makeKeyerAFile());
        const auto set = [](int id, const QJsonArray &pages) {
            return QJsonObject{{"batchID", id}, {"batchName", QStringLiteral("Parish %1").arg(id)}, {"pages", pages}};
        };
        QJsonObject review = set(ReviewSet, QJsonArray{"0001.png"});
        review["keyer"] = "Reviewer";
        review["batchA"] = QString::fromUtf8(m_keyerAFile);
        const QJsonObject road{
            {"batches",
                QJsonArray{set(KeyingSet, QJsonArray{"0001.png", "0002.png"}), set(ReturnedSet, QJsonArray{"0001.png"}),
                    set(KeptSet, QJsonArray{"0001.png"}), review}},
            {"configFiles",
                QJsonArray{
                    QJsonObject{{"name", ProjectId + "_config.xml"}, {"text", Configuration}, {"form", "gzip"}}}},
            {"dictionaries",
                QJsonObject{{"Parishes", QJsonObject{{"version", "1"}, {"text", dictionary({"Lindholm", "Vallby"})}}},
                    {"Surnames", QJsonObject{{"version", "1"}, {"text", dictionary({"Berg", "Dahl", "Ek"})}}}}}};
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
        const auto keyed = keying.buildLocalBatch(project(), 3, 0, nullptr);
        EXPECT_FALSE(keyed.error) << keyed.error.localizedDescription().toStdString();
        ASSERT_EQ(keyed.records.size(), 3);
        VUKImageSetDownload reviewing(services, pacing);
        const auto reviewed = reviewing.buildLocalBatch(project(), 1, 1, nullptr);
        EXPECT_FALSE(reviewed.error) << reviewed.error.localizedDescription().toStdString();
        ASSERT_EQ(reviewed.records.size(), 1);

        EXPECT_EQ(imagesOf(KeyingSet), (QStringList{"0001.png", "0002.png"}));
        EXPECT_EQ(imagesOf(ReviewSet), QStringList{"0001.png"});
        QFile keyerA(batchFolder(ReviewSet) + "/" + VUKImageSetDownload::keyerAFileName());
        ASSERT_TRUE(keyerA.open(QIODevice::ReadOnly));
        EXPECT_EQ(keyerA.readAll(), m_keyerAFile);
        const auto rows = catalogue();
        ASSERT_EQ(rows.batches.size(), 4);
        EXPECT_EQ(setsOnComputer(), (QList<qint64>{KeyingSet, ReturnedSet, KeptSet, ReviewSet}));
        EXPECT_EQ(rows.batches[0]->role(), "Keyer");
        EXPECT_EQ(rows.batches[3]->role(), "Reviewer");
        for (const QString name : {"Parishes", "Surnames"})
            EXPECT_TRUE(QFileInfo::exists(VUKFPathProvider::userDictionaryPath() + "/" + name + ".dic"))
                << name.toStdString();

        const QStringList calls = m_service->calls();
        EXPECT_EQ(calls.count("GetBatch"), 4) << calls.join(' ').toStdString();
        // Each download asks for both; the second one with the version it has, and gets nothing.
        EXPECT_EQ(calls.count("DownloadDictionary"), 4) << calls.join(' ').toStdString();
        EXPECT_EQ(calls.count("DownloadDataFile"), 6) << calls.join(' ').toStdString(); // 5 pages, keyer A's file
    }

    // Keyer A's file of the review set: one complete document of the form type, as a keyer sends it.
    void makeKeyerAFile()
    {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("BatchA.xml");
        VUKError error;
        ASSERT_TRUE(VUKBatchFile::writeNewBatchFile(path, ReviewSet, "Parish 42", {"0001.png"}, &error));
        {
            VUKDataManager keyer(path);
            keyer.setDocType(FormType, 1);
            keyer.setDocumentCompleteForDocIndex(1, true);
            ASSERT_TRUE(keyer.saveBatch());
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        m_keyerAFile = file.readAll();
    }

    // What the main window's modes are made with, before the window is:
    // the signed-in user's, or `user`'s when the window is made before the
    // sign-in (as the program makes it).
    void prepareModes(const QString &user = {})
    {
        const QString userName = user.isEmpty() ? online().userName() : user;
        m_modes.session = m_openSet.session();
        m_modes.prompts = &m_prompts;
        m_modes.survey = &m_survey;
        m_modes.defaults = m_preferences.get();
        m_modes.userName = userName;
        m_modes.submission = std::make_shared<VUKImageSetSubmission>(
            VUKImageSetSubmission::Services{&online().server(), &online().statsServer(), userName, online().userId()});
        m_window.setSurveyStarter([this](const QString &projectPath, const QString &batchPath) {
            return m_survey.beginSurveySheetForProjectPath(projectPath, batchPath, &m_rejectionSurvey);
        });
    }

    // The image-set mode, once the window made it.
    void modesMade()
    {
        ASSERT_NE(m_modes.imageSets, nullptr);
        m_modes.imageSets->beforeSubmit = [this] {
            QFile file(m_window.batchInfo().filePath() + "/" + VUKImageSetSubmission::batchFileName());
            m_submittedFile = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        m_modes.imageSets->ensureUserOnline = [this] { online().ensureUserOnline(); };
        EXPECT_EQ(m_host.selectedTabIdentifier(), VUKWindowControllerCore::ImageSetIdentifier);
    }

    // The main window with the road's modes, showing the image sets.
    void showMainWindow()
    {
        prepareModes();
        m_window.loadWindow();
        ASSERT_NO_FATAL_FAILURE(modesMade());
    }

    // Opens a set from the list; the window moves to its keying mode.
    void openSet(int id)
    {
        const VUKConfigBatchPtr row = catalogueRow(id);
        ASSERT_TRUE(row) << id;
        VUKError error;
        ASSERT_TRUE(m_modes.imageSets->openImageSet(*row, &error)) << error.localizedDescription().toStdString();
        EXPECT_EQ(m_host.selectedTabIdentifier(), VUKWindowControllerCore::EnterDataIdentifier);
        ASSERT_NE(m_modes.enterData, nullptr);
        ASSERT_NE(m_modes.enterData->mode()->currentSection(), nullptr);
    }

    VUKEnterDataMode &mode() { return *m_modes.enterData->mode(); }
    VUKDataSection &section() { return *mode().currentSection(); }
    VUKBatchInfo &openSetState() { return m_window.batchInfo(); }

    // Types a value into a cell as the grid's editor does; its validation state after.
    std::int32_t key(VUKDataSection::Cell cell, const QString &value)
    {
        section().setSelection(cell);
        section().beginEditing(cell);
        EXPECT_TRUE(section().setValue(cell, value)) << value.toStdString();
        const VUKFieldEntry *entry = section().entry(cell.grid, cell.row, cell.column);
        return entry ? entry->validationState() : -1;
    }

    // Waits for the automatic submit the image-set mode started.
    void waitForTheSubmit()
    {
        ASSERT_TRUE(serveEventsUntil([this] { return m_modes.imageSets->lastSubmit.has_value(); }))
            << "the automatic submit did not end";
        EXPECT_EQ(m_host.selectedTabIdentifier(), VUKWindowControllerCore::ImageSetIdentifier);
        EXPECT_FALSE(openSetState().isBatchLoaded());
        EXPECT_FALSE(openSetState().isMarkedToSubmit());
    }

    QList<qint64> setsOnComputer()
    {
        QList<qint64> ids;
        for (const VUKConfigBatchPtr &batch : catalogue().batches)
            ids.append(batch->batchId());
        return ids;
    }

    // The open keying set keyed page by page (a word of a dictionary, a
    // blank mark, a value that fails its check and is then mended) and
    // finished: marked to submit, the window goes back to the image sets,
    // which start the automatic submission.
    void keyTheKeyingSetToItsEnd()
    {
        EXPECT_EQ(openSetState().keyType(), VUKBatchInfo::KeyTypeKeying);
        EXPECT_EQ(openSetState().docCount(), 2);
        EXPECT_EQ(openSetState().currentDocType(), FormType);
        using Cell = VUKDataSection::Cell;
        constexpr auto H = VUKDataSection::HeaderGrid;
        constexpr auto D = VUKDataSection::DetailsGrid;

        // Page 1.
        EXPECT_EQ(key(Cell{H, 0, 1}, "Lindhom"), VUKFieldEntry::Invalid) << "not a word of the parishes";
        EXPECT_EQ(key(Cell{H, 0, 1}, "lindholm"), VUKFieldEntry::Valid) << "a word of the parishes";
        EXPECT_EQ(key(Cell{H, 0, 2}, "1852"), VUKFieldEntry::Valid);
        EXPECT_EQ(key(Cell{D, 0, 1}, "Berg"), VUKFieldEntry::Valid);
        EXPECT_EQ(key(Cell{D, 0, 2}, "forty"), VUKFieldEntry::Invalid);
        EXPECT_EQ(key(Cell{D, 1, 1}, "Dahl"), VUKFieldEntry::Valid);
        section().setSelection(Cell{D, 1, 2});
        section().markCurrentField(VUKFieldEntry::MarkedBlank, false);
        ASSERT_NE(section().entry(D, 1, 2), nullptr);
        EXPECT_EQ(section().entry(D, 1, 2)->markedState(), VUKFieldEntry::MarkedBlank);

        // The age that is no number keeps the page, and the notice leads to it.
        mode().navigateNext();
        EXPECT_EQ(openSetState().currentDocIndex(), 1);
        ASSERT_TRUE(m_prompts.dismissValidation()) << "no notice of the invalid field";
        EXPECT_EQ(section().currentCell(), (Cell{D, 0, 2}));
        EXPECT_EQ(key(Cell{D, 0, 2}, "40"), VUKFieldEntry::Valid);
        mode().navigateNext();
        ASSERT_EQ(openSetState().currentDocIndex(), 2);
        EXPECT_TRUE(m_prompts.validations.empty());

        // Page 2, the last: finishing asks once, then the set goes.
        EXPECT_EQ(key(Cell{H, 0, 1}, "Vallby"), VUKFieldEntry::Valid);
        EXPECT_EQ(key(Cell{H, 0, 2}, "1853"), VUKFieldEntry::Valid);
        EXPECT_EQ(key(Cell{D, 0, 1}, "Ek"), VUKFieldEntry::Valid);
        EXPECT_EQ(key(Cell{D, 0, 2}, "2"), VUKFieldEntry::Valid);
        mode().navigateNext();
        ASSERT_EQ(m_prompts.answerAlert(1), "Submit_Message");
    }

    // The keying set: opened, two pages keyed (a word of a dictionary, a
    // blank mark, a value that fails its check and is then mended),
    // finished, and submitted by the image-set mode without asking.
    void keyAndSubmitTheKeyingSet()
    {
        m_service->reset();
        ASSERT_NO_FATAL_FAILURE(openSet(KeyingSet));
        ASSERT_NO_FATAL_FAILURE(keyTheKeyingSetToItsEnd());
        ASSERT_NO_FATAL_FAILURE(waitForTheSubmit());

        const auto &outcome = *m_modes.imageSets->lastSubmit;
        EXPECT_TRUE(outcome.submissionError.isNull()) << outcome.submissionError.localizedDescription().toStdString();
        EXPECT_EQ(outcome.submitted, QList<qint64>{KeyingSet});
        EXPECT_FALSE(outcome.rejected);
        EXPECT_TRUE(m_submittedFile.contains("lindholm"));
        EXPECT_TRUE(m_submittedFile.contains("BLANK"));
        EXPECT_FALSE(m_submittedFile.contains("forty")) << "the mended value replaced the failed one";
        EXPECT_EQ(setsOnComputer(), (QList<qint64>{ReturnedSet, KeptSet, ReviewSet}));
        EXPECT_FALSE(QFileInfo::exists(batchFolder(KeyingSet)));

        const QJsonArray requests = m_service->requests();
        const QList<Call> uploads = vukRoadSoapCalls(requests, "UploadBatchData");
        ASSERT_EQ(uploads.size(), 1);
        EXPECT_EQ(uploads[0].fields.value("batchID"), QString::number(KeyingSet));
        EXPECT_EQ(QByteArray::fromBase64(uploads[0].fields.value("data").toLatin1()), m_submittedFile)
            << "the uploaded batch file differs from the one on the computer";
        EXPECT_FALSE(m_submittedFile.isEmpty());
        const QList<Call> stats = vukRoadSoapCalls(requests, "UploadBatchStats");
        ASSERT_EQ(stats.size(), 1);
        EXPECT_TRUE(QByteArray::fromBase64(stats[0].fields.value("data").toLatin1()).contains("Parish 41"));
        EXPECT_TRUE(vukRoadInOrder({"UploadBatchData", "UploadBatchStats", "CompleteBatch"}, m_service->calls()));
        EXPECT_EQ(
            vukRoadSoapCalls(requests, "CompleteBatch").value(0).fields.value("batchID"), QString::number(KeyingSet));
    }

    // The review set: opened on keyer A's work, rejected back to the keyer,
    // the survey answered, and the rejection and the answers sent.
    void rejectTheReviewSetWithASurvey()
    {
        m_service->reset();
        ASSERT_NO_FATAL_FAILURE(openSet(ReviewSet));
        EXPECT_EQ(openSetState().keyType(), VUKBatchInfo::KeyTypeReview);
        EXPECT_TRUE(QFileInfo::exists(batchFolder(ReviewSet) + "/" + VUKImageSetOpening::originalKeyerAFileName()));

        m_window.rejectDialogSheetDidEndWithReturnCode(1);
        ASSERT_TRUE(m_survey.isShown()) << "no survey after the rejection";
        qint64 chosen = 0;
        for (const auto &answer : m_survey.model().answers())
            if (answer.code != 0 && !answer.asksForExplanation && chosen == 0)
                chosen = answer.code;
        ASSERT_NE(chosen, 0) << "the survey has no answer to choose";
        ASSERT_TRUE(m_survey.submit({chosen}));
        ASSERT_NO_FATAL_FAILURE(waitForTheSubmit());

        const auto &outcome = *m_modes.imageSets->lastSubmit;
        EXPECT_TRUE(outcome.submissionError.isNull()) << outcome.submissionError.localizedDescription().toStdString();
        EXPECT_EQ(outcome.submitted, QList<qint64>{ReviewSet});
        EXPECT_TRUE(outcome.rejected);
        EXPECT_EQ(setsOnComputer(), (QList<qint64>{ReturnedSet, KeptSet}));

        const QJsonArray requests = m_service->requests();
        const QList<Call> rejections = vukRoadSoapCalls(requests, "RejectBatch");
        ASSERT_EQ(rejections.size(), 1);
        EXPECT_EQ(rejections[0].fields.value("batchID"), QString::number(ReviewSet));
        EXPECT_EQ(rejections[0].fields.value("rejectType"), "Keyer");
        const QList<Call> reviews = vukRoadSoapCalls(requests, "SubmitReview");
        ASSERT_EQ(reviews.size(), 1);
        EXPECT_EQ(reviews[0].fields.value("batchID"), QString::number(ReviewSet));
        EXPECT_EQ(reviews[0].fields.value("userID"), online().userId());
        EXPECT_EQ(reviews[0].fields.value("reviewOptionID"), QString::number(chosen));
        EXPECT_EQ(m_service->calls().count("UploadBatchData"), 0) << "a rejected review uploads no data";
    }

    // A set the volunteer gives back: the service is told why, the set leaves the computer.
    void returnASet()
    {
        m_service->reset();
        const VUKConfigBatchPtr row = catalogueRow(ReturnedSet);
        ASSERT_TRUE(row);
        VUKError error;
        ASSERT_TRUE(m_modes.submission->returnBatch(*row, 2, "Pages too faint", &error))
            << error.localizedDescription().toStdString();
        EXPECT_EQ(setsOnComputer(), QList<qint64>{KeptSet});
        EXPECT_TRUE(imagesOf(ReturnedSet).isEmpty());
        const QList<Call> cancels = vukRoadSoapCalls(m_service->requests(), "CancelBatch");
        ASSERT_EQ(cancels.size(), 1);
        EXPECT_EQ(cancels[0].fields.value("batchID"), QString::number(ReturnedSet));
        EXPECT_TRUE(QJsonDocument(m_service->requests()).toJson().contains("Pages too faint"));
    }

    // The review of the submitted set arrives at the feedback store's next
    // synchronisation: listed, and kept in its file.
    void feedbackArrives()
    {
        m_service->reset();
        ASSERT_NE(m_start.timer, nullptr);
        EXPECT_EQ(m_start.timer->seconds, VUKReviewFeedbackStorage::SyncInterval);
        const QJsonObject added = m_service->command(vukRoadAddFeedbackCommand(KeyingSet, "Parish 41", 9041));
        ASSERT_TRUE(added.value("ok").toBool()) << QJsonDocument(added).toJson().toStdString();
        ASSERT_TRUE(m_start.timer->fire()) << "no synchronisation was scheduled";
        ASSERT_TRUE(serveEventsUntil([this] { return feedback().allFeedbacks().size() == m_feedbackCount + 1; }))
            << "the new feedback did not arrive";
        m_feedbackCount = feedback().allFeedbacks().size();
        EXPECT_TRUE(QFileInfo::exists(feedbackFolder() + QStringLiteral("/%1_9041.json").arg(KeyingSet)));
        EXPECT_EQ(QDir(feedbackFolder()).entryList(QDir::Files).size(), m_feedbackCount);
        EXPECT_EQ(m_service->calls(), QStringList{"GET /api/korzel/feedback"});
    }

    // The feedback store's synchronisation of a new session has ended, its
    // merge with it, and left the feedback as it was.
    void waitForTheSynchronisation()
    {
        ASSERT_NE(m_start.timer, nullptr);
        ASSERT_TRUE(serveEventsUntil([this] { return m_start.timer->shot != nullptr; }))
            << "the synchronisation did not end";
        feedback().waitForPendingWork();
        // The merge's list reaches the store on the main thread.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(feedback().allFeedbacks().size(), m_feedbackCount) << "the synchronisation changed the feedback";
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
        EXPECT_EQ(setsOnComputer(), QList<qint64>{KeptSet});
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
        EXPECT_EQ(setsOnComputer(), QList<qint64>{KeptSet});
        EXPECT_TRUE(serveEventsUntil([this] { return feedback().allFeedbacks().size() == m_feedbackCount; }));
        for (const QString &call : m_service->calls())
            EXPECT_EQ(call, "GET /api/korzel/feedback") << "asked the service while offline";
    }

    std::unique_ptr<VUKTestService> m_service;
    std::unique_ptr<VUKUserDefaults> m_preferences;
    std::unique_ptr<VUKFKeychain> m_keyring;
    VUKRoadReachability m_reachability;
    VUKRoadPresenter m_presenter;
    VUKRoadNoBrowser m_browser;
    Start m_start;
    qsizetype m_feedbackCount = 0;
    QByteArray m_keyerAFile;

    // The main window and its modes.
    VUKRoadPrompts m_prompts;
    VUKRoadSurvey m_survey;
    VUKOpenSet m_openSet;
    VUKRoadModeFactory m_modes;
    VUKWindowControllerCore m_window{
        m_modes, m_openSet.session(), [this](VUKError *error) { return m_openSet.save(error); }, nullptr, nullptr};
    TestWindowHost m_host{m_window};
    // The survey after a rejection ends in the main window.
    class RejectionSurveyEnd : public VUKSubmissionSurveyDelegate {
    public:
        explicit RejectionSurveyEnd(VUKWindowControllerCore &window) : m_window(window) { }
        void surveyDidEnd() override { m_window.surveyDidEnd(); }

    private:
        VUKWindowControllerCore &m_window;
    } m_rejectionSurvey{m_window};
    // The batch file on the computer just before the automatic submit.
    QByteArray m_submittedFile;
};

} // namespace

// The keying service is stopped while the network is up (its host answers,
// its port is closed): the program starts with the stored credential in an
// offline session and shows the main window with the sets on the computer;
// a set is keyed to its end and kept although it cannot be sent; once the
// service is back, Submit makes the session online and sends it.
TEST_F(VUKRoadTest, AStartWhileTheServiceIsStoppedKeysOfflineAndSubmitsWhenItIsBack)
{
    start();
    ASSERT_NO_FATAL_FAILURE(signInWithTerms());
    ASSERT_NO_FATAL_FAILURE(downloadKeyingAndReviewSets());
    quit();

    // The program starts with the service stopped, as the program starts.
    m_service->reset();
    ASSERT_TRUE(m_service->setListening(false));
    start();
    ASSERT_NO_FATAL_FAILURE(prepareModes(User));
    QStringList started;
    RecordingApplicationHost host(started);
    host.onLoadWindow = [this] { m_window.loadWindow(); };
    VUKApplicationCore application(*m_preferences, VUKBundle::mainBundle(), &online(), &feedback(), m_window, host);
    const int dialogs = m_presenter.dialogs;
    application.applicationDidFinishLaunching();
    EXPECT_EQ(started, QStringList({"loadWindow", "showWindow"})) << "the sign-in must not end the program";
    EXPECT_TRUE(host.shownErrors.isEmpty());
    EXPECT_EQ(m_presenter.dialogs, dialogs) << "no sign-in window while a credential is stored";
    EXPECT_TRUE(m_presenter.alerts.isEmpty());
    EXPECT_TRUE(online().userId().isEmpty()) << "an offline session";
    EXPECT_EQ(online().userName(), User);
    ASSERT_NO_FATAL_FAILURE(modesMade());
    EXPECT_EQ(setsOnComputer(), (QList<qint64>{KeyingSet, ReturnedSet, KeptSet, ReviewSet}));

    // A set keyed to its end: it cannot be sent, so it stays, saved, and the
    // user is told why.
    ASSERT_NO_FATAL_FAILURE(openSet(KeyingSet));
    ASSERT_NO_FATAL_FAILURE(keyTheKeyingSetToItsEnd());
    ASSERT_NO_FATAL_FAILURE(waitForTheSubmit());
    const VUKSubmitLoop::Outcome failed = *m_modes.imageSets->lastSubmit;
    EXPECT_TRUE(failed.submitted.isEmpty());
    EXPECT_EQ(failed.errorTitle, "The image set could not be submitted.");
    EXPECT_TRUE(failed.errorString.contains("Could not connect to the server.")) << failed.errorString.toStdString();
    EXPECT_TRUE(setsOnComputer().contains(KeyingSet));
    QFile kept(batchFolder(KeyingSet) + "/" + VUKImageSetSubmission::batchFileName());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const QByteArray keyed = kept.readAll();
    EXPECT_TRUE(keyed.contains("lindholm") && keyed.contains("Vallby") && keyed.contains("40"));

    // The service is back: Submit signs in online with the stored
    // credential and sends the set as it was keyed.
    ASSERT_TRUE(m_service->setListening(true));
    m_service->reset();
    const VUKConfigBatchPtr row = catalogueRow(KeyingSet);
    ASSERT_TRUE(row);
    m_modes.imageSets->submit({row});
    ASSERT_TRUE(serveEventsUntil([this] { return m_modes.imageSets->lastSubmit.has_value(); }));
    const VUKSubmitLoop::Outcome sent = *m_modes.imageSets->lastSubmit;
    EXPECT_TRUE(sent.submissionError.isNull()) << sent.submissionError.localizedDescription().toStdString();
    EXPECT_EQ(sent.submitted, QList<qint64>{KeyingSet});
    EXPECT_FALSE(online().userId().isEmpty()) << "the session became online";
    EXPECT_FALSE(setsOnComputer().contains(KeyingSet));
    const QStringList calls = m_service->calls();
    EXPECT_TRUE(vukRoadInOrder({"GetUserGuid", "UploadBatchData", "CompleteBatch"}, calls))
        << calls.join(' ').toStdString();
    const QList<Call> uploads = vukRoadSoapCalls(m_service->requests(), "UploadBatchData");
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_EQ(uploads[0].fields.value("batchID"), QString::number(KeyingSet));
    EXPECT_EQ(QByteArray::fromBase64(uploads[0].fields.value("data").toLatin1()), keyed);
}

// The steps follow one another as a volunteer takes them.
TEST_F(VUKRoadTest, FromTheSignInThroughKeyingSubmittingAndReviewToAnOfflineStart)
{
    start();
    ASSERT_NO_FATAL_FAILURE(signInWithTerms());
    ASSERT_NO_FATAL_FAILURE(downloadKeyingAndReviewSets());
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    ASSERT_NO_FATAL_FAILURE(keyAndSubmitTheKeyingSet());
    ASSERT_NO_FATAL_FAILURE(rejectTheReviewSetWithASurvey());
    ASSERT_NO_FATAL_FAILURE(returnASet());
    ASSERT_NO_FATAL_FAILURE(feedbackArrives());
    ASSERT_NO_FATAL_FAILURE(signOut());

    // Signed in again (the form, no terms now), then the program ends without a sign-out.
    m_service->reset();
    // The service still holds the review it gave: the synchronisation of the
    // new session keeps it, and its file, for the offline start.
    const QJsonObject kept = m_service->command(vukRoadAddFeedbackCommand(KeyingSet, "Parish 41", 9041));
    ASSERT_TRUE(kept.value("ok").toBool()) << QJsonDocument(kept).toJson().toStdString();
    ASSERT_TRUE(online().loginUserWithError());
    EXPECT_EQ(m_presenter.termsWindows, 1);
    EXPECT_EQ(keyringItems().size(), 1);
    ASSERT_NO_FATAL_FAILURE(waitForTheSynchronisation());
    quit();

    ASSERT_NO_FATAL_FAILURE(offlineStart());
}
