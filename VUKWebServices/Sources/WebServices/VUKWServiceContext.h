#pragma once

#include <QString>

#include <memory>

class AXUtilEnv;

// Where one SOAP call of a facade starts: a fresh engine environment with the
// library's transport installed, the engine's home folder and the library's
// resource folder, which holds the two services' WS-Policy files. Every call
// makes its own context and drops it at its end; nothing in it is shared
// between calls.
class VUKWServiceContext {
public:
    // A context for the library's resource folder (the bundle's resource
    // folder); null when no engine environment can be made.
    static std::unique_ptr<VUKWServiceContext> serviceContext();
    // A context for the library bundle at `frameworkPath`: the engine home is
    // "<path>/Versions/Current/axis2" and the resource folder the path
    // itself. Null for a null path or when no environment can be made.
    static std::unique_ptr<VUKWServiceContext> serviceContextWithFrameworkPath(const QString &frameworkPath);

    virtual ~VUKWServiceContext() = default;

    // The call's engine environment.
    virtual AXUtilEnv &env() const = 0;
    // The engine's client home folder (the engine reads nothing from it, but a
    // stub needs one).
    virtual const QString &axisHomePath() const = 0;
    // The WS-Policy file of the keying service ("ostrel_policy.xml").
    virtual QString ostrelPolicyPath() const = 0;
    // The WS-Policy file of the statistics service ("ostrelstats_policy.xml").
    virtual QString ostrelStatsPolicyPath() const = 0;
    // A server certificate to pin; none: the transport verifies against the
    // system's certificate store.
    virtual QString serverCertificatePath() const = 0;
};
