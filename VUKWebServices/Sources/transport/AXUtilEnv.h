#pragma once

#include "VUKSoapLogEntry.h"

#include <memory>
#include <optional>
#include <string>

class VUKSoapEnvironment;

// One engine environment for one SOAP call, with the library's HTTP
// transport installed: every exchange made with it, or with a thread
// environment made from it, goes through the library's libcurl transport.
// The wrapper owns its environment and frees it when it goes, so the call
// that made it must free every stub and message made from it first (the
// call path does so by the order of its locals).
class AXUtilEnv {
public:
    // A new environment whose log writes entries at `logLevel` or above to
    // `logPath` (standard error when none); null when the engine cannot make
    // one.
    static std::unique_ptr<AXUtilEnv> envWithLogLevel(
        VUKSoapLogLevel logLevel, std::optional<std::string> logPath = std::nullopt);

    ~AXUtilEnv();
    AXUtilEnv(const AXUtilEnv &) = delete;
    AXUtilEnv &operator=(const AXUtilEnv &) = delete;

    VUKSoapEnvironment &axisEnv() const { return *m_env; }
    VUKSoapLogLevel logLevel() const { return m_logLevel; }
    const std::optional<std::string> &logPath() const { return m_logPath; }

    // Made by `envWithLogLevel` only.
    class ConstructionKey {
        friend class AXUtilEnv;
        ConstructionKey() = default;
    };
    AXUtilEnv(ConstructionKey, std::unique_ptr<VUKSoapEnvironment> env, VUKSoapLogLevel logLevel,
        std::optional<std::string> logPath);

private:
    std::unique_ptr<VUKSoapEnvironment> m_env;
    VUKSoapLogLevel m_logLevel;
    std::optional<std::string> m_logPath;
};
