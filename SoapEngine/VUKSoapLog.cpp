/*
 * Writes log entries to a file or standard error and passes them to an optional capture hook. The
 * level methods all go through write, which filters, formats and delivers an entry under one
 * mutex, so lines from several threads do not mix. The same mutex guards the level and the hook,
 * which may change while other threads log.
 */
#include "VUKSoapLog.h"

#include <chrono>
#include <ctime>

namespace {

std::string_view baseName(std::string_view path)
{
    // A path without a slash is returned whole; the view points into the caller's string.
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// "2024-05-01 10:20:30" in UTC, independent of the process locale.
std::string utcTimestamp()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    // gmtime_r fills the caller's struct instead of a shared static one, so threads do not
    // overwrite each other. Years count from 1900 and months from 0: 124 and 4 print as 2024-05.
    gmtime_r(&now, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1,
        parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

} // namespace

void VUKSoapLog::FileCloser::operator()(std::FILE *file) const
{
    std::fclose(file);
}

VUKSoapLog::VUKSoapLog(VUKSoapLogLevel level, std::optional<std::string> filePath)
    : m_level(level), m_filePath(std::move(filePath))
{
    if (m_filePath) {
        m_file.reset(std::fopen(m_filePath->c_str(), "a"));
        // A failed open is not fatal: m_file stays null, which write takes as standard error.
        if (!m_file)
            std::fprintf(stderr, "[%s] [warning] the engine log file cannot be opened; logging to standard error\n",
                utcTimestamp().c_str());
    }
}

VUKSoapLog::~VUKSoapLog() = default;

VUKSoapLogLevel VUKSoapLog::level() const
{
    std::lock_guard lock(m_mutex);
    return m_level;
}

void VUKSoapLog::setLevel(VUKSoapLogLevel level)
{
    std::lock_guard lock(m_mutex);
    m_level = level;
}

void VUKSoapLog::setCaptureHook(CaptureHook hook)
{
    std::lock_guard lock(m_mutex);
    m_hook = std::move(hook);
}

bool VUKSoapLog::isEnabled(VUKSoapLogLevel level) const
{
    std::lock_guard lock(m_mutex);
    // Smaller levels are more severe. A hook enables every level, since it also receives entries
    // the log itself leaves out.
    return m_hook || level <= m_level;
}

void VUKSoapLog::write(VUKSoapLogLevel level, std::string_view message, VUKSoapSourceLocation where)
{
    std::lock_guard lock(m_mutex);
    const bool toFile = level <= m_level;
    if (!toFile && !m_hook)
        return;
    // The entry owns copies of its strings, so a hook may copy it and keep it after the caller's
    // message is gone.
    VUKSoapLogEntry entry{level, std::string(baseName(where.file)), where.line, std::string(message)};
    if (toFile) {
        std::FILE *out = m_file ? m_file.get() : stderr;
        // %s needs a terminated string, which data() gives here because levelName returns whole
        // literals.
        std::fprintf(out, "[%s] [%s] %s(%d) %s\n", utcTimestamp().c_str(), levelName(level).data(), entry.file.c_str(),
            entry.line, entry.message.c_str());
        // Flushing each line keeps it from being lost in the buffer if the process then crashes.
        std::fflush(out);
    }
    // The hook runs with the mutex held, so a slow one holds up other threads that log.
    if (m_hook)
        m_hook(entry);
}

void VUKSoapLog::critical(std::string_view message, VUKSoapSourceLocation where)
{
    write(VUKSoapLogLevel::Critical, message, where);
}

void VUKSoapLog::error(std::string_view message, VUKSoapSourceLocation where)
{
    write(VUKSoapLogLevel::Error, message, where);
}

void VUKSoapLog::warning(std::string_view message, VUKSoapSourceLocation where)
{
    write(VUKSoapLogLevel::Warning, message, where);
}

void VUKSoapLog::info(std::string_view message, VUKSoapSourceLocation where)
{
    write(VUKSoapLogLevel::Info, message, where);
}

void VUKSoapLog::debug(std::string_view message, VUKSoapSourceLocation where)
{
    write(VUKSoapLogLevel::Debug, message, where);
}

std::string_view VUKSoapLog::levelName(VUKSoapLogLevel level)
{
    switch (level) {
    case VUKSoapLogLevel::Critical: return "critical";
    case VUKSoapLogLevel::Error: return "error";
    case VUKSoapLogLevel::Warning: return "warning";
    case VUKSoapLogLevel::Info: return "info";
    case VUKSoapLogLevel::Debug: return "debug";
    case VUKSoapLogLevel::User: return "user";
    case VUKSoapLogLevel::Trace: return "trace";
    }
    // Reached only by a value outside the enumerators above.
    return "unknown";
}
