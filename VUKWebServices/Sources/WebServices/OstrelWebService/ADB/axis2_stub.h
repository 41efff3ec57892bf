#pragma once

// What every generated service stub shares: releasing a stub that a
// generated axis2_stub_create_<Service> made.
class VUKSoapEnvironment;
class VUKSoapStub;

extern "C" {

// Frees the stub, its service client, options and description. Waits for
// the non-blocking operations still running on it first.
void axis2_stub_free(VUKSoapStub *stub, VUKSoapEnvironment *env);

} // extern "C"
