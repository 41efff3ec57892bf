// Service clients and stubs against a fake transport table that captures the
// bytes: request building (checked by an independent Python script), policy
// and security, replies of every kind, and non-blocking exchanges.
#include "VUKSoapCallback.h"
#include "VUKSoapDataSource.h"
#include "VUKSoapElement.h"
#include "VUKSoapEnvironment.h"
#include "VUKSoapFakeTransport.h"
#include "VUKSoapPolicyReader.h"
#include "VUKSoapServiceClient.h"
#include "VUKSoapStub.h"
#include "VUKTestPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char *kClientKeyingNamespace = "http://localhost/OstrelWebService";
constexpr const char *kEndpoint = "https://keying.example.org/ostrelwebservice/ostrelwebservice.asmx";
constexpr const char *kGetBatchAction = "http://localhost/OstrelWebService/GetBatch";
// Has to be a string that turns up nowhere else, because the logging test searches for it in the
// log and in the request body.
constexpr const char *kPassword = "token-5f3a9c-secret";

// A request element as the message layer writes one: its fields as text in a
// data source.
std::unique_ptr<VUKSoapElement> getBatchRequest()
{
    auto message = std::make_unique<VUKSoapElement>(VUKSoapQName(kClientKeyingNamespace, "GetBatch", "n"));
    // The data source below is copied into the request verbatim, so the writer cannot notice that
    // its text uses the prefix n. Without this declaration the prefix would depend on how the
    // element itself happens to be written.
    message->declareNamespace("n", kClientKeyingNamespace);
    message->appendChild(std::make_unique<VUKSoapDataSource>())
        ->append("<n:projectID>P1</n:projectID><n:batchOp>Key</n:batchOp>");
    return message;
}

std::string soapReply(const std::string &body)
{
    return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>" + body
        + "</soap:Body></soap:Envelope>";
}

const std::string kGetBatchResponse = soapReply(
    "<GetBatchResponse xmlns=\"http://localhost/OstrelWebService\"><errorCode>0</errorCode></GetBatchResponse>");

// A file that cannot be read gives nullopt, which callers hand straight to setPolicy; the reason
// is then in the environment's error record.
std::optional<VUKSoapPolicy> shippedPolicy(const char *file, VUKSoapEnvironment &env)
{
    return VUKSoapPolicyReader::readFile(VUKTestPaths::source(QStringLiteral("resources/")).toStdString() + file, env);
}

class VUKSoapServiceClientTest : public testing::Test {
protected:
    // Goes through useEnvironment so that a test can later swap in an environment with another log
    // level and still get the fake transport and the capture hook.
    void SetUp() override { useEnvironment(VUKSoapEnvironment::create(VUKSoapLogLevel::Critical)); }

    // Installs the fake transport and captures the log of `environment`.
    void useEnvironment(std::unique_ptr<VUKSoapEnvironment> environment)
    {
        // Assigning destroys the previous environment. Stubs are created with a reference to the
        // current one, so a test that swaps must do so before it builds its stub.
        env = std::move(environment);
        env->setTransportOperations(&VUKSoapFakeTransport::operations);
        env->log().setCaptureHook([this](const VUKSoapLogEntry &entry) {
            // Non-blocking exchanges run on their own threads but share this log, so entries can
            // arrive concurrently with the test's own.
            std::lock_guard lock(logMutex);
            logged.push_back(entry.message);
        });
    }

    // A client set up the way the keying service's calls are.
    std::unique_ptr<VUKSoapStub> keyingStub(const char *endpoint = kEndpoint)
    {
        auto stub = VUKSoapStub::create(*env, VUKSoapEndpointReference(endpoint), "/opt/home/axis2");
        VUKSoapOptions &options = *stub->options();
        options.setProperty(VUKSoapOptions::kAddressingVersionProperty,
            std::string("http://schemas.xmlsoap.org/ws/2004/08/addressing"));
        options.setReplyTo(VUKSoapEndpointReference("http://schemas.xmlsoap.org/ws/2004/08/addressing/role/anonymous"));
        // Both actions are set to the same value. The non-blocking test clears both after
        // starting, to show that neither is looked up again later.
        options.setAction(kGetBatchAction);
        options.setSoapAction(kGetBatchAction);
        // The credentials are supplied twice: here as a property of the options, and below as a
        // configuration parameter of the service client. A test that wants no token must withdraw
        // both.
        options.setProperty(
            VUKSoapOptions::kSecurityClientConfigurationProperty, VUKSoapSecurityConfiguration{"alice", kPassword, 0});
        VUKSoapServiceClient &client = *stub->serviceClient();
        client.setPolicy(shippedPolicy("ostrel_policy.xml", *env));
        client.setConfigurationParameter(
            VUKSoapServiceClient::kSecurityContextParameter, VUKSoapSecurityConfiguration{"alice", kPassword, 86400});
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
        // cannot be used in a function that returns a pointer.
        EXPECT_TRUE(client.engageModule(VUKSoapServiceClient::kAddressingModule, *env));
        EXPECT_TRUE(client.engageModule(VUKSoapServiceClient::kSecurityModule, *env));
        return stub;
    }

    // Runs the independent checker over the captured request.
    void expectWellFormedRequest(const VUKSoapFakeTransport::Request &request, const std::string &action,
        const std::string &bodyQName, bool security)
    {
        const QString path = QDir::home().filePath("request.xml");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(request.body.data(), static_cast<qint64>(request.body.size()));
        // Flushes the file before the checker, a separate process, opens it.
        file.close();
        // The header is dereferenced in the argument list below. A failed ASSERT leaves just this
        // helper; the calling test goes on.
        ASSERT_TRUE(request.header("Content-Type"));
        QProcess checker;
        // The checker takes its arguments by position: the file, the content type, the URL, the
        // action, the body element as {namespace}local, and whether a security header is expected.
        // The order has to match the script's.
        checker.start(VUK_PYTHON3_EXECUTABLE,
            {VUKTestPaths::source(QStringLiteral("SoapEngine/tests/check_soap_request.py")), path,
                QString::fromStdString(*request.header("Content-Type")), QString::fromStdString(request.url),
                QString::fromStdString(action), QString::fromStdString(bodyQName),
                security ? "--security" : "--no-security"});
        // Also false when the interpreter could not be started, so a missing Python fails the test
        // instead of skipping the check.
        ASSERT_TRUE(checker.waitForFinished(60'000));
        EXPECT_EQ(checker.exitCode(), 0) << checker.readAllStandardOutput().toStdString()
                                         << checker.readAllStandardError().toStdString();
    }

    // Returns a copy so that callers can loop over the entries without holding the lock that the
    // hook needs.
    std::vector<std::string> logCopy()
    {
        std::lock_guard lock(logMutex);
        return logged;
    }

    // Constructing this member makes it the active fake, which happens before SetUp gives the
    // operations table to an environment. Being declared first it is also destroyed last, after
    // the environment that points to the table.
    VUKSoapFakeTransport transport;
    std::unique_ptr<VUKSoapEnvironment> env;
    std::mutex logMutex;
    std::vector<std::string> logged;
};

TEST_F(VUKSoapServiceClientTest, SendsAKeyingRequestWithAddressingAndUsernameToken)
{
    auto stub = keyingStub();
    // Set on the options, and expected to reach the HTTP client unchanged in milliseconds.
    stub->options()->setTimeoutMilliseconds(2500);
    transport.setReply(VUKSoapFakeTransport::Reply::soap(200, kGetBatchResponse));

    VUKSoapElement *reply = stub->serviceClient()->sendReceive(*env, nullptr, getBatchRequest());

    ASSERT_TRUE(reply) << env->errorMessage();
    EXPECT_TRUE(reply->matches(kClientKeyingNamespace, "GetBatchResponse"));
    EXPECT_EQ(stub->serviceClient()->httpStatusCode(), 200);
    const auto requests = transport.requests();
    ASSERT_EQ(requests.size(), 1u);
    const VUKSoapFakeTransport::Request &request = requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.url, kEndpoint);
    EXPECT_EQ(request.timeoutMilliseconds, 2500);
    // SOAP 1.2 carries the action as a parameter of the content type, which is why the separate
    // SOAPAction header must be absent. The engine does not set a Content-Length either.
    EXPECT_EQ(*request.header("Content-Type"),
        "application/soap+xml;charset=UTF-8;action=\"http://localhost/OstrelWebService/GetBatch\"");
    EXPECT_EQ(request.header("SOAPAction"), nullptr);
    EXPECT_EQ(request.header("Content-Length"), nullptr);
    expectWellFormedRequest(request, kGetBatchAction, std::string("{") + kClientKeyingNamespace + "}GetBatch", true);
}

TEST_F(VUKSoapServiceClientTest, NeverLogsThePasswordEvenAtTraceLevel)
{
    const QString logPath = QDir::home().filePath("engine.log");
    // Trace is the most talkative level, so the file receives whatever the engine logs. The
    // environment is swapped before the stub is created from it.
    useEnvironment(VUKSoapEnvironment::create(VUKSoapLogLevel::Trace, logPath.toStdString()));
    auto stub = keyingStub();
    // Three outcomes take different paths and log different things: a good reply, a 500 whose body
    // is not XML, and a send that fails outright. The results are ignored because the log alone
    // matters here.
    for (const auto &reply : {VUKSoapFakeTransport::Reply::soap(200, kGetBatchResponse),
             VUKSoapFakeTransport::Reply::soap(500, "<not-xml"), VUKSoapFakeTransport::Reply::sendFailure()}) {
        transport.setReply(reply);
        stub->serviceClient()->sendReceive(*env, nullptr, getBatchRequest());
    }
    // With an empty log the loop below would check nothing and still pass.
    ASSERT_FALSE(logCopy().empty());
    for (const std::string &line : logCopy())
        EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
    QFile file(logPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_FALSE(written.isEmpty());
    EXPECT_FALSE(written.contains(kPassword));
    // Shows that the searches above mean something: the password really was part of the exchange,
    // since the request body contains it in plain text.
    EXPECT_NE(transport.requests().front().body.find(kPassword), std::string::npos);
}

TEST_F(VUKSoapServiceClientTest, SendsAStatisticsRequestWithoutSecurityHeader)
{
    auto stub = VUKSoapStub::create(*env,
        VUKSoapEndpointReference("https://stats.example.org/ostrelstatswebservice/ostrelstatswebservice.asmx"),
        "/opt/home/axis2");
    const char *action = "http://localhost/OstrelStatsService/GetVersion";
    // Unlike the keying stub, this one sets no separate action. The checker is still given this
    // value as the expected action, so the SOAP action has to serve for both. The security module
    // is not engaged, hence the false passed at the end.
    stub->options()->setSoapAction(action);
    stub->serviceClient()->setPolicy(shippedPolicy("ostrelstats_policy.xml", *env));
    stub->serviceClient()->engageModule(VUKSoapServiceClient::kAddressingModule, *env);
    // The reply belongs to a different operation than the request, and the call still succeeds:
    // the client hands back the first body element without matching its name to what was sent.
    transport.setReply(VUKSoapFakeTransport::Reply::soap(200, kGetBatchResponse));
    auto message
        = std::make_unique<VUKSoapElement>(VUKSoapQName("http://localhost/OstrelStatsService/", "GetVersion", "n"));
    message->declareNamespace("n", "http://localhost/OstrelStatsService/");

    EXPECT_TRUE(stub->serviceClient()->sendReceive(*env, nullptr, std::move(message)));
    ASSERT_EQ(transport.requests().size(), 1u);
    expectWellFormedRequest(transport.requests()[0], action, "{http://localhost/OstrelStatsService/}GetVersion", false);
}

TEST_F(VUKSoapServiceClientTest, LeavesTheTokenOutWithoutCredentials)
{
    auto stub = keyingStub();
    // Removes one source of credentials; the next call overwrites the other with a default
    // configuration. Leaving either in place would still supply a user name and password.
    stub->options()->removeProperty(VUKSoapOptions::kSecurityClientConfigurationProperty);
    stub->serviceClient()->setConfigurationParameter(
        VUKSoapServiceClient::kSecurityContextParameter, VUKSoapSecurityConfiguration{});
    transport.setReply(VUKSoapFakeTransport::Reply::soap(200, kGetBatchResponse));

    EXPECT_TRUE(stub->serviceClient()->sendReceive(*env, nullptr, getBatchRequest()));
    const std::string body = transport.requests().at(0).body;
    // The policy and the engaged security module are unchanged, so the security header is still
    // written with its timestamp; just the token is dropped.
    EXPECT_NE(body.find("wsu:Timestamp"), std::string::npos);
    EXPECT_EQ(body.find("UsernameToken"), std::string::npos);
}

TEST_F(VUKSoapServiceClientTest, ReadsEveryKindOfReply)
{
    using Reply = VUKSoapFakeTransport::Reply;
    const std::string fault = soapReply("<soap:Fault><soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code>"
                                        "<soap:Reason><soap:Text xml:lang=\"en\">locked</soap:Text></soap:Reason>"
                                        "</soap:Fault>");
    const struct {
        const char *name;
        Reply reply;
        // Whether sendReceive returns an element. A fault returns null here but keeps its
        // envelope, so a caller that gets null can still read the fault from lastResponseEnvelope.
        bool content;
        bool envelopeKept;
        // Expected even when the exchange fails. Without a body the status comes from the recorded
        // head, as with 401; a send that fails before any head leaves 0.
        int status;
        VUKSoapErrorCode error;
    } cases[] = {
        {"success", Reply::soap(200, kGetBatchResponse), true, true, 200, VUKSoapErrorCode::None},
        {"fault", Reply::soap(500, fault), false, true, 500, VUKSoapErrorCode::SoapFault},
        {"202 without body", Reply::headWithoutBody(202), false, false, 202, VUKSoapErrorCode::None},
        {"202 with empty body", Reply::soap(202, ""), false, false, 202, VUKSoapErrorCode::None},
        {"401 without body", Reply::headWithoutBody(401), false, false, 401, VUKSoapErrorCode::ResponseMissing},
        {"empty SOAP body", Reply::soap(200, soapReply("")), false, true, 200, VUKSoapErrorCode::ReplyBodyEmpty},
        {"200 with no bytes", Reply::soap(200, ""), false, false, 200, VUKSoapErrorCode::ResponseMissing},
        {"truncated", Reply::soap(200, kGetBatchResponse.substr(0, 80)), false, false, 200,
            VUKSoapErrorCode::ReplyNotWellFormed},
        {"wrong root", Reply::soap(200, "<html/>"), false, false, 200, VUKSoapErrorCode::ReplyNotSoapEnvelope},
        {"transport failure", Reply::sendFailure(), false, false, 0, VUKSoapErrorCode::TransportFailed},
    };
    // One stub serves all cases, so nothing may leak from one to the next. The 202 that follows
    // the fault must show no error and no envelope, and the failed send must report status 0
    // although the case before it had 200.
    auto stub = keyingStub();
    for (const auto &c : cases) {
        transport.setReply(c.reply);
        // For a reply without a body the status decides: the fake reports ResponseMissing for both
        // 202 and 401, yet 202 has to end without an error because it merely accepts the request.
        // In the truncated case 80 characters remain, which is everything up to the end of
        // <soap:Body> plus the next "<".
        VUKSoapElement *content = stub->serviceClient()->sendReceive(*env, nullptr, getBatchRequest());
        EXPECT_EQ(content != nullptr, c.content) << c.name;
        EXPECT_EQ(stub->serviceClient()->lastResponseEnvelope() != nullptr, c.envelopeKept) << c.name;
        EXPECT_EQ(stub->serviceClient()->httpStatusCode(), c.status) << c.name;
        EXPECT_EQ(env->errorNumber(), static_cast<int>(c.error)) << c.name;
        EXPECT_EQ(env->status(), c.error == VUKSoapErrorCode::None ? VUKSoapStatus::Success : VUKSoapStatus::Failure)
            << c.name;
    }
    // The last case in the table left no envelope, so the fault is fetched again before its reason
    // is read.
    transport.setReply(Reply::soap(500, fault));
    stub->serviceClient()->sendReceive(*env, nullptr, getBatchRequest());
    EXPECT_EQ(stub->serviceClient()->lastResponseEnvelope()->fault()->reasonText(), "locked");
}

TEST_F(VUKSoapServiceClientTest, RefusesToSendWhatItMustNot)
{
    // Plain http to another host is refused, while the loopback address further down is accepted
    // over http. The refusal comes from the client itself, before the transport is involved.
    auto stub = keyingStub("http://keying.example.org/plain");
    EXPECT_FALSE(stub->serviceClient()->sendReceive(*env, nullptr, getBatchRequest()));
    EXPECT_EQ(env->errorNumber(), static_cast<int>(VUKSoapErrorCode::InsecureTransportRefused));

    auto loopback = keyingStub("http://127.0.0.1:8080/plain");
    transport.setReply(VUKSoapFakeTransport::Reply::soap(200, kGetBatchResponse));
    EXPECT_TRUE(loopback->serviceClient()->sendReceive(*env, nullptr, getBatchRequest()));
    const std::size_t sent = transport.requests().size();
    // One request, not two: the refused call above did not reach the transport. The count then
    // serves as the baseline for the refusals that follow.
    EXPECT_EQ(sent, 1u);

    EXPECT_FALSE(loopback->serviceClient()->sendReceive(*env, nullptr, nullptr));
    EXPECT_EQ(env->errorNumber(), static_cast<int>(VUKSoapErrorCode::InvalidNullParameter));
    // A line break in the action would end the header it is written into and start another one, so
    // the request is rejected as a whole instead of being sent with an altered action.
    loopback->options()->setSoapAction("urn:a\r\nX-Injected: 1");
    EXPECT_FALSE(loopback->serviceClient()->sendReceive(*env, nullptr, getBatchRequest()));
    EXPECT_EQ(env->errorNumber(), static_cast<int>(VUKSoapErrorCode::InvalidRequest));
    // The earlier calls pass null for the operation and are accepted; a name that is given must
    // exist in the service description.
    const VUKSoapQName unknown(kClientKeyingNamespace, "NoSuchOperation");
    EXPECT_FALSE(loopback->serviceClient()->sendReceive(*env, &unknown, getBatchRequest()));
    EXPECT_EQ(env->errorNumber(), static_cast<int>(VUKSoapErrorCode::UnknownOperation));
    auto empty = VUKSoapStub::create(*env, VUKSoapEndpointReference(""), "/opt/home/axis2");
    EXPECT_FALSE(empty->serviceClient()->sendReceive(*env, nullptr, getBatchRequest()));
    EXPECT_EQ(env->errorNumber(), static_cast<int>(VUKSoapErrorCode::RequestUrlNotSet));
    EXPECT_EQ(transport.requests().size(), sent);

    // The stub already exists at this point, so the call has to look the table up in the
    // environment when it sends. The valid action is put back first, leaving the missing transport
    // as the one reason to fail.
    env->setTransportOperations(nullptr);
    loopback->options()->setSoapAction(kGetBatchAction);
    EXPECT_FALSE(loopback->serviceClient()->sendReceive(*env, nullptr, getBatchRequest()));
    EXPECT_EQ(env->errorNumber(), static_cast<int>(VUKSoapErrorCode::NoTransport));
}

TEST_F(VUKSoapServiceClientTest, SpeaksSoap11WhenTheOptionsSaySo)
{
    auto stub = VUKSoapStub::create(*env, VUKSoapEndpointReference(kEndpoint), "/opt/home/axis2");
    stub->options()->setSoapVersion(VUKSoapVersion::Soap11);
    stub->options()->setSoapAction(kGetBatchAction);
    transport.setReply(VUKSoapFakeTransport::Reply::soap(
        200, "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body><r/></e:Body></e:Envelope>"));

    EXPECT_TRUE(stub->serviceClient()->sendReceive(*env, nullptr, getBatchRequest()));
    // Taken by value, since requests() returns a temporary vector and a reference to its element
    // would dangle after this statement.
    const VUKSoapFakeTransport::Request request = transport.requests().at(0);
    // SOAP 1.1 turns the 1.2 arrangement around: the content type carries no action, and the
    // SOAPAction header does, with the quotation marks as part of its value.
    EXPECT_EQ(*request.header("Content-Type"), "text/xml;charset=UTF-8");
    EXPECT_EQ(*request.header("SOAPAction"), "\"http://localhost/OstrelWebService/GetBatch\"");
    EXPECT_NE(request.body.find("\"http://schemas.xmlsoap.org/soap/envelope/\""), std::string::npos);
}

// Collects what the handlers of a non-blocking exchange saw.
struct CallbackProbe {
    // Guards the fields below, which handlers may write on the exchange's thread. A test may read
    // them without the lock once the exchange has ended.
    std::mutex mutex;
    std::condition_variable done;
    int completions = 0;
    int errors = 0;
    int errorNumber = 0;
    bool hadEnvelope = false;
    std::thread::id thread;

    std::unique_ptr<VUKSoapCallback> makeCallback()
    {
        auto callback = std::make_unique<VUKSoapCallback>();
        // The callback gets a bare pointer and its handlers capture nothing, so they reach the
        // probe through data(). The probe must outlive the exchange.
        callback->setData(this);
        callback->setOnComplete([](VUKSoapCallback &cb, VUKSoapEnvironment &) {
            auto *probe = static_cast<CallbackProbe *>(cb.data());
            std::lock_guard lock(probe->mutex);
            ++probe->completions;
            // True only if the envelope also has an element in its body. It is evaluated inside
            // the handler, while the callback is at hand.
            probe->hadEnvelope = cb.envelope() && cb.envelope()->bodyFirstElement();
            probe->thread = std::this_thread::get_id();
            // Notifying while the mutex is held keeps a waiting test from resuming, and possibly
            // destroying the probe, before the call has returned.
            probe->done.notify_all();
            return 1;
        });
        callback->setOnError([](VUKSoapCallback &cb, VUKSoapEnvironment &, int number) {
            auto *probe = static_cast<CallbackProbe *>(cb.data());
            std::lock_guard lock(probe->mutex);
            ++probe->errors;
            probe->errorNumber = number;
            probe->thread = std::this_thread::get_id();
            probe->done.notify_all();
            return 0;
        });
        return callback;
    }
};

TEST_F(VUKSoapServiceClientTest, NonBlockingSendCopiesTheOptionsWhenItStarts)
{
    auto stub = keyingStub();
    transport.setReply(VUKSoapFakeTransport::Reply::soap(200, kGetBatchResponse));
    CallbackProbe probe;

    // The options are copied before this call returns. Everything changed below is therefore too
    // late to matter: the request must still go to kEndpoint with the GetBatch action.
    stub->serviceClient()->sendReceiveNonBlocking(*env, getBatchRequest(), probe.makeCallback());
    // The caller may clear its fallback action at once: the exchange already has its own.
    stub->options()->setSoapAction(std::nullopt);
    stub->options()->setAction(std::nullopt);
    stub->options()->setTo(VUKSoapEndpointReference("https://elsewhere.example.org/"));
    // Once this returns the handler has finished, so the probe can be read below without its lock.
    stub->serviceClient()->waitForPendingExchanges();

    EXPECT_EQ(probe.completions, 1);
    EXPECT_EQ(probe.errors, 0);
    EXPECT_TRUE(probe.hadEnvelope);
    EXPECT_NE(probe.thread, std::this_thread::get_id());
    const VUKSoapFakeTransport::Request request = transport.requests().at(0);
    EXPECT_EQ(request.url, kEndpoint);
    expectWellFormedRequest(request, kGetBatchAction, std::string("{") + kClientKeyingNamespace + "}GetBatch", true);
}

TEST_F(VUKSoapServiceClientTest, NonBlockingSendReportsFailuresToTheErrorHandler)
{
    auto stub = keyingStub();
    // The same bodiless head that is accepted with 202 counts as an error with 500.
    transport.setReply(VUKSoapFakeTransport::Reply::headWithoutBody(500));
    CallbackProbe failed;
    stub->serviceClient()->sendReceiveNonBlocking(*env, getBatchRequest(), failed.makeCallback());
    {
        std::unique_lock lock(failed.mutex);
        // The predicate covers a handler that ran before the wait began as well as spurious
        // wake-ups. It also accepts a completion, so a wrong outcome fails the checks below
        // instead of hanging the test.
        failed.done.wait(lock, [&failed] { return failed.errors + failed.completions > 0; });
    }
    stub.reset(); // waits for the exchange
    // Checked after the stub is gone, when no handler can still be running, so a second or a
    // contradictory call would show up in the counts.
    EXPECT_EQ(failed.errors, 1);
    EXPECT_EQ(failed.completions, 0);
    EXPECT_EQ(failed.errorNumber, static_cast<int>(VUKSoapErrorCode::ResponseMissing));

    // A request that cannot be built fails before the call returns.
    auto insecure = keyingStub("http://keying.example.org/");
    CallbackProbe refused;
    insecure->serviceClient()->sendReceiveNonBlocking(*env, getBatchRequest(), refused.makeCallback());
    EXPECT_EQ(refused.errors, 1);
    EXPECT_EQ(refused.errorNumber, static_cast<int>(VUKSoapErrorCode::InsecureTransportRefused));
    // The handler ran on the caller's own thread, inside the call, which is why no wait was
    // needed. Callers must not hold a lock across the call that their error handler also takes.
    EXPECT_EQ(refused.thread, std::this_thread::get_id());

    // Without a payload nothing starts and no handler runs.
    CallbackProbe nothing;
    // This stub's endpoint would be refused too, yet the null payload is what gets reported: it is
    // checked first. The error is found in the environment passed in, since no handler is told.
    insecure->serviceClient()->sendReceiveNonBlocking(*env, nullptr, nothing.makeCallback());
    EXPECT_EQ(nothing.errors + nothing.completions, 0);
    EXPECT_EQ(env->errorNumber(), static_cast<int>(VUKSoapErrorCode::InvalidNullParameter));
}

TEST_F(VUKSoapServiceClientTest, AHandlerMayReleaseTheStubThatStartedIt)
{
    struct Release {
        std::unique_ptr<VUKSoapStub> stub;
        std::mutex mutex;
        std::condition_variable done;
        bool released = false;
    } release;
    release.stub = keyingStub();
    transport.setReply(VUKSoapFakeTransport::Reply::soap(200, kGetBatchResponse));
    auto callback = std::make_unique<VUKSoapCallback>();
    callback->setData(&release);
    callback->setOnComplete([](VUKSoapCallback &cb, VUKSoapEnvironment &) {
        auto *state = static_cast<Release *>(cb.data());
        // Releasing a stub normally waits for its exchanges, and this one is still running its
        // handler. If it waited for itself here, the thread would block forever and the test would
        // hang.
        state->stub.reset(); // on the exchange's own thread
        std::lock_guard lock(state->mutex);
        state->released = true;
        // Signalled under the mutex, so the test cannot leave its scope and destroy the condition
        // variable while it is still being notified.
        state->done.notify_all();
        return 1;
    });

    release.stub->serviceClient()->sendReceiveNonBlocking(*env, getBatchRequest(), std::move(callback));
    std::unique_lock lock(release.mutex);
    // The handler resets the stub before it sets the flag under the mutex, so once the flag is
    // seen here the stub pointer can be read without a race.
    release.done.wait(lock, [&release] { return release.released; });
    EXPECT_FALSE(release.stub);
}

TEST(VUKSoapStub, CarriesADescriptionWhoseOperationsShareTheAnonymousMessages)
{
    auto env = VUKSoapEnvironment::create(VUKSoapLogLevel::Critical);
    auto stub = VUKSoapStub::create(*env, VUKSoapEndpointReference(kEndpoint), "/opt/home/axis2");
    ASSERT_TRUE(stub);
    EXPECT_EQ(stub->clientHome(), "/opt/home/axis2");
    // The address given to create becomes the "to" of the options, and SOAP 1.2 applies until a
    // caller chooses otherwise.
    EXPECT_EQ(stub->options()->to()->address(), kEndpoint);
    EXPECT_EQ(stub->options()->soapVersion(), VUKSoapVersion::Soap12);

    VUKSoapServiceDescription &service = stub->serviceClient()->service();
    service.setName(VUKSoapQName({}, "OstrelWebService"));
    const VUKSoapOperationDescription *anonymous
        = service.operationWithName(VUKSoapServiceDescription::kAnonymousOutInOperation);
    ASSERT_TRUE(anonymous);
    EXPECT_EQ(anonymous->messageCount(), 4u);
    auto operation = std::make_unique<VUKSoapOperationDescription>(VUKSoapQName(kClientKeyingNamespace, "GetBatch"));
    operation->setMessageExchangePattern(std::string(VUKSoapServiceDescription::kOutInPattern));
    // Hands over the anonymous operation's message pointers, so both operations refer to the same
    // message objects. A change made through one of them is therefore visible through the other.
    for (const std::string_view label : {VUKSoapServiceDescription::kOutMessage, VUKSoapServiceDescription::kInMessage})
        operation->addMessage(std::string(label), anonymous->message(label));
    service.addOperation(std::move(operation));

    // The anonymous operation was there from the start; with GetBatch that makes two.
    EXPECT_EQ(service.operations().size(), 2u);
    const VUKSoapOperationDescription *getBatch = service.operation(VUKSoapQName(kClientKeyingNamespace, "GetBatch"));
    ASSERT_TRUE(getBatch);
    EXPECT_EQ(getBatch->message("in"), anonymous->message("in"));
    EXPECT_EQ(anonymous->message("in").use_count(), 3); // both operations and this expression

    // A module name the engine does not know is refused and recorded as an error, so the return
    // value of engageModule needs checking.
    EXPECT_FALSE(stub->serviceClient()->engageModule("sandesha", *env));
    EXPECT_EQ(env->errorNumber(), static_cast<int>(VUKSoapErrorCode::UnknownModule));
    // Fails every allocation from here on, so it has to come last. Creating a stub then gives null
    // with NoMemory in the environment instead of throwing.
    env->setAllocationFailureHook([] { return true; });
    EXPECT_FALSE(VUKSoapStub::create(*env, VUKSoapEndpointReference(kEndpoint), "/opt/home/axis2"));
    EXPECT_EQ(env->errorNumber(), static_cast<int>(VUKSoapErrorCode::NoMemory));
}

} // namespace
