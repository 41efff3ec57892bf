#pragma once

#include "VUKSoapErrorCode.h"

class VUKSoapEnvironment;
class VUKSoapStub;
struct VUKAdbServiceDescriptor;

// Makes the stub of a service and fills its description, for the generated
// axis2_stub_create_<Service> and axis2_stub_populate_services_for_<Service>.
class VUKAdbStubFactory {
public:
    // A new stub bound to `endpointUri` (the service's built-in endpoint when
    // null; an empty address stays empty), owned by the caller and freed with
    // axis2_stub_free. Null without a client home (error 2) or when the stub
    // cannot be made (error 1).
    static VUKSoapStub *create(VUKSoapEnvironment *env, const char *clientHome, const char *endpointUri,
        const VUKAdbServiceDescriptor &service);
    // Names the stub's service and adds its operations, each in the service's
    // namespace with the out-in pattern and the four messages of the
    // anonymous operation, shared. Answers the status of the last addition.
    static VUKSoapStatus populate(VUKSoapStub *stub, VUKSoapEnvironment *env, const VUKAdbServiceDescriptor &service);
};
