// The HTTP transport against the local test service: a keying operation
// over HTTP and HTTPS, and every way an exchange can fail, each ending with
// its own code in the engine's error record.
#include "OstrelWebServiceMessageTypes.h"
#include "VUKSoapHttpClient.h"
#include "VUKSoapHttpRequest.h"
#include "VUKSoapOptions.h"
#include "VUKSoapServiceClient.h"
#include "VUKSoapStub.h"
#include "VUKWAXIS2HTTPTransportHooks.h"
#include "VUKWAXIS2HTTPTransportSession.h"
#include "VUKWServiceTest.h"
#include "VUKWURLError.h"
#include "VUKW_axis2_stub_OstrelWebService.h"
#include "adb_guid.h"

#include <QJsonArray>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// The guid in the service's canned reply. Every test that expects an answer compares the parsed
// value with it, so the two must stay the same.
constexpr const char *kGuid = "3f2504e0-4f89-11d3-9a0c-0305e82c3301";
// The engine's own codes, cast because the environment reports its error number as a plain int.
// EndsWithItsCode looks up a number below zero as a VUKWURLError, so none of these may be
// negative.
constexpr int kSoapFault = static_cast<int>(VUKSoapErrorCode::SoapFault);
constexpr int kNotAnEnvelope = static_cast<int>(VUKSoapErrorCode::ReplyNotSoapEnvelope);
constexpr int kNoBody = static_cast<int>(VUKSoapErrorCode::ResponseMissing);
constexpr int kNoContentType = static_cast<int>(VUKSoapErrorCode::ResponseContentTypeMissing);

// What one GetUserGuid call through its wrapper gave.
struct GuidCall {
    // Stays empty when the wrapper returned no response object, which keeps a failed call apart
    // from one that returned a wrong guid.
    std::optional<std::string> guid;
    int errorNumber = 0;
    // 0 when the exchange ended before a complete reply head was read.
    int httpStatus = 0;
};

class VUKWTransportTest : public VUKWServiceTest {
protected:
    // Makes one call on a stub the caller has prepared, for example with a timeout of its own.
    // What the tests check is gathered into a GuidCall, and both message objects are freed whether
    // or not the call succeeded.
    GuidCall getUserGuid(VUKSoapStub *stub)
    {
        adb_GetUserGuid_t *request = adb_GetUserGuid_create(env.get());
        // The environment outlives single calls, so an error left by an earlier one would
        // otherwise be read as the result of this one.
        env->clearError();
        adb_GetUserGuidResponse_t *response = VUKW_axis2_stub_op_OstrelWebService_GetUserGuid(stub, env.get(), request);
        GuidCall call;
        call.errorNumber = env->errorNumber();
        call.httpStatus = stub->serviceClient()->httpStatusCode();
        if (response) {
            adb_guid_t *guid = adb_GetUserGuidResponse_get_GetUserGuidResult(response, env.get());
            // The optional holds a std::string, so the text is copied here, before the response it
            // came from is freed.
            call.guid = adb_guid_get_guid(guid, env.get());
            adb_GetUserGuidResponse_free(response, env.get());
        }
        adb_GetUserGuid_free(request, env.get());
        return call;
    }

    // Builds a new stub for each call and drops it on return. Two calls made this way have no stub
    // in common, so a connection they share must come from the session's pool.
    GuidCall getUserGuid(const std::string &endpoint)
    {
        Stub stub = keyingStub(endpoint, "GetUserGuid");
        return getUserGuid(stub.get());
    }
};

// The parameter is true for HTTPS and false for HTTP.
class VUKWTransportSchemeTest : public VUKWTransportTest, public testing::WithParamInterface<bool> { };

TEST_P(VUKWTransportSchemeTest, GetBatchTravelsWithItsFieldsAndItsReplyIsRead)
{
    startService({GetParam(), {}});
    Stub stub = keyingStub("GetBatch");
    adb_batchOP_t *operationKey = adb_batchOP_create(env.get());
    // The value 1 must appear in the request as the word Arbitration, which the last check on the
    // body looks for.
    adb_batchOP_set_batchOP_enum(operationKey, env.get(), 1);
    // The project ID holds an ampersand and angle brackets on purpose: unescaped they would break
    // the XML, so the body must carry them as entities.
    adb_GetBatch_t *request = adb_GetBatch_create_with_values(env.get(), "P100 & <co>", operationKey);

    adb_GetBatchResponse_t *response = VUKW_axis2_stub_op_OstrelWebService_GetBatch(stub.get(), env.get(), request);
    ASSERT_TRUE(response) << env->errorNumber();
    EXPECT_EQ(stub->serviceClient()->httpStatusCode(), 200);
    adb_BatchRecord_t *batch = adb_GetBatchResponse_get_GetBatchResult(response, env.get());
    EXPECT_EQ(adb_BatchRecord_get_batchID(batch, env.get()), 4711);
    EXPECT_STREQ(adb_BatchRecord_get_projectName(batch, env.get()), "Parish registers");
    EXPECT_EQ(adb_GetBatchResponse_get_errorCode(response, env.get()), 0);
    adb_GetBatchResponse_free(response, env.get());
    adb_GetBatch_free(request, env.get());

    // The reply alone does not show what was sent, so the request is read back from the service's
    // own record. Exactly one entry also shows that the call was not sent twice.
    const QJsonArray requests = service->requests();
    ASSERT_EQ(requests.size(), 1);
    const QString body = requests[0].toObject().value("body").toString();
    EXPECT_TRUE(body.contains("<n:projectID>P100 &amp; &lt;co&gt;</n:projectID>")) << body.toStdString();
    EXPECT_TRUE(body.contains("<n:batchOp>Arbitration</n:batchOp>")) << body.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, VUKWTransportSchemeTest, testing::Bool(), [](const auto &info) { return info.param ? "Https" : "Http"; });

// One row of the table below: what the service does with the request and what the caller must then
// see.
struct ExchangeCase {
    const char *name;
    QJsonObject behaviour; // empty: the canned reply
    // Goes into the stub's options, where it limits how long the exchange may be idle, not how
    // long it may last in all.
    std::int64_t timeoutMilliseconds;
    bool answered; // a response object is made
    // 0 for no error, below zero for a VUKWURLError code, above zero for one of the engine's
    // codes.
    int errorNumber;
    int httpStatus;
};

// GoogleTest finds this by the argument's type and prints the case's name in its messages, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const ExchangeCase &exchange, std::ostream *out)
{
    *out << exchange.name;
}

class VUKWTransportExchangeTest : public VUKWTransportTest, public testing::WithParamInterface<ExchangeCase> { };

TEST_P(VUKWTransportExchangeTest, EndsWithItsCode)
{
    const ExchangeCase &c = GetParam();
    startService();
    // A case with no behaviour leaves the service unscripted, so that it sends its canned reply.
    if (!c.behaviour.isEmpty()) {
        ASSERT_TRUE(service->script(c.behaviour));
    }
    Stub stub = keyingStub("GetUserGuid");
    // Set on the stub that makes the call. The overload taking an endpoint would build another
    // stub, without this timeout.
    stub->options()->setTimeoutMilliseconds(c.timeoutMilliseconds);

    const GuidCall call = getUserGuid(stub.get());
    EXPECT_EQ(call.guid.has_value(), c.answered);
    if (c.answered) {
        EXPECT_EQ(call.guid, kGuid);
    }
    EXPECT_EQ(call.errorNumber, c.errorNumber);
    // Only transport errors have a text that can be derived from their number, so the message is
    // compared for negative codes alone.
    if (c.errorNumber < 0) {
        EXPECT_EQ(env->errorMessage(), VUKWURLError(VUKWURLError::Code(c.errorNumber)).description());
    }
    EXPECT_EQ(call.httpStatus, c.httpStatus);
}

// The status and the error number are independent. An empty 202 gives neither a response nor an
// error, while an empty 200 is an error. A truncated reply keeps the 200 from its head although
// the call fails. In SlowButSteadyReply ten pieces 300 ms apart take about 3000 ms, over the 2000
// ms timeout, but no single gap comes near it.
const ExchangeCase kExchanges[] = {
    {"CannedReply", {}, 60'000, true, 0, 200},
    {"ChunkedReply", {{"behaviour", "chunked"}}, 60'000, true, 0, 200},
    {"GzipReply", {{"behaviour", "gzip"}}, 60'000, true, 0, 200},
    // Longer in all than the idle timeout of two seconds, but never idle that
    // long: it is not cut.
    {"SlowButSteadyReply", {{"behaviour", "trickle"}, {"pieces", 10}, {"milliseconds", 300}}, 2000, true, 0, 200},
    {"Fault", {{"behaviour", "fault"}, {"reason", "Batch locked"}}, 60'000, false, kSoapFault, 500},
    {"FaultWithoutReason", {{"behaviour", "fault"}, {"reason", QJsonValue()}}, 60'000, false, kSoapFault, 500},
    {"UnauthorizedWithBody", {{"behaviour", "unauthorized"}}, 60'000, false, kNotAnEnvelope, 401},
    {"UnauthorizedWithoutBody", {{"behaviour", "unauthorized-empty"}}, 60'000, false, kNoBody, 401},
    {"AcceptedWithoutBody", {{"behaviour", "accepted-empty"}}, 60'000, false, 0, 202},
    {"OkWithoutBody", {{"behaviour", "empty"}}, 60'000, false, kNoBody, 200},
    {"BodyWithoutContentType", {{"behaviour", "no-content-type"}}, 60'000, false, kNoContentType, 200},
    // No reply however long the client is held up: only its idle timeout ends the exchange.
    {"SilentPastTheIdleTimeout", {{"behaviour", "stall"}}, 1000, false, VUKWURLError::TimedOut, 0},
    {"TruncatedReply", {{"behaviour", "truncated"}}, 60'000, false, VUKWURLError::NetworkConnectionLost, 200},
    {"HangUpWithoutReply", {{"behaviour", "hang-up"}}, 60'000, false, VUKWURLError::NetworkConnectionLost, 0},
    {"NoHttpReply", {{"behaviour", "garbage"}}, 60'000, false, VUKWURLError::BadServerResponse, 0},
    // Refused as its head announces the length, before the head is complete.
    {"DeclaredOversizedReply", {{"behaviour", "oversized-declared"}}, 60'000, false,
        VUKWURLError::DataLengthExceedsMaximum, 0},
    {"StreamedOversizedReply", {{"behaviour", "oversized-streamed"}}, 60'000, false,
        VUKWURLError::DataLengthExceedsMaximum, 200},
};

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Replies, VUKWTransportExchangeTest, testing::ValuesIn(kExchanges),
    [](const auto &info) { return info.param.name; });

TEST_F(VUKWTransportTest, ARefusedConnectionIsCannotConnect)
{
    // No service is started here: the test needs a port on which nothing listens. Port 0 would
    // mean that none was found, and the test stops before calling.
    const int port = VUKWClosedLoopbackPort();
    ASSERT_NE(port, 0);
    const GuidCall call
        = getUserGuid("http://127.0.0.1:" + std::to_string(port) + "/ostrelwebservice/ostrelwebservice.asmx");
    EXPECT_FALSE(call.guid);
    EXPECT_EQ(call.errorNumber, VUKWURLError::CannotConnectToHost);
    EXPECT_EQ(env->errorMessage(), "Could not connect to the server.");
    EXPECT_EQ(call.httpStatus, 0);
}

TEST_F(VUKWTransportTest, ACertificateOfAnUntrustedAuthorityIsRefused)
{
    // Passing false leaves the service's certificate authority untrusted, unlike the other HTTPS
    // tests, which take the default.
    startService({true, {}}, false);
    const GuidCall call = getUserGuid(service->keyingServiceUrl().toStdString());
    EXPECT_FALSE(call.guid);
    EXPECT_EQ(call.errorNumber, VUKWURLError::ServerCertificateUntrusted);
    EXPECT_TRUE(service->requests().isEmpty()) << "nothing may reach a server that was not trusted";
}

TEST_F(VUKWTransportTest, ATestAuthorityIsTrustedNoLongerThanItIsSet)
{
    startService({true, {}});
    const std::string endpoint = service->keyingServiceUrl().toStdString();
    // This call must succeed first, so that the pool holds a connection made while the authority
    // was trusted. If the next call took that connection over without regard to the changed
    // setting, it would succeed too.
    EXPECT_EQ(getUserGuid(endpoint).guid, kGuid);
    // The next call may run on the same pooled connection handle.
    VUKWAXIS2HTTPTransportSession::sharedSession().setTestCertificateAuthorityFile(std::nullopt);
    const GuidCall call = getUserGuid(endpoint);
    EXPECT_FALSE(call.guid);
    EXPECT_EQ(call.errorNumber, VUKWURLError::ServerCertificateUntrusted);
}

TEST_F(VUKWTransportTest, ACertificateForAnotherHostIsRefused)
{
    // The certificate names a host other than the one in the URL. Its authority is trusted here,
    // so the host name is the only ground for refusal, and it ends with the same code as an
    // unknown authority.
    startService({true, "keying.example.org"});
    const GuidCall call = getUserGuid(service->keyingServiceUrl().toStdString());
    EXPECT_FALSE(call.guid);
    EXPECT_EQ(call.errorNumber, VUKWURLError::ServerCertificateUntrusted);
    EXPECT_TRUE(service->requests().isEmpty());
}

TEST_F(VUKWTransportTest, ACredentialTheServiceDoesNotKnowIsAnswered401)
{
    startService();
    // The account stays but its token changes, so the credential the stub sends no longer matches.
    ASSERT_TRUE(service->setAccounts({{kUser, "another-token"}}));
    const GuidCall call = getUserGuid(service->keyingServiceUrl().toStdString());
    EXPECT_FALSE(call.guid);
    EXPECT_EQ(call.httpStatus, 401);
    // In the exchange table a 401 whose body is no envelope gives kNotAnEnvelope. The body, not
    // the status, therefore decides the code.
    EXPECT_EQ(call.errorNumber, kSoapFault) << "the refusal is a SOAP fault, as a SOAP 1.2 service sends it";
}

TEST_F(VUKWTransportTest, CallsOfAllThreadsShareOneConnectionPool)
{
    startService();
    const std::string endpoint = service->keyingServiceUrl().toStdString();
    // Opens the connection and leaves it in the pool for the second thread to find.
    EXPECT_EQ(getUserGuid(endpoint).guid, kGuid);
    // The environment serves one thread at a time: this one waits meanwhile.
    std::thread other([&] { EXPECT_EQ(getUserGuid(endpoint).guid, kGuid); });
    // Joined before anything else uses the environment, and before the service's record is read,
    // so that both requests are in it.
    other.join();

    const QJsonArray requests = service->requests();
    ASSERT_EQ(requests.size(), 2);
    // The client's port identifies its end of the TCP connection. Two connections open to the same
    // service would have different ports, so equal ports mean the second call reused the first
    // connection.
    EXPECT_EQ(requests[0].toObject().value("clientPort"), requests[1].toObject().value("clientPort"))
        << "the second call opened a connection of its own";
}

// One reply head, sent line by line as written, and whether the client must accept it.
struct FoldedHeadCase {
    const char *name;
    std::vector<const char *> lines; // the status line and header lines
    bool answered;
    int errorNumber;
};

void PrintTo(const FoldedHeadCase &head, std::ostream *out)
{
    *out << head.name;
}

class VUKWTransportFoldedHeadTest : public VUKWTransportTest, public testing::WithParamInterface<FoldedHeadCase> { };

// Each reply comes after a sound one, so that it may meet a pooled
// connection whose earlier transfer stored headers; a sound reply after it
// is still read.
TEST_P(VUKWTransportFoldedHeadTest, IsReadOrRefusedAndLeavesThePoolUsable)
{
    const FoldedHeadCase &c = GetParam();
    startService();
    Stub stub = keyingStub("GetUserGuid");
    // Puts a used connection into the pool. Without it the scripted head could only ever meet a
    // fresh one.
    ASSERT_EQ(getUserGuid(stub.get()).guid, kGuid);

    QJsonArray lines;
    for (const char *line : c.lines)
        lines.append(line);
    // The script holds for one request: the last call of the test gets the canned reply again
    // without a reset.
    ASSERT_TRUE(service->script({{"behaviour", "head"}, {"lines", lines}}));
    const GuidCall call = getUserGuid(stub.get());
    EXPECT_EQ(call.guid.has_value(), c.answered);
    EXPECT_EQ(call.errorNumber, c.errorNumber);

    // Whether the odd head was read or refused, nothing of it may remain in the pool to spoil the
    // next exchange.
    EXPECT_EQ(getUserGuid(stub.get()).guid, kGuid);
}

// A line that starts with a space or tab continues the header before it. Directly after the status
// line there is no such header, so the reply is refused. After X-Note the same form is valid, and
// the call is answered.
const FoldedHeadCase kFoldedHeads[] = {
    // A continuation with no header to continue.
    {"FoldedFirstLine", {"HTTP/1.1 200 OK", " X-Folded: on"}, false, VUKWURLError::BadServerResponse},
    {"TabFoldedFirstLine", {"HTTP/1.1 200 OK", "\tX-Folded: on"}, false, VUKWURLError::BadServerResponse},
    {"FoldedFirstLineAfterABrokenStatusLine", {"HTTP/1.1 200\rOK", " Content-Language: en"}, false,
        VUKWURLError::BadServerResponse},
    // Obsolete folding of a header, still sent by some servers.
    {"FoldedLaterLine", {"HTTP/1.1 200 OK", "X-Note: one", " two"}, true, 0},
};

INSTANTIATE_TEST_SUITE_P(Replies, VUKWTransportFoldedHeadTest, testing::ValuesIn(kFoldedHeads),
    [](const auto &info) { return info.param.name; });

TEST_F(VUKWTransportTest, CallsOfManyThreadsAtOnceEachGetTheirReply)
{
    startService();
    constexpr int kThreads = 6;
    constexpr int kCallsPerThread = 20;
    // All stubs are made on this thread before any other starts, one for each thread, so that no
    // stub is used by two threads at once.
    std::vector<Stub> stubs;
    for (int i = 0; i < kThreads; ++i)
        stubs.push_back(keyingStub("GetUserGuid"));
    std::atomic<int> answered{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        // The stub pointer is captured by value, since i changes while the threads run. Everything
        // else is captured by reference and stays alive until the joins below.
        threads.emplace_back([&, stub = stubs[i].get()] {
            // An environment serves one thread at a time, so each thread works with its own,
            // derived from the test's.
            const std::unique_ptr<VUKSoapEnvironment> threadEnv = env->createThreadEnvironment();
            for (int call = 0; call < kCallsPerThread; ++call) {
                adb_GetUserGuid_t *request = adb_GetUserGuid_create(threadEnv.get());
                adb_GetUserGuidResponse_t *response
                    = VUKW_axis2_stub_op_OstrelWebService_GetUserGuid(stub, threadEnv.get(), request);
                if (response) {
                    adb_guid_t *guid = adb_GetUserGuidResponse_get_GetUserGuidResult(response, threadEnv.get());
                    if (std::string(adb_guid_get_guid(guid, threadEnv.get())) == kGuid)
                        ++answered;
                    adb_GetUserGuidResponse_free(response, threadEnv.get());
                }
                adb_GetUserGuid_free(request, threadEnv.get());
            }
        });
    }
    // Must come before the vectors go out of scope: destroying a thread that is still joinable
    // ends the program.
    for (std::thread &thread : threads)
        thread.join();
    // 6 threads with 20 calls each must give 120. A missing response or a wrong guid is not
    // counted, so either one lowers the sum.
    EXPECT_EQ(answered.load(), kThreads * kCallsPerThread);
}

// Sends `body` through the hooks alone, with the given framing header.
class VUKWTransportHookTest : public VUKWServiceTest {
protected:
    struct Sent {
        // 1 means the exchange was sent; with any other value the two fields below keep their
        // defaults.
        int sendStatus = 0;
        // The HTTP status as the receive hook returns it.
        int receiveStatus = 0;
        std::optional<std::string> responseBody;
    };

    // Calls the send hook and then the receive hook, in the order the exchange needs, without a
    // stub or service client around them. With a null transferEncoding no such header is added.
    Sent send(const std::string &path, const std::string &body, const char *transferEncoding = nullptr)
    {
        VUKSoapHttpClient client(service->baseUrl().toStdString() + path, 10'000);
        VUKSoapHttpRequest request;
        request.addHeader("Content-Type", "application/soap+xml;charset=UTF-8;action=\"urn:test\"");
        if (transferEncoding)
            request.addHeader("Transfer-Encoding", transferEncoding);
        request.body().append(body);
        Sent sent;
        sent.sendStatus = vuk_objc_axis2_http_client_send(client, *env, request, nullptr);
        if (sent.sendStatus == 1) {
            sent.receiveStatus = vuk_objc_axis2_http_client_receive_header(client, *env);
            if (client.response())
                sent.responseBody = client.response()->body;
        }
        return sent;
    }

    // Finds a header in a recorded request, where each is stored as a pair of name and value.
    // Names are compared without regard to case, as HTTP requires. A missing header gives an empty
    // string, which the framing test relies on.
    QString header(const QJsonObject &request, const QString &name)
    {
        for (const QJsonValue &field : request.value("headers").toArray()) {
            if (field[0].toString().compare(name, Qt::CaseInsensitive) == 0)
                return field[1].toString();
        }
        return {};
    }
};

TEST_F(VUKWTransportHookTest, FramesTheBodyChunkedOnlyWhenTheEngineAsksExactly)
{
    startService();
    const std::string body(100'000, 'x');
    const struct {
        const char *encoding;
        // Only the exact lower-case word turns chunking on; with a capital letter the body goes
        // out with a Content-Length.
        bool chunked;
    } cases[] = {{nullptr, false}, {"chunked", true}, {"Chunked", false}};
    for (const auto &c : cases) {
        // Clears the record of the previous case, so that the count of one below holds for each.
        service->reset();
        const Sent sent = send("/echo", body, c.encoding);
        EXPECT_EQ(sent.sendStatus, 1);
        // The path is not one the service answers, but it still records the request, and that
        // record is all this test needs.
        EXPECT_EQ(sent.receiveStatus, 404);
        const QJsonArray requests = service->requests();
        ASSERT_EQ(requests.size(), 1);
        const QJsonObject request = requests[0].toObject();
        EXPECT_EQ(request.value("body").toString().toStdString(), body);
        EXPECT_EQ(header(request, "Transfer-Encoding") == "chunked", c.chunked);
        // Exactly one of the two framings may be present: a chunked body has no Content-Length,
        // and a body that is not chunked must have one.
        EXPECT_EQ(header(request, "Content-Length").isEmpty(), c.chunked);
        // Even with 100,000 bytes to send, the client must not ask for an interim 100 reply before
        // the body.
        EXPECT_TRUE(header(request, "Expect").isEmpty());
    }
}

TEST_F(VUKWTransportHookTest, TheServiceFaultsABrokenEnvelopeAndReportsIt)
{
    startService();
    // The envelope below has no Header, which the service records as a violation, so it is
    // announced before the request goes out.
    expectViolations();
    const Sent sent = send("/ostrelwebservice/ostrelwebservice.asmx",
        "<soapenv:Envelope xmlns:soapenv=\"http://www.w3.org/2003/05/soap-envelope\"><soapenv:Body>"
        "<n:GetUserGuid xmlns:n=\"http://localhost/OstrelWebService\"/></soapenv:Body></soapenv:Envelope>");
    EXPECT_EQ(sent.receiveStatus, 400);
    ASSERT_TRUE(sent.responseBody);
    // Sender is the SOAP 1.2 fault code for a message that was itself at fault.
    EXPECT_NE(sent.responseBody->find("Sender"), std::string::npos);
    const QStringList violations = service->violations();
    EXPECT_TRUE(violations.filter("no SOAP Header").size() == 1) << violations.join('\n').toStdString();
}

} // namespace
