/*
 * Creates an engine environment, installs the transport operations and wraps both with the log
 * settings.
 */
#include "AXUtilEnv.h"

#include "VUKSoapEnvironment.h"
#include "VUKWAXIS2HTTPTransportHooks.h"

std::unique_ptr<AXUtilEnv> AXUtilEnv::envWithLogLevel(VUKSoapLogLevel logLevel, std::optional<std::string> logPath)
{
    std::unique_ptr<VUKSoapEnvironment> env = VUKSoapEnvironment::create(logLevel, logPath);
    if (!env)
        return nullptr;
    // Installed before the wrapper exists, so no caller gets an environment without them.
    env->setTransportOperations(&kVUKWAXIS2HTTPTransportOperations);
    return std::make_unique<AXUtilEnv>(ConstructionKey(), std::move(env), logLevel, std::move(logPath));
}

AXUtilEnv::AXUtilEnv(ConstructionKey, std::unique_ptr<VUKSoapEnvironment> env, VUKSoapLogLevel logLevel,
    std::optional<std::string> logPath)
    : m_env(std::move(env)), m_logLevel(logLevel), m_logPath(std::move(logPath))
{
}

// Defined here because unique_ptr needs the complete VUKSoapEnvironment to delete it.
AXUtilEnv::~AXUtilEnv() = default;
