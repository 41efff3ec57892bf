/*
 * Takes ownership of the stub and deletes it on return.
 */
#include "axis2_stub.h"

#include "VUKSoapStub.h"

#include <memory>

extern "C" {

void axis2_stub_free(VUKSoapStub *stub, VUKSoapEnvironment *)
{
    const std::unique_ptr<VUKSoapStub> owned(stub);
}

} // extern "C"
