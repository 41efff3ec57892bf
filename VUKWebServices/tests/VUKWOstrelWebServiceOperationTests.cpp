// The keying facade's 28 operations against the local test service, one
// table: what each method sends for its arguments, and what it makes of the
// service's answer (results, empty and missing lists, missing fields, texts
// the client does not know, dates with and without an offset, the answers
// some operations turn into errors of their own).
#include "VUKWClientTest.h"
#include "VUKWOstrelWebServiceOperations.h"
#include "VUKWebServicesError.h"

#include <QBuffer>
#include <QSet>
#include <QTimeZone>

#include <functional>

namespace {

using Fields = QList<std::pair<QString, QString>>;

// One row of the table. The test arranges `reply` as the service's answer, runs `check`, then
// compares the recorded request with `operation` and `sent`. A row must lead to exactly one
// request, so a call that should send nothing, or two calls in one `check`, does not fit here.
struct OperationCase {
    const char *fault; // what is wrong when the row fails
    // Names both the operation whose answer is arranged and the operation the request must carry.
    // It also marks the operation as covered for the completeness check at the end of the test.
    const char *operation;
    QString reply; // the content of the response element
    // Compared as a whole list, so order counts, and a field left out differs from a field sent
    // empty: the GetBatch row for operation key 7 expects `batchOp` with an empty text, while a
    // null reason in CancelBatch expects no `reason` entry at all.
    Fields sent; // the request's fields, in order
    // Makes the facade call and checks its result. The lambdas capture nothing, so what a row
    // expects stands in the row or in the helpers it calls. An ASSERT inside leaves only the
    // lambda; the request is still compared afterwards.
    std::function<void(VUKWOstrelWebService &)> check;
};

// The nine elements shared by the GetBatch, GetSpecificBatch and GetStartNowBatch replies, without
// their result element, which the row wraps around them. The defaults match what `expectSet4711`
// expects when the id is "4711", so changing one means changing the other.
QString batchFields(const QString &id, const QString &keyer = "Keyer", const QString &status = "Ready",
    const QString &date = "2030-01-31T12:00:00Z")
{
    // `%1` stands in three places and one `arg` call fills them all: id "4711" gives batchID 4711,
    // the name "Parish 4711" and the path "images/4711". Passing the four texts in one call also
    // keeps a percent sign in one of them from being taken for a placeholder.
    return QStringLiteral("<batchID>%1</batchID><batchName>Parish %1</batchName><keyer>%2</keyer><status>%3</status>"
                          "<expirationDate>%4</expirationDate><projectID>P100</projectID>"
                          "<projectName>Parish registers</projectName><documentCount>3</documentCount>"
                          "<imagePath>images/%1</imagePath>")
        .arg(id, keyer, status, date);
}

// A complete list item, with its own CancelBatchRecord element, so that rows can join several.
// Only the id and the name built from it vary, which is how the row of cancelled sets tells one
// item from another.
QString cancelRecord(const QString &id)
{
    // The fixed texts here are repeated as expectations in the row of cancelled sets. 50.5, like
    // the other percentages in the table, has an exact binary value, so it can be compared with
    // plain equality; 50.1 would depend on rounding.
    return QStringLiteral("<CancelBatchRecord><batchInstanceID>%1</batchInstanceID><batchName>Parish %1</batchName>"
                          "<projectID>P100</projectID><projectName>Parish registers</projectName>"
                          "<keyer>Reviewer</keyer><cancelCount>2</cancelCount><explanation>Expired</explanation>"
                          "<documentLanguage>de</documentLanguage><percentComplete>50.5</percentComplete>"
                          "<difficulty>3</difficulty></CancelBatchRecord>")
        .arg(id);
}

// A complete list item for GetAvailableProjects. The arbitration and review counts differ, 2 and
// 3, so swapped fields would show, and their sum of 5 is expected from the record although no
// element carries it.
const QString kProjectRecord = QStringLiteral(
    "<ProjectRecord><projectID>P100</projectID><projName>Parish registers</projName>"
    "<projDescription>Baptisms 1850-1870</projDescription><documentLanguage>en</documentLanguage>"
    "<numberOfBatchesToKey>12</numberOfBatchesToKey><numberOfBatchesToArbitrate>2</numberOfBatchesToArbitrate>"
    "<numberOfBatchesToReview>3</numberOfBatchesToReview><percentComplete>37.5</percentComplete>"
    "<difficulty>2</difficulty><locationCodes>US,CA</locationCodes></ProjectRecord>");

QDateTime utc(int year, int month, int day, int hour, int minute = 0)
{
    // Seconds and milliseconds are zero. QDateTime equality compares instants, so this matches a
    // date the client holds in another zone as long as both name the same moment.
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc());
}

void expectNoError(const VUKError &error)
{
    // The domain and code are printed because the failure is reported at this line for whichever
    // row called it; the row itself is named by the trace the test sets.
    EXPECT_TRUE(error.isNull()) << error.domain().toStdString() << " " << error.code();
}

void expectError(const VUKError &error, std::int64_t code)
{
    EXPECT_EQ(error.domain(), VUKWebServicesErrorDomain);
    // On failure the code is also printed as a four-character text, which is easier to recognise
    // than the number. The text is made from the low 32 bits only, while the comparison uses the
    // full value.
    EXPECT_EQ(error.code(), code) << VUKFourCharCodeString(static_cast<std::int32_t>(error.code())).toStdString();
}

// The batch of every set reply: 4711, keyer and ready, due 2030-01-31 12:00 UTC.
void expectSet4711(const std::optional<VUKWBatchRecord> &batch)
{
    // Must stop here when there is no set, because the lines below read through the optional. The
    // ASSERT returns from this helper only, so a caller goes on with its own checks.
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->batchId(), 4711);
    EXPECT_EQ(batch->batchName(), "Parish 4711");
    // The records hold numbers where the service sends names. The reply's "Keyer" is 1 here, and
    // its "Ready" is status 1 below.
    EXPECT_EQ(batch->keyer(), 1);
    EXPECT_EQ(batch->status(), 1);
    EXPECT_EQ(batch->expirationDate(), utc(2030, 1, 31, 12));
    EXPECT_EQ(batch->projectId(), "P100");
    EXPECT_EQ(batch->projectName(), "Parish registers");
    EXPECT_EQ(batch->documentCount(), 3);
    EXPECT_EQ(batch->imagePath(), "images/4711");
}

// DownloadDataFile of 4711's "0001.tif" streamed into a buffer opened in
// `mode`: its answer, the bytes written (when `written` is given) and the
// error (0: none).
void expectStreamed(VUKWOstrelWebService &service, bool answer, std::optional<QByteArray> written,
    std::int64_t errorCode, QIODevice::OpenMode mode = QIODevice::WriteOnly)
{
    VUKError error;
    // The buffer lives only for this one call, so each streamed row starts with an empty device,
    // and whatever `data()` shows afterwards was written by this download.
    QBuffer file;
    // `mode` decides whether the download can write at all. In a buffer opened ReadOnly each write
    // fails, which is how one row brings about a device error without a real file.
    file.open(mode);
    EXPECT_EQ(service.downloadDataFileForBatchWithId(4711, "0001.tif", file, &error), answer);
    // An empty array and no value mean different things. `QByteArray()` demands that nothing was
    // written, as when the answer has no file. `std::nullopt` leaves the contents open: for a text
    // such as "AAECA/8" the first quad may already be in the device when the rest proves
    // incomplete.
    if (written) {
        EXPECT_EQ(file.data(), *written);
    }
    // 0 stands for "no error expected", so this helper cannot be used to expect an error whose
    // code is 0.
    if (errorCode == 0)
        expectNoError(error);
    else
        expectError(error, errorCode);
}

// Builds the rows anew for each call. The rows do not depend on one another, as the service is
// reset after each, so a new one can go anywhere; an operation may have several, but needs at
// least one for the final check to pass.
QList<OperationCase> operationCases()
{
    using Service = VUKWOstrelWebService;
    // Some arguments sit at the edge of a number type. 9007199254740993 is 2^53 + 1, which a
    // double would round to ...992, so the id must travel as an integer. A duration of 2^32 + 5
    // keeps its low 32 bits and is sent as 5, and the source id 0xFFFFFFFF is sent as -1.
    return {
        {"the user's GUID is read", "GetUserGuid",
            "<GetUserGuidResult>3f2504e0-4f89-11d3-9a0c-0305e82c3301</GetUserGuidResult>", {},
            [](Service &s) {
                VUKError error;
                EXPECT_EQ(s.userGuidWithError(&error), "3f2504e0-4f89-11d3-9a0c-0305e82c3301");
                expectNoError(error);
            }},
        {"a GUID without text is no GUID and no error", "GetUserGuid", "<GetUserGuidResult/>", {},
            [](Service &s) {
                VUKError error;
                // `isNull` is needed here, since a null QString compares equal to an empty one.
                // The element is present but has no text, and the result must still be null rather
                // than merely empty.
                EXPECT_TRUE(s.userGuidWithError(&error).isNull());
                expectNoError(error);
            }},
        {"a cancellation sends its reason by name and hands back the service's code", "CancelBatch",
            "<errCode>3</errCode>", {{"batchID", "4711"}, {"bcr", "BatchProblem"}, {"reason", "Pages too faint"}},
            [](Service &s) {
                VUKError error;
                // Reason key 1 is sent as "BatchProblem", and in the next row key 0 as "NoTime".
                // The service's code 3 comes back as the return value and sets no error, so a
                // caller has to look at both.
                EXPECT_EQ(s.cancelBatchWithId(4711, 1, "Pages too faint", &error), 3);
                expectNoError(error);
            }},
        {"a cancellation without a reason text leaves out that field only", "CancelBatch", "<errCode>0</errCode>",
            {{"batchID", "-5"}, {"bcr", "NoTime"}},
            [](Service &s) { EXPECT_EQ(s.cancelBatchWithId(-5, 0, QString()), 0); }},
        {"a completion hands back the service's code", "CompleteBatch", "<errCode>7</errCode>",
            {{"batchID", "9007199254740993"}},
            [](Service &s) { EXPECT_EQ(s.completeBatchWithId(9007199254740993LL), 7); }},
        {"a data file's bytes are decoded", "DownloadDataFile",
            "<DownloadDataFileResult>AAECA/8=</DownloadDataFileResult><errCode>0</errCode>",
            {{"batchID", "4711"}, {"fileName", "0001.tif"}},
            [](Service &s) {
                VUKError error;
                // The length 5 is required: the data begins with a zero byte, and without a length
                // the array would end before it. "AAEC" decodes to 00 01 02 and "A/8=" to 03 ff,
                // so the row covers a zero byte, a byte above 127 and padding.
                EXPECT_EQ(s.downloadDataFileForBatchWithId(4711, "0001.tif", &error), QByteArray("\0\1\2\3\xff", 5));
                expectNoError(error);
            }},
        {"a data file streamed into a device gets the decoded bytes, line breaks and all", "DownloadDataFile",
            "<DownloadDataFileResult>AAEC\nA/8=</DownloadDataFileResult><errCode>0</errCode>",
            {{"batchID", "4711"}, {"fileName", "0001.tif"}},
            [](Service &s) { expectStreamed(s, true, QByteArray("\0\1\2\3\xff", 5), 0); }},
        {"a streamed answer without the file is no file and no error", "DownloadDataFile", "<errCode>0</errCode>",
            {{"batchID", "4711"}, {"fileName", "0001.tif"}},
            [](Service &s) { expectStreamed(s, false, QByteArray(), 0); }},
        {"a streamed file whose text ends inside a quad is an error", "DownloadDataFile",
            "<DownloadDataFileResult>AAECA/8</DownloadDataFileResult><errCode>0</errCode>",
            {{"batchID", "4711"}, {"fileName", "0001.tif"}},
            [](Service &s) { expectStreamed(s, false, std::nullopt, VUKWebServicesErrorUnknown); }},
        {"a streamed file with a character outside base64 is an error", "DownloadDataFile",
            "<DownloadDataFileResult>AAEC!/8=</DownloadDataFileResult><errCode>0</errCode>",
            {{"batchID", "4711"}, {"fileName", "0001.tif"}},
            [](Service &s) { expectStreamed(s, false, std::nullopt, VUKWebServicesErrorUnknown); }},
        {"a streamed file that cannot be written is an error", "DownloadDataFile",
            "<DownloadDataFileResult>AAECA/8=</DownloadDataFileResult><errCode>0</errCode>",
            {{"batchID", "4711"}, {"fileName", "0001.tif"}},
            [](Service &s) {
                // The answer itself is valid and the request is sent as usual; only the device
                // refuses the bytes. The failure must still reach the caller as false with an
                // error, not as an incomplete file reported as done.
                expectStreamed(s, false, std::nullopt, VUKWebServicesErrorUnknown, QIODevice::ReadOnly);
            }},
        {"a dictionary's bytes are decoded", "DownloadDictionary",
            "<DownloadDictionaryResult>PERpY3Rpb25hcnkvPg==</DownloadDictionaryResult><errCode>0</errCode>",
            {{"DictionaryName", "Surnames"}, {"version", "4"}},
            [](Service &s) { EXPECT_EQ(s.downloadDictionary("Surnames", "4"), "<Dictionary/>"); }},
        {"an answer without the dictionary is no bytes and no error", "DownloadDictionary", "<errCode>0</errCode>",
            {{"version", "4"}},
            [](Service &s) {
                VUKError error;
                // Two cases in one call. The null name leaves `DictionaryName` out of the request,
                // so only `version` is expected, and the missing result element gives a null
                // array. As no error is set, null here means that the service sent no dictionary.
                EXPECT_TRUE(s.downloadDictionary(QString(), "4", &error).isNull());
                expectNoError(error);
            }},
        {"a configuration file goes by its file name and project", "DownloadFileFromConfigFolder",
            "<DownloadFileFromConfigFolderResult>PGkvPg==</DownloadFileFromConfigFolderResult><errCode>0</errCode>",
            {{"filename", "instructions.xml"}, {"projectId", "P100"}},
            [](Service &s) { EXPECT_EQ(s.downloadFileFromConfigFolder("instructions.xml", "P100"), "<i/>"); }},
        {"projects are read with every field", "GetAvailableProjects",
            "<GetAvailableProjectsResult>" + kProjectRecord + "</GetAvailableProjectsResult><errCode>0</errCode>",
            {{"LanguageCode", "en"}},
            [](Service &s) {
                VUKError error;
                const auto projects = s.availableProjectsForLanguage("en", &error);
                expectNoError(error);
                // The result is an optional list. Both ASSERTs must come before `first()`, which
                // needs a list with at least one item.
                ASSERT_TRUE(projects);
                ASSERT_EQ(projects->size(), 1);
                const VUKWProjectRecord &project = projects->first();
                EXPECT_EQ(project.projectId(), "P100");
                EXPECT_EQ(project.projectName(), "Parish registers");
                EXPECT_EQ(project.projectDescription(), "Baptisms 1850-1870");
                EXPECT_EQ(project.documentLanguage(), "en");
                EXPECT_EQ(project.numberOfBatchesToKey(), 12);
                EXPECT_EQ(project.numberOfBatchesToArbitrate(), 2);
                EXPECT_EQ(project.numberOfBatchesToReview(), 3);
                // Not read from an element: the record derives it from the two counts above, 2 + 3
                // = 5.
                EXPECT_EQ(project.numberOfBatchesToReviewAndArbitrate(), 5);
                EXPECT_EQ(project.percentComplete(), 37.5);
                EXPECT_EQ(project.difficulty(), 2);
                EXPECT_EQ(project.locationCodes(), "US,CA");
            }},
        {"an answer without the project list is an empty list", "GetAvailableProjects", "<errCode>0</errCode>", {},
            [](Service &s) {
                const auto projects = s.availableProjectsForLanguage(QString());
                // The optional must hold a value: an answer without the list counts as no
                // projects, not as a failed call. The null language is left out of the request, so
                // this row expects no fields at all.
                ASSERT_TRUE(projects);
                EXPECT_TRUE(projects->isEmpty());
            }},
        {"a project without its optional texts has null texts", "GetAvailableProjects",
            "<GetAvailableProjectsResult><ProjectRecord><numberOfBatchesToKey>1</numberOfBatchesToKey>"
            "<numberOfBatchesToArbitrate>0</numberOfBatchesToArbitrate><numberOfBatchesToReview>0"
            "</numberOfBatchesToReview><percentComplete>0</percentComplete><difficulty>-1</difficulty>"
            "</ProjectRecord></GetAvailableProjectsResult><errCode>0</errCode>",
            {{"LanguageCode", "fr"}},
            [](Service &s) {
                const auto projects = s.availableProjectsForLanguage("fr");
                // The order within the condition matters: the size is read only when the optional
                // holds a list.
                ASSERT_TRUE(projects && projects->size() == 1);
                // Missing texts must be null, not just empty, and they do not make the record
                // unreadable. The numbers are all present in this reply, so the row says nothing
                // about a record that lacks one.
                EXPECT_TRUE(projects->first().projectId().isNull());
                EXPECT_TRUE(projects->first().locationCodes().isNull());
                // A negative difficulty is passed on as it stands, neither clamped to 0 nor
                // treated as missing.
                EXPECT_EQ(projects->first().difficulty(), -1);
            }},
        {"a set is read with its enumerations as numbers", "GetBatch",
            "<GetBatchResult>" + batchFields("4711") + "</GetBatchResult><errorCode>0</errorCode>",
            {{"projectID", "P100"}, {"batchOp", "Arbitration"}},
            [](Service &s) {
                VUKError error;
                // Operation key 1 is sent as "Arbitration"; the rows below use key 0, which is
                // sent as "Key".
                expectSet4711(s.batchForProjectId("P100", 1, &error));
                expectNoError(error);
            }},
        {"a date with an offset is the instant it names", "GetBatch",
            "<GetBatchResult>" + batchFields("4711", "Keyer", "Ready", "2030-01-31T12:00:00.250+02:00")
                + "</GetBatchResult><errorCode>0</errorCode>",
            {{"projectID", "P100"}, {"batchOp", "Key"}},
            [](Service &s) {
                const auto batch = s.batchForProjectId("P100", 0);
                ASSERT_TRUE(batch);
                // 12:00 at +02:00 is 10:00 UTC, and the quarter second is kept. Dropping the
                // offset would give 12:00, applying it with the wrong sign 14:00, and dropping the
                // fraction would miss by 250 ms.
                EXPECT_EQ(batch->expirationDate(), utc(2030, 1, 31, 10).addMSecs(250));
            }},
        {"a date without a zone is local time", "GetBatch",
            "<GetBatchResult>" + batchFields("4711", "Keyer", "Ready", "2030-06-30T23:30:00")
                + "</GetBatchResult><errorCode>0</errorCode>",
            {{"projectID", "P100"}, {"batchOp", "Key"}},
            [](Service &s) {
                const auto batch = s.batchForProjectId("P100", 0);
                ASSERT_TRUE(batch);
                // The expected date is built as local time too, so the row holds whatever zone the
                // machine is set to. A fixed UTC value would pass in some zones only.
                EXPECT_EQ(batch->expirationDate(), QDateTime(QDate(2030, 6, 30), QTime(23, 30), Qt::LocalTime));
            }},
        {"texts the client does not know read as -1", "GetBatch",
            "<GetBatchResult>" + batchFields("4711", "Boss", "Bogus") + "</GetBatchResult><errorCode>0</errorCode>",
            {{"projectID", "P100"}, {"batchOp", "Key"}},
            [](Service &s) {
                const auto batch = s.batchForProjectId("P100", 0);
                ASSERT_TRUE(batch);
                // Unknown names do not fail the call: the set is still returned, with -1 in place
                // of each number. Code that uses these values as an index or table key has to
                // allow for that.
                EXPECT_EQ(batch->keyer(), -1);
                EXPECT_EQ(batch->status(), -1);
            }},
        {"a set of id 0 with error code 2 is the daily quota", "GetBatch",
            "<GetBatchResult>" + batchFields("0") + "</GetBatchResult><errorCode>2</errorCode>",
            {{"projectID", "P100"}, {"batchOp", "Key"}},
            [](Service &s) {
                VUKError error;
                // Id 0 is what makes this an error; the error code then chooses which one. The set
                // is dropped although all its other fields are filled in.
                EXPECT_FALSE(s.batchForProjectId("P100", 0, &error));
                expectError(error, VUKWebServicesErrorBatchDailyQuotaExceeded);
                EXPECT_TRUE(error.userInfo().isEmpty());
            }},
        {"a set of id 0 with another code cannot be downloaded", "GetBatch",
            "<GetBatchResult>" + batchFields("0") + "</GetBatchResult><errorCode>0</errorCode>",
            {{"projectID", "P100"}, {"batchOp", "Key"}},
            [](Service &s) {
                VUKError error;
                EXPECT_FALSE(s.batchForProjectId("P100", 0, &error));
                // Error code 0 does not mean success here. With id 0 each code other than 2 is
                // expected to lead to the general download error, 0 included.
                expectError(error, VUKWebServicesErrorCannotDownloadBatch);
            }},
        {"only id 0 means no set: a negative id is a set", "GetBatch",
            "<GetBatchResult>" + batchFields("-3") + "</GetBatchResult><errorCode>0</errorCode>",
            {{"projectID", "P100"}, {"batchOp", "Key"}},
            [](Service &s) {
                const auto batch = s.batchForProjectId("P100", 0);
                ASSERT_TRUE(batch);
                // Guards against a test such as `id <= 0` in the client, which would lose sets
                // with negative ids.
                EXPECT_EQ(batch->batchId(), -3);
            }},
        {"an answer missing the required set is unreadable: cannot download", "GetBatch", "<errorCode>2</errorCode>",
            {{"projectID", "P100"}, {"batchOp", "Key"}},
            [](Service &s) {
                VUKError error;
                EXPECT_FALSE(s.batchForProjectId("P100", 0, &error));
                // The answer carries code 2, the one that means the daily quota in the row with id
                // 0. Without the set element the answer cannot be read, so the code is not
                // consulted and the general download error results.
                expectError(error, VUKWebServicesErrorCannotDownloadBatch);
            }},
        {"an operation key outside the table is sent as an empty element", "GetBatch",
            "<GetBatchResult>" + batchFields("4711") + "</GetBatchResult><errorCode>0</errorCode>",
            {{"projectID", "P100"}, {"batchOp", ""}},
            [](Service &s) { expectSet4711(s.batchForProjectId("P100", 7)); }},
        {"cancelled sets skip the items of id 0 and keep their order", "GetCancelledBatches",
            "<GetCancelledBatchesResult>" + cancelRecord("7") + cancelRecord("0") + cancelRecord("9")
                + "</GetCancelledBatchesResult><errorCode>0</errorCode>",
            {{"batchOp", "Key"}},
            [](Service &s) {
                VUKError error;
                const auto batches = s.cancelledBatchesForOperationKey(0, &error);
                expectNoError(error);
                ASSERT_TRUE(batches);
                // The reply holds three items, with ids 7, 0 and 9. The one with id 0 is left out,
                // so 9 moves up to index 1. The size must be certain before `at` is used below.
                ASSERT_EQ(batches->size(), 2);
                EXPECT_EQ(batches->at(0).batchId(), 7);
                EXPECT_EQ(batches->at(1).batchId(), 9);
                // The item after the skipped one is checked in full, to show that leaving an item
                // out does not disturb the reading of the next.
                const VUKWCancelBatchRecord &batch = batches->at(1);
                EXPECT_EQ(batch.batchName(), "Parish 9");
                EXPECT_EQ(batch.projectId(), "P100");
                EXPECT_EQ(batch.projectName(), "Parish registers");
                // "Reviewer" is 0 as a set's keyer, but the same word is 2 as a user's role
                // further down. The two fields use separate numberings, so a value of one must not
                // be used for the other.
                EXPECT_EQ(batch.keyer(), 0);
                EXPECT_EQ(batch.cancelCount(), 2);
                EXPECT_EQ(batch.explanation(), "Expired");
                EXPECT_EQ(batch.documentLanguage(), "de");
                EXPECT_EQ(batch.percentComplete(), 50.5);
                EXPECT_EQ(batch.difficulty(), 3);
            }},
        {"an answer without cancelled sets is an empty list", "GetCancelledBatches", "<errorCode>0</errorCode>",
            {{"batchOp", "Arbitration"}},
            [](Service &s) {
                const auto batches = s.cancelledBatchesForOperationKey(1);
                ASSERT_TRUE(batches);
                EXPECT_TRUE(batches->isEmpty());
            }},
        {"file names skip items without text and keep their order", "GetConfigFilenameList",
            "<GetConfigFilenameListResult><string>a.xml</string><string/><string>b.xml</string>"
            "</GetConfigFilenameListResult><errCode>0</errCode>",
            {{"projectId", "P100"}},
            [](Service &s) {
                // The empty `<string/>` is dropped instead of becoming an empty name, so the list
                // can be shorter than the number of elements in the answer.
                EXPECT_EQ(s.configFilenameListForProjectId("P100"), QStringList({"a.xml", "b.xml"}));
            }},
        {"an answer without the file names is an empty list", "GetConfigFilenameList", "<errCode>0</errCode>",
            {{"projectId", "P100"}},
            [](Service &s) {
                VUKError error;
                // This method returns a plain list, not an optional, so an empty result alone does
                // not tell no files from a failed call. The unset error is what shows that the
                // call succeeded.
                EXPECT_EQ(s.configFilenameListForProjectId("P100", &error), QStringList());
                expectNoError(error);
            }},
        {"the configuration version is read", "GetConfigVersion",
            "<GetConfigVersionResult>3.1</GetConfigVersionResult>", {{"projectId", "P100"}},
            [](Service &s) { EXPECT_EQ(s.configVersion("P100"), "3.1"); }},
        {"an answer whose result element is misnamed has no version and no error", "GetConfigVersion",
            "<GetConfigVersionResults>3.1</GetConfigVersionResults>", {{"projectId", "P100"}},
            [](Service &s) {
                VUKError error;
                // The reply's element ends in "Results", one letter too many. An unknown element
                // is ignored and the version counts as missing, which is allowed: the result is
                // null and no error is set.
                EXPECT_TRUE(s.configVersion("P100", &error).isNull());
                expectNoError(error);
            }},
        {"the country code is read", "GetCountryCode",
            "<GetCountryCodeResult>SE</GetCountryCodeResult><errCode>0</errCode>", {},
            [](Service &s) { EXPECT_EQ(s.countryCodeWithError(), "SE"); }},
        {"image names are read in order", "GetImageFileList",
            "<GetImageFileListResult><string>0002.tif</string><string>0001.tif</string></GetImageFileListResult>"
            "<errCode>0</errCode>",
            {{"batchID", "4711"}},
            [](Service &s) {
                // The names come in falling order on purpose, so a client that sorted them would
                // fail here.
                EXPECT_EQ(s.imageFileListForBatchWithId(4711), QStringList({"0002.tif", "0001.tif"}));
            }},
        {"the initial vector is decoded", "GetInitVector",
            "<GetInitVectorResult>EBESExQVFhcYGRobHB0eHw==</GetInitVectorResult>", {},
            [](Service &s) {
                // The text has 24 base64 characters, two of them padding, which makes 24 / 4 * 3 -
                // 2 = 16 bytes. The expected value is written in hex so that each byte can be
                // read.
                EXPECT_EQ(s.initialVectorWithError(), QByteArray::fromHex("101112131415161718191a1b1c1d1e1f"));
            }},
        {"the allowance is read", "GetMaxBatchesAllowed", "<GetMaxBatchesAllowedResult>5</GetMaxBatchesAllowedResult>",
            {}, [](Service &s) { EXPECT_EQ(s.maxBatchesAllowedWithError(), 5); }},
        {"an answer missing the required allowance is unreadable: Unknown", "GetMaxBatchesAllowed",
            "<GetMaxBatchesAllowedResul>5</GetMaxBatchesAllowedResul>", {},
            [](Service &s) {
                VUKError error;
                // Here a misnamed element is an error, unlike in the configuration version row,
                // because the allowance is required. The returned 0 could also be a real
                // allowance, so a caller has to look at the error to tell them apart.
                EXPECT_EQ(s.maxBatchesAllowedWithError(&error), 0);
                expectError(error, VUKWebServicesErrorUnknown);
            }},
        {"societies go by project", "GetSocietyListForProject",
            "<GetSocietyListForProjectResult><string>Genealogical Society</string></GetSocietyListForProjectResult>"
            "<errCode>0</errCode>",
            {{"ProjectID", "P100"}},
            [](Service &s) { EXPECT_EQ(s.societyListForProject("P100"), QStringList({"Genealogical Society"})); }},
        {"a specific set is read", "GetSpecificBatch",
            "<GetSpecificBatchResult>" + batchFields("4711") + "</GetSpecificBatchResult><errorCode>0</errorCode>",
            {{"ExternalBatchInstanceID", "4711"}}, [](Service &s) { expectSet4711(s.specificBatchWithId(4711)); }},
        {"a specific set of id 0 is no set and no error", "GetSpecificBatch",
            "<GetSpecificBatchResult>" + batchFields("0") + "</GetSpecificBatchResult><errorCode>2</errorCode>",
            {{"ExternalBatchInstanceID", "4711"}},
            [](Service &s) {
                VUKError error;
                // The same kind of answer, id 0 with code 2, is the daily quota for GetBatch. For
                // a specific set it only means that there is none, so the optional is empty and
                // the error stays unset.
                EXPECT_FALSE(s.specificBatchWithId(4711, &error));
                expectNoError(error);
            }},
        {"a start-now set is read with its twelve fields", "GetStartNowBatch",
            "<GetStartNowBatchResult>" + batchFields("4711", "None", "Rejected")
                + "<documentLanguage>sv</documentLanguage><percentComplete>12.5</percentComplete>"
                  "<difficulty>4</difficulty></GetStartNowBatchResult><errorCode>0</errorCode>",
            {},
            [](Service &s) {
                const auto batch = s.startNowBatchWithError();
                ASSERT_TRUE(batch);
                EXPECT_EQ(batch->batchId(), 4711);
                // "None" is keyer 2 and "Rejected" is status 6. This reply uses texts other than
                // the defaults of `batchFields`, so two more entries of the name tables are
                // covered.
                EXPECT_EQ(batch->keyer(), 2);
                EXPECT_EQ(batch->status(), 6);
                EXPECT_EQ(batch->expirationDate(), utc(2030, 1, 31, 12));
                EXPECT_EQ(batch->imagePath(), "images/4711");
                EXPECT_EQ(batch->documentLanguage(), "sv");
                EXPECT_EQ(batch->percentComplete(), 12.5);
                EXPECT_EQ(batch->difficulty(), 4);
            }},
        {"the dictionaries' key is decoded", "GetSymKey", "<GetSymKeyResult>AAECAwQFBgcICQoLDA0ODw==</GetSymKeyResult>",
            {},
            [](Service &s) {
                EXPECT_EQ(s.symKeyWithError(), QByteArray::fromHex("000102030405060708090a0b0c0d0e0f"));
            }},
        {"the role request is empty whatever id it is given", "GetUserRole",
            "<GetUserRoleResult>Reviewer</GetUserRoleResult><errCode>0</errCode>", {},
            [](Service &s) {
                VUKError error;
                // The id given has no effect on the request: the row expects no fields. The answer
                // "Reviewer" is 2 in the numbering of roles.
                EXPECT_EQ(s.userRoleWithId("3f2504e0-4f89-11d3-9a0c-0305e82c3301", &error), 2);
                expectNoError(error);
            }},
        {"an empty role element reads as -1", "GetUserRole", "<GetUserRoleResult/><errCode>0</errCode>", {},
            [](Service &s) { EXPECT_EQ(s.userRoleWithId(QString()), -1); }},
        {"a role the client does not know reads as -1", "GetUserRole",
            "<GetUserRoleResult>Arbitrator</GetUserRoleResult><errCode>0</errCode>", {},
            [](Service &s) { EXPECT_EQ(s.userRoleWithId(QString()), -1); }},
        {"the program version is logged", "LogQVVersion", "<errCode>0</errCode>",
            {{"batchID", "4711"}, {"version", "2.1.0"}},
            [](Service &s) {
                VUKError error;
                EXPECT_TRUE(s.logQVVersionForBatchId(4711, "2.1.0", &error));
                expectNoError(error);
            }},
        {"a rejection sends its type by name; its error code is not read", "RejectBatch", "<errCode>5</errCode>",
            {{"batchID", "4711"}, {"rejectType", "Keyer"}, {"duration", "30"}},
            [](Service &s) {
                VUKError error;
                // True although the service answered with code 5, and no error is set either. A
                // caller cannot learn from this method that the service reported a code. Type 1 is
                // sent as "Keyer", and in the next row type 0 as "None".
                EXPECT_TRUE(s.rejectBatchWithId(4711, 1, 30, &error));
                expectNoError(error);
            }},
        {"a duration beyond 32 bits keeps its low 32 bits", "RejectBatch", "<errCode>0</errCode>",
            {{"batchID", "1"}, {"rejectType", "None"}, {"duration", "5"}},
            [](Service &s) { EXPECT_TRUE(s.rejectBatchWithId(1, 0, (qint64(1) << 32) + 5)); }},
        {"the country code is set", "SetCountryCode", "<errCode>0</errCode>", {{"countryCode", "DE"}},
            [](Service &s) { EXPECT_TRUE(s.setCountryCode("DE")); }},
        {"a missing description leaves out that field only, not the country after it", "SetTCAcceptedDate3",
            "<errCode>0</errCode>", {{"sourceID", "3"}, {"countryCode", "US"}},
            [](Service &s) {
                VUKError error;
                // The null description stands between two given values. Only its own field may
                // disappear; `countryCode` must still follow `sourceID` in the request.
                EXPECT_TRUE(s.setTCAcceptedDate3(3, QString(), "US", &error));
                expectNoError(error);
            }},
        {"the terms source id keeps its low 32 bits", "SetTCAcceptedDate3", "<errCode>0</errCode>",
            {{"sourceID", "-1"}, {"sourceDescription", "Web form"}, {"countryCode", "CA"}},
            [](Service &s) { EXPECT_TRUE(s.setTCAcceptedDate3(0xFFFFFFFF, "Web form", "CA")); }},
        {"the society goes to SocietyName and the project to ProjectID", "SetUserSocietyForProject",
            "<errCode>0</errCode>", {{"SocietyName", "Historical Society"}, {"ProjectID", "P100"}},
            [](Service &s) { EXPECT_TRUE(s.setUserSociety("Historical Society", "P100")); }},
        {"accepted terms read as true", "TCAccepted", "<TCAcceptedResult>true</TCAcceptedResult><errCode>0</errCode>",
            {}, [](Service &s) { EXPECT_TRUE(s.isTCAcceptedWithError()); }},
        {"terms not accepted read as false, without error", "TCAccepted",
            "<TCAcceptedResult>false</TCAcceptedResult><errCode>0</errCode>", {},
            [](Service &s) {
                VUKError error;
                // False is a regular answer here, so the error is checked as well to show that it
                // does not stand for a failed call.
                EXPECT_FALSE(s.isTCAcceptedWithError(&error));
                expectNoError(error);
            }},
        {"the set's data goes up as base64", "UploadBatchData",
            "<UploadBatchDataResult>true</UploadBatchDataResult><errCode>0</errCode>",
            {{"batchID", "4711"}, {"data", "PEJhdGNoLz4="}},
            [](Service &s) {
                VUKError error;
                // The method takes the data first and the id second, while the request carries
                // `batchID` before `data`. The 8 bytes of "<Batch/>" become 12 base64 characters,
                // one of them padding.
                EXPECT_TRUE(s.uploadBatchData("<Batch/>", 4711, &error));
                expectNoError(error);
            }},
        {"data the service does not accept cannot be uploaded", "UploadBatchData",
            "<UploadBatchDataResult>false</UploadBatchDataResult><errCode>0</errCode>",
            {{"batchID", "4711"}, {"data", "PEJhdGNoLz4="}},
            [](Service &s) {
                VUKError error;
                EXPECT_FALSE(s.uploadBatchData("<Batch/>", 4711, &error));
                // The service's error code is 0 in this reply; the false result alone makes the
                // client report an error of its own.
                expectError(error, VUKWebServicesErrorCannotUploadBatchData);
            }},
        {"statistics the service accepts are uploaded", "UploadBatchStats",
            "<UploadBatchStatsResult>1</UploadBatchStatsResult><errCode>0</errCode>",
            {{"batchID", "4711"}, {"data", "PFN0YXRzLz4="}},
            [](Service &s) { EXPECT_TRUE(s.uploadBatchStats("<Stats/>", 4711)); }},
        {"statistics the service does not accept cannot be uploaded", "UploadBatchStats",
            "<UploadBatchStatsResult>false</UploadBatchStatsResult><errCode>0</errCode>",
            {{"batchID", "4711"}, {"data", "PFN0YXRzLz4="}},
            [](Service &s) {
                VUKError error;
                EXPECT_FALSE(s.uploadBatchStats("<Stats/>", 4711, &error));
                // Statistics have their own error code, so a caller can tell this failure from
                // that of the set's data. The row before answers with "1" instead of "true", and
                // both spellings must read as true.
                expectError(error, VUKWebServicesErrorCannotUploadBatchStats);
            }},
    };
}

using VUKWOstrelWebServiceOperationTest = VUKWClientTest;

TEST_F(VUKWOstrelWebServiceOperationTest, EveryOperationSendsItsFieldsAndReadsItsAnswer)
{
    // Collects the operations that have a row. A name is entered before its row is checked, so a
    // failing row still counts as covered and is not reported a second time as missing.
    QSet<QString> covered;
    for (const OperationCase &row : operationCases()) {
        // Adds the row's description to each failure reported in this pass, including those from
        // the shared helpers, whose own line number would not show which row was running.
        SCOPED_TRACE(row.fault);
        covered.insert(row.operation);
        // The answer has to be arranged before `check` runs, since the facade call inside it
        // consumes the reply.
        answer(row.operation, row.reply);
        row.check(*facade);
        const QList<SentRequest> sent = sentRequests();
        // `first()` below needs a request in the list. This ASSERT leaves the whole test, not just
        // the row, so later rows and the coverage check do not run after it fails.
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent.first().operation, row.operation);
        // Checked even when the row's own expectations have failed, so one run can show a wrong
        // request and a wrong result together.
        EXPECT_EQ(sent.first().fields, row.sent);
        // Clears the way for the next row. The count of one request above relies on it, as
        // requests from earlier rows would otherwise still be in the list.
        resetService();
    }
    // Goes through the client's own list of operations, so an operation added there without a row
    // makes the test fail. It asks for one row per operation only, not for each kind of answer.
    for (const std::string_view operation : VUKWOstrelWebServiceOperations::kOperations)
        EXPECT_TRUE(covered.contains(QString::fromLatin1(operation))) << operation << " has no row";
}

} // namespace
