/*
 * Creates the service client that a stub owns and reaches the options through it.
 */
#include "VUKSoapStub.h"

#include "VUKSoapEnvironment.h"
#include "VUKSoapServiceClient.h"

std::unique_ptr<VUKSoapStub> VUKSoapStub::create(
    VUKSoapEnvironment &env, VUKSoapEndpointReference endpoint, std::string clientHome)
{
    return env.make<VUKSoapStub>(std::move(endpoint), std::move(clientHome));
}

VUKSoapStub::VUKSoapStub(VUKSoapEndpointReference endpoint, std::string clientHome)
    : m_clientHome(std::move(clientHome)), m_serviceClient(std::make_unique<VUKSoapServiceClient>(std::move(endpoint)))
{
}

// Defined here because destroying the unique_ptr member needs the complete VUKSoapServiceClient,
// which the header only declares.
VUKSoapStub::~VUKSoapStub() = default;

VUKSoapOptions *VUKSoapStub::options() const
{
    return m_serviceClient->options();
}
