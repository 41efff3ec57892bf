/*
 * Creates a service stub and fills its description from a VUKAdbServiceDescriptor. create settles
 * the address, makes the stub, lets populate register the operations and then gives the stub to
 * the caller. populate takes the message descriptions of the anonymous out-in operation and
 * attaches the same objects to each named operation, so a change to one of them shows in all.
 */
#include "VUKAdbStubFactory.h"

#include "VUKAdbServiceDescriptor.h"
#include "VUKSoapEnvironment.h"
#include "VUKSoapServiceClient.h"
#include "VUKSoapStub.h"

#include <array>
#include <memory>
#include <new>

namespace {

using Description = VUKSoapServiceDescription;

// Slot i of the messages array in populate belongs to label i here; both loops there rely on that.
constexpr std::array<std::string_view, 4> kMessageLabels
    = {Description::kOutMessage, Description::kInMessage, Description::kOutFaultMessage, Description::kInFaultMessage};

} // namespace

VUKSoapStub *VUKAdbStubFactory::create(
    VUKSoapEnvironment *env, const char *clientHome, const char *endpointUri, const VUKAdbServiceDescriptor &service)
{
    // Without an environment there is nowhere to record an error, so null is the only sign.
    if (!env)
        return nullptr;
    if (!clientHome) {
        env->fail(VUKSoapErrorCode::InvalidNullParameter);
        return nullptr;
    }
    // Clears the status of earlier calls, so that a failure found afterwards belongs to this one.
    env->setStatus(VUKSoapStatus::Success);
    try {
        const char *address = endpointUri ? endpointUri : service.defaultEndpoint;
        std::unique_ptr<VUKSoapStub> stub = VUKSoapStub::create(*env, VUKSoapEndpointReference(address), clientHome);
        if (!stub)
            return nullptr;
        populate(stub.get(), env, service);
        // Until this release the unique_ptr owns the stub, so an allocation failure inside
        // populate destroys it before the handler below records the error.
        return stub.release();
    } catch (const std::bad_alloc &) {
        env->fail(VUKSoapErrorCode::NoMemory);
        return nullptr;
    }
}

VUKSoapStatus VUKAdbStubFactory::populate(
    VUKSoapStub *stub, VUKSoapEnvironment *env, const VUKAdbServiceDescriptor &service)
{
    if (!stub || !env) {
        if (env)
            env->fail(VUKSoapErrorCode::InvalidNullParameter);
        return VUKSoapStatus::Failure;
    }
    Description &description = stub->serviceClient()->service();
    // Slots stay null when the anonymous operation or one of its messages is absent; the
    // operations are then added without those messages.
    std::array<std::shared_ptr<VUKSoapMessageDescription>, kMessageLabels.size()> messages;
    if (const VUKSoapOperationDescription *anonymous
        = description.operationWithName(Description::kAnonymousOutInOperation)) {
        for (std::size_t i = 0; i < kMessageLabels.size(); ++i)
            messages[i] = anonymous->message(kMessageLabels[i]);
    }
    description.setName(VUKSoapQName({}, std::string(service.name)));

    // A service without operations keeps this value and succeeds.
    VUKSoapStatus status = VUKSoapStatus::Success;
    for (const std::string_view name : service.operationNames) {
        auto operation = std::make_unique<VUKSoapOperationDescription>(
            VUKSoapQName(std::string(service.namespaceUri), std::string(name)));
        operation->setMessageExchangePattern(std::string(Description::kOutInPattern));
        for (std::size_t i = 0; i < kMessageLabels.size(); ++i) {
            if (messages[i])
                operation->addMessage(std::string(kMessageLabels[i]), messages[i]);
        }
        status = description.addOperation(std::move(operation)) ? VUKSoapStatus::Success : VUKSoapStatus::Failure;
    }
    return status;
}
