// The statistics service's stub: its factory and description, its
// operations (the wrappers the client calls, the generated blocking and
// non-blocking operations) as they treat the stub's options, the reply and
// the log, and every operation the client sends, answered by the local test
// service, which checks each request's envelope and parameters.
#include "OstrelStatsWebServiceMessageTypes.h"
#include "OstrelWebServiceMessageTypes.h"
#include "VUKAdbStatisticsAccount.h"
#include "VUKSoapCallback.h"
#include "VUKSoapEnvelope.h"
#include "VUKSoapOptions.h"
#include "VUKSoapServiceClient.h"
#include "VUKSoapStub.h"
#include "VUKWServiceTest.h"
#include "VUKWURLError.h"
#include "VUKW_axis2_stub_OstrelStatsWebService.h"
#include "axis2_stub_OstrelStatsWebService.h"

#include <QJsonArray>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace {

using VUKAdbStatisticsAccount::describe;

// The address built into the stub. Only the binding test compares with it; the exchanges below go
// to the local service or to a closed port.
constexpr const char *kDefaultEndpoint = "https://keying.quorvik.org/ostrelstatswebservice/ostrelstatswebservice.asmx";
constexpr const char *kGetVersionAction = "http://localhost/OstrelStatsService/GetVersion";
constexpr const char *kUser = "3f2504e0-4f89-11d3-9a0c-0305e82c3301";
// Looked for in the log as it stands, so the spelling must stay as the stub writes it. It names
// LendResponse although the test that uses it calls GetVersion.
const std::string kLendResponseUnreadable
    = "NULL returnted from the LendResponse_deserialize: This should be due to an invalid XML";

// The service's operations in the order of its description.
const std::array<const char *, 45> kOperations
    = {"GetStagingUpdateUrl", "DoesUserQualifyAsArbitrator", "GetLiveUpdateUrl", "GetAvailableProjectsForEveryone",
        "GetAvailableProjectsInRegionForUser", "GetStagingWsUrl", "GetTopProjectUsers", "GetUserProjectInfo",
        "LogEvent", "IsUserTopQuality", "GetCompletedProjects", "GetAvailableProjectsInRegionForEveryone",
        "GetTopUsers", "GetVersion", "GetUnAvailableProjectsForUser", "GetLocalizedStrings", "GetQualityStatistics",
        "GetUserInfoRecent", "GetRequiredVersion", "GetActivityBadgeThreshold", "GetUserStatsForProject",
        "GetUserBatchInfo", "GetUserRole", "GetLiveWsUrl", "GetFailedFields", "GetImageSetStatistics",
        "GetQuorvikLinkURLs", "HasUserDownloaded", "SubmitReview", "GetCurrentProjectUserList", "GetReviewOptions",
        "GetProjectInfo", "GetUserList", "GetStatsFolder", "GetAvailableProjects", "GetReviewResultsForProject",
        "SetUserRole", "GetVendorUpdateUrl", "GetUserInfo", "GetVendorNewsUrl", "SubmitUserVote", "GetUserVoteInfo",
        "GetAvailableProjectsForUser", "GetProjectUserList", "GetUserStats"};

using VUKWOstrelStatsStubTest = VUKWServiceTest;

TEST_F(VUKWOstrelStatsStubTest, DescribesTheServiceWithItsOperationsInOrderAndSharedMessages)
{
    // The helper gets the create function itself, not a finished stub. The names in kOperations
    // are compared in order, so a new operation has to be entered at its place in the description.
    expectDescription(
        &axis2_stub_create_OstrelStatsWebService, "OstrelStatsWebService", kStatisticsNamespace, kOperations);
}

TEST_F(VUKWOstrelStatsStubTest, BindsToTheGivenOrBuiltInAddressAndNeedsAClientHome)
{
    EXPECT_STREQ(axis2_stub_get_endpoint_uri_of_OstrelStatsWebService(), kDefaultEndpoint);
    expectBinding(&axis2_stub_create_OstrelStatsWebService, kDefaultEndpoint);
}

// The blocking functions of GetVersion: the wrapper the client calls and the
// generated operation, alike but for the source their log names.
struct BlockingFunction {
    const char *name;
    // The wrapper and the generated operation share this signature, which lets one table drive the
    // same checks over both.
    adb_GetVersionResponse_t *(*call)(VUKSoapStub *, VUKSoapEnvironment *, adb_GetVersion_t *);
    const char *logSource;
};

// The first entry is also used alone, as kBlockingFunctions[0], by the security header test, which
// thus goes through the wrapper.
const BlockingFunction kBlockingFunctions[] = {
    {"Wrapper", &VUKW_axis2_stub_op_OstrelStatsWebService_GetVersion, "VUKW_axis2_stub_OstrelStatsWebService"},
    {"GeneratedOperation", &axis2_stub_op_OstrelStatsWebService_GetVersion, "axis2_stub_OstrelStatsWebService"},
};

// Calls GetVersion through `function`: the version, or none. The
// environment's error record right after the call goes to `errorNumber` and
// `status` when given.
std::optional<std::string> callGetVersion(const BlockingFunction &function, VUKSoapStub *stub, VUKSoapEnvironment *env,
    int *errorNumber = nullptr, VUKSoapStatus *status = nullptr)
{
    // The request belongs to this function and is freed on each path, whether or not a response
    // came. The error record is read before that, because the free function takes the same
    // environment.
    adb_GetVersion_t *request = adb_GetVersion_create_with_values(env);
    adb_GetVersionResponse_t *response = function.call(stub, env, request);
    if (errorNumber)
        *errorNumber = env->errorNumber();
    if (status)
        *status = env->status();
    adb_GetVersion_free(request, env);
    if (!response)
        return std::nullopt;
    const char *version = adb_GetVersionResponse_get_GetVersionResult(response, env);
    // The text is copied into a std::string before the response that holds it is freed. A response
    // without a version gives nullopt just as a missing response does, so callers cannot tell the
    // two apart by the result.
    std::optional<std::string> result = version ? std::optional<std::string>(version) : std::nullopt;
    adb_GetVersionResponse_free(response, env);
    return result;
}

TEST_F(VUKWOstrelStatsStubTest, BlockingCallsSendTheActionTheOptionsHoldOrTheFallback)
{
    startService();
    // Counts the requests over both rounds, since the service keeps them in one list. The first
    // function sends numbers 0, 1 and 2, the second 3, 4 and 5.
    int sent = 0;
    for (const BlockingFunction &function : kBlockingFunctions) {
        SCOPED_TRACE(function.name);
        Stub held = statisticsStub("GetVersion");
        EXPECT_EQ(callGetVersion(function, held.get(), env.get()), "1.0");
        // The second call on the same stub shows that an action held by the options outlasts a
        // call and is sent again.
        EXPECT_EQ(callGetVersion(function, held.get(), env.get()), "1.0");
        EXPECT_EQ(sentAction(sent++), kGetVersionAction);
        EXPECT_EQ(sentAction(sent++), kGetVersionAction);
        EXPECT_EQ(held->options()->soapAction(), kGetVersionAction);
        EXPECT_EQ(held->options()->action(), kGetVersionAction);

        // The statistics namespace ends in a slash: the fallback adds none.
        Stub none = statisticsStub(nullptr);
        // An action and SOAP 1.1 are set here, but no SOAP action, so the call still takes the
        // fallback: the namespace followed by the operation's name. The checks after the call show
        // what that leaves behind: both actions are cleared and the version reads 1.2, not the 1.1
        // set here.
        none->options()->setAction(kGetVersionAction);
        none->options()->setSoapVersion(VUKSoapVersion::Soap11);
        EXPECT_EQ(callGetVersion(function, none.get(), env.get()), "1.0");
        EXPECT_EQ(sentAction(sent++), kGetVersionAction);
        EXPECT_FALSE(none->options()->soapAction());
        EXPECT_FALSE(none->options()->action());
        EXPECT_EQ(none->options()->soapVersion(), VUKSoapVersion::Soap12);
    }
}

TEST_F(VUKWOstrelStatsStubTest, BlockingCallsSendNothingWithoutOptionsOrARequestElement)
{
    startService();
    for (const BlockingFunction &function : kBlockingFunctions) {
        SCOPED_TRACE(function.name);
        Stub stub = statisticsStub("GetVersion");
        // Takes the options away from a stub that is otherwise ready, so the missing options are
        // the one reason for the call to fail.
        stub->serviceClient()->setOptions(nullptr);
        // Both variables start with the values of a success. If the call left the error record
        // unset, or callGetVersion() did not pass it on, the two checks after it would fail.
        int errorNumber = 0;
        VUKSoapStatus status = VUKSoapStatus::Success;
        EXPECT_FALSE(callGetVersion(function, stub.get(), env.get(), &errorNumber, &status));
        EXPECT_EQ(errorNumber, static_cast<int>(VUKSoapErrorCode::InvalidNullParameter));
        EXPECT_EQ(status, VUKSoapStatus::Failure);
        EXPECT_TRUE(loggedFrom("options is null in stub", function.logSource));
    }

    // A request without its user cannot be written, and so is not sent.
    Stub stub = statisticsStub("DoesUserQualifyAsArbitrator");
    // Plain create leaves userID unset, unlike create_with_values. The failure arises while the
    // request is written, before anything goes out.
    adb_DoesUserQualifyAsArbitrator_t *request = adb_DoesUserQualifyAsArbitrator_create(env.get());
    EXPECT_FALSE(VUKW_axis2_stub_op_OstrelStatsWebService_DoesUserQualifyAsArbitrator(stub.get(), env.get(), request));
    EXPECT_EQ(env->errorNumber(), static_cast<int>(VUKSoapErrorCode::InvalidNullParameter));
    EXPECT_TRUE(loggedMessage("Nil value found in non-nillable property userID"));
    adb_DoesUserQualifyAsArbitrator_free(request, env.get());
    // Covers the whole test: neither the two calls without options nor this one reached the
    // service.
    EXPECT_TRUE(service->requests().isEmpty());
}

TEST_F(VUKWOstrelStatsStubTest, BlockingCallsLogAReplyThatIsNotTheResponse)
{
    const std::string unreadable
        = "NULL returnted from the adb_GetVersionResponse_deserialize: This should be due to an invalid XML";
    // Each case gives the service's answer and whether the stub must log it as unreadable. No case
    // yields a version. The fault alone must not be logged with that text, since it is a proper
    // SOAP answer and no malformed response.
    const struct {
        const char *name;
        QJsonObject behaviour;
        bool logged;
    } cases[] = {
        {"ResponseInTheKeyingNamespace",
            {{"behaviour", "body"}, {"content", "<GetVersionResponse xmlns=\"http://localhost/OstrelWebService\"/>"}},
            true},
        {"AnotherElement",
            {{"behaviour", "body"}, {"content", "<Other xmlns=\"http://localhost/OstrelStatsService/\"/>"}}, true},
        {"ResultMarkedNil",
            {{"behaviour", "result"},
                {"content", "<GetVersionResult xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" i:nil=\"1\"/>"}},
            true},
        {"Fault", {{"behaviour", "fault"}}, false},
    };
    startService();
    for (const BlockingFunction &function : kBlockingFunctions) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(function.name) + " " + c.name);
            // Each case is judged by its own log. Without this, the line logged for an earlier
            // case would still be found in the fault case, which expects none.
            clearLog();
            // The answer is scripted before the call it is meant for; a script that is refused
            // ends the test, as the call would then meet another answer.
            ASSERT_TRUE(service->script(c.behaviour));
            Stub stub = statisticsStub("GetVersion");
            EXPECT_FALSE(callGetVersion(function, stub.get(), env.get()));
            EXPECT_EQ(loggedFrom(unreadable, function.logSource), c.logged);
        }
    }
}

// GetUserRole and GetAvailableProjects use the keying service's message
// types: their elements lie in the keying namespace (the test service checks
// the requests), under the statistics service's actions.
TEST_F(VUKWOstrelStatsStubTest, KeyingTypedOperationsExchangeKeyingElements)
{
    startService();
    Stub roleStub = statisticsStub("GetUserRole");
    // One request element serves both calls below and is freed after the second, so a call must
    // leave its request usable.
    adb_GetUserRole_t *roleRequest = adb_GetUserRole_create_with_values(env.get());
    adb_GetUserRoleResponse_t *role
        = VUKW_axis2_stub_op_OstrelStatsWebService_GetUserRole(roleStub.get(), env.get(), roleRequest);
    ASSERT_TRUE(role);
    EXPECT_EQ(
        adb_batchRole_get_batchRole_enum(adb_GetUserRoleResponse_get_GetUserRoleResult(role, env.get()), env.get()), 1);
    adb_GetUserRoleResponse_free(role, env.get());

    // The same element in the statistics namespace is not the response.
    ASSERT_TRUE(service->script({{"behaviour", "body"},
        {"content",
            "<GetUserRoleResponse xmlns=\"http://localhost/OstrelStatsService/\"><GetUserRoleResult>Keyer"
            "</GetUserRoleResult><errCode>0</errCode></GetUserRoleResponse>"}}));
    // The content is well formed and carries a role; only its namespace differs from the response
    // expected. The null result therefore shows that the namespace is compared and not just the
    // element's name.
    EXPECT_FALSE(VUKW_axis2_stub_op_OstrelStatsWebService_GetUserRole(roleStub.get(), env.get(), roleRequest));
    EXPECT_TRUE(loggedMessage(
        "NULL returnted from the adb_GetUserRoleResponse_deserialize: This should be due to an invalid XML"));
    adb_GetUserRole_free(roleRequest, env.get());

    Stub projectsStub = statisticsStub("GetAvailableProjects");
    adb_GetAvailableProjects_t *projectsRequest = adb_GetAvailableProjects_create_with_values(env.get(), "en");
    adb_GetAvailableProjectsResponse_t *projects
        = axis2_stub_op_OstrelStatsWebService_GetAvailableProjects(projectsStub.get(), env.get(), projectsRequest);
    ASSERT_TRUE(projects);
    // The list is reached through the response, so it is read in full before the response is
    // freed.
    adb_ArrayOfProjectRecord_t *list
        = adb_GetAvailableProjectsResponse_get_GetAvailableProjectsResult(projects, env.get());
    ASSERT_EQ(adb_ArrayOfProjectRecord_sizeof_ProjectRecord(list, env.get()), 1);
    EXPECT_STREQ(
        adb_ProjectRecord_get_projectID(adb_ArrayOfProjectRecord_get_ProjectRecord_at(list, env.get(), 0), env.get()),
        "P100");
    adb_GetAvailableProjectsResponse_free(projects, env.get());
    adb_GetAvailableProjects_free(projectsRequest, env.get());
    // Requests 0 and 1 were the two GetUserRole calls, so the project list is number 2. Its action
    // lies in the statistics namespace although its elements are keying ones.
    EXPECT_EQ(sentAction(2), "http://localhost/OstrelStatsService/GetAvailableProjects");
}

TEST_F(VUKWOstrelStatsStubTest, TheStatisticsPolicyAsksForNoSecurityHeader)
{
    startService();
    Stub stub = statisticsStub("GetVersion");
    // Even with the security module engaged and credentials at hand, the
    // policy decides: the test service fails the test on a security header.
    stub->options()->setProperty(
        VUKSoapOptions::kSecurityClientConfigurationProperty, VUKSoapSecurityConfiguration{kUser, "secret", 0});
    stub->serviceClient()->engageModule(VUKSoapServiceClient::kSecurityModule, *env);
    EXPECT_EQ(callGetVersion(kBlockingFunctions[0], stub.get(), env.get()), "1.0");
    // The body is searched as plain text, which finds a security element whatever prefix it has.
    EXPECT_FALSE(service->requests().at(0).toObject().value("body").toString().contains("Security"));
}

// ---- the generated non-blocking operations ----

// What the caller's functions of a non-blocking call saw.
struct AsyncOutcome {
    // The environment's error number right after the start. It tells a start that was refused from
    // an exchange that failed later, which shows in errorCode.
    int startError = 0;
    // Counters and not flags, so that a function called twice is seen.
    int completions = 0;
    int errors = 0;
    // Tells a null response from a response without a version; `version` is empty in both cases.
    bool responseGiven = false;
    std::optional<std::string> version;
    int errorCode = 0;
    // Filled by whichever function ran. An id that was never set also differs from the test's own
    // thread, so the tests check the counts along with it.
    std::thread::id thread;
    int status = 1; // what the caller's functions answer
};

// The completion function owns the response it is given: it copies the version out and then frees
// it. A null response is a valid call and still counts as a completion.
int onVersion(VUKSoapEnvironment *env, adb_GetVersionResponse_t *response, void *userData)
{
    auto &outcome = *static_cast<AsyncOutcome *>(userData);
    ++outcome.completions;
    outcome.thread = std::this_thread::get_id();
    outcome.responseGiven = response != nullptr;
    if (response) {
        if (const char *version = adb_GetVersionResponse_get_GetVersionResult(response, env))
            outcome.version = version;
        adb_GetVersionResponse_free(response, env);
    }
    return outcome.status;
}

// Counts and records only; no response comes with an error, so there is nothing to free.
int onError(VUKSoapEnvironment *, int errorCode, void *userData)
{
    auto &outcome = *static_cast<AsyncOutcome *>(userData);
    ++outcome.errors;
    outcome.thread = std::this_thread::get_id();
    outcome.errorCode = errorCode;
    return outcome.status;
}

// Serves a start that must be refused, so a count above 0 is the failure the test looks for.
int onQualification(VUKSoapEnvironment *env, adb_DoesUserQualifyAsArbitratorResponse_t *response, void *userData)
{
    ++static_cast<AsyncOutcome *>(userData)->completions;
    adb_DoesUserQualifyAsArbitratorResponse_free(response, env);
    return 1;
}

// Adds the steps of a non-blocking call to the blocking tests' fixture. The worker writes to an
// AsyncOutcome without a lock, which holds only because tests read it after the stub is gone and
// the exchange with it.
class VUKWOstrelStatsAsyncTest : public VUKWOstrelStatsStubTest {
protected:
    // Starts GetVersion on the stub with the given functions, then frees the
    // stub, which waits for the exchange to end.
    AsyncOutcome start(Stub stub,
        axis2_stub_OstrelStatsWebService_GetVersion_callback_data::CompletionFunction completion = onVersion,
        axis2_stub_OstrelStatsWebService_GetVersion_callback_data::ErrorFunction error = onError)
    {
        // The worker gets the address of this local, so it has to outlive the exchange. That is
        // why the stub is reset before the return and not left to the end of the call.
        AsyncOutcome outcome;
        adb_GetVersion_t *request = adb_GetVersion_create(env.get());
        axis2_stub_start_op_OstrelStatsWebService_GetVersion(
            stub.get(), env.get(), request, &outcome, completion, error);
        outcome.startError = env->errorNumber();
        // The exchange may still be running here, so the start must be done with the request
        // element when it returns.
        adb_GetVersion_free(request, env.get());
        stub.reset();
        return outcome;
    }
};

TEST_F(VUKWOstrelStatsAsyncTest, AReplyEndsInTheCompletionFunctionOnAWorkerThread)
{
    startService({true, {}});
    const AsyncOutcome outcome = start(statisticsStub("GetVersion"));
    EXPECT_EQ(outcome.completions, 1);
    EXPECT_EQ(outcome.errors, 0);
    EXPECT_EQ(outcome.version, "1.0");
    EXPECT_NE(outcome.thread, std::this_thread::get_id());
}

TEST_F(VUKWOstrelStatsAsyncTest, AFailedExchangeEndsInTheErrorFunctionOnAWorkerThread)
{
    // Nothing listens at this port, so the connection is refused and no test service has to be
    // started. The error function gets the URL error code, not one of the SOAP error numbers that
    // a refused start leaves in the environment.
    const std::string endpoint = "http://127.0.0.1:" + std::to_string(VUKWClosedLoopbackPort())
        + "/ostrelstatswebservice/ostrelstatswebservice.asmx";
    const AsyncOutcome outcome = start(statisticsStub(endpoint, "GetVersion"));
    EXPECT_EQ(outcome.completions, 0);
    EXPECT_EQ(outcome.errors, 1);
    EXPECT_EQ(outcome.errorCode, VUKWURLError::CannotConnectToHost);
    EXPECT_NE(outcome.thread, std::this_thread::get_id());
}

TEST_F(VUKWOstrelStatsAsyncTest, AFaultReachesTheCompletionFunctionAsNoResponse)
{
    startService();
    ASSERT_TRUE(service->script({{"behaviour", "fault"}}));
    // A fault counts as a completed exchange: the completion function runs with a null response
    // and the error function stays silent. Unlike in the blocking calls, the unreadable text is
    // logged here for a fault.
    const AsyncOutcome outcome = start(statisticsStub("GetVersion"));
    EXPECT_EQ(outcome.completions, 1);
    EXPECT_EQ(outcome.errors, 0);
    EXPECT_FALSE(outcome.responseGiven);
    // One text for every operation of this service.
    EXPECT_TRUE(loggedFrom(kLendResponseUnreadable, "axis2_stub_OstrelStatsWebService"));
}

TEST_F(VUKWOstrelStatsAsyncTest, AStartWithoutAFunctionOrARequestElementSendsNothing)
{
    startService();
    const struct {
        const char *name;
        axis2_stub_OstrelStatsWebService_GetVersion_callback_data::CompletionFunction completion;
        axis2_stub_OstrelStatsWebService_GetVersion_callback_data::ErrorFunction error;
    } cases[] = {{"NoCompletionFunction", nullptr, onError}, {"NoErrorFunction", onVersion, nullptr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const AsyncOutcome outcome = start(statisticsStub("GetVersion"), c.completion, c.error);
        EXPECT_EQ(outcome.startError, static_cast<int>(VUKSoapErrorCode::InvalidNullParameter));
        // Neither counter can be negative, so a sum of 0 means that neither function ran.
        EXPECT_EQ(outcome.completions + outcome.errors, 0);
    }
    EXPECT_TRUE(loggedFrom("A non-blocking operation needs a completion and an error function; nothing is sent",
        "axis2_stub_OstrelStatsWebService"));

    AsyncOutcome unwritten;
    Stub stub = statisticsStub("DoesUserQualifyAsArbitrator");
    adb_DoesUserQualifyAsArbitrator_t *request = adb_DoesUserQualifyAsArbitrator_create(env.get());
    // Both functions are given this time, so the refusal comes from the request, which lacks its
    // user.
    axis2_stub_start_op_OstrelStatsWebService_DoesUserQualifyAsArbitrator(
        stub.get(), env.get(), request, &unwritten, onQualification, onError);
    EXPECT_EQ(env->errorNumber(), static_cast<int>(VUKSoapErrorCode::InvalidNullParameter));
    adb_DoesUserQualifyAsArbitrator_free(request, env.get());
    // Freeing the stub waits for any exchange, so a function called late would be counted before
    // the check below.
    stub.reset();
    EXPECT_EQ(unwritten.completions + unwritten.errors, 0);
    EXPECT_TRUE(service->requests().isEmpty());
}

TEST_F(VUKWOstrelStatsAsyncTest, TheRequestTakesTheOptionsAsTheCallStarts)
{
    startService();
    // The delay holds the reply back for 300 ms, so the options are changed while the exchange is
    // still under way.
    ASSERT_TRUE(service->script({{"behaviour", "delay"}, {"milliseconds", 300}}));
    Stub stub = statisticsStub(nullptr);
    // Set only to be seen to change: after the start the options read 1.2.
    stub->options()->setSoapVersion(VUKSoapVersion::Soap11);
    AsyncOutcome outcome;
    adb_GetVersion_t *request = adb_GetVersion_create(env.get());
    axis2_stub_start_op_OstrelStatsWebService_GetVersion(stub.get(), env.get(), request, &outcome, onVersion, onError);
    adb_GetVersion_free(request, env.get());
    // The fallback is gone from the options at once; what the exchange sends
    // was taken before, so changing the options now changes nothing of it.
    EXPECT_FALSE(stub->options()->soapAction());
    EXPECT_FALSE(stub->options()->action());
    EXPECT_EQ(stub->options()->soapVersion(), VUKSoapVersion::Soap12);
    // Another operation's action and another address. If the exchange read the options late, the
    // request would go elsewhere or carry this action, and the version or the action checked at
    // the end would be wrong.
    stub->options()->setSoapAction(std::string("http://localhost/OstrelStatsService/GetLiveWsUrl"));
    stub->options()->setTo(VUKSoapEndpointReference("http://127.0.0.1:1/nowhere"));
    stub.reset();
    EXPECT_EQ(outcome.version, "1.0");
    EXPECT_EQ(sentAction(0), kGetVersionAction);
}

// The completion the engine calls hands the caller's status back to it; a
// reply without a body element reaches the caller as no response, unlogged.
TEST_F(VUKWOstrelStatsAsyncTest, TheEngineGetsTheStatusOfTheCallersCompletion)
{
    AsyncOutcome outcome;
    // Differs from the default 1, so the 0 expected from complete() can only be the caller's own
    // status handed through.
    outcome.status = 0;
    // The members are given in order: user data, completion, error. The callback holds just a
    // pointer to this record, which therefore has to live until complete() has returned.
    axis2_stub_OstrelStatsWebService_GetVersion_callback_data record{&outcome, onVersion, onError};
    VUKSoapCallback callback;
    callback.setData(&record);
    // Plays the engine's part without a service: the lambda only turns the references the callback
    // passes into the pointers the generated function takes.
    callback.setOnComplete([](VUKSoapCallback &self, VUKSoapEnvironment &callEnv) {
        return axis2_stub_on_complete_OstrelStatsWebService_GetVersion(&self, &callEnv);
    });
    auto empty = VUKSoapEnvelope::parse("<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
                                        "<soap:Body/></soap:Envelope>",
        *env);
    ASSERT_TRUE(empty);
    EXPECT_EQ(callback.complete(*env, std::move(empty)), 0);
    EXPECT_EQ(outcome.completions, 1);
    EXPECT_FALSE(outcome.responseGiven);
    // Going through the entries instead of checking their number puts each unexpected message into
    // the test's output.
    for (const VUKSoapLogEntry &entry : logged())
        ADD_FAILURE() << entry.file << ": " << entry.message;
}

// ---- every operation the client sends, against the test service ----

// Sends the request `make` builds through the operation's wrapper on a stub
// set up for the operation; the account of the response, or "no response".
#define VUK_CALL(Op, make)                                                                                             \
#Op, [](VUKSoapStub *stub, VUKSoapEnvironment *env) {                                                              \
        adb_##Op##_t *request = make;                                                                                  \
        adb_##Op##Response_t *response = VUKW_axis2_stub_op_OstrelStatsWebService_##Op(stub, env, request);            \
        const std::string account = response ? describe(env, response) : std::string("no response");                \
        if (response)                                                                                                  \
            adb_##Op##Response_free(response, env);                                                                    \
        adb_##Op##_free(request, env);                                                                                 \
        return account;                                                                                                \
    }

// For operations whose request takes only the environment. GetVersion, for example, becomes the
// name "GetVersion" and a lambda that calls adb_GetVersion_create_with_values(env). `env` is the
// lambda's own parameter, so a request is built when the case runs and not when the table is set
// up.
#define VUK_CALL_WITHOUT_ARGUMENTS(Op) VUK_CALL(Op, adb_##Op##_create_with_values(env))

// Makes a new guid on each call, which goes straight into the request being built; the table keeps
// no pointer to it.
adb_guid_t *user(VUKSoapEnvironment *env)
{
    return adb_guid_create_with_values(env, kUser);
}

adb_batchRole_t *reviewer(VUKSoapEnvironment *env)
{
    adb_batchRole_t *role = adb_batchRole_create(env);
    adb_batchRole_set_batchRole_enum(role, env, 2);
    return role;
}

// One answer with a text and one without, so both forms are written into the same request. The
// numbers 1 and 7 also lead the two options expected from GetReviewOptions.
adb_ArrayOfReviewResponse_t *answers(VUKSoapEnvironment *env)
{
    adb_ArrayOfReviewResponse_t *array = adb_ArrayOfReviewResponse_create(env);
    adb_ArrayOfReviewResponse_add_reviewResponse(array, env, adb_reviewResponse_create_with_values(env, 1, "Sharp"));
    adb_ArrayOfReviewResponse_add_reviewResponse(array, env, adb_reviewResponse_create_with_values(env, 7, nullptr));
    return array;
}

// VUK_CALL expands to the first two members, separated by a comma, and each table entry adds the
// expected account as the third. The order of the members must therefore stay as it is.
struct OperationCase {
    const char *operation;
    std::function<std::string(VUKSoapStub *, VUKSoapEnvironment *)> call;
    std::string expected;
};

// The start shared by both user figure accounts: with "321 97" added it reads the quoted user, the
// date, 321 and 97. It has to stay above the table, because the table's entries copy it while they
// are initialized, in the order of definition.
const std::string kUserFigures = std::string("'") + kUser + "' 2019-06-01T00:00:00.000Z ";

// The expected texts follow describe(): strings stand in quotes, a value not given is "unset", and
// a list starts with its length, as in "[2] {...} {...}". SetUserRole expects an empty account,
// which still differs from the "no response" of a failed call.
const OperationCase kSentOperations[] = {
    {VUK_CALL_WITHOUT_ARGUMENTS(GetStagingUpdateUrl), "'https://staging.quorvik.org/update'"},
    {VUK_CALL(DoesUserQualifyAsArbitrator, adb_DoesUserQualifyAsArbitrator_create_with_values(env, user(env))), "true"},
    {VUK_CALL_WITHOUT_ARGUMENTS(GetLiveUpdateUrl), "'https://keying.quorvik.org/update'"},
    {VUK_CALL_WITHOUT_ARGUMENTS(GetStagingWsUrl), "'https://staging.quorvik.org/ws/Ostrel'"},
    {VUK_CALL_WITHOUT_ARGUMENTS(GetVersion), "'1.0'"},
    {VUK_CALL(GetLocalizedStrings, adb_GetLocalizedStrings_create_with_values(env, "en", "Quorvik", "news")),
        "[2] {1 'news.title' 'What's new'} {2 'news.body' 'Fields & forms'}"},
    {VUK_CALL(GetUserInfoRecent, adb_GetUserInfoRecent_create_with_values(env, false, user(env))),
        kUserFigures + "321 97"},
    {VUK_CALL_WITHOUT_ARGUMENTS(GetRequiredVersion), "'1.0'"},
    {VUK_CALL_WITHOUT_ARGUMENTS(GetActivityBadgeThreshold), "500"},
    {VUK_CALL_WITHOUT_ARGUMENTS(GetLiveWsUrl), "'https://keying.quorvik.org/ostrelwebservice/ostrelwebservice.asmx'"},
    {VUK_CALL_WITHOUT_ARGUMENTS(GetQuorvikLinkURLs),
        "[2] {'KeyingHelp' 2024-03-01T10:00:00.000Z 'https://help.quorvik.org/en/keying' "
        "'https://help.quorvik.org/fr/keying' 'https://help.quorvik.org/de/keying' "
        "'https://help.quorvik.org/it/keying' 'https://help.quorvik.org/es/keying' "
        "'https://help.quorvik.org/sv/keying'} {'Forum' 2023-11-15T08:30:00.000 'https://forum.quorvik.org/?a=1&b=2' "
        "unset unset unset unset unset}"},
    {VUK_CALL(SubmitReview, adb_SubmitReview_create_with_values(env, user(env), 4711, answers(env))), "true"},
    {VUK_CALL(GetReviewOptions, adb_GetReviewOptions_create_with_values(env, "P100")),
        "[2] {1 1 true false 'Clear images' 'Images nettes' 'Klare Bilder' 'Immagini nitide' 'Imágenes claras' "
        "'Tydliga bilder'} {7 2 false true 'Other' unset unset unset unset unset}"},
    {VUK_CALL_WITHOUT_ARGUMENTS(GetStatsFolder), "'stats'"},
    {VUK_CALL(SetUserRole, adb_SetUserRole_create_with_values(env, user(env), reviewer(env))), ""},
    {VUK_CALL_WITHOUT_ARGUMENTS(GetVendorUpdateUrl), "'https://keying.quorvik.org/vendor-update'"},
    {VUK_CALL(GetUserInfo, adb_GetUserInfo_create_with_values(env, true, user(env))), kUserFigures + "12345 98"},
    {VUK_CALL_WITHOUT_ARGUMENTS(GetVendorNewsUrl), "'https://keying.quorvik.org/news'"},
    {VUK_CALL(SubmitUserVote, adb_SubmitUserVote_create_with_values(env, user(env), 11, 2)), "true"},
    {VUK_CALL(GetUserVoteInfo, adb_GetUserVoteInfo_create_with_values(env, user(env))),
        "'Which record set next?' 'Vote with your records' 2024-01-01T00:00:00.000Z 2024-12-31T23:59:59.000Z 1000 "
        "'https://keying.quorvik.org/vote' 3 2 2500 500 [2] {11 'Parish registers' 1 40} {12 'Census 1900' 2 25}"},
};

TEST_F(VUKWOstrelStatsStubTest, EverySentOperationIsAnsweredByTheTestService)
{
    startService({true, {}});
    // Guards the table itself: an entry added or lost has to be matched here on purpose.
    EXPECT_EQ(std::size(kSentOperations), 20u);
    for (const OperationCase &test : kSentOperations) {
        SCOPED_TRACE(test.operation);
        // Each operation gets a fresh stub set up for its own name, so no action or option carries
        // over from the case before.
        Stub stub = statisticsStub(test.operation);
        EXPECT_EQ(test.call(stub.get(), env.get()), test.expected);
    }
    const QJsonArray requests = service->requests();
    // One request for each entry: none was left out and none was sent twice.
    ASSERT_EQ(requests.size(), static_cast<qsizetype>(std::size(kSentOperations)));
    for (const QJsonValue &request : requests)
        EXPECT_EQ(request["path"].toString(), "/ostrelstatswebservice/ostrelstatswebservice.asmx");
    // Beyond the right answers, the calls must leave the log empty, so a warning on any of them
    // fails the test.
    EXPECT_EQ(logged().size(), 0u);
}

} // namespace
