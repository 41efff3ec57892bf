#pragma once

#include <memory>

class VUKSoapStub;

// Frees a generated service stub with axis2_stub_free.
struct VUKWStubDeleter {
    void operator()(VUKSoapStub *stub) const;
};

// A stub of one SOAP call, owned by that call.
using VUKWStub = std::unique_ptr<VUKSoapStub, VUKWStubDeleter>;
