/*
 * Puts one credential, held since construction, into the two security configurations a keying stub
 * is made with: the options property and the security context. Both are filled by setCredentials,
 * so they carry the same user name and password. Nothing here changes the object, so the
 * credential stays the same for its lifetime.
 */
#include "VUKWOstrelWebServiceStubCreation.h"

#include "VUKSoapOptions.h"
#include "VUKSoapServiceClient.h"
#include "VUKWCredential.h"

VUKWOstrelWebServiceStubCreation::VUKWOstrelWebServiceStubCreation(const VUKWServiceContext &serviceContext,
    std::shared_ptr<const VUKWCredential> credential, const VUKWServiceStubCreationDataProvider &dataProvider)
    : VUKWServiceStubCreation(serviceContext, dataProvider), m_credential(std::move(credential))
{
}

VUKWOstrelWebServiceStubCreation::~VUKWOstrelWebServiceStubCreation() = default;

void VUKWOstrelWebServiceStubCreation::setCredentials(VUKSoapSecurityConfiguration &configuration) const
{
    // Without a credential the configuration keeps the values it arrived with.
    if (!m_credential)
        return;
    configuration.user = m_credential->user().toStdString();
    configuration.password = m_credential->password().toStdString();
}

bool VUKWOstrelWebServiceStubCreation::addSecurityPropertiesForOptions(
    VUKSoapOptions &options, VUKSoapEnvironment &) const
{
    VUKSoapSecurityConfiguration configuration;
    setCredentials(configuration);
    options.setProperty(VUKSoapOptions::kSecurityClientConfigurationProperty, std::move(configuration));
    return true;
}

VUKSoapSecurityConfiguration VUKWOstrelWebServiceStubCreation::createRampartContext(VUKSoapEnvironment &env) const
{
    // The base fills the context first; the credential then replaces its user and password.
    VUKSoapSecurityConfiguration context = VUKWServiceStubCreation::createRampartContext(env);
    setCredentials(context);
    return context;
}

bool VUKWOstrelWebServiceStubCreation::engageModulesForClient(
    VUKSoapServiceClient &client, VUKSoapEnvironment &env) const
{
    // The order counts: if the base fails to engage its modules, the security module is not tried.
    return VUKWServiceStubCreation::engageModulesForClient(client, env)
        && client.engageModule(VUKSoapServiceClient::kSecurityModule, env);
}
