#pragma once

#include <functional>
#include <memory>
#include <string_view>

class VUKSoapEnvironment;
class VUKSoapStub;
class VUKWServiceContext;
class VUKWServiceStubCreation;

// The one path every SOAP call of both facades takes, on its caller's thread
// from start to end: a fresh service context (a new engine environment with
// the library's transport), a thread environment made from it, the facade's
// stub creation and a stub set up for the operation; then the operation's
// exchange (write the request, send it, read the response); then everything
// is freed again, stub first, context last, also when the exchange throws.
// No engine object outlives the call or is shared with another call, so
// calls may run on several threads at once.
class VUKWServiceCall {
public:
    // Makes the stub creation of one call from its context (keying: with the
    // credential of the moment; statistics: without one).
    using StubCreationFactory = std::function<std::unique_ptr<VUKWServiceStubCreation>(const VUKWServiceContext &)>;
    // Writes the request, sends it through the stub and reads the response;
    // what it reads it keeps itself.
    using Exchange = std::function<void(VUKSoapStub &stub, VUKSoapEnvironment &env)>;

    // True when the exchange ran to its end. False when nothing could be
    // sent: no environment, no stub (the provider made none or the endpoint
    // was refused), or an exception from the standard library's family
    // (which the call ends quietly; any other exception reaches the caller
    // after the clean-up).
    static bool performServiceOperationSynchronously(
        std::string_view operation, const StubCreationFactory &makeStubCreation, const Exchange &exchange);
};
