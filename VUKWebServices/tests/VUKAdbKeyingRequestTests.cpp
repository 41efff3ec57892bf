// Every request the client sends to the keying service, written by its type
// and checked by an independent script (names, namespaces, order, texts), then
// read back by the same type and written again unchanged.
#include "OstrelWebServiceMessageTypes.h"
#include "VUKAdbTest.h"
#include "VUKSoapBase64Binary.h"
#include "VUKSoapElement.h"
#include "VUKSoapXmlWriter.h"

#include <functional>
#include <memory>
#include <string>

namespace {

// Builds one sample of each request from a table and checks its XML in two ways. A case's function
// creates the message, and the fixture's helpers deliver it as first written and as written again
// after reading. Equal texts show that reading loses nothing, and the outside checker then
// compares the first text with the expected content. Objects inside a request are made within the
// create call and belong to the request. withNumber serves this: it sets an enumeration by number
// and returns the object, so both steps fit into one argument.
template<class Handle>
Handle *withNumber(
    Handle *value, VUKSoapStatus (*set)(Handle *, VUKSoapEnvironment *, int), VUKSoapEnvironment *env, int number)
{
    set(value, env, number);
    return value;
}

// Takes the bytes unencoded; the Base64 text appears only in the written request. The raw pointer
// is meant for a create call that takes it over.
VUKSoapBase64Binary *bytes(std::string plain)
{
    return std::make_unique<VUKSoapBase64Binary>(VUKSoapBase64Binary::fromPlain(std::move(plain))).release();
}

// The operation name serves as the test's name and, with "K:" in front, as the root element the
// checker looks for, so it must match the service's spelling exactly.
struct RequestCase {
    const char *operation;
    // A function and not a finished message, because the table is built before any test runs, when
    // there is no env yet.
    std::function<VUKAdbWrittenRequest(VUKSoapEnvironment *)> write;
    // The content the checker expects, "K:" standing for the keying namespace.
    std::string content;
};

// Shows the operation in failure messages; otherwise GoogleTest would print the case as raw bytes.
void PrintTo(const RequestCase &test, std::ostream *out)
{
    *out << test.operation;
}

// Adds the parameter to the shared fixture, which supplies env, the log and the checker call.
class VUKAdbKeyingRequestTest : public VUKAdbTest, public testing::WithParamInterface<RequestCase> { };

TEST_P(VUKAdbKeyingRequestTest, IsWrittenAsTheServiceExpectsAndReadsBack)
{
    const RequestCase &test = GetParam();
    const VUKAdbWrittenRequest written = test.write(env);
    // This alone would miss a mistake that writing and reading share, such as a wrong element name
    // used by both; the checker below catches that.
    EXPECT_EQ(written.again, written.first);
    EXPECT_EQ(logged(), std::vector<std::string>{});
    // The checker's findings come back as text and an empty one means no fault, so a failure
    // prints what was wrong.
    EXPECT_EQ(requestFaults(written.first, "K:" + std::string(test.operation), test.content), "");
}

// The content is a JSON list of name and text pairs in element order: [] for a request without
// fields, null for an empty text such as the dictionary version. Texts are given as they read
// after parsing, so "Blurry & <torn>" stands unescaped. 8,589,934,592 is 2 to the power of 33 and
// shows that the id is not cut to 32 bits. The statistics bytes need the explicit length 2:
// without it the string would end before the zero byte and give "/w==" instead of "/wA=".
const RequestCase kRequests[] = {
    // Image-set retrieval.
    {"GetMaxBatchesAllowed", VUK_REQUEST(GetMaxBatchesAllowed, adb_GetMaxBatchesAllowed_create_with_values(env)), "[]"},
    {"GetBatch",
        VUK_REQUEST(GetBatch,
            adb_GetBatch_create_with_values(
                env, "P-7", withNumber(adb_batchOP_create(env), adb_batchOP_set_batchOP_enum, env, 1))),
        R"([["K:projectID", "P-7"], ["K:batchOp", "Arbitration"]])"},
    {"GetSpecificBatch", VUK_REQUEST(GetSpecificBatch, adb_GetSpecificBatch_create_with_values(env, 8'589'934'592)),
        R"([["K:ExternalBatchInstanceID", "8589934592"]])"},
    {"GetStartNowBatch", VUK_REQUEST(GetStartNowBatch, adb_GetStartNowBatch_create_with_values(env)), "[]"},
    {"GetCancelledBatches",
        VUK_REQUEST(GetCancelledBatches,
            adb_GetCancelledBatches_create_with_values(
                env, withNumber(adb_batchOP_create(env), adb_batchOP_set_batchOP_enum, env, 0))),
        R"([["K:batchOp", "Key"]])"},
    {"GetImageFileList", VUK_REQUEST(GetImageFileList, adb_GetImageFileList_create_with_values(env, 42)),
        R"([["K:batchID", "42"]])"},
    {"DownloadDataFile", VUK_REQUEST(DownloadDataFile, adb_DownloadDataFile_create_with_values(env, 42, "batchA.xml")),
        R"([["K:batchID", "42"], ["K:fileName", "batchA.xml"]])"},
    // Project configuration and dictionaries.
    {"GetConfigVersion", VUK_REQUEST(GetConfigVersion, adb_GetConfigVersion_create_with_values(env, "P-7")),
        R"([["K:projectId", "P-7"]])"},
    {"GetConfigFilenameList",
        VUK_REQUEST(GetConfigFilenameList, adb_GetConfigFilenameList_create_with_values(env, "P-7")),
        R"([["K:projectId", "P-7"]])"},
    {"DownloadFileFromConfigFolder",
        VUK_REQUEST(DownloadFileFromConfigFolder,
            adb_DownloadFileFromConfigFolder_create_with_values(env, "reviewanswers.xml", "P-7")),
        R"([["K:filename", "reviewanswers.xml"], ["K:projectId", "P-7"]])"},
    {"DownloadDictionary",
        VUK_REQUEST(DownloadDictionary, adb_DownloadDictionary_create_with_values(env, "Given Names", "")),
        R"([["K:DictionaryName", "Given Names"], ["K:version", null]])"},
    {"GetSocietyListForProject",
        VUK_REQUEST(GetSocietyListForProject, adb_GetSocietyListForProject_create_with_values(env, "P-7")),
        R"([["K:ProjectID", "P-7"]])"},
    // Image-set completion.
    {"CancelBatch",
        VUK_REQUEST(CancelBatch,
            adb_CancelBatch_create_with_values(env, -42,
                withNumber(adb_BatchCancelReason_create(env), adb_BatchCancelReason_set_BatchCancelReason_enum, env, 1),
                "Blurry & <torn>")),
        R"([["K:batchID", "-42"], ["K:bcr", "BatchProblem"], ["K:reason", "Blurry & <torn>"]])"},
    {"CompleteBatch", VUK_REQUEST(CompleteBatch, adb_CompleteBatch_create_with_values(env, 42)),
        R"([["K:batchID", "42"]])"},
    {"RejectBatch",
        VUK_REQUEST(RejectBatch,
            adb_RejectBatch_create_with_values(env, 42,
                withNumber(adb_RejectionType_create(env), adb_RejectionType_set_RejectionType_enum, env, 1), 0)),
        R"([["K:batchID", "42"], ["K:rejectType", "Keyer"], ["K:duration", "0"]])"},
    {"LogQVVersion", VUK_REQUEST(LogQVVersion, adb_LogQVVersion_create_with_values(env, 42, "2.1 \"beta\"")),
        R"([["K:batchID", "42"], ["K:version", "2.1 \"beta\""]])"},
    // The user and the session.
    {"GetUserGuid", VUK_REQUEST(GetUserGuid, adb_GetUserGuid_create_with_values(env)), "[]"},
    {"GetUserRole", VUK_REQUEST(GetUserRole, adb_GetUserRole_create_with_values(env)), "[]"},
    {"GetCountryCode", VUK_REQUEST(GetCountryCode, adb_GetCountryCode_create_with_values(env)), "[]"},
    {"SetCountryCode", VUK_REQUEST(SetCountryCode, adb_SetCountryCode_create_with_values(env, "de")),
        R"([["K:countryCode", "de"]])"},
    {"GetSymKey", VUK_REQUEST(GetSymKey, adb_GetSymKey_create_with_values(env)), "[]"},
    {"GetInitVector", VUK_REQUEST(GetInitVector, adb_GetInitVector_create_with_values(env)), "[]"},
    // Terms acceptance, societies, the project list.
    {"TCAccepted", VUK_REQUEST(TCAccepted, adb_TCAccepted_create_with_values(env)), "[]"},
    {"SetTCAcceptedDate3",
        VUK_REQUEST(SetTCAcceptedDate3, adb_SetTCAcceptedDate3_create_with_values(env, 7, "A friend's tip", "SE")),
        R"([["K:sourceID", "7"], ["K:sourceDescription", "A friend's tip"], ["K:countryCode", "SE"]])"},
    {"SetUserSocietyForProject",
        VUK_REQUEST(SetUserSocietyForProject,
            adb_SetUserSocietyForProject_create_with_values(env, "Société d'histoire", "P-7")),
        R"([["K:SocietyName", "Société d'histoire"], ["K:ProjectID", "P-7"]])"},
    {"GetAvailableProjects", VUK_REQUEST(GetAvailableProjects, adb_GetAvailableProjects_create_with_values(env, "en")),
        R"([["K:LanguageCode", "en"]])"},
    // Uploads.
    {"UploadBatchData",
        VUK_REQUEST(UploadBatchData, adb_UploadBatchData_create_with_values(env, 42, bytes("<Batch/>\n"))),
        R"([["K:batchID", "42"], ["K:data", "PEJhdGNoLz4K"]])"},
    {"UploadBatchStats",
        VUK_REQUEST(
            UploadBatchStats, adb_UploadBatchStats_create_with_values(env, 42, bytes(std::string("\xff\x00", 2)))),
        R"([["K:batchID", "42"], ["K:data", "/wA="]])"},
};

// Names each test after its operation, so an operation can appear in the table only once.
INSTANTIATE_TEST_SUITE_P(Keying, VUKAdbKeyingRequestTest, testing::ValuesIn(kRequests),
    [](const auto &info) { return std::string(info.param.operation); });

} // namespace
