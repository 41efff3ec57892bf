// Submitting, rejecting and returning image sets against the local test
// service: what reaches the service (operations in order, bytes, ids, survey
// answers), what stays on the computer, and the submit loop with a scripted
// confirmer.
#include "VUKApplicationError.h"
#include "VUKBatchInfo.h"
#include "VUKBundle.h"
#include "VUKImageSetFixtures.h"
#include "VUKImageSetModeCore.h"
#include "VUKImageSetSubmission.h"
#include "VUKSharedTestService.h"
#include "VUKSubmitLoop.h"
#include "VUKUserDefaults.h"
#include "VUKWOstrelStatsWebService.h"
#include "VUKWOstrelWebServiceImpl.h"
#include "VUKWebServicesError.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace VUKImageSetFixtures;

namespace {

// One request as the service saw it: the operation and the text of each
// element under it, by local name, in order.
struct Call {
    QString operation;
    QList<std::pair<QString, QString>> fields;
    // Returns the first match. An element without text leaves no entry in fields, so an empty
    // element and an absent one both read as an empty string.
    QString field(const QString &name) const
    {
        for (const auto &[key, value] : fields)
            if (key == name)
                return value;
        return QString();
    }
    // Keeps repeated elements in document order, as needed for survey answers, where one call
    // carries several reviewOptionID elements.
    QStringList all(const QString &name) const
    {
        QStringList values;
        for (const auto &[key, value] : fields)
            if (key == name)
                values.append(value);
        return values;
    }
};

// Takes the first element inside Body as the operation and files later text under the element that
// was opened last. A body with CancelBatch holding batchID 51 gives the operation "CancelBatch"
// and the field {"batchID", "51"}. Nesting is flattened, so a field is found by its local name at
// any depth.
Call parseCall(const QString &body)
{
    Call call;
    QXmlStreamReader reader(body);
    bool inBody = false;
    QString current;
    // atEnd also turns true on a parse error, so a malformed body ends the loop and yields what
    // was read up to there.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() == u"Body") {
                inBody = true;
            } else if (inBody && call.operation.isEmpty()) {
                call.operation = reader.name().toString();
            } else if (inBody) {
                current = reader.name().toString();
            }
        } else if (reader.isCharacters() && !current.isEmpty() && !reader.isWhitespace()) {
            call.fields.append({current, reader.text().toString()});
        } else if (reader.isEndElement()) {
            // Without this, text that follows a closed element would be filed under that element's
            // name.
            current.clear();
        }
    }
    return call;
}

// The filter for calls(): requests with other operations are dropped, so the tests can compare
// whole lists without counting unrelated traffic.
const QSet<QString> SetOperations
    = {"UploadBatchData", "UploadBatchStats", "CompleteBatch", "RejectBatch", "CancelBatch", "SubmitReview"};

class ImageSetSubmissionTest : public VUKSharedTestServiceTest {
protected:
    void SetUp() override
    {
        VUKSharedTestServiceTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before the service is used.
        if (HasFatalFailure())
            return;
        m_server = std::make_unique<VUKWOstrelWebServiceImpl>(QUrl(s_service->keyingServiceUrl()));
        m_server->setUserName(User, "test-token");
        m_stats = VUKWOstrelStatsWebService::newServiceWithURL(QUrl(s_service->statisticsServiceUrl()));
        // The submission gets raw pointers to the two services, which must therefore outlive it.
        // The last value is the signed-in user's id; the survey answers depend on it.
        m_submission = std::make_shared<VUKImageSetSubmission>(VUKImageSetSubmission::Services{
            m_server.get(), m_stats.get(), User, QStringLiteral("9a0c1c1e-7a31-4a55-b8e2-3c4b6d1f0a11")});
    }

    // The calls of the sets' operations the service received, in order.
    static QList<Call> calls()
    {
        // Parses the service's whole request list again at each call, so a result kept in a
        // variable does not grow with later requests.
        QList<Call> list;
        for (const QJsonValue &request : s_service->requests()) {
            const Call call = parseCall(request.toObject().value("body").toString());
            if (SetOperations.contains(call.operation))
                list.append(call);
        }
        return list;
    }
    // Shortens each call to a form such as "UploadBatchData:11", so that one comparison checks the
    // operations, their order and the set each was meant for.
    static QStringList operations()
    {
        QStringList names;
        for (const Call &call : calls())
            names.append(call.operation + ":" + call.field("batchID"));
        return names;
    }

    // Reads the catalogue afresh each time, so it reflects a removal at once. The result is null
    // when the project has no such set.
    static VUKConfigBatchPtr row(qint64 id, const QString &projectId = QStringLiteral("P1"))
    {
        for (const VUKConfigBatchPtr &batch : catalogueRows(projectId))
            if (batch->batchId() == id)
                return batch;
        return nullptr;
    }

    // Needs both the catalogue row and the set's folder, so it turns false as soon as either is
    // gone. The image folder is not looked at.
    static bool isOnComputer(qint64 id) { return row(id) != nullptr && QFileInfo::exists(batchFolder("P1", id)); }

    // The ASSERT needs a function returning void. When the file cannot be opened it records the
    // failure and leaves this helper, but the calling test goes on.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Makes the service misbehave for one operation. With the default of one time only the next
    // such call is hit: a "hang-up" on UploadBatchData loses the first set's upload and lets the
    // second set's through.
    void script(const QString &behaviour, const QString &operation, QJsonObject extra = {}, int times = 1)
    {
        extra["behaviour"] = behaviour;
        extra["operation"] = operation;
        extra["times"] = times;
        ASSERT_TRUE(s_service->script(extra));
    }

    // By default the set has a finished batch file; std::nullopt makes a set without one. The name
    // matters too, because the statistics file is looked up as "Set 11-stats.xml" in the folder of
    // set 11.
    static Set keyingSet(qint64 id, const std::optional<QByteArray> &file = batchFile(2, true))
    {
        Set set;
        set.batchId = id;
        set.name = QStringLiteral("Set %1").arg(id);
        set.batchFile = file;
        return set;
    }
    // The review's verdict is in the batch file's status, not in the catalogue: "Keyer" leads to a
    // rejection, "None" and an empty status to a normal upload.
    static Set reviewSet(qint64 id, const QString &status)
    {
        Set set = keyingSet(id, batchFile(2, true, status));
        set.role = "Reviewer";
        return set;
    }

    // Members are destroyed in reverse order, so the fixture lets go of its submission before the
    // two services it points to.
    std::unique_ptr<VUKWOstrelWebServiceImpl> m_server;
    std::unique_ptr<VUKWOstrelStatsWebService> m_stats;
    std::shared_ptr<VUKImageSetSubmission> m_submission;
};

TEST_F(ImageSetSubmissionTest, AKeyingSetArrivesByteForByteWithItsStatisticsAndIsCompleted)
{
    addSet(keyingSet(11));
    // The two bytes at the end are one non-ASCII letter in UTF-8; they would change if the file
    // were decoded and encoded again on its way.
    const QByteArray stats = "<Statistics set=\"Set 11\">\xc3\xa9</Statistics>";
    writeFile(batchFolder("P1", 11) + "/Set 11-stats.xml", stats);
    QFile batch(batchFolder("P1", 11) + "/Batch.xml");
    ASSERT_TRUE(batch.open(QIODevice::ReadOnly));
    // Read before submitting, because a successful submission removes the folder.
    const QByteArray bytes = batch.readAll();

    const auto outcome = m_submission->submitBatch(row(11));
    EXPECT_TRUE(outcome.ok) << outcome.error.localizedDescription().toStdString();
    EXPECT_FALSE(outcome.rejected);
    // The completion comes last, once the data and the statistics have both arrived, as it
    // declares the set done.
    EXPECT_EQ(operations(), QStringList({"UploadBatchData:11", "UploadBatchStats:11", "CompleteBatch:11"}));
    const QList<Call> sent = calls();
    ASSERT_EQ(sent.size(), 3);
    // The file travels as base64, which is plain ASCII, so toLatin1 loses nothing.
    EXPECT_EQ(QByteArray::fromBase64(sent[0].field("data").toLatin1()), bytes);
    EXPECT_EQ(QByteArray::fromBase64(sent[1].field("data").toLatin1()), stats);
    EXPECT_FALSE(isOnComputer(11));
    EXPECT_FALSE(QFileInfo::exists(imageFolder("P1", 11)));
}

TEST_F(ImageSetSubmissionTest, AMissingStatisticsFileIsSkipped)
{
    addSet(keyingSet(12));
    EXPECT_TRUE(m_submission->submitBatch(row(12)).ok);
    // Statistics are optional: without the file the upload is left out and the completion still
    // follows the data.
    EXPECT_EQ(operations(), QStringList({"UploadBatchData:12", "CompleteBatch:12"}));
    EXPECT_FALSE(isOnComputer(12));
}

TEST_F(ImageSetSubmissionTest, AReviewMarkedKeyerIsRejectedAndSendsTheSurveyAnswers)
{
    addSet(reviewSet(21, "Keyer"));
    // The answer with an empty code is dropped, leaving 7 and 12. The specified text is unescaped
    // just once, when the XML is read, so the inner entity stays in the comment as literal text.
    writeFile(batchFolder("P1", 21) + "/reviewfeedback.xml",
        "<?xml version=\"1.0\" standalone=\"yes\"?>\n<Answers xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
        "<ActualAnswerCodes><ActualAnswer AnswerCode=\"7\"/><ActualAnswer AnswerCode=\"\"/>"
        "<ActualAnswer AnswerCode=\"12\" SpecifyText=\"smudged &amp;amp; torn\"/></ActualAnswerCodes></Answers>");

    const auto outcome = m_submission->submitBatch(row(21));
    EXPECT_TRUE(outcome.ok) << outcome.error.localizedDescription().toStdString();
    EXPECT_TRUE(outcome.rejected);
    const QList<Call> sent = calls();
    ASSERT_EQ(sent.size(), 2);
    // A rejection replaces the upload altogether: no batch data and no completion are sent, and
    // the answers follow only after the set has been rejected.
    EXPECT_EQ(sent[0].operation, "RejectBatch");
    EXPECT_EQ(sent[0].field("batchID"), "21");
    EXPECT_EQ(sent[0].field("rejectType"), "Keyer");
    EXPECT_EQ(sent[0].field("duration"), "0");
    EXPECT_EQ(sent[1].operation, "SubmitReview");
    EXPECT_EQ(sent[1].field("batchID"), "21");
    EXPECT_EQ(sent[1].all("reviewOptionID"), QStringList({"7", "12"}));
    // Answer 7 has no specified text, so only answer 12 yields a comment.
    EXPECT_EQ(sent[1].all("comment"), QStringList({"smudged &amp; torn"}));
    EXPECT_FALSE(isOnComputer(21));
}

TEST_F(ImageSetSubmissionTest, AReviewWithSurveyAnswersWaitsForASignedInUser)
{
    // A session that is still offline has no user id: the answers would go
    // without one while the set went.
    auto offline = std::make_shared<VUKImageSetSubmission>(
        VUKImageSetSubmission::Services{m_server.get(), m_stats.get(), User, QString()});
    // The answers flag writes the survey file and also sets the expectation: with answers the
    // submission must fail and the set must stay, without them it must succeed.
    struct Case {
        const char *fault;
        qint64 id;
        QString status;
        bool answers;
        QStringList sent;
    };
    const Case cases[] = {
        {"a rejected review went without its answers' user", 24, "Keyer", true, {}},
        {"an accepted review went without its answers' user", 25, "None", true, {}},
        {"a review without answers waits for nothing", 26, "None", false, {"UploadBatchData:26", "CompleteBatch:26"}},
    };
    for (const Case &c : cases) {
        // Clears the requests of the case before, since operations() is compared with this case's
        // list alone.
        s_service->reset();
        addSet(reviewSet(c.id, c.status));
        if (c.answers)
            writeFile(batchFolder("P1", c.id) + "/reviewfeedback.xml",
                "<Answers><ActualAnswerCodes><ActualAnswer AnswerCode=\"7\"/></ActualAnswerCodes></Answers>");
        const auto outcome = offline->submitBatch(row(c.id));
        EXPECT_EQ(outcome.ok, !c.answers) << c.fault;
        // The check for the user comes before the first request. For set 25, whose review is
        // accepted, not even the data goes out, so the set is never sent without its answers.
        EXPECT_EQ(operations(), c.sent) << c.fault;
        EXPECT_EQ(isOnComputer(c.id), c.answers) << c.fault;
        if (c.answers) {
            EXPECT_TRUE(outcome.error.is(VUKApplicationError::Domain, VUKApplicationError::SurveyNeedsSignIn))
                << c.fault;
            // The user is told why, and the loop goes on with the other sets.
            const VUKError shown = VUKImageSetSubmission::willPresentError(outcome.error);
            EXPECT_FALSE(shown.localizedRecoverySuggestion().isEmpty()) << c.fault;
            EXPECT_TRUE(VUKSubmitLoop::isTextError(shown)) << c.fault;
        }
    }
}

TEST_F(ImageSetSubmissionTest, AReviewWithoutRejectionIsUploaded)
{
    addSet(reviewSet(22, "None"));
    addSet(reviewSet(23, ""));
    // "None" and an empty status take the same path as a keying set: the data, then the
    // completion.
    EXPECT_TRUE(m_submission->submitBatch(row(22)).ok);
    EXPECT_TRUE(m_submission->submitBatch(row(23)).ok);
    // Without a survey file nothing goes to the statistics service.
    EXPECT_EQ(operations(),
        QStringList({"UploadBatchData:22", "CompleteBatch:22", "UploadBatchData:23", "CompleteBatch:23"}));
}

// The name becomes part of the test's name, so it must be unique within the table and hold only
// characters that are valid there, without spaces.
struct RefusedCase {
    const char *name;
    QString role;
    std::optional<QByteArray> file;
};

// Joins the submission fixture with the parameter, so each row gets its own SetUp and its own
// services.
class ImageSetSubmissionRefused : public ImageSetSubmissionTest, public testing::WithParamInterface<RefusedCase> { };

TEST_P(ImageSetSubmissionRefused, NothingIsSentAndTheSetStays)
{
    Set set = keyingSet(31, GetParam().file);
    set.role = GetParam().role;
    addSet(set);
    const auto outcome = m_submission->submitBatch(row(31));
    EXPECT_FALSE(outcome.ok);
    // Whatever is wrong with the set, the error is the same, and it comes before any request: the
    // service never sees part of a bad set.
    EXPECT_TRUE(outcome.error.is(VUKWebServicesErrorDomain, VUKWebServicesErrorCannotUploadBatchData));
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_TRUE(isOnComputer(31));
}

// The rows cover a batch file that is absent, cut off after 120 bytes, without a status or with an
// unknown status, and then the role. "None" and "Arbitrator" are refused even with a sound batch
// file, because the role decides which way a set is sent.
INSTANTIATE_TEST_SUITE_P(BadSets, ImageSetSubmissionRefused,
    testing::Values(RefusedCase{"KeyingSetWithoutBatchFile", "Keyer", std::nullopt},
        RefusedCase{"ReviewStatusBogus", "Reviewer", batchFile(1, true, "Bogus")},
        RefusedCase{"ReviewWithoutBatchFile", "Reviewer", std::nullopt},
        RefusedCase{"ReviewBatchFileNotWellFormed", "Reviewer", batchFile(1, true, "Keyer").left(120)},
        RefusedCase{
            "ReviewBatchFileWithoutStatus", "Reviewer", QByteArray("<BatchFile><Batch name=\"x\"/></BatchFile>")},
        RefusedCase{"KeyerTypeNone", "None", batchFile(1, true)},
        RefusedCase{"UnknownRole", "Arbitrator", batchFile(1, true)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ImageSetSubmissionTest, AStatisticsUploadRefusedAfterTheDataLeavesTheSet)
{
    addSet(keyingSet(41));
    writeFile(batchFolder("P1", 41) + "/Set 41-stats.xml", "<Statistics/>");
    // The call itself succeeds and its answer is "false", which counts as a refusal. By then the
    // data has been uploaded, but no completion follows, so the set can be submitted again.
    script("result", "UploadBatchStats", QJsonObject{{"content", "false"}});
    const auto outcome = m_submission->submitBatch(row(41));
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.error.is(VUKWebServicesErrorDomain, VUKWebServicesErrorCannotUploadBatchStats))
        << outcome.error.domain().toStdString() << " " << outcome.error.code();
    EXPECT_EQ(operations(), QStringList({"UploadBatchData:41", "UploadBatchStats:41"}));
    EXPECT_TRUE(isOnComputer(41));
}

// CompleteBatch answers its error code: any code but 0 is a completion the
// service refused, so the set is not done and stays on the computer.
TEST_F(ImageSetSubmissionTest, ACompletionTheServiceRefusesLeavesTheSet)
{
    for (const int code : {1, 7, -1}) {
        SCOPED_TRACE(code);
        s_service->reset();
        // Gives 141, 147 and 139. The refused sets stay on the computer, so each round needs an id
        // of its own.
        const qint64 id = 140 + code;
        addSet(keyingSet(id));
        script("result", "CompleteBatch", QJsonObject{{"content", QStringLiteral("<errCode>%1</errCode>").arg(code)}});
        const auto outcome = m_submission->submitBatch(row(id));
        EXPECT_FALSE(outcome.ok);
        // A refused completion carries the same error as a refused data upload, so it gets the
        // same texts and does not stop the submit loop.
        EXPECT_TRUE(outcome.error.is(VUKWebServicesErrorDomain, VUKWebServicesErrorCannotUploadBatchData))
            << outcome.error.domain().toStdString() << " " << outcome.error.code();
        EXPECT_EQ(operations(),
            QStringList({"UploadBatchData:" + QString::number(id), "CompleteBatch:" + QString::number(id)}));
        EXPECT_TRUE(isOnComputer(id));
    }
}

TEST_F(ImageSetSubmissionTest, AMalformedSurveyFileSendsNoAnswersButTheRejectionStands)
{
    addSet(reviewSet(42, "Keyer"));
    writeFile(batchFolder("P1", 42) + "/reviewfeedback.xml", "<Answers><ActualAnswerCodes>");
    // An unreadable survey file counts as no answers. The rejection goes out alone, the submission
    // succeeds and the set is removed.
    EXPECT_TRUE(m_submission->submitBatch(row(42)).ok);
    EXPECT_EQ(operations(), QStringList({"RejectBatch:42"}));
    EXPECT_FALSE(isOnComputer(42));
}

TEST_F(ImageSetSubmissionTest, SurveyAnswersOutsideSixteenBitsAreLeftOut)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("reviewfeedback.xml");
    // Codes must fit a signed 16-bit number, -32768 to 32767. So 32767 and -3 are kept, while
    // 32768 is one too large and "abc" is no number; a bad code drops that answer only, not the
    // whole list.
    writeFile(path,
        "<Answers><ActualAnswerCodes><ActualAnswer AnswerCode=\"32767\"/>"
        "<ActualAnswer AnswerCode=\"32768\"/><ActualAnswer AnswerCode=\"abc\"/>"
        "<ActualAnswer AnswerCode=\"-3\" SpecifyText=\"\"/></ActualAnswerCodes></Answers>");
    const auto responses = VUKImageSetSubmission::reviewResponsesFromFile(path);
    ASSERT_TRUE(responses.has_value());
    ASSERT_EQ(responses->size(), 2);
    EXPECT_EQ(responses->at(0).reviewOptionId(), 32767);
    EXPECT_EQ(responses->at(1).reviewOptionId(), -3);
    // Without the ActualAnswerCodes element there is no value at all, which callers can tell from
    // a list.
    writeFile(path, "<Answers/>");
    EXPECT_FALSE(VUKImageSetSubmission::reviewResponsesFromFile(path).has_value());
}

TEST_F(ImageSetSubmissionTest, ReturningSendsTheReasonAndRemovesTheSet)
{
    // A return needs no batch file, unlike a submission: the set can go back before any work was
    // done on it.
    addSet(keyingSet(51, std::nullopt));
    VUKError error;
    ASSERT_TRUE(m_submission->returnBatch(*row(51), 1, "Pages are unreadable", &error))
        << error.localizedDescription().toStdString();
    const QList<Call> sent = calls();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].operation, "CancelBatch");
    EXPECT_EQ(sent[0].field("batchID"), "51");
    // The reason number 1 passed to returnBatch travels as the name "BatchProblem"; the typed text
    // goes beside it unchanged.
    EXPECT_EQ(sent[0].field("bcr"), "BatchProblem");
    EXPECT_EQ(sent[0].field("reason"), "Pages are unreadable");
    EXPECT_FALSE(isOnComputer(51));
}

TEST_F(ImageSetSubmissionTest, ARefusedReturnKeepsTheSet)
{
    addSet(keyingSet(52, std::nullopt));
    // The local copy is removed only after the service has accepted the return, so a refusal
    // leaves the set in place.
    script("unauthorized", "CancelBatch");
    VUKError error;
    EXPECT_FALSE(m_submission->returnBatch(*row(52), 0, QString(), &error));
    EXPECT_TRUE(error.is(VUKWebServicesErrorDomain, VUKWebServicesErrorUnauthorized));
    EXPECT_TRUE(isOnComputer(52));
}

TEST_F(ImageSetSubmissionTest, TextErrorsGetTheAlertsTexts)
{
    // These codes get a description and a suggestion meant for the user. The domain's name in the
    // text would show that the generic description was still in use.
    for (const auto code : {VUKWebServicesErrorCannotUploadBatchData, VUKWebServicesErrorCannotUploadBatchStats,
             VUKWebServicesErrorCannotRejectBatch}) {
        const VUKError shown = VUKImageSetSubmission::willPresentError(VUKError(VUKWebServicesErrorDomain, code));
        EXPECT_FALSE(shown.localizedDescription().contains("VUKWebServicesErrorDomain"));
        EXPECT_FALSE(shown.localizedRecoverySuggestion().isEmpty());
        EXPECT_TRUE(VUKSubmitLoop::isTextError(shown));
    }
    // Other errors pass through without a suggestion. isTextError tells the two kinds apart, and
    // on that rests whether the submit loop goes on or stops.
    const VUKError other(VUKWebServicesErrorDomain, VUKWebServicesErrorUnauthorized);
    EXPECT_TRUE(VUKImageSetSubmission::willPresentError(other).localizedRecoverySuggestion().isEmpty());
    EXPECT_FALSE(VUKSubmitLoop::isTextError(other));
}

// A set that could not be submitted stays, and the user is told what is
// true of it: a finished set is not asked to be checked for being finished.
TEST_F(ImageSetSubmissionTest, TheSubmitFailureSaysWhatIsTrueOfTheSet)
{
    // Builds the key from the error's domain, its code and the suffix, so the expected texts come
    // from the same table of alerts and not from copies in the test.
    const auto alert = [](const char *suffix) {
        return VUKBundle::mainBundle().localizedString(
            QStringLiteral("VUKWebServicesErrorDomain:(0x62632175).") + QLatin1String(suffix), QStringLiteral("Alerts"),
            VUKBundle::MissingKey::Key);
    };
    const QString unfinished = alert("suggestion");
    const QString finished = alert("suggestionForFinishedSet");
    // The batch file's second argument decides whether the set is finished, and isFinished repeats
    // it as the expectation. The cause of the failure varies between the rows and must not change
    // which suggestion is shown.
    struct Case {
        const char *fault;
        std::optional<QByteArray> file;
        QString behaviour; // empty: the service is not scripted
        QString operation;
        QJsonObject extra;
        bool isFinished;
    };
    const Case cases[] = {
        {"a finished set the service refused is asked to check that it is finished", batchFile(2, true), "result",
            "UploadBatchData", {{"content", "false"}}, true},
        {"a finished set whose completion was refused is asked to check it", batchFile(2, true), "result",
            "CompleteBatch", {{"content", "<errCode>7</errCode>"}}, true},
        {"a finished set the service could not be reached for is asked to check it", batchFile(2, true), "hang-up",
            "UploadBatchData", {}, true},
        {"an unfinished set the service refused is not asked to check it", batchFile(2, false), "result",
            "UploadBatchData", {{"content", "false"}}, false},
        {"a set without its batch file is not asked to check it", std::nullopt, QString(), QString(), {}, false},
    };
    qint64 id = 70;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        s_service->reset();
        if (!c.behaviour.isEmpty())
            script(c.behaviour, c.operation, c.extra, -1);
        // Raised before use, so the cases get the ids 71 to 75; each failed set stays and would
        // otherwise share its id with the next.
        addSet(keyingSet(++id, c.file));
        const auto outcome = m_submission->submitBatch(row(id));
        ASSERT_FALSE(outcome.ok);
        ASSERT_TRUE(outcome.error.is(VUKWebServicesErrorDomain, VUKWebServicesErrorCannotUploadBatchData));
        const QString said = VUKImageSetSubmission::willPresentError(outcome.error).localizedRecoverySuggestion();
        // Only the end is compared, so other text may stand before the suggestion.
        EXPECT_TRUE(said.endsWith(c.isFinished ? finished : unfinished)) << said.toStdString();
        EXPECT_TRUE(isOnComputer(id));
    }
    // If both keys gave the same text, the checks above would pass whichever suggestion was
    // chosen.
    EXPECT_NE(finished, unfinished);
}
// ---- The Return button's queue ------------------------------------------------

namespace {

// openSetId plays the set that is open in the window, none by default. The hooks write to events
// in the order they run, which is how the tests check what came before what.
struct ReturnRecorder {
    std::optional<qint64> openSetId;
    QStringList events;
};

// The hooks hold both arguments by reference, so the submission and the recorder must outlive the
// queue.
VUKReturnQueue returnQueue(VUKImageSetSubmission &submission, ReturnRecorder &recorder)
{
    VUKReturnQueue::Hooks hooks;
    hooks.returnSet = [&submission, &recorder](
                          const VUKConfigBatch &batch, qint32 reasonEnum, const QString &reason, VUKError *error) {
        // Recorded before the call, so a return that the service refuses still leaves its event.
        recorder.events.append(QStringLiteral("return %1").arg(batch.batchId()));
        return submission.returnBatch(batch, reasonEnum, reason, error);
    };
    hooks.openSetId = [&recorder] { return recorder.openSetId; };
    hooks.saveOpenStatistics = [&recorder] { recorder.events.append("save"); };
    hooks.unloadOpenSet = [&recorder] { recorder.events.append("unload"); };
    return VUKReturnQueue(hooks);
}

} // namespace

TEST_F(ImageSetSubmissionTest, CancelOnTheFirstReasonSheetSendsNothingAndAsksForTheNext)
{
    addSet(keyingSet(61, std::nullopt));
    addSet(keyingSet(62, std::nullopt));
    ReturnRecorder recorder;
    VUKReturnQueue queue = returnQueue(*m_submission, recorder);
    queue.start({row(61), row(62)});

    // The first argument is the button: 0 cancels, 1 returns. Cancelling drops the typed reason
    // and skips this set alone; the queue moves on to 62.
    VUKReturnQueue::Step step = queue.answer(0, 1, "typed but cancelled");
    EXPECT_EQ(step.kind, VUKReturnQueue::Step::Kind::Next);
    EXPECT_TRUE(step.rebuild);
    EXPECT_TRUE(operations().isEmpty());
    EXPECT_TRUE(isOnComputer(61));
    ASSERT_TRUE(queue.current());
    EXPECT_EQ(queue.current()->batchId(), 62);

    step = queue.answer(1, 0, QString());
    // The last answer ends the queue with Done, and current() has no further set to ask about.
    EXPECT_EQ(step.kind, VUKReturnQueue::Step::Kind::Done);
    EXPECT_EQ(operations(), QStringList{"CancelBatch:62"});
    EXPECT_FALSE(isOnComputer(62));
    EXPECT_FALSE(queue.isActive());
    EXPECT_EQ(recorder.events, QStringList{"return 62"});
}

TEST_F(ImageSetSubmissionTest, ARefusedReturnStopsTheQueue)
{
    for (qint64 id : {71, 72, 73})
        addSet(keyingSet(id, std::nullopt));
    // Scripted for one call, so the service would accept 72 and 73. That they stay shows that the
    // queue stopped by itself.
    script("unauthorized", "CancelBatch");
    ReturnRecorder recorder;
    VUKReturnQueue queue = returnQueue(*m_submission, recorder);
    queue.start({row(71), row(72), row(73)});

    const VUKReturnQueue::Step step = queue.answer(1, 0, QString());
    EXPECT_EQ(step.kind, VUKReturnQueue::Step::Kind::Stopped);
    // Nothing was returned, so the list has not changed and need not be built again.
    EXPECT_FALSE(step.rebuild);
    EXPECT_TRUE(step.error.is(VUKWebServicesErrorDomain, VUKWebServicesErrorUnauthorized));
    EXPECT_FALSE(queue.isActive());
    EXPECT_FALSE(queue.current());
    for (qint64 id : {71, 72, 73})
        EXPECT_TRUE(isOnComputer(id)) << id;
    EXPECT_EQ(operations(), QStringList{"CancelBatch:71"});
}

TEST_F(ImageSetSubmissionTest, ReturningTheOpenSetSavesItsStatisticsFirstAndUnloadsIt)
{
    addSet(keyingSet(81, std::nullopt));
    addSet(keyingSet(82, std::nullopt));
    ReturnRecorder recorder;
    recorder.openSetId = 82;
    VUKReturnQueue queue = returnQueue(*m_submission, recorder);
    queue.start({row(81), row(82)});
    queue.answer(1, 0, QString());
    EXPECT_EQ(recorder.events, QStringList{"return 81"}) << "another set's return touches the open set";
    queue.answer(1, 0, QString());
    // The statistics are saved before the return, because a successful return removes the set's
    // files. The unloading waits until the return has succeeded.
    EXPECT_EQ(recorder.events, (QStringList{"return 81", "save", "return 82", "unload"}));

    // A refused return of the open set keeps it open.
    addSet(keyingSet(83, std::nullopt));
    recorder.openSetId = 83;
    recorder.events.clear();
    script("unauthorized", "CancelBatch");
    // The queue has run to its end and can be started again with a new list.
    queue.start({row(83)});
    EXPECT_EQ(queue.answer(1, 0, QString()).kind, VUKReturnQueue::Step::Kind::Stopped);
    // The saving has already happened when the refusal arrives; only the unloading is left out.
    EXPECT_EQ(recorder.events, (QStringList{"save", "return 83"}));
}

// ---- The loop ------------------------------------------------------------------

// Answers each confirmation from a script, later, as a sheet would.
class ScriptedConfirmer : public VUKSubmitConfirmer {
public:
    // The defaults mean "submit, and ask again next time", so {false} declines one set without
    // ticking the box.
    struct Reply {
        bool proceed = true;
        bool suppress = false;
    };
    QList<Reply> replies;
    QStringList asked;

    void confirmSubmit(const VUKConfigBatch &batch, Answer answer) override
    {
        asked.append(batch.batchName());
        // An empty script answers yes. A question too many therefore does not block the loop and
        // shows only in asked.
        const Reply reply = replies.isEmpty() ? Reply() : replies.takeFirst();
        // Queued, so the answer arrives from the event loop after confirmSubmit has returned. A
        // direct call would re-enter the submit loop from within its own question. The reply is
        // captured by value because the local one is gone by then.
        QMetaObject::invokeMethod(
            qApp, [answer, reply] { answer(reply.proceed, reply.suppress); }, Qt::QueuedConnection);
    }
};

class SubmitLoopTest : public ImageSetSubmissionTest {
protected:
    void SetUp() override
    {
        ImageSetSubmissionTest::SetUp();
        // A preferences file in the test's own folder: the "do not ask again" choice saved by one
        // test cannot silence the questions in the next.
        m_defaults = std::make_unique<VUKUserDefaults>(m_folder.filePath("preferences.ini"));
    }
    void TearDown() override
    {
        // The loop's service calls run on the global pool's threads: let
        // them end (and the libraries free what those threads held) before
        // the next test and before the process ends.
        QThreadPool::globalInstance()->waitForDone();
        ImageSetSubmissionTest::TearDown();
    }

    // Runs one whole loop and returns the outcome its finished signal carried. If the signal does
    // not come in time, the expectation fails and a default outcome is returned, so the caller's
    // checks still run.
    VUKSubmitLoop::Outcome run(const QList<qint64> &ids, bool useConfirm)
    {
        VUKSubmitLoop loop(m_submission, m_confirmer, *m_defaults);
        // Connected before start, so that a signal sent during start is caught as well.
        QSignalSpy finished(&loop, &VUKSubmitLoop::finished);
        QList<VUKConfigBatchPtr> rows;
        for (qint64 id : ids)
            rows.append(row(id));
        loop.start(rows, useConfirm);
        // The count is looked at first because wait only notices signals sent after it begins; a
        // loop that had already finished would otherwise wait the full 20 seconds and fail.
        EXPECT_TRUE(finished.count() == 1 || finished.wait(20000));
        EXPECT_FALSE(loop.isRunning());
        return finished.isEmpty() ? VUKSubmitLoop::Outcome() : finished.first().first().value<VUKSubmitLoop::Outcome>();
    }

    // Declared before the preferences, so the folder is deleted only after the object that uses
    // its file is gone.
    QTemporaryDir m_folder;
    std::unique_ptr<VUKUserDefaults> m_defaults;
    ScriptedConfirmer m_confirmer;
};

TEST_F(SubmitLoopTest, TheDeclinedSecondOfThreeSetsStays)
{
    for (qint64 id : {61, 62, 63})
        addSet(keyingSet(id));
    m_confirmer.replies = {{true}, {false}, {true}};
    const auto outcome = run({61, 62, 63}, true);
    EXPECT_EQ(m_confirmer.asked, QStringList({"Set 61", "Set 62", "Set 63"}));
    // Declining is not an error: the loop goes on to 63 and no submission error is set.
    EXPECT_EQ(outcome.submitted, QList<qint64>({61, 63}));
    EXPECT_TRUE(outcome.submissionError.isNull());
    EXPECT_EQ(operations(),
        QStringList({"UploadBatchData:61", "CompleteBatch:61", "UploadBatchData:63", "CompleteBatch:63"}));
    EXPECT_TRUE(isOnComputer(62));
    EXPECT_FALSE(isOnComputer(61));
    EXPECT_FALSE(isOnComputer(63));
}

TEST_F(SubmitLoopTest, TickingTheBoxSubmitsTheRestWithoutAsking)
{
    for (qint64 id : {64, 65, 66})
        addSet(keyingSet(id));
    // One reply for three sets. A second question would be answered yes by default, so the check
    // on asked is what shows that the box was respected.
    m_confirmer.replies = {{true, true}};
    const auto outcome = run({64, 65, 66}, true);
    EXPECT_EQ(m_confirmer.asked, QStringList({"Set 64"}));
    EXPECT_EQ(outcome.submitted.size(), 3);
    EXPECT_TRUE(m_defaults->boolForKey(VUKSubmitLoop::NoConfirmSubmitAlertKey));
}

TEST_F(SubmitLoopTest, AnErrorWithTextsGoesOnAndTheLastOneIsKept)
{
    // Sets 67 and 69 have no batch file and fail with texts, on either side of 68, which succeeds.
    // The texts left at the end are from 69, since the success of 68 clears those of 67.
    addSet(keyingSet(67, std::nullopt));
    addSet(keyingSet(68));
    addSet(keyingSet(69, std::nullopt));
    const auto outcome = run({67, 68, 69}, false);
    EXPECT_TRUE(m_confirmer.asked.isEmpty());
    EXPECT_EQ(outcome.submitted, QList<qint64>({68}));
    // submissionError is kept for errors that end the loop; failures with texts fill errorTitle
    // and errorString instead.
    EXPECT_TRUE(outcome.submissionError.isNull());
    EXPECT_FALSE(outcome.errorTitle.isEmpty());
    EXPECT_FALSE(outcome.errorString.isEmpty());
    EXPECT_TRUE(isOnComputer(67));
    EXPECT_TRUE(isOnComputer(69));
}

TEST_F(SubmitLoopTest, AnErrorWithTextsBeforeASuccessIsForgotten)
{
    addSet(keyingSet(70, std::nullopt));
    addSet(keyingSet(71));
    // The same failure as above, but with the success after it: the texts of 70 are cleared and
    // the user is told nothing at the end.
    const auto outcome = run({70, 71}, false);
    EXPECT_EQ(outcome.submitted, QList<qint64>({71}));
    EXPECT_TRUE(outcome.errorTitle.isEmpty());
}

TEST_F(SubmitLoopTest, ANetworkErrorStopsTheLoop)
{
    for (qint64 id : {72, 73})
        addSet(keyingSet(id));
    // Only the first upload is refused, so 73 would go through if it were tried. The single call
    // in operations() shows that the loop ended at 72.
    script("unauthorized", "UploadBatchData");
    const auto outcome = run({72, 73}, false);
    EXPECT_TRUE(outcome.submitted.isEmpty());
    EXPECT_FALSE(outcome.submissionError.isNull());
    EXPECT_FALSE(VUKSubmitLoop::isTextError(outcome.submissionError));
    EXPECT_EQ(operations(), QStringList({"UploadBatchData:72"}));
    EXPECT_TRUE(isOnComputer(72));
    EXPECT_TRUE(isOnComputer(73));
}

// The keying facade reports a failed upload as 'bc!u' whatever the cause, so
// a connection lost during the upload leaves the set and goes on; one lost at
// the completion is a network error and ends the loop. The service may have
// completed the set, so the completion is not sent again.
TEST_F(SubmitLoopTest, AConnectionLostAtTheCompletionStopsTheLoop)
{
    for (qint64 id : {74, 75})
        addSet(keyingSet(id));
    // Hit once, so a second CompleteBatch for 74 would succeed and appear in operations(). The
    // single entry there shows that it was not repeated.
    script("hang-up", "CompleteBatch");
    const auto outcome = run({74, 75}, false);
    EXPECT_TRUE(outcome.submitted.isEmpty());
    EXPECT_FALSE(outcome.submissionError.isNull());
    EXPECT_FALSE(VUKSubmitLoop::isTextError(outcome.submissionError));
    EXPECT_EQ(operations(), QStringList({"UploadBatchData:74", "CompleteBatch:74"}));
    // The answer was lost, so the set is kept even if the service has completed it.
    EXPECT_TRUE(isOnComputer(74));
    EXPECT_TRUE(isOnComputer(75));
}

TEST_F(SubmitLoopTest, AConnectionLostDuringAnUploadLeavesThatSetAndGoesOn)
{
    for (qint64 id : {77, 78})
        addSet(keyingSet(id));
    // Only the upload of 77 is cut off. It counts as a failure with texts, so the loop goes on and
    // 78 is submitted.
    script("hang-up", "UploadBatchData");
    const auto outcome = run({77, 78}, false);
    EXPECT_EQ(outcome.submitted, QList<qint64>({78}));
    EXPECT_TRUE(outcome.submissionError.isNull());
    EXPECT_TRUE(isOnComputer(77));
}

// A completion the service refuses is a failure with texts: the set stays,
// the open set stays marked to submit, and the user is told at the end.
TEST_F(SubmitLoopTest, ACompletionTheServiceRefusesKeepsTheSetMarkedAndIsTold)
{
    addSet(keyingSet(82));
    script("result", "CompleteBatch", QJsonObject{{"content", "<errCode>4</errCode>"}});
    const auto outcome = run({82}, false);
    EXPECT_TRUE(outcome.submitted.isEmpty());
    EXPECT_TRUE(outcome.submissionError.isNull());
    // The refused completion has texts, so it ends up in errorTitle and errorString while
    // submissionError stays null.
    EXPECT_EQ(outcome.errorTitle, "The image set could not be submitted.");
    EXPECT_TRUE(outcome.errorString.startsWith("The set stays on this computer.")) << outcome.errorString.toStdString();
    EXPECT_TRUE(isOnComputer(82));

    // Plays the open set. A mark cleared here would keep the set from being tried again, although
    // it was never completed.
    VUKBatchInfo open;
    open.setMarkedToSubmit(true);
    const auto end = VUKImageSetModeCore::finishSubmitLoop(outcome, open, false);
    EXPECT_EQ(end.kind, VUKImageSetModeCore::LoopEnd::Kind::ShowTexts);
    EXPECT_EQ(end.title, outcome.errorTitle);
    EXPECT_TRUE(open.isMarkedToSubmit()) << "the next list rebuild tries the set again";
}

TEST_F(SubmitLoopTest, ARejectionIsReported)
{
    addSet(reviewSet(76, "Keyer"));
    const auto outcome = run({76}, false);
    // The flag from the single submission is carried into the loop's outcome, so the caller can
    // report the rejection.
    EXPECT_TRUE(outcome.rejected);
    EXPECT_EQ(operations(), QStringList({"RejectBatch:76"}));
}

} // namespace
