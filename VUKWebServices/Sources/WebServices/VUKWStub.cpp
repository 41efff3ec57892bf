/*
 * Frees a stub, passing no environment because a deleter receives only the pointer.
 */
#include "VUKWStub.h"

#include "axis2_stub.h"

void VUKWStubDeleter::operator()(VUKSoapStub *stub) const
{
    axis2_stub_free(stub, nullptr);
}
