#pragma once

#include "VUKSoapLogEntry.h"
#include "VUKSoapSourceLocation.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// The engine log: entries with a level, the source file and line that wrote
// them, and a fixed English text. Entries at or above the log's level go to
// the log file (standard error when there is none). A capture hook, set by
// tests, sees every entry whatever the level. One log is shared by an
// environment and the thread environments made from it, so writes are locked.
//
// Nothing that the engine logs carries a password, a token or the bytes of a
// message: callers keep it that way.
class VUKSoapLog {
public:
    using CaptureHook = std::function<void(const VUKSoapLogEntry &)>;

    // An unopenable file falls back to standard error (with one warning there).
    explicit VUKSoapLog(VUKSoapLogLevel level, std::optional<std::string> filePath = std::nullopt);
    ~VUKSoapLog();
    VUKSoapLog(const VUKSoapLog &) = delete;
    VUKSoapLog &operator=(const VUKSoapLog &) = delete;

    VUKSoapLogLevel level() const;
    void setLevel(VUKSoapLogLevel level);
    const std::optional<std::string> &filePath() const { return m_filePath; }

    void setCaptureHook(CaptureHook hook);

    // True when an entry of this level would reach the file or a hook.
    bool isEnabled(VUKSoapLogLevel level) const;

    void write(VUKSoapLogLevel level, std::string_view message,
        VUKSoapSourceLocation where = VUKSoapSourceLocation::current());
    void critical(std::string_view message, VUKSoapSourceLocation where = VUKSoapSourceLocation::current());
    void error(std::string_view message, VUKSoapSourceLocation where = VUKSoapSourceLocation::current());
    void warning(std::string_view message, VUKSoapSourceLocation where = VUKSoapSourceLocation::current());
    void info(std::string_view message, VUKSoapSourceLocation where = VUKSoapSourceLocation::current());
    void debug(std::string_view message, VUKSoapSourceLocation where = VUKSoapSourceLocation::current());

    static std::string_view levelName(VUKSoapLogLevel level);

private:
    struct FileCloser {
        void operator()(std::FILE *file) const;
    };

    mutable std::mutex m_mutex;
    VUKSoapLogLevel m_level;
    std::optional<std::string> m_filePath;
    std::unique_ptr<std::FILE, FileCloser> m_file;
    CaptureHook m_hook;
};
