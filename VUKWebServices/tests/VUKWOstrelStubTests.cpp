// The keying service's stub: its factory and description, and its
// operations (the wrappers the client calls, the generated blocking and
// non-blocking operations) as they treat the stub's options, the reply and
// the log.
#include "OstrelWebServiceMessageTypes.h"
#include "VUKSoapCallback.h"
#include "VUKSoapOptions.h"
#include "VUKSoapServiceClient.h"
#include "VUKSoapStub.h"
#include "VUKWServiceTest.h"
#include "VUKWURLError.h"
#include "VUKW_axis2_stub_OstrelWebService.h"
#include "adb_guid.h"
#include "axis2_stub_OstrelWebService.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <array>
#include <string>
#include <vector>

namespace {

// The expected address is written out here and not taken from the stub, so that a change of the
// built-in address shows up as a failure.
constexpr const char *kDefaultEndpoint = "https://keying.quorvik.org/ostrelwebservice/ostrelwebservice.asmx";
// The action is the service's namespace followed by the operation's name. The tests compare it
// both with what the options hold and with what the service received.
constexpr const char *kGetUserGuidAction = "http://localhost/OstrelWebService/GetUserGuid";

// The service's operations in the order of its description.
const std::array<const char *, 37> kOperations
    = {"GetConfigFilenameList", "DownloadDictionary", "CancelBatch", "GetMaxBatchesAllowed", "GetDocumentLanguage",
        "GetUserRole", "GetTCAcceptedDate", "UploadBatchStats", "GetSpecificBatch", "GetBatch", "CompleteBatch",
        "DownloadDataFile", "GetAvailableProjects", "SetTCAcceptedDate", "LogEvent", "DownloadConfig",
        "GetConfigVersion", "SetTCAcceptedDate2", "GetImageFileList", "DownloadFileFromConfigFolder", "UploadBatchData",
        "GetCountryCode", "RejectBatch", "DownloadBatchFile", "SetTCAcceptedDate3", "GetStartNowBatch", "LogQVVersion",
        "SaveFieldEdits", "GetSocietyListForProject", "GetCancelledBatches", "GetSymKey", "SetCountryCode",
        "GetAvailableProjects3", "SetUserSocietyForProject", "GetUserGuid", "TCAccepted", "GetInitVector"};

using VUKWOstrelStubTest = VUKWServiceTest;

TEST_F(VUKWOstrelStubTest, DescribesTheServiceWithItsOperationsInOrder)
{
    expectDescription(&axis2_stub_create_OstrelWebService, "OstrelWebService", kKeyingNamespace, kOperations);
}

TEST_F(VUKWOstrelStubTest, EveryStubHasADescriptionOfItsOwn)
{
    // Both stubs are alive at the same time on purpose. If the first were freed before the second
    // was made, a new object could get the old address and the comparison would mean nothing.
    Stub first(axis2_stub_create_OstrelWebService(env.get(), "/opt/quorvik/axis2", nullptr));
    Stub second(axis2_stub_create_OstrelWebService(env.get(), "/opt/quorvik/axis2", nullptr));
    ASSERT_TRUE(first && second);
    // Operations are looked up by namespace and local name together.
    const VUKSoapQName name("http://localhost/OstrelWebService", "GetBatch");
    // Compares the identity of the objects, not their content: the descriptions are alike, but a
    // change to one stub's operation must not reach the other's. The messages below an operation
    // are checked in the same way.
    EXPECT_NE(first->serviceClient()->service().operation(name), second->serviceClient()->service().operation(name));
    EXPECT_NE(first->serviceClient()->service().operation(name)->message("out"),
        second->serviceClient()->service().operation(name)->message("out"));
}

TEST_F(VUKWOstrelStubTest, BindsTheStubToTheAddressGivenOrTheBuiltInOneAndNeedsAClientHome)
{
    EXPECT_STREQ(axis2_stub_get_endpoint_uri_of_OstrelWebService(), kDefaultEndpoint);
    expectBinding(&axis2_stub_create_OstrelWebService, kDefaultEndpoint);
}

// The blocking functions of an operation: the wrapper the client calls and
// the generated operation, alike but for the source their log names.
struct BlockingFunction {
    // Also becomes the suffix of the test's name, so it has to consist of letters and digits.
    const char *name;
    // Both functions have this signature. The caller keeps the request and owns the response it
    // gets back.
    adb_GetUserGuidResponse_t *(*call)(VUKSoapStub *, VUKSoapEnvironment *, adb_GetUserGuid_t *);
    // The source the log entries of this function carry, by which `loggedFrom` tells the wrapper's
    // entries from the generated operation's.
    const char *logSource;
};

// GoogleTest finds this overload through the parameter's type and prints the name; without it, the
// parameter would be shown as raw bytes.
void PrintTo(const BlockingFunction &function, std::ostream *out)
{
    *out << function.name;
}

class VUKWOstrelOperationTest : public VUKWServiceTest, public testing::WithParamInterface<BlockingFunction> {
protected:
    // Calls the function; the guid, or null. The environment's error record
    // after the call is kept in `errorNumber` and `status`.
    std::optional<std::string> call(VUKSoapStub *stub)
    {
        adb_GetUserGuid_t *request = adb_GetUserGuid_create(env.get());
        adb_GetUserGuidResponse_t *response = GetParam().call(stub, env.get(), request);
        // The error record is saved at once, since the calls that follow use the same environment
        // and could change it.
        errorNumber = env->errorNumber();
        status = env->status();
        // The request is freed before the response is looked at, so it is released on the path
        // without a response too.
        adb_GetUserGuid_free(request, env.get());
        if (!response)
            return std::nullopt;
        // The guid is copied into a string while the response that holds it is still alive; the
        // response is freed right after.
        std::string guid
            = adb_guid_get_guid(adb_GetUserGuidResponse_get_GetUserGuidResult(response, env.get()), env.get());
        adb_GetUserGuidResponse_free(response, env.get());
        return guid;
    }

    int errorNumber = 0;
    VUKSoapStatus status = VUKSoapStatus::Success;

    // Fills in the log source of the function under test. It hides the fixture's function of the
    // same name, which is why the call inside is qualified.
    bool loggedFrom(const std::string &message) const
    {
        return VUKWServiceTest::loggedFrom(message, GetParam().logSource);
    }
};

TEST_P(VUKWOstrelOperationTest, SendsTheActionTheOptionsHoldAndKeepsIt)
{
    startService();
    Stub stub = keyingStub("GetUserGuid");
    EXPECT_TRUE(call(stub.get()));
    // The second call on the same stub shows that the first one left the action in the options.
    EXPECT_TRUE(call(stub.get()));
    EXPECT_EQ(sentAction(0), kGetUserGuidAction);
    EXPECT_EQ(sentAction(1), kGetUserGuidAction);
    EXPECT_EQ(stub->options()->soapAction(), kGetUserGuidAction);
    EXPECT_EQ(stub->options()->action(), kGetUserGuidAction);
}

TEST_P(VUKWOstrelOperationTest, SendsTheFallbackActionAndClearsBothActionsAfterwards)
{
    startService();
    // This stub starts without a SOAP action, so the call can't take one from there, and it is set
    // to SOAP 1.1 so that the change to 1.2 can be seen afterwards. What the call leaves behind
    // counts for the next call on the same stub.
    Stub stub = keyingStub(nullptr);
    stub->options()->setAction(kGetUserGuidAction);
    stub->options()->setSoapVersion(VUKSoapVersion::Soap11);
    EXPECT_EQ(call(stub.get()), "3f2504e0-4f89-11d3-9a0c-0305e82c3301");
    EXPECT_EQ(sentAction(0), kGetUserGuidAction);
    EXPECT_FALSE(stub->options()->soapAction());
    EXPECT_FALSE(stub->options()->action());
    EXPECT_EQ(stub->options()->soapVersion(), VUKSoapVersion::Soap12);
}

TEST_P(VUKWOstrelOperationTest, SendsNothingWithoutOptions)
{
    startService();
    Stub stub = keyingStub("GetUserGuid");
    // Takes the options away from a stub that is otherwise complete, with the service running, so
    // the empty request list shows that the call stopped before sending.
    stub->serviceClient()->setOptions(nullptr);
    EXPECT_FALSE(call(stub.get()));
    EXPECT_EQ(errorNumber, static_cast<int>(VUKSoapErrorCode::InvalidNullParameter));
    EXPECT_EQ(status, VUKSoapStatus::Failure);
    EXPECT_TRUE(loggedFrom("options is null in stub"));
    EXPECT_TRUE(service->requests().isEmpty());
}

TEST_P(VUKWOstrelOperationTest, LogsAReplyThatIsNotTheResponse)
{
    // Compared with the log character by character, so the text has to stay spelled as the stub
    // writes it.
    const std::string unreadable
        = "NULL returnted from the adb_GetUserGuidResponse_deserialize: This should be due to an invalid XML";
    // None of these replies gives a guid. They differ in the log: the three that can't be read as
    // the response leave the entry, while a fault must not leave it in the blocking functions.
    const struct {
        const char *name;
        QJsonObject behaviour;
        bool logged;
    } cases[] = {
        {"AnotherElement", {{"behaviour", "body"}, {"content", "<Other xmlns=\"http://localhost/OstrelWebService\"/>"}},
            true},
        {"ResponseInAnotherNamespace",
            {{"behaviour", "body"}, {"content", "<GetUserGuidResponse xmlns=\"urn:other\"/>"}}, true},
        {"RequiredResultMissing", {{"behaviour", "result"}, {"content", ""}}, true},
        {"Fault", {{"behaviour", "fault"}}, false},
    };
    startService();
    for (const auto &c : cases) {
        // Entries stay in the log from row to row; without this, the entry of an earlier row would
        // make the fault row fail.
        clearLog();
        ASSERT_TRUE(service->script(c.behaviour));
        Stub stub = keyingStub("GetUserGuid");
        EXPECT_FALSE(call(stub.get())) << c.name;
        EXPECT_EQ(loggedFrom(unreadable), c.logged) << c.name;
    }
}

// Runs the tests above once for the wrapper and once for the generated operation, with the name as
// the suffix of the test.
INSTANTIATE_TEST_SUITE_P(Functions, VUKWOstrelOperationTest,
    testing::Values(BlockingFunction{"Wrapper", &VUKW_axis2_stub_op_OstrelWebService_GetUserGuid,
                        "VUKW_axis2_stub_OstrelWebService"},
        BlockingFunction{
            "GeneratedOperation", &axis2_stub_op_OstrelWebService_GetUserGuid, "axis2_stub_OstrelWebService"}),
    [](const auto &info) { return info.param.name; });

// What the caller's functions of a non-blocking call saw, and the error
// number the start left.
struct AsyncOutcome {
    int startError = 0;
    int completions = 0;
    int errors = 0;
    std::optional<std::string> guid;
    // Kept apart from `guid` so that a completion without a response can be told from one that
    // carried a response.
    bool responseGiven = false;
    int errorCode = 0;
};

// `userData` is the AsyncOutcome handed to the start. The function takes over the response and has
// to free it, after copying the guid out of it. After a fault the response is null and only the
// count goes up.
int onComplete(VUKSoapEnvironment *env, adb_GetUserGuidResponse_t *response, void *userData)
{
    auto &outcome = *static_cast<AsyncOutcome *>(userData);
    ++outcome.completions;
    outcome.responseGiven = response != nullptr;
    if (response) {
        outcome.guid = adb_guid_get_guid(adb_GetUserGuidResponse_get_GetUserGuidResult(response, env), env);
        adb_GetUserGuidResponse_free(response, env);
    }
    return 1;
}

int onError(VUKSoapEnvironment *, int errorCode, void *userData)
{
    auto &outcome = *static_cast<AsyncOutcome *>(userData);
    ++outcome.errors;
    outcome.errorCode = errorCode;
    return 1;
}

class VUKWOstrelAsyncTest : public VUKWServiceTest {
protected:
    // Starts GetUserGuid on the stub, then frees the stub, which waits for
    // the exchange to end.
    AsyncOutcome start(Stub stub)
    {
        // The callbacks write into this local through its address, so it must not go out of scope
        // while the exchange runs. Resetting the stub before the return takes care of that.
        AsyncOutcome outcome;
        adb_GetUserGuid_t *request = adb_GetUserGuid_create(env.get());
        axis2_stub_start_op_OstrelWebService_GetUserGuid(stub.get(), env.get(), request, &outcome, onComplete, onError);
        // Read directly after the start, so that it holds what the start itself left and not what
        // later calls on the environment do.
        outcome.startError = env->errorNumber();
        adb_GetUserGuid_free(request, env.get());
        // The stub was passed by value, so this frees it for good. Freeing waits for the exchange,
        // and only then are the counts final.
        stub.reset();
        return outcome;
    }
};

TEST_F(VUKWOstrelAsyncTest, AReplyEndsInTheCompletionFunctionOnce)
{
    startService({true, {}});
    const AsyncOutcome outcome = start(keyingStub("GetUserGuid"));
    EXPECT_EQ(outcome.completions, 1);
    EXPECT_EQ(outcome.errors, 0);
    EXPECT_EQ(outcome.guid, "3f2504e0-4f89-11d3-9a0c-0305e82c3301");
}

TEST_F(VUKWOstrelAsyncTest, AFailedExchangeEndsInTheErrorFunctionWithTheEngineError)
{
    // Nothing listens on this port, so the connection is refused and the exchange fails after a
    // successful start. That is the case for the error function, in contrast to a fault, which is
    // a reply.
    const std::string endpoint
        = "http://127.0.0.1:" + std::to_string(VUKWClosedLoopbackPort()) + "/ostrelwebservice/ostrelwebservice.asmx";
    const AsyncOutcome outcome = start(keyingStub(endpoint, "GetUserGuid"));
    EXPECT_EQ(outcome.completions, 0);
    EXPECT_EQ(outcome.errors, 1);
    EXPECT_EQ(outcome.errorCode, VUKWURLError::CannotConnectToHost);
}

TEST_F(VUKWOstrelAsyncTest, AFaultReachesTheCompletionFunctionAsNoResponse)
{
    startService();
    ASSERT_TRUE(service->script({{"behaviour", "fault"}}));
    const AsyncOutcome outcome = start(keyingStub("GetUserGuid"));
    EXPECT_EQ(outcome.completions, 1);
    EXPECT_EQ(outcome.errors, 0);
    EXPECT_FALSE(outcome.responseGiven);
    // A fault leaves this entry here, unlike in the blocking operations. Both the file and the
    // message have to match, so an entry of another source doesn't count.
    bool loggedByTheStub = false;
    for (const VUKSoapLogEntry &entry : logged()) {
        loggedByTheStub = loggedByTheStub
            || (entry.file == "axis2_stub_OstrelWebService.cpp"
                && entry.message
                    == "NULL returnted from the adb_GetUserGuidResponse_deserialize: This should be due to an invalid "
                       "XML");
    }
    EXPECT_TRUE(loggedByTheStub);
}

TEST_F(VUKWOstrelAsyncTest, TheStartLeavesSoap12AndNoFallbackActionInTheOptions)
{
    startService();
    // `start` isn't used here because it frees the stub, and the options have to be read while the
    // stub is alive.
    Stub stub = keyingStub(nullptr);
    stub->options()->setSoapVersion(VUKSoapVersion::Soap11);
    AsyncOutcome outcome;
    adb_GetUserGuid_t *request = adb_GetUserGuid_create(env.get());
    axis2_stub_start_op_OstrelWebService_GetUserGuid(stub.get(), env.get(), request, &outcome, onComplete, onError);
    // Read before the stub is freed, so these values are what the start leaves and don't depend on
    // the end of the exchange.
    EXPECT_FALSE(stub->options()->soapAction());
    EXPECT_FALSE(stub->options()->action());
    EXPECT_EQ(stub->options()->soapVersion(), VUKSoapVersion::Soap12);
    adb_GetUserGuid_free(request, env.get());
    // Waits for the exchange; before this line `outcome` may still be written to, and it has to
    // outlive the stub.
    stub.reset();
    EXPECT_EQ(outcome.guid, "3f2504e0-4f89-11d3-9a0c-0305e82c3301");
}

TEST_F(VUKWOstrelAsyncTest, AStartThatFailsCallsNeitherFunction)
{
    AsyncOutcome withoutOptions;
    {
        // No service is started in this test. Both starts are to fail before anything is sent, so
        // the address isn't contacted.
        Stub stub = keyingStub("https://keying.example.org/ws", "GetUserGuid");
        stub->serviceClient()->setOptions(nullptr);
        withoutOptions = start(std::move(stub));
    }
    EXPECT_EQ(withoutOptions.startError, static_cast<int>(VUKSoapErrorCode::InvalidNullParameter));
    EXPECT_TRUE(loggedMessage("options is null in stub"));

    Stub stub = keyingStub("https://keying.example.org/ws", "GetUserGuid");
    // Set after the stub has been made, so that the stub's own allocations succeed and the failure
    // falls into the start.
    env->setAllocationFailureHook([] { return true; });
    const AsyncOutcome withoutMemory = start(std::move(stub));
    // Taken off again before the checks, so that later allocations through the environment work.
    env->setAllocationFailureHook(nullptr);
    EXPECT_EQ(withoutMemory.startError, static_cast<int>(VUKSoapErrorCode::NoMemory));
    EXPECT_TRUE(loggedMessage("Can not allocate memeory for the callback data structures"));

    // A failed start is reported by the error number alone. A caller that waits for one of its
    // functions to be called has to check that number first.
    for (const AsyncOutcome &outcome : {withoutOptions, withoutMemory}) {
        EXPECT_EQ(outcome.completions, 0);
        EXPECT_EQ(outcome.errors, 0);
    }
}

} // namespace
