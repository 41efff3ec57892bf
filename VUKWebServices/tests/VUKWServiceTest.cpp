#include "VUKWServiceTest.h"

#include "VUKSoapOptions.h"
#include "VUKSoapPolicyReader.h"
#include "VUKSoapServiceClient.h"
#include "VUKSoapStub.h"
#include "VUKWAXIS2HTTPTransportHooks.h"
#include "VUKWAXIS2HTTPTransportSession.h"
#include "axis2_stub_OstrelWebService.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

void VUKWServiceTest::StubDeleter::operator()(VUKSoapStub *stub) const
{
    axis2_stub_free(stub, nullptr);
}

void VUKWServiceTest::SetUp()
{
    env = VUKSoapEnvironment::create(VUKSoapLogLevel::Critical);
    ASSERT_TRUE(env);
    env->setTransportOperations(&kVUKWAXIS2HTTPTransportOperations);
    env->log().setCaptureHook([this](const VUKSoapLogEntry &entry) {
        std::lock_guard lock(m_logMutex);
        m_logged.push_back(entry);
    });
}

void VUKWServiceTest::TearDown()
{
    VUKWAXIS2HTTPTransportSession::sharedSession().setTestCertificateAuthorityFile(std::nullopt);
    if (service && !m_violationsExpected) {
        EXPECT_EQ(service->violations(), QStringList()) << "the test service found faults in our requests";
    }
    service.reset();
}

void VUKWServiceTest::startService(VUKTestService::Options options, bool trusted)
{
    QString error;
    service = VUKTestService::start(options, &error);
    ASSERT_TRUE(service) << error.toStdString();
    if (options.tls && trusted)
        VUKWAXIS2HTTPTransportSession::sharedSession().setTestCertificateAuthorityFile(
            service->certificateAuthorityFile().toStdString());
}

VUKWServiceTest::Stub VUKWServiceTest::keyingStub(const std::string &endpoint, const char *operation)
{
    Stub stub(axis2_stub_create_OstrelWebService(env.get(), "/opt/quorvik/axis2", endpoint.c_str()));
    if (!stub) {
        ADD_FAILURE() << "no stub";
        return stub;
    }
    VUKSoapOptions &options = *stub->options();
    options.setProperty(
        VUKSoapOptions::kAddressingVersionProperty, std::string("http://schemas.xmlsoap.org/ws/2004/08/addressing"));
    options.setReplyTo(VUKSoapEndpointReference("http://schemas.xmlsoap.org/ws/2004/08/addressing/role/anonymous"));
    if (operation) {
        const std::string action = std::string(kKeyingNamespace) + "/" + operation;
        options.setSoapAction(action);
        options.setAction(action);
    }
    options.setProperty(
        VUKSoapOptions::kSecurityClientConfigurationProperty, VUKSoapSecurityConfiguration{kUser, kToken, 0});
    VUKSoapServiceClient &client = *stub->serviceClient();
    client.setPolicy(VUKSoapPolicyReader::readFile(VUK_SOURCE_DIR "/resources/ostrel_policy.xml", *env));
    client.setConfigurationParameter(
        VUKSoapServiceClient::kSecurityContextParameter, VUKSoapSecurityConfiguration{kUser, kToken, 86400});
    client.engageModule(VUKSoapServiceClient::kAddressingModule, *env);
    client.engageModule(VUKSoapServiceClient::kSecurityModule, *env);
    return stub;
}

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
    for (const VUKSoapLogEntry &entry : logged()) {
        if (entry.message == message)
            return true;
    }
    return false;
}

int VUKWClosedLoopbackPort()
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(socket, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(socket);
    return port;
}
