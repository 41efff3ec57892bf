#include "VUKWServiceContext.h"

#include "AXUtilEnv.h"
#include "VUKBundle.h"
#include "VUKWServiceContextImpl.h"

std::unique_ptr<VUKWServiceContext> VUKWServiceContext::serviceContext()
{
    return serviceContextWithFrameworkPath(VUKBundle::mainBundle().resourcePath());
}

std::unique_ptr<VUKWServiceContext> VUKWServiceContext::serviceContextWithFrameworkPath(const QString &frameworkPath)
{
    // The engine's log stays at its critical level and writes no file: it
    // never holds anything a user needs, and nothing secret reaches it.
    std::unique_ptr<AXUtilEnv> env = AXUtilEnv::envWithLogLevel(VUKSoapLogLevel::Critical);
    if (frameworkPath.isNull())
        return nullptr;
    return VUKWServiceContextImpl::create(
        std::move(env), frameworkPath + QStringLiteral("/Versions/Current/axis2"), frameworkPath);
}
