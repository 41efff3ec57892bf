/*
 * Prepares the stub for a single SOAP call, taking what differs between services from the data
 * provider and what differs between kinds of call from virtual steps. createStub runs the steps in
 * a fixed order: endpoint check, options, then service client. The endpoint check comes before the
 * steps that may add credentials, and a refusal at any step that can refuse gives the caller null.
 */
#include "VUKWServiceStubCreation.h"

#include "VUKSoapEnvironment.h"
#include "VUKSoapNamespaces.h"
#include "VUKSoapOptions.h"
#include "VUKSoapPolicyReader.h"
#include "VUKSoapServiceClient.h"
#include "VUKSoapStub.h"
#include "VUKSoapUrl.h"
#include "VUKWServiceContext.h"
#include "VUKWServiceStubCreationDataProvider.h"

#include <QFile>

// Both arguments are kept by reference, so they must outlive this object.
VUKWServiceStubCreation::VUKWServiceStubCreation(
    const VUKWServiceContext &serviceContext, const VUKWServiceStubCreationDataProvider &dataProvider)
    : m_serviceContext(serviceContext),
      m_dataProvider(dataProvider),
      m_timeoutMilliseconds(VUKSoapOptions::kDefaultTimeoutMilliseconds)
{
}

VUKWServiceStubCreation::~VUKWServiceStubCreation() = default;

const QString &VUKWServiceStubCreation::axisHomePath() const
{
    return m_serviceContext.axisHomePath();
}

VUKWStub VUKWServiceStubCreation::createStub(VUKSoapEnvironment &env, std::string_view operation) const
{
    // The stub is owned from here on, so each early return below frees it.
    VUKWStub stub
        = m_dataProvider.createStubWithEnvironment(env, QFile::encodeName(axisHomePath()).toStdString(), *this);
    // A null stub ends the test before it is dereferenced.
    if (!stub || !acceptsEndpoint(*stub, env))
        return nullptr;
    // A stub without options gets this far only when secure transport is not required, since
    // acceptsEndpoint refuses it otherwise.
    if (VUKSoapOptions *options = stub->options()) {
        addPropertiesForOptions(*options, operation, env);
        // Runs after the general properties, so an override finds the options already filled and
        // what it sets last stands.
        addSecurityPropertiesForOptions(*options, env);
    }
    if (VUKSoapServiceClient *client = stub->serviceClient()) {
        setPolicyForClient(*client, env);
        if (!setHeadersForClient(*client, env))
            return nullptr;
        // The virtual call lets a subclass supply its own context. It is stored before the modules
        // are engaged, so an override of that step finds it in place.
        client->setConfigurationParameter(VUKSoapServiceClient::kSecurityContextParameter, createRampartContext(env));
        engageModulesForClient(*client, env);
    }
    return stub;
}

// A call that requires secure transport goes to https addresses, or over
// plain http to the machine itself only: the keying calls carry the user's
// access token, and neither service's answers may come from a stranger.
bool VUKWServiceStubCreation::acceptsEndpoint(const VUKSoapStub &stub, VUKSoapEnvironment &env) const
{
    // Without the requirement the address is not even parsed, so a stub with any endpoint passes.
    if (!m_requiresSecureTransport)
        return true;
    const VUKSoapOptions *options = stub.options();
    // Missing options, a missing target and an address that cannot be parsed all end as no URL,
    // which is refused below like a plain http address of another machine.
    const std::optional<VUKSoapUrl> url
        = options && options->to() ? VUKSoapUrl::parse(options->to()->address()) : std::nullopt;
    if (url && (url->isHttps() || url->isLoopback()))
        return true;
    // The error is recorded in the environment as well as logged, so the caller, who only gets
    // null, can learn the cause there.
    env.fail(VUKSoapErrorCode::InsecureTransportRefused);
    env.log().error("The service address is neither https nor a loopback address; nothing is sent");
    return false;
}

void VUKWServiceStubCreation::addPropertiesForOptions(
    VUKSoapOptions &options, std::string_view operation, VUKSoapEnvironment &env) const
{
    options.setProperty(VUKSoapOptions::kAddressingVersionProperty, std::string(VUKSoapNamespaces::kAddressing));
    options.setReplyTo(VUKSoapEndpointReference(std::string(VUKSoapNamespaces::kAddressingAnonymous)));
    if (std::optional<std::string> action = m_dataProvider.wsaActionForServiceStub(operation, *this))
        options.setAction(std::move(action));
    if (std::optional<std::string> action = m_dataProvider.soapActionForServiceStub(operation, *this))
        options.setSoapAction(std::move(action));
    options.setSoapVersion(VUKSoapVersion::Soap11);
    options.setTimeoutMilliseconds(m_timeoutMilliseconds);
    options.setCancelFlag(m_cancelFlag);
    options.setIdempotent(m_dataProvider.isIdempotentForServiceStub(operation, *this));
    // The certificate matters only to calls that must be secure; others leave the property unset.
    if (m_requiresSecureTransport)
        addSSLPropertiesForOptions(options, env);
}

void VUKWServiceStubCreation::addSSLPropertiesForOptions(VUKSoapOptions &options, VUKSoapEnvironment &) const
{
    const QString certificate = m_serviceContext.serverCertificatePath();
    // An empty path sets no property at all, rather than one naming an empty file. encodeName
    // turns the path into the bytes the file system expects.
    if (!certificate.isEmpty())
        options.setProperty(VUKSoapOptions::kServerCertificateProperty, QFile::encodeName(certificate).toStdString());
}

bool VUKWServiceStubCreation::addSecurityPropertiesForOptions(VUKSoapOptions &, VUKSoapEnvironment &) const
{
    return true;
}

// A missing or unreadable policy file leaves the client without a policy;
// the call goes on (and the engine's log says why).
std::optional<VUKSoapPolicy> VUKWServiceStubCreation::createPolicy(VUKSoapEnvironment &env) const
{
    const QString path = m_dataProvider.clientPolicyForServiceStub(*this);
    return VUKSoapPolicyReader::readFile(QFile::encodeName(path).toStdString(), env);
}

void VUKWServiceStubCreation::setPolicyForClient(VUKSoapServiceClient &client, VUKSoapEnvironment &env) const
{
    client.setPolicy(createPolicy(env));
}

bool VUKWServiceStubCreation::setHeadersForClient(VUKSoapServiceClient &, VUKSoapEnvironment &) const
{
    return true;
}

VUKSoapSecurityConfiguration VUKWServiceStubCreation::createRampartContext(VUKSoapEnvironment &) const
{
    VUKSoapSecurityConfiguration context;
    // The constant is 64 bits wide but the field takes an int; 86400, the seconds of one day (24 *
    // 60 * 60), fits, so the cast loses nothing.
    context.clockSkewSeconds = static_cast<int>(kSecurityClockSkewSeconds);
    return context;
}

bool VUKWServiceStubCreation::engageModulesForClient(VUKSoapServiceClient &client, VUKSoapEnvironment &env) const
{
    return client.engageModule(VUKSoapServiceClient::kAddressingModule, env);
}
