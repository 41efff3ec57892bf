#pragma once

#include "VUKWServiceContext.h"

// The service context of every call: an environment of its own, the engine
// home and the resource folder given at creation.
class VUKWServiceContextImpl : public VUKWServiceContext {
public:
    // Null when the environment is missing or either path is null.
    static std::unique_ptr<VUKWServiceContextImpl> create(
        std::unique_ptr<AXUtilEnv> env, const QString &axisHomePath, const QString &resourcesPath);

    ~VUKWServiceContextImpl() override;

    AXUtilEnv &env() const override { return *m_env; }
    const QString &axisHomePath() const override { return m_axisHomePath; }
    const QString &bundleResourcesPath() const { return m_bundleResourcesPath; }
    QString ostrelPolicyPath() const override;
    QString ostrelStatsPolicyPath() const override;
    QString serverCertificatePath() const override { return {}; }

    // Made by `create` only.
    class ConstructionKey {
        friend class VUKWServiceContextImpl;
        ConstructionKey() = default;
    };
    VUKWServiceContextImpl(
        ConstructionKey, std::unique_ptr<AXUtilEnv> env, QString axisHomePath, QString bundleResourcesPath);

private:
    std::unique_ptr<AXUtilEnv> m_env;
    QString m_axisHomePath;
    QString m_bundleResourcesPath;
};
