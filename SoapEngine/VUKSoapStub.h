#pragma once

#include "VUKSoapEndpointReference.h"

#include <memory>
#include <string>

class VUKSoapEnvironment;
class VUKSoapOptions;
class VUKSoapServiceClient;

// A client-side stub of one service: a service client pointed at the
// service's endpoint, with the engine's client home (the repository folder
// named by the caller; the engine reads nothing from it). Generated code fills
// the service description and runs operations through the service client.
class VUKSoapStub {
public:
    // Null, with error 1 in `env`, when it cannot be made.
    static std::unique_ptr<VUKSoapStub> create(
        VUKSoapEnvironment &env, VUKSoapEndpointReference endpoint, std::string clientHome);

    VUKSoapStub(VUKSoapEndpointReference endpoint, std::string clientHome);
    ~VUKSoapStub();
    VUKSoapStub(const VUKSoapStub &) = delete;
    VUKSoapStub &operator=(const VUKSoapStub &) = delete;

    VUKSoapServiceClient *serviceClient() const { return m_serviceClient.get(); }
    // The service client's options (null when it has none).
    VUKSoapOptions *options() const;
    const std::string &clientHome() const { return m_clientHome; }

private:
    std::string m_clientHome;
    std::unique_ptr<VUKSoapServiceClient> m_serviceClient;
};
