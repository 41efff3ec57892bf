/*
 * Holds one call's engine environment and derives the two policy file paths from the resource
 * folder by appending fixed names, without checking that the files exist.
 */
#include "VUKWServiceContextImpl.h"

#include "AXUtilEnv.h"

std::unique_ptr<VUKWServiceContextImpl> VUKWServiceContextImpl::create(
    std::unique_ptr<AXUtilEnv> env, const QString &axisHomePath, const QString &resourcesPath)
{
    // Only null paths are refused; an empty one passes. On refusal the environment, owned by this
    // function, is freed.
    if (!env || axisHomePath.isNull() || resourcesPath.isNull())
        return nullptr;
    return std::make_unique<VUKWServiceContextImpl>(ConstructionKey(), std::move(env), axisHomePath, resourcesPath);
}

VUKWServiceContextImpl::VUKWServiceContextImpl(
    ConstructionKey, std::unique_ptr<AXUtilEnv> env, QString axisHomePath, QString bundleResourcesPath)
    : m_env(std::move(env)),
      m_axisHomePath(std::move(axisHomePath)),
      m_bundleResourcesPath(std::move(bundleResourcesPath))
{
}

// Defined here because the header only declares AXUtilEnv, and unique_ptr needs the complete type
// to delete it.
VUKWServiceContextImpl::~VUKWServiceContextImpl() = default;

QString VUKWServiceContextImpl::ostrelPolicyPath() const
{
    return m_bundleResourcesPath + QStringLiteral("/ostrel_policy.xml");
}

QString VUKWServiceContextImpl::ostrelStatsPolicyPath() const
{
    return m_bundleResourcesPath + QStringLiteral("/ostrelstats_policy.xml");
}
