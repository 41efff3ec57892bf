#pragma once

#include <QMutex>
#include <QString>

#include <cstdint>

class VUKFLogEntry;

// A small file logger. Its level comes from the environment variable
// "VUKLogLevelKey" (kVUKFLogLevelKey; a decimal integer, 0 when unset) and its
// file from "VUKLogFileKey" (kVUKFLogFileKey; "/dev/stderr" when unset). Level
// 1 lets types 0 to 2 through, level 2 types 0 to 3, any other level every
// type. Each entry is appended to the file, which is opened for that entry
// alone; entries from several threads never interleave. What cannot be
// written is reported on standard error.
//
// Nothing in the application makes a logger, and no caller writes a password
// or an access token through one.
class VUKFLogger {
public:
    // Always null: no part of the application installs a shared logger.
    static VUKFLogger *sharedLogger();

    // Reads the two variables, creates the log file empty when nothing is at
    // its path and writes the header "Logging started...".
    VUKFLogger();
    ~VUKFLogger();
    VUKFLogger(const VUKFLogger &) = delete;
    VUKFLogger &operator=(const VUKFLogger &) = delete;

    std::int64_t level() const { return m_level; }
    QString file() const;
    void setFile(const QString &file);

    // Writes the entry when the level lets it through.
    void logEntry(const VUKFLogEntry &entry);
    // Writes the entry whatever the level.
    void writeLogEntry(const VUKFLogEntry &entry);
    void writeHeader();
    void writeFooter();
    // Writes the footer "Logging finished." and stops being the shared
    // logger; the owner then destroys it.
    void invalidate();

private:
    // Whether the level lets an entry of this type through.
    bool passes(std::int64_t type) const;

    const std::int64_t m_level;
    QString m_file;
    mutable QMutex m_fileMutex; // guards m_file
    QMutex m_writeMutex; // one entry written at a time
};
