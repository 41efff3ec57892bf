#include "VUKWServiceCall.h"

#include "AXUtilEnv.h"
#include "VUKSoapEnvironment.h"
#include "VUKSoapStub.h"
#include "VUKWServiceContext.h"
#include "VUKWServiceStubCreation.h"

#include <exception>

bool VUKWServiceCall::performServiceOperationSynchronously(
    std::string_view operation, const StubCreationFactory &makeStubCreation, const Exchange &exchange)
{
    try {
        // Declared in the order they are made, so that they are freed in the
        // reverse order: each outlives everything made from it.
        const std::unique_ptr<VUKWServiceContext> context = VUKWServiceContext::serviceContext();
        if (!context)
            return false;
        const std::unique_ptr<VUKSoapEnvironment> threadEnv = context->env().axisEnv().createThreadEnvironment();
        if (!threadEnv)
            return false;
        const std::unique_ptr<VUKWServiceStubCreation> stubCreation = makeStubCreation(*context);
        if (!stubCreation)
            return false;
        const VUKWStub stub = stubCreation->createStub(*threadEnv, operation);
        if (!stub)
            return false;
        exchange(*stub, *threadEnv);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}
