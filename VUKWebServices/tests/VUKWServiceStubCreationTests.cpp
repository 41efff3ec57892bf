// The per-call engine state the facades set up: the service context, the
// credential and the stub creation with its options, policy, security
// settings and modules, checked on the stub itself.
#include "AXUtilEnv.h"
#include "VUKSoapEnvironment.h"
#include "VUKSoapErrorCode.h"
#include "VUKSoapOptions.h"
#include "VUKSoapServiceClient.h"
#include "VUKSoapStub.h"
#include "VUKTestPaths.h"
#include "VUKWCredential.h"
#include "VUKWOstrelWebServiceImpl.h"
#include "VUKWOstrelWebServiceStubCreation.h"
#include "VUKWServiceContextImpl.h"
#include "VUKWServiceStubCreationDataProvider.h"
#include "axis2_stub_OstrelWebService.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Written out here instead of taken from the library, so that a change of the addressing version
// on either side makes the test fail.
constexpr auto kAddressingNamespace = "http://schemas.xmlsoap.org/ws/2004/08/addressing";
constexpr auto kAnonymous = "http://schemas.xmlsoap.org/ws/2004/08/addressing/role/anonymous";

// A data provider that knows no actions: a keying stub for `endpoint` and the
// policy file it is given.
class PlainProvider : public VUKWServiceStubCreationDataProvider {
public:
    // Takes both texts by value and moves them into the members, so the provider does not depend
    // on the caller's strings living on.
    PlainProvider(std::string endpoint, QString policy) : m_endpoint(std::move(endpoint)), m_policy(std::move(policy))
    {
    }
    // The creation passed in is ignored: the same path is returned for any stub, which lets a test
    // point at a policy file that does not exist.
    QString clientPolicyForServiceStub(const VUKWServiceStubCreation &) const override { return m_policy; }
    // The raw stub from the create function goes straight into a VUKWStub, which holds it from
    // then on. An endpoint the provider was given is passed on as it is, even when empty.
    VUKWStub createStubWithEnvironment(
        VUKSoapEnvironment &env, const std::string &home, const VUKWServiceStubCreation &) const override
    {
        return VUKWStub(axis2_stub_create_OstrelWebService(&env, home.c_str(), m_endpoint.c_str()));
    }

private:
    std::string m_endpoint;
    QString m_policy;
};

// Gives null both for a property that is not set and for one that holds another type, so a single
// ASSERT_TRUE on the result covers both before it is dereferenced.
const VUKSoapSecurityConfiguration *securityProperty(const VUKSoapProperty *property)
{
    return property ? std::get_if<VUKSoapSecurityConfiguration>(property) : nullptr;
}

// Gives each test a context for the source tree's resources, a thread environment made from that
// context's environment, and a keying facade that serves as the data provider. Members are
// destroyed in reverse order, so the environment goes before the context it was made from.
class VUKWServiceStubCreationTest : public testing::Test {
protected:
    void SetUp() override
    {
        context
            = VUKWServiceContext::serviceContextWithFrameworkPath(VUKTestPaths::source(QStringLiteral("resources")));
        // The next statement dereferences the context. A failed assertion in SetUp() also keeps
        // the test body from running, so the tests use both pointers without checking them.
        ASSERT_TRUE(context);
        env = context->env().axisEnv().createThreadEnvironment();
        ASSERT_TRUE(env);
    }

    std::unique_ptr<VUKWServiceContext> context;
    std::unique_ptr<VUKSoapEnvironment> env;
    VUKWOstrelWebServiceImpl keying{QUrl("https://keying.example.org/ostrelwebservice/ostrelwebservice.asmx")};
};

TEST(VUKWServiceContextTest, FindsTheEngineHomeAndThePolicyFilesInTheBundle)
{
    // The engine home is expected below Versions/Current, the two policy files directly in the
    // given directory. A change in the bundle's layout has to be followed here.
    const std::unique_ptr<VUKWServiceContext> context
        = VUKWServiceContext::serviceContextWithFrameworkPath("/usr/share/quorvik");
    ASSERT_TRUE(context);
    EXPECT_EQ(context->axisHomePath(), "/usr/share/quorvik/Versions/Current/axis2");
    EXPECT_EQ(context->ostrelPolicyPath(), "/usr/share/quorvik/ostrel_policy.xml");
    EXPECT_EQ(context->ostrelStatsPolicyPath(), "/usr/share/quorvik/ostrelstats_policy.xml");
    EXPECT_TRUE(context->serverCertificatePath().isNull());
    EXPECT_TRUE(context->env().axisEnv().transportOperations()) << "calls must go through the library's transport";
    EXPECT_EQ(context->env().logLevel(), VUKSoapLogLevel::Critical);
    EXPECT_FALSE(context->env().logPath());

    // A null path and a null environment are both answered with no context, so callers have to
    // check the result before using it.
    EXPECT_FALSE(VUKWServiceContext::serviceContextWithFrameworkPath(QString()));
    EXPECT_FALSE(VUKWServiceContextImpl::create(nullptr, "/home", "/resources"));
}

TEST(VUKWServiceContextTest, EveryContextHasAnEnvironmentOfItsOwn)
{
    const std::unique_ptr<VUKWServiceContext> first = VUKWServiceContext::serviceContext();
    const std::unique_ptr<VUKWServiceContext> second = VUKWServiceContext::serviceContext();
    ASSERT_TRUE(first && second);
    // The addresses are compared, not the contents: two contexts sharing one environment would
    // also share its error state.
    EXPECT_NE(&first->env().axisEnv(), &second->env().axisEnv());
    // Unlike the test with a fixed path, this one uses the default location and requires the
    // policy file to be there on disk.
    EXPECT_TRUE(QFile::exists(first->ostrelPolicyPath())) << first->ostrelPolicyPath().toStdString();
}

TEST(VUKWCredentialTest, NeedsBothTexts)
{
    // Null and empty are different here. A null user or password gives no credential, while the
    // empty password further down is accepted and kept.
    EXPECT_FALSE(VUKWCredential::credentialWithUser("tester", QString()));
    EXPECT_FALSE(VUKWCredential::credentialWithUser(QString(), "token"));
    const auto credential = VUKWCredential::credentialWithUser("tester", "");
    ASSERT_TRUE(credential);
    EXPECT_EQ(credential->user(), "tester");
    EXPECT_TRUE(credential->password().isEmpty());
}

TEST_F(VUKWServiceStubCreationTest, AKeyingStubCarriesActionsAddressingAndTheCredential)
{
    // The creation is not const because the two settings below are made on it. They have to come
    // before createStub(), which applies them to the stub it returns.
    VUKWOstrelWebServiceStubCreation creation(*context, VUKWCredential::credentialWithUser("tester", "token"), keying);
    creation.setRequiresSecureTransport(true);
    creation.setTimeoutMilliseconds(2500);
    const VUKWStub stub = creation.createStub(*env, "GetBatch");
    ASSERT_TRUE(stub);

    const VUKSoapOptions &options = *stub->options();
    // The action is the service's namespace, a slash and the operation name passed to
    // createStub(). It must be set both as the addressing action and as the SOAP action.
    EXPECT_EQ(options.action(), "http://localhost/OstrelWebService/GetBatch");
    EXPECT_EQ(options.soapAction(), "http://localhost/OstrelWebService/GetBatch");
    // The property is asserted first because the next check dereferences it; std::get would throw
    // if it held anything but a text.
    ASSERT_TRUE(options.property(VUKSoapOptions::kAddressingVersionProperty));
    EXPECT_EQ(
        std::get<std::string>(*options.property(VUKSoapOptions::kAddressingVersionProperty)), kAddressingNamespace);
    EXPECT_EQ(options.replyTo(), VUKSoapEndpointReference(kAnonymous));
    EXPECT_EQ(options.soapVersion(), VUKSoapVersion::Soap11) << "the operation's wrapper sends SOAP 1.2";
    EXPECT_EQ(options.timeoutMilliseconds(), 2500);
    EXPECT_FALSE(options.property(VUKSoapOptions::kServerCertificateProperty));
    // The credential is stored in two places: here in the options and further down as a parameter
    // of the service client. Both are checked, since setting one does not show that the other was
    // set.
    const VUKSoapSecurityConfiguration *configuration
        = securityProperty(options.property(VUKSoapOptions::kSecurityClientConfigurationProperty));
    ASSERT_TRUE(configuration);
    EXPECT_EQ(configuration->user, "tester");
    EXPECT_EQ(configuration->password, "token");

    const VUKSoapServiceClient &client = *stub->serviceClient();
    ASSERT_TRUE(client.policy());
    EXPECT_TRUE(client.policy()->requiresUsernameToken);
    // From here on, context means the security settings of the client and hides the fixture's
    // member of the same name.
    const VUKSoapSecurityConfiguration *context
        = securityProperty(client.configurationParameter(VUKSoapServiceClient::kSecurityContextParameter));
    ASSERT_TRUE(context);
    EXPECT_EQ(context->user, "tester");
    EXPECT_EQ(context->password, "token");
    // 86400 seconds are 24 hours, the difference between the clocks that the security settings
    // allow.
    EXPECT_EQ(context->clockSkewSeconds, 86400);
    EXPECT_TRUE(client.isModuleEngaged(VUKSoapServiceClient::kAddressingModule));
    EXPECT_TRUE(client.isModuleEngaged(VUKSoapServiceClient::kSecurityModule));
}

TEST_F(VUKWServiceStubCreationTest, AKeyingStubWithoutCredentialHasNoUserAndNoPassword)
{
    // A null credential is allowed. The stub is still created, and the security settings exist in
    // both places but hold neither user nor password.
    const VUKWOstrelWebServiceStubCreation creation(*context, nullptr, keying);
    const VUKWStub stub = creation.createStub(*env, "GetUserGuid");
    ASSERT_TRUE(stub);
    const VUKSoapSecurityConfiguration *configuration
        = securityProperty(stub->options()->property(VUKSoapOptions::kSecurityClientConfigurationProperty));
    ASSERT_TRUE(configuration);
    // One check covers both fields: it fails as soon as either of them has a value.
    EXPECT_FALSE(configuration->user || configuration->password);
    const VUKSoapSecurityConfiguration *securityContext = securityProperty(
        stub->serviceClient()->configurationParameter(VUKSoapServiceClient::kSecurityContextParameter));
    ASSERT_TRUE(securityContext);
    EXPECT_FALSE(securityContext->user || securityContext->password);
}

TEST_F(VUKWServiceStubCreationTest, AStubWithoutUsersEngagesAddressingOnly)
{
    // This uses the base class, which knows no users. The options therefore get no security
    // configuration and the security module stays off, yet the client still receives the security
    // context with its clock skew.
    const VUKWServiceStubCreation creation(*context, keying);
    const VUKWStub stub = creation.createStub(*env, "GetUserGuid");
    ASSERT_TRUE(stub);
    EXPECT_FALSE(stub->options()->property(VUKSoapOptions::kSecurityClientConfigurationProperty));
    const VUKSoapServiceClient &client = *stub->serviceClient();
    EXPECT_TRUE(client.isModuleEngaged(VUKSoapServiceClient::kAddressingModule));
    EXPECT_FALSE(client.isModuleEngaged(VUKSoapServiceClient::kSecurityModule));
    const VUKSoapSecurityConfiguration *securityContext
        = securityProperty(client.configurationParameter(VUKSoapServiceClient::kSecurityContextParameter));
    ASSERT_TRUE(securityContext);
    EXPECT_EQ(securityContext->clockSkewSeconds, 86400);
    EXPECT_FALSE(securityContext->user);
}

TEST_F(VUKWServiceStubCreationTest, AProviderWithoutActionsLeavesTheOptionsWithoutThem)
{
    // The provider does not supply actions, so both must be unset and not empty texts. The policy
    // file is a real one, which leaves the actions as the only difference under test.
    const PlainProvider provider("https://keying.example.org/x", context->ostrelPolicyPath());
    const VUKWServiceStubCreation creation(*context, provider);
    const VUKWStub stub = creation.createStub(*env, "GetBatch");
    ASSERT_TRUE(stub);
    EXPECT_FALSE(stub->options()->soapAction());
    EXPECT_FALSE(stub->options()->action());
    // The keying facade does supply actions, but not for every name: for this operation it returns
    // none instead of composing one from the namespace.
    EXPECT_FALSE(keying.soapActionForServiceStub("GetDocumentLanguage", creation))
        << "the facade has actions only for the operations it sends";
}

TEST_F(VUKWServiceStubCreationTest, AMissingPolicyFileLeavesTheClientWithoutPolicy)
{
    // A policy that cannot be read must not prevent the stub from being created. Only the client's
    // policy stays null, so code that reads it has to allow for that.
    const PlainProvider provider("https://keying.example.org/x", QStringLiteral("/nonexistent/ostrel_policy.xml"));
    const VUKWOstrelWebServiceStubCreation creation(*context, nullptr, provider);
    const VUKWStub stub = creation.createStub(*env, "GetBatch");
    ASSERT_TRUE(stub);
    EXPECT_FALSE(stub->serviceClient()->policy());
}

TEST_F(VUKWServiceStubCreationTest, SecureTransportRefusesPlainHttpExceptToLoopback)
{
    const struct {
        const char *endpoint;
        bool requiresSecureTransport;
        bool accepted;
    } cases[] = {
        {"https://keying.example.org/x", true, true},
        {"http://keying.example.org/x", true, false},
        {"http://keying.example.org/x", false, true},
        {"http://127.0.0.1:8080/x", true, true},
        {"http://[::1]:8080/x", true, true},
        {"http://localhost/x", true, true},
        {"ftp://keying.example.org/x", true, false},
        {"", true, false},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.endpoint);
        // The endpoint is fixed when the provider is constructed, so each row needs a provider and
        // a creation of its own.
        const PlainProvider provider(row.endpoint, context->ostrelPolicyPath());
        VUKWServiceStubCreation creation(*context, provider);
        creation.setRequiresSecureTransport(row.requiresSecureTransport);
        // The rows share one environment. Without clearing it, the error of an earlier refusal
        // could satisfy the check of a later one.
        env->clearError();
        EXPECT_EQ(bool(creation.createStub(*env, "GetBatch")), row.accepted);
        if (!row.accepted) {
            // An empty stub alone could have other causes. The error number shows that it was the
            // transport rule that refused the endpoint.
            EXPECT_EQ(env->errorNumber(), int(VUKSoapErrorCode::InsecureTransportRefused));
        }
    }
}

} // namespace
