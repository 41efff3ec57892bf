/*
 * Prepares and checks what the service tests have in common: an engine environment with the
 * library's transport, an optional local test service, and stubs set up for the keying or the
 * statistics service. SetUp() must have run first, because the stubs and the log capture hang on
 * its environment; startService() is called only by tests that need a server. Both stub makers
 * build on addressedStub() and then add their own security settings. Log entries arrive through a
 * hook and are read back under the same lock. TearDown() undoes the change to the shared transport
 * session and fails the test if the service found faults in the requests.
 */
#include "VUKWServiceTest.h"

#include "VUKSoapOptions.h"
#include "VUKSoapPolicyReader.h"
#include "VUKSoapServiceClient.h"
#include "VUKSoapStub.h"
#include "VUKTestPaths.h"
#include "VUKWAXIS2HTTPTransportHooks.h"
#include "VUKWAXIS2HTTPTransportSession.h"
#include "VUKWOstrelStatsWebServiceOperations.h"
#include "VUKWOstrelWebServiceOperations.h"
#include "axis2_stub_OstrelStatsWebService.h"
#include "axis2_stub_OstrelWebService.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A deleter is called with nothing but the pointer, so the stub is freed without an environment.
void VUKWServiceTest::StubDeleter::operator()(VUKSoapStub *stub) const
{
    axis2_stub_free(stub, nullptr);
}

void VUKWServiceTest::SetUp()
{
    env = VUKSoapEnvironment::create(VUKSoapLogLevel::Critical);
    ASSERT_TRUE(env);
    // Has to be set before a stub sends anything: the environment carries the transport its calls
    // go through.
    env->setTransportOperations(&kVUKWAXIS2HTTPTransportOperations);
    // The hook captures this fixture and appends under the lock that logged() and clearLog() also
    // take, so entries may be written while a test reads them.
    env->log().setCaptureHook([this](const VUKSoapLogEntry &entry) {
        std::lock_guard lock(m_logMutex);
        m_logged.push_back(entry);
    });
}

void VUKWServiceTest::TearDown()
{
    // The session is shared by the whole process. Left in place, the certificate authority of this
    // test's service would still be in force for the next test.
    VUKWAXIS2HTTPTransportSession::sharedSession().setTestCertificateAuthorityFile(std::nullopt);
    // Tests that send faulty requests on purpose set the flag; for the others any violation is a
    // failure. Tests without a service skip the check.
    if (service && !m_violationsExpected) {
        EXPECT_EQ(service->violations(), QStringList()) << "the test service found faults in our requests";
    }
    // Comes last because the violations are read from the running service.
    service.reset();
}

void VUKWServiceTest::startService(VUKTestService::Options options, bool trusted)
{
    QString error;
    service = VUKTestService::start(options, &error);
    // ASSERT_TRUE leaves only this function, not the test that called it. The test goes on with a
    // null service unless it checks for the failure itself.
    ASSERT_TRUE(service) << error.toStdString();
    // With trusted set to false the session is not told of the service's authority, which lets a
    // test see how a call behaves towards an unknown certificate.
    if (options.tls && trusted)
        VUKWAXIS2HTTPTransportSession::sharedSession().setTestCertificateAuthorityFile(
            service->certificateAuthorityFile().toStdString());
}

VUKWServiceTest::Stub VUKWServiceTest::addressedStub(StubFactory create, const std::string &endpoint,
    const std::string &actionNamespace, const char *operation, const char *policyFile)
{
    Stub stub(create(env.get(), "/opt/quorvik/axis2", endpoint.c_str()));
    if (!stub) {
        // The ASSERT macros return without a value and cannot be used in a function that returns a
        // stub. The failure is recorded instead and the empty stub handed back, so both callers
        // test it before going on.
        ADD_FAILURE() << "no stub";
        return stub;
    }
    VUKSoapOptions &options = *stub->options();
    options.setProperty(
        VUKSoapOptions::kAddressingVersionProperty, std::string("http://schemas.xmlsoap.org/ws/2004/08/addressing"));
    options.setReplyTo(VUKSoapEndpointReference("http://schemas.xmlsoap.org/ws/2004/08/addressing/role/anonymous"));
    // Without an operation name the stub gets no action at all, neither for SOAP nor for
    // addressing.
    if (operation) {
        // The two parts are joined as they are, so any separator must already be at the end of
        // actionNamespace.
        const std::string action = actionNamespace + operation;
        options.setSoapAction(action);
        options.setAction(action);
    }
    // The directory is passed with its slash at the end, because the file name is simply appended
    // to it.
    stub->serviceClient()->setPolicy(VUKSoapPolicyReader::readFile(
        VUKTestPaths::source(QStringLiteral("resources/")).toStdString() + policyFile, *env));
    stub->serviceClient()->engageModule(VUKSoapServiceClient::kAddressingModule, *env);
    return stub;
}

VUKWServiceTest::Stub VUKWServiceTest::keyingStub(const std::string &endpoint, const char *operation)
{
    // The slash is added here since the keying namespace is also used without it; the statistics
    // namespace is passed on unchanged.
    Stub stub = addressedStub(&axis2_stub_create_OstrelWebService, endpoint, std::string(kKeyingNamespace) + "/",
        operation, "ostrel_policy.xml");
    if (!stub)
        return stub;
    // The test for null comes first, so isIdempotent() is asked only about a real name. A stub
    // without an operation counts as not idempotent.
    stub->options()->setIdempotent(operation && VUKWOstrelWebServiceOperations::isIdempotent(operation));
    // User and token go both into the options and into the client's security context. The clock
    // skew is 0 here and 86400 seconds, one day, in the context.
    stub->options()->setProperty(
        VUKSoapOptions::kSecurityClientConfigurationProperty, VUKSoapSecurityConfiguration{kUser, kToken, 0});
    VUKSoapServiceClient &client = *stub->serviceClient();
    client.setConfigurationParameter(
        VUKSoapServiceClient::kSecurityContextParameter, VUKSoapSecurityConfiguration{kUser, kToken, 86400});
    client.engageModule(VUKSoapServiceClient::kSecurityModule, *env);
    return stub;
}

VUKWServiceTest::Stub VUKWServiceTest::statisticsStub(const std::string &endpoint, const char *operation)
{
    Stub stub = addressedStub(
        &axis2_stub_create_OstrelStatsWebService, endpoint, kStatisticsNamespace, operation, "ostrelstats_policy.xml");
    if (!stub)
        return stub;
    stub->options()->setIdempotent(operation && VUKWOstrelStatsWebServiceOperations::isIdempotent(operation));
    // The statistics service is called without user and password, so both stay unset and only the
    // clock skew is given. The security module is not engaged either.
    stub->serviceClient()->setConfigurationParameter(
        VUKSoapServiceClient::kSecurityContextParameter, VUKSoapSecurityConfiguration{{}, {}, 86400});
    return stub;
}

void VUKWServiceTest::expectDescription(StubFactory create, const std::string &name, const std::string &namespaceUri,
    std::span<const char *const> operationNames)
{
    // The null endpoint selects the stub's default, as expectBinding() checks. Only the
    // description matters here.
    Stub stub(create(env.get(), "/opt/quorvik/axis2", nullptr));
    ASSERT_TRUE(stub);
    const VUKSoapServiceDescription &description = stub->serviceClient()->service();
    EXPECT_EQ(description.name(), VUKSoapQName("", name));
    EXPECT_TRUE(description.name().namespaceUri().empty());

    const auto &operations = description.operations();
    // One more than the names, because the anonymous operation stands in front. The named
    // operation i is therefore found at i + 1. The size is asserted so that the loops below cannot
    // run past the end.
    ASSERT_EQ(operations.size(), operationNames.size() + 1);
    const VUKSoapOperationDescription &anonymous = *operations.front();
    EXPECT_EQ(anonymous.name().localName(), VUKSoapServiceDescription::kAnonymousOutInOperation);
    for (std::size_t i = 0; i < operationNames.size(); ++i) {
        const VUKSoapOperationDescription &operation = *operations[i + 1];
        EXPECT_EQ(operation.name(), VUKSoapQName(namespaceUri, operationNames[i])) << i;
        EXPECT_TRUE(operation.name().prefix().empty());
        EXPECT_EQ(operation.messageExchangePattern(), "http://www.w3.org/2004/08/wsdl/out-in");
        EXPECT_EQ(operation.messageCount(), 4u);
    }
    // Each message of the anonymous operation is held by it, by every named
    // operation, and here.
    for (const std::string_view label : {"out", "in", "OutFaultMessage", "InFaultMessage"}) {
        const auto message = anonymous.message(label);
        ASSERT_TRUE(message) << label;
        // The count is one for each named operation, one for the anonymous operation and one for
        // the local variable: three names give 5. A higher count would mean a further holder, a
        // lower one a message that is not shared.
        EXPECT_EQ(message.use_count(), static_cast<long>(operationNames.size()) + 2) << label;
        // Comparing the pointers requires the very same message object, not an equal one. The loop
        // starts after the anonymous operation, hence the i - 1 for the name.
        for (std::size_t i = 1; i < operations.size(); ++i)
            EXPECT_EQ(operations[i]->message(label), message) << operationNames[i - 1] << " " << label;
    }
}

void VUKWServiceTest::expectBinding(StubFactory create, const char *defaultEndpoint)
{
    // Only a null endpoint is replaced by the default. An empty one counts as given and stays
    // empty.
    const struct {
        const char *given;
        const char *bound;
    } cases[] = {
        {nullptr, defaultEndpoint}, {"https://staging.example.org/ws/A", "https://staging.example.org/ws/A"}, {"", ""}};
    for (const auto &c : cases) {
        // Plants an error before each creation, so the Success expected below shows that creating
        // a stub resets the status.
        env->fail(VUKSoapErrorCode::UnknownModule);
        Stub stub(create(env.get(), "/opt/quorvik/axis2", c.given));
        ASSERT_TRUE(stub);
        EXPECT_EQ(env->status(), VUKSoapStatus::Success);
        ASSERT_TRUE(stub->options()->to());
        EXPECT_EQ(stub->options()->to()->address(), c.bound);
        EXPECT_EQ(stub->clientHome(), "/opt/quorvik/axis2");
    }
    // Without a client home there is no stub, and the reason is found in the environment. The log
    // must still be empty after this refusal, as the last check requires.
    EXPECT_FALSE(create(env.get(), nullptr, defaultEndpoint));
    EXPECT_EQ(env->errorNumber(), static_cast<int>(VUKSoapErrorCode::InvalidNullParameter));
    EXPECT_EQ(env->status(), VUKSoapStatus::Failure);
    EXPECT_TRUE(logged().empty());
}

// Takes the action from the Content-Type header, where SOAP 1.2 puts it. An index past the last
// request, a missing header and a header without an action all give a null text, because the JSON
// accessors return empty values instead of failing.
QString VUKWServiceTest::sentAction(int index)
{
    const QJsonArray requests = service->requests();
    for (const QJsonValue &field : requests.at(index).toObject().value("headers").toArray()) {
        // Each header is a pair of name and value. Names are compared without regard to case, as
        // HTTP prescribes.
        if (field[0].toString().compare("Content-Type", Qt::CaseInsensitive) == 0)
            return QRegularExpression("action=\"([^\"]*)\"").match(field[1].toString()).captured(1);
    }
    return {};
}

// Returns a copy made under the lock, so callers can walk through the entries while new ones are
// being added.
std::vector<VUKSoapLogEntry> VUKWServiceTest::logged() const
{
    std::lock_guard lock(m_logMutex);
    return m_logged;
}

void VUKWServiceTest::clearLog()
{
    std::lock_guard lock(m_logMutex);
    m_logged.clear();
}

bool VUKWServiceTest::loggedMessage(const std::string &message) const
{
    // Works on the copy from logged(), so the lock is not held during the comparison. The message
    // must match as a whole, not in part.
    for (const VUKSoapLogEntry &entry : logged()) {
        if (entry.message == message)
            return true;
    }
    return false;
}

// The source is given without its extension, for instance "VUKSoapStub" for entries whose file is
// "VUKSoapStub.cpp".
bool VUKWServiceTest::loggedFrom(const std::string &message, const std::string &source) const
{
    for (const VUKSoapLogEntry &entry : logged()) {
        if (entry.message == message && entry.file == source + ".cpp")
            return true;
    }
    return false;
}

// Finds a loopback port for tests of failing connections: the system picks a free one, its number
// is read, and the socket is closed without ever listening. A result of 0 means that no port could
// be obtained.
int VUKWClosedLoopbackPort()
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing the structure leaves the port at 0, which makes bind() choose a free port.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    // getsockname() writes the chosen port back into address, so it must follow a successful
    // bind(). The number arrives in network byte order and is converted for the caller.
    if (::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(socket, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(socket);
    return port;
}
