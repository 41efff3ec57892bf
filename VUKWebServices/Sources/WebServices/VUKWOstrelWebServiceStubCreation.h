#pragma once

#include "VUKWServiceStubCreation.h"

#include <memory>

class VUKWCredential;

// The stub creation of the keying service: as the base, and the call's
// credential (the facade's at the moment the call starts) as the user name
// and password of the options' security configuration and of the security
// context, with the "rampart" module engaged after "addressing", so that the
// keying policy's username token goes with every request. Without a
// credential the stub is made all the same, with no user and no password.
class VUKWOstrelWebServiceStubCreation : public VUKWServiceStubCreation {
public:
    VUKWOstrelWebServiceStubCreation(const VUKWServiceContext &serviceContext,
        std::shared_ptr<const VUKWCredential> credential, const VUKWServiceStubCreationDataProvider &dataProvider);
    ~VUKWOstrelWebServiceStubCreation() override;

    const std::shared_ptr<const VUKWCredential> &credential() const { return m_credential; }

protected:
    bool addSecurityPropertiesForOptions(VUKSoapOptions &options, VUKSoapEnvironment &env) const override;
    VUKSoapSecurityConfiguration createRampartContext(VUKSoapEnvironment &env) const override;
    bool engageModulesForClient(VUKSoapServiceClient &client, VUKSoapEnvironment &env) const override;

private:
    // The user name and password of the credential, as UTF-8; none without
    // one.
    void setCredentials(VUKSoapSecurityConfiguration &configuration) const;

    std::shared_ptr<const VUKWCredential> m_credential;
};
