/*
 * Checks the feedback storage at three levels: its static file and merge functions on temporary
 * folders, the whole store with a scripted service and a hand-fired timer, and the store against a
 * local test service. The store works partly on a worker and partly in queued main-thread events,
 * so the fixture's tests settle after a call before they look at the list, the files and the
 * number of publications. A synchronisation has a fixed order: allFeedbacks() starts the load,
 * settling lets the list request appear, the test answers it, and settling again brings the result
 * to memory and disk.
 */
#include "VUKReviewFeedbackStorage.h"
#include "VUKReviewFeedbackTestDoubles.h"

#include "VUKNotificationCenter.h"
#include "VUKOstrelReviewFeedbackService.h"
#include "VUKTestFiles.h"
#include "VUKTestService.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What a list shows of each feedback: "<keyer>_<reviewer>" with "+" when it
// holds its details.
QStringList summary(const QList<VUKWReviewFeedback> &feedbacks)
{
    QStringList items;
    for (const VUKWReviewFeedback &f : feedbacks)
        items.append(
            QStringLiteral("%1_%2%3").arg(f.keyerBatchId()).arg(f.reviewerBatchId()).arg(f.hasDetails() ? "+" : ""));
    return items;
}

// The feedback files of a folder, as summary() shows them.
QStringList filesOf(const QString &folder)
{
    // The listing is sorted by name, so expected values follow file name order and not the order
    // of the store's list. A missing folder gives an empty result, just like an empty one; a file
    // that does not parse is listed without "+".
    QStringList items;
    for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        const auto feedback
            = VUKWReviewFeedback::feedbackWithJSONData(VUKTestFiles::contentsOf(QDir(folder).filePath(name)));
        items.append(name + (feedback && feedback->hasDetails() ? "+" : ""));
    }
    return items;
}

// A store for the user "alice" over an empty temporary folder. Nothing is loaded until a test
// calls the store, so files written beforehand are seen by its first load.
class ReviewFeedbackStorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_appFolder.isValid());
        VUKReviewFeedbackStorage::Dependencies d;
        d.service = &m_service;
        // Reads the member at each call, so a test changes the signed-in user by assigning
        // m_userName; the store is not told of it and has to be invalidated separately.
        d.userName = [this] { return m_userName; };
        d.applicationFolder = m_appFolder.path();
        auto timer = std::make_unique<ManualSyncTimer>();
        // The raw pointer is taken before ownership moves into the store. It is valid only as long
        // as m_store lives.
        m_timer = timer.get();
        d.timer = std::move(timer);
        m_store = std::make_unique<VUKReviewFeedbackStorage>(std::move(d));
        m_observer = VUKObserverToken(VUKReviewFeedbackSource::ChangedNotification, m_store.get(),
            [this](const VUKNotification &) { ++m_publications; });
    }

    void TearDown() override
    {
        // The observer goes first so that nothing is counted while the store ends. Events still
        // queued are then delivered with the store gone but the service and folder still there,
        // which also keeps them from running into the next test.
        m_observer.reset();
        m_store.reset();
        settleEvents();
    }

    static void settleEvents()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // Lets the worker and the main thread's queued work run until both are idle.
    void settle()
    {
        // One round is not enough, because finished worker work can queue an event whose handling
        // gives the worker something new. Six rounds is a fixed bound, not a test for idleness; a
        // longer chain of hand-overs would need more.
        for (int i = 0; i < 6; ++i) {
            m_store->waitForPendingWork();
            settleEvents();
        }
    }

    QString folderOf(const QString &user) const { return m_appFolder.filePath(QStringLiteral("Feedbacks/") + user); }
    QString folder() const { return folderOf(m_userName); }

    // The store after its first load and the answer to its first synchronisation.
    void loadAndSync(const QList<VUKWReviewFeedback> &server)
    {
        // The list request is made only after the load has finished, so without the first settle()
        // there would be nothing to answer. A failed ASSERT here leaves only this helper; the
        // calling test goes on.
        m_store->allFeedbacks();
        settle();
        ASSERT_TRUE(m_service.answerList(server));
        settle();
    }

    QTemporaryDir m_appFolder;
    QString m_userName = QStringLiteral("alice");
    // Declared before m_store, like the folder and the user name, because the store uses them
    // through a pointer and a lambda and must be destroyed before them.
    ScriptedFeedbackService m_service;
    ManualSyncTimer *m_timer = nullptr;
    std::unique_ptr<VUKReviewFeedbackStorage> m_store;
    VUKObserverToken m_observer;
    // Counts changes announced by this store only, since the observer is registered with m_store
    // as sender. Tests that start from a filled store compare with a value saved beforehand.
    int m_publications = 0;
};

TEST(ReviewFeedbackFileNameTest, IsKeyerIdUnderscoreReviewerIdInDecimal)
{
    EXPECT_EQ(VUKReviewFeedbackStorage::fileNameForFeedback(makeFeedback(123, 456)), "123_456.json");
    // This is the largest 64-bit unsigned value; formatted as a signed number it would come out as
    // -1.
    EXPECT_EQ(VUKReviewFeedbackStorage::fileNameForFeedback(makeFeedback(18446744073709551615ULL, 0)),
        "18446744073709551615_0.json");
}

// The merge of the service's list into the local one, on files.
TEST(ReviewFeedbackMergeTest, MergesTheServiceListIntoTheLocalOne)
{
    const QString body = QStringLiteral("<p>details</p>");
    VUKWReviewFeedback outOfRange = makeFeedback(0, 5);
    // Keeps the raw id -1 beside a keyer id of 0. Judged by its id fields alone the entry would
    // pass for a valid 0_5, so the merge has to look at this data to leave it out.
    outOfRange.setUndefinedJSONData(QJsonObject{{"keyerBatchInstanceId", -1}});
    // One merge case. The fault text names what has gone wrong if the row fails, not what is
    // expected; the expected column is in list order and the files column in name order.
    struct Row {
        const char *fault;
        QList<VUKWReviewFeedback> local;
        QList<VUKWReviewFeedback> server;
        bool changed;
        QStringList expected;
        QStringList files;
    };
    // Local feedbacks keep their places and new ones follow in the server's order: local 1_2 with
    // server 5_6, 1_2, 3_4 gives 1_2, 5_6, 3_4. For a repeated server id the copy with details
    // wins, and a mere difference in order is no change.
    const Row rows[] = {
        {"a server copy without details overwrites details already fetched", {makeFeedback(1, 2, body)},
            {makeFeedback(1, 2)}, false, {"1_2+"}, {"1_2.json+"}},
        {"the first server duplicate is taken although only the second has details, or duplicates are appended",
            {makeFeedback(1, 2)}, {makeFeedback(1, 2), makeFeedback(1, 2, body)}, true, {"1_2+"}, {"1_2.json+"}},
        {"an empty server list leaves local feedbacks or their files", {makeFeedback(1, 2), makeFeedback(3, 4)}, {},
            true, {}, {}},
        {"unknown server feedbacks are not appended in the server's order", {makeFeedback(1, 2)},
            {makeFeedback(5, 6), makeFeedback(1, 2), makeFeedback(3, 4)}, true, {"1_2", "5_6", "3_4"},
            {"1_2.json", "3_4.json", "5_6.json"}},
        {"a feedback the server dropped stays", {makeFeedback(1, 2), makeFeedback(3, 4), makeFeedback(5, 6)},
            {makeFeedback(3, 4)}, true, {"3_4"}, {"3_4.json"}},
        {"the same list reports a change", {makeFeedback(1, 2), makeFeedback(3, 4)},
            {makeFeedback(3, 4), makeFeedback(1, 2)}, false, {"1_2", "3_4"}, {"1_2.json", "3_4.json"}},
        {"a server entry whose id was out of range is added as 0_5", {}, {outOfRange}, false, {}, {}},
        {"ids differing in the reviewer only are taken as one feedback", {makeFeedback(1, 2)}, {makeFeedback(1, 3)},
            true, {"1_3"}, {"1_3.json"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.fault);
        QTemporaryDir temporary;
        const QString folder = temporary.filePath("Feedbacks/alice");
        // The local files must exist before the merge, or the rows could not show that files of
        // dropped feedbacks are deleted.
        VUKReviewFeedbackStorage::writeFeedbacks(row.local, folder);
        std::optional<QList<VUKWReviewFeedback>> list;
        // An empty local side is passed as no list at all, so the out-of-range row also covers
        // merging into a list that was never set. The value_or() below allows for the merge
        // leaving it unset.
        if (!row.local.isEmpty())
            list = row.local;
        // The merge alters the list and the folder in place, so this call has to come before the
        // two checks below.
        EXPECT_EQ(VUKReviewFeedbackStorage::mergeFeedbacks(list, row.server, folder), row.changed);
        EXPECT_EQ(summary(list.value_or(QList<VUKWReviewFeedback>())), row.expected);
        EXPECT_EQ(filesOf(folder), row.files);
    }
}

TEST(ReviewFeedbackMergeTest, KeepsTheLocalFieldsOfAFeedbackTheServerStillLists)
{
    std::optional<QList<VUKWReviewFeedback>> list
        = QList<VUKWReviewFeedback>{makeFeedback(1, 2, QString(), QStringLiteral("Local name"))};
    // Feedbacks are matched by their two ids, so another project name under 1_2 counts neither as
    // a change nor as a reason to take the server's copy. The folder path is empty because only
    // the list matters here.
    EXPECT_FALSE(VUKReviewFeedbackStorage::mergeFeedbacks(
        list, {makeFeedback(1, 2, QString(), QStringLiteral("Server name"))}, QString()));
    EXPECT_EQ(list->at(0).projectName(), "Local name");
}

TEST(ReviewFeedbackFilesTest, ReadsOnlyFeedbackObjectsOfVisibleTextFilesDirectlyInTheFolder)
{
    QTemporaryDir temporary;
    const QDir folder(temporary.path());
    const auto write = [&](const QString &name, const QByteArray &contents) {
        // A failed ASSERT in a lambda leaves only the lambda, so the test would go on without that
        // file.
        ASSERT_TRUE(VUKTestFiles::writeFile(folder.filePath(name), contents)) << name.toStdString();
    };
    write("7_8.json", makeFeedback(7, 8, "<b>x</b>").JSONRepresentation());
    write("malformed.json", "{\"keyerBatchInstanceId\": 1, ");
    write("array.json", "[{\"keyerBatchInstanceId\": 1, \"reviewerBatchInstanceId\": 2}]");
    write("string.json", "\"1_2\"");
    // The next four files are well-formed objects whose keyer id is no unsigned 64-bit integer:
    // negative, far above the largest value of about 1.8e19, fractional, or given as text. Each
    // must be skipped, not rounded, clamped or converted.
    write("negative.json", "{\"keyerBatchInstanceId\": -1, \"reviewerBatchInstanceId\": 2}");
    write("huge.json", "{\"keyerBatchInstanceId\": 1e30, \"reviewerBatchInstanceId\": 2}");
    write("fraction.json", "{\"keyerBatchInstanceId\": 1.5, \"reviewerBatchInstanceId\": 2}");
    write("textual.json", "{\"keyerBatchInstanceId\": \"1\", \"reviewerBatchInstanceId\": 2}");
    write("noids.json", "{\"projectName\": \"x\"}");
    // The hidden file, the picture and the one in the subfolder all carry a valid feedback, so
    // they can be left out only for their name, leading bytes or place. If one were read, 9_9, 6_6
    // or 3_4 would show up in the summary.
    write(".9_9.json", makeFeedback(9, 9).JSONRepresentation());
    write("picture.png", QByteArray("\x89PNG\r\n\x1a\n", 8) + makeFeedback(6, 6).JSONRepresentation());
    write("sub/3_4.json", makeFeedback(3, 4).JSONRepresentation());
    // A folder with the name of a feedback file must not be taken for one.
    ASSERT_TRUE(folder.mkpath("5_5.json"));

    EXPECT_EQ(summary(VUKReviewFeedbackStorage::readFeedbacksFromURL(folder.path())), QStringList{"7_8+"});
    EXPECT_TRUE(VUKReviewFeedbackStorage::readFeedbacksFromURL(folder.filePath("missing")).isEmpty());
}

TEST(ReviewFeedbackFilesTest, WritesFilesThatReadBackAndMakesNoFolderForNothing)
{
    QTemporaryDir temporary;
    const QString folder = temporary.filePath("Feedbacks/alice");
    VUKReviewFeedbackStorage::writeFeedbacks({}, folder);
    EXPECT_FALSE(QDir(folder).exists());

    VUKWReviewFeedback feedback = makeFeedback(123, 456, QStringLiteral("<p>é</p>"));
    // A key that is set as undefined data must survive the trip through the file at the top level
    // of the object, next to the known fields.
    feedback.setUndefinedJSONData(QJsonObject{{"reviewerNote", "kept"}});
    VUKReviewFeedbackStorage::writeFeedbacks({feedback}, folder);
    const auto read = VUKReviewFeedbackStorage::readFeedbacksFromURL(folder);
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read.at(0).JSONObject(), feedback.JSONObject());
    const QJsonDocument file = QJsonDocument::fromJson(VUKTestFiles::contentsOf(folder + "/123_456.json"));
    EXPECT_EQ(file.object().value("reviewerNote").toString(), "kept");

    // There is no file for 1_1, so this also checks that a missing file does not stop the removal
    // of the other.
    VUKReviewFeedbackStorage::removeFeedbacks({feedback, makeFeedback(1, 1)}, folder);
    EXPECT_EQ(filesOf(folder), QStringList());
}

TEST_F(ReviewFeedbackStorageTest, FirstUseLoadsTheFilesThenSynchronisesEvery600Seconds)
{
    VUKReviewFeedbackStorage::writeFeedbacks({makeFeedback(1, 2, "<p>kept</p>"), makeFeedback(3, 4)}, folder());

    EXPECT_TRUE(m_store->allFeedbacks().isEmpty()); // the load has only started
    settle();
    EXPECT_EQ(summary(m_store->allFeedbacks()), (QStringList{"1_2+", "3_4"}));
    // The load publishes once, because it found files; the request to the service follows it.
    EXPECT_EQ(m_publications, 1);
    ASSERT_EQ(m_service.pendingListRequests(), 1);
    // The timer is not started while a request is under way, only once that request has ended.
    EXPECT_FALSE(m_timer->isPending());

    // Against the loaded 1_2 with details and 3_4, this answer keeps the details of 1_2, drops 3_4
    // and adds 5_6, in memory and on disk, with a single further publication.
    ASSERT_TRUE(m_service.answerList({makeFeedback(1, 2), makeFeedback(5, 6)}));
    settle();
    EXPECT_EQ(summary(m_store->allFeedbacks()), (QStringList{"1_2+", "5_6"}));
    EXPECT_EQ(filesOf(folder()), (QStringList{"1_2.json+", "5_6.json"}));
    EXPECT_EQ(m_publications, 2);
    EXPECT_TRUE(m_timer->isPending());
    EXPECT_EQ(m_timer->seconds(), 600);
    EXPECT_EQ(m_service.pendingListRequests(), 0);

    // Further calls neither load again nor ask the service.
    m_store->allFeedbacks();
    settle();
    EXPECT_EQ(m_service.pendingListRequests(), 0);

    ASSERT_TRUE(m_timer->fire());
    ASSERT_EQ(m_service.pendingListRequests(), 1);
    // A second request while one is under way is not sent.
    m_store->performStorageSync();
    EXPECT_EQ(m_service.pendingListRequests(), 1);

    // A failed request changes nothing and still schedules the next one.
    ASSERT_TRUE(m_service.failList());
    settle();
    EXPECT_EQ(summary(m_store->allFeedbacks()), (QStringList{"1_2+", "5_6"}));
    EXPECT_EQ(m_publications, 2);
    EXPECT_TRUE(m_timer->isPending());
    EXPECT_EQ(m_timer->seconds(), 600);
    // One start followed the answered request and one the failed request; the refused second
    // request added none.
    EXPECT_EQ(m_timer->starts(), 2);
}

TEST_F(ReviewFeedbackStorageTest, AnUnchangedListPublishesNothing)
{
    loadAndSync({makeFeedback(1, 2)});
    // Loading an empty folder publishes nothing, so the one publication comes from the first
    // answer. The second answer brings the same list and must leave the count alone.
    EXPECT_EQ(m_publications, 1);
    ASSERT_TRUE(m_timer->fire());
    ASSERT_TRUE(m_service.answerList({makeFeedback(1, 2)}));
    settle();
    EXPECT_EQ(m_publications, 1);
}

TEST_F(ReviewFeedbackStorageTest, WithoutAUserNameNothingIsReadOrAsked)
{
    m_userName.clear();
    EXPECT_TRUE(m_store->allFeedbacks().isEmpty());
    settle();
    EXPECT_EQ(m_service.pendingListRequests(), 0);
    EXPECT_EQ(m_store->storageLocation(), QString());

    // Additions are kept in memory only.
    m_store->addFeedback(makeFeedback(1, 2));
    settle();
    EXPECT_EQ(summary(m_store->allFeedbacks()), QStringList{"1_2"});
    // Even the parent folder must be absent: without a storage location nothing may be written
    // under the application folder.
    EXPECT_FALSE(QDir(m_appFolder.filePath("Feedbacks")).exists());
}

TEST_F(ReviewFeedbackStorageTest, AUserNameThatCannotNameAFolderGivesNoStorage)
{
    // Joined to the Feedbacks folder, ".." would lead out of it, "." would be the folder itself
    // and "a/b" would be two levels deep, so none may become a location.
    for (const QString &name : {QStringLiteral(".."), QStringLiteral("a/b"), QStringLiteral(".")}) {
        m_userName = name;
        EXPECT_EQ(m_store->storageLocation(), QString()) << name.toStdString();
    }
}

TEST_F(ReviewFeedbackStorageTest, AnAnswerOfAnEndedSessionIsDropped)
{
    m_store->allFeedbacks();
    settle();
    ASSERT_EQ(m_service.pendingListRequests(), 1);

    // alice signs out, bob signs in; alice's request is still under way.
    m_store->invalidateFeedbacksCache();
    // Invalidation publishes at once, without settling, although the list was empty. This is the
    // only publication up to here.
    EXPECT_EQ(m_publications, 1);
    m_userName = QStringLiteral("bob");
    // Completes alice's request while bob is the current user. The result must reach neither the
    // list nor either user's folder.
    ASSERT_TRUE(m_service.answerList({makeFeedback(1, 2)}));
    settle();

    // This call also starts bob's load, which is why a new request is pending after the next
    // settle().
    EXPECT_TRUE(m_store->allFeedbacks().isEmpty());
    settle();
    EXPECT_EQ(m_publications, 1);
    EXPECT_FALSE(QDir(folderOf("bob")).exists());
    EXPECT_FALSE(QDir(folderOf("alice")).exists());
    // bob's own first synchronisation was started by allFeedbacks.
    ASSERT_EQ(m_service.pendingListRequests(), 1);
    ASSERT_TRUE(m_service.answerList({makeFeedback(7, 8)}));
    settle();
    EXPECT_EQ(summary(m_store->allFeedbacks()), QStringList{"7_8"});
    EXPECT_EQ(filesOf(folderOf("bob")), QStringList{"7_8.json"});
}

TEST_F(ReviewFeedbackStorageTest, InvalidationCancelsTheScheduleAndLoadsAgainForTheNextUser)
{
    loadAndSync({makeFeedback(1, 2)});
    ASSERT_TRUE(m_timer->isPending());
    m_store->invalidateFeedbacksCache();
    // A shot left pending would synchronise for a session that has ended.
    EXPECT_FALSE(m_timer->isPending());
    // Invalidation empties memory but not the disk; this call sees the empty list and starts the
    // new load.
    EXPECT_TRUE(m_store->allFeedbacks().isEmpty());
    settle();
    // alice's file is loaded again (the same user signed in again).
    EXPECT_EQ(summary(m_store->allFeedbacks()), QStringList{"1_2"});
}

TEST_F(ReviewFeedbackStorageTest, AdditionReplacesInPlaceAndAppendsOtherwise)
{
    loadAndSync({makeFeedback(1, 2), makeFeedback(3, 4), makeFeedback(5, 6)});
    const int before = m_publications;

    // Replacing the last entry and then the first shows that position is kept at both ends; only
    // the unknown 7_8 goes to the end.
    m_store->addFeedback(makeFeedback(5, 6, "<p>last</p>"));
    settle();
    EXPECT_EQ(summary(m_store->allFeedbacks()), (QStringList{"1_2", "3_4", "5_6+"}));
    m_store->addFeedback(makeFeedback(1, 2, "<p>first</p>"));
    settle();
    EXPECT_EQ(summary(m_store->allFeedbacks()), (QStringList{"1_2+", "3_4", "5_6+"}));
    m_store->addFeedback(makeFeedback(7, 8));
    settle();
    EXPECT_EQ(summary(m_store->allFeedbacks()), (QStringList{"1_2+", "3_4", "5_6+", "7_8"}));
    // Each of the three additions publishes exactly once, whether it replaces or appends.
    EXPECT_EQ(m_publications, before + 3);
    EXPECT_EQ(filesOf(folder()), (QStringList{"1_2.json+", "3_4.json", "5_6.json+", "7_8.json"}));
}

TEST_F(ReviewFeedbackStorageTest, RemovalPublishesOnlyWhatItRemoved)
{
    loadAndSync({makeFeedback(1, 2), makeFeedback(3, 4)});
    const int before = m_publications;

    // No such feedback is stored, so the list is unchanged and nothing may be published.
    m_store->removeFeedback(makeFeedback(9, 9));
    settle();
    EXPECT_EQ(m_publications, before);

    m_store->removeFeedback(makeFeedback(1, 2));
    settle();
    EXPECT_EQ(m_publications, before + 1);
    EXPECT_EQ(summary(m_store->allFeedbacks()), QStringList{"3_4"});
    EXPECT_EQ(filesOf(folder()), QStringList{"3_4.json"});
}

TEST_F(ReviewFeedbackStorageTest, ChangesOfAnEndedSessionAreDropped)
{
    loadAndSync({makeFeedback(1, 2)});
    // Must be read before the invalidation, since it marks the session that a later change belongs
    // to. Work begun for alice passes it along so that the store can tell it from bob's.
    const std::uint64_t aliceSession = m_store->generation();
    m_store->invalidateFeedbacksCache();
    m_userName = QStringLiteral("bob");
    const int before = m_publications;

    m_store->addFeedback(makeFeedback(1, 2, "<p>alice's</p>"), aliceSession);
    m_store->removeFeedback(makeFeedback(1, 2), aliceSession);
    settle();
    EXPECT_EQ(m_publications, before);
    EXPECT_FALSE(QDir(folderOf("bob")).exists());
    // The file is still there and still without details, so neither the removal nor the addition
    // reached alice's folder.
    EXPECT_EQ(filesOf(folderOf("alice")), QStringList{"1_2.json"});
}

TEST_F(ReviewFeedbackStorageTest, DetailFlagsCountFeedbackWithoutDetails)
{
    loadAndSync({makeFeedback(1, 2), makeFeedback(3, 4, "<p>x</p>"), makeFeedback(5, 6)});
    // One flag for each feedback in list order, true where details are held.
    EXPECT_EQ(m_store->feedbackDetailFlags(), (QList<bool>{false, true, false}));
}

// The store over the keying service object, against the local test service.
TEST(ReviewFeedbackServiceTest, SynchronisesWithTheKeyingService)
{
    QString problem;
    const std::unique_ptr<VUKTestService> testService = VUKTestService::start(&problem);
    ASSERT_TRUE(testService) << problem.toStdString();
    const std::unique_ptr<VUKWOstrelWebService> server
        = VUKWOstrelWebService::newServiceWithURL(QUrl(testService->keyingServiceUrl()));
    server->setUserName(QStringLiteral("tester"), QStringLiteral("test-token"));
    VUKOstrelReviewFeedbackService service(*server);
    QTemporaryDir appFolder;
    VUKReviewFeedbackStorage::Dependencies d;
    d.service = &service;
    d.userName = [] { return QStringLiteral("tester"); };
    d.applicationFolder = appFolder.path();
    d.timer = std::make_unique<ManualSyncTimer>();
    // Declared last and so destroyed first, before the timer's, folder's and service's
    // surroundings that it was given.
    VUKReviewFeedbackStorage store(std::move(d));

    store.allFeedbacks();
    QDeadlineTimer deadline(20000);
    // Real answers arrive in their own time, so the test polls until both feedbacks are there.
    // After 20 seconds the loop ends and the checks below fail instead of the test hanging.
    while (store.allFeedbacks().size() < 2 && !deadline.hasExpired()) {
        store.waitForPendingWork();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; an id that passed through one
    // would come back as 9007199254740992.
    EXPECT_EQ(summary(store.allFeedbacks()), (QStringList{"4711_9001", "9007199254740993_12"}));
    // The list can be complete in memory before the worker has written the files, so wait again
    // before looking at the folder.
    store.waitForPendingWork();
    EXPECT_EQ(filesOf(store.storageLocation()), (QStringList{"4711_9001.json", "9007199254740993_12.json"}));
    EXPECT_EQ(testService->violations(), QStringList());
    server->invalidate();
}

} // namespace
