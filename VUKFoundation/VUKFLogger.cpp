/*
 * Entries go from logEntry through the level check to writeLogEntry, which opens, appends to and
 * closes the file under the write lock. The header and footer take the same route. The path is
 * read again for each entry, so setFile takes effect with the next one. The write lock is taken
 * before the path's lock, never after it.
 */
#include "VUKFLogger.h"

#include "VUKFConstants.h"
#include "VUKFLogEntry.h"
#include "VUKStringExtensions.h"

#include <QFile>
#include <QMutexLocker>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The process-wide logger that sharedLogger() answers. Nothing sets it.
std::atomic<VUKFLogger *> gLogger{nullptr};

std::int64_t levelFromEnvironment()
{
    // Like an integer value of the text: its leading integer, 0 without one.
    std::int64_t level = 0;
    VUKStringExtensions::tryParseInteger(qEnvironmentVariable(kVUKFLogLevelKey.toLatin1().constData()), level);
    return level;
}

QString fileFromEnvironment()
{
    const QString file = qEnvironmentVariable(kVUKFLogFileKey.toLatin1().constData());
    return file.isEmpty() ? QStringLiteral("/dev/stderr") : file;
}

} // namespace

VUKFLogger *VUKFLogger::sharedLogger()
{
    return gLogger.load();
}

VUKFLogger::VUKFLogger() : m_level(levelFromEnvironment()), m_file(fileFromEnvironment())
{
    // WriteOnly would empty an existing log, so this runs only when nothing is there.
    if (!QFile::exists(m_file)) {
        QFile created(m_file);
        if (created.open(QIODevice::WriteOnly))
            created.close();
    }
    writeHeader();
}

VUKFLogger::~VUKFLogger()
{
    // A failed exchange overwrites its first argument, so it gets a copy of this; another logger's
    // pointer stays in place.
    VUKFLogger *self = this;
    gLogger.compare_exchange_strong(self, nullptr);
}

QString VUKFLogger::file() const
{
    const QMutexLocker locker(&m_fileMutex);
    return m_file;
}

void VUKFLogger::setFile(const QString &file)
{
    const QMutexLocker locker(&m_fileMutex);
    m_file = file;
}

bool VUKFLogger::passes(std::int64_t type) const
{
    // A type 3 entry is dropped at level 1 and written at level 2; negative types pass only at the
    // other levels.
    switch (m_level) {
    case 1: return type >= 0 && type <= 2;
    case 2: return type >= 0 && type <= 3;
    default: return true;
    }
}

void VUKFLogger::logEntry(const VUKFLogEntry &entry)
{
    if (passes(entry.type()))
        writeLogEntry(entry);
}

void VUKFLogger::writeLogEntry(const VUKFLogEntry &entry)
{
    const QMutexLocker locker(&m_writeMutex);
    const QByteArray path = QFile::encodeName(file());
    // Appending through the descriptor works for pipes and terminals too
    // ("/dev/stderr"), where a seek to the end would fail.
    const int descriptor = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    QFile stream;
    // On success the stream owns the descriptor and closes it; on failure it is still ours to
    // close.
    if (descriptor < 0 || !stream.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        if (descriptor >= 0)
            ::close(descriptor);
        std::fprintf(stderr, "VUK: Cannot create stream for log file %s\n", path.constData());
        return;
    }
    // The flush pushes buffered bytes out here, so a failed write is reported rather than lost in
    // close().
    if (!entry.writeToStream(stream) || !stream.flush())
        std::fprintf(stderr, "VUK: Cannot write to stream %p\n", static_cast<void *>(&stream));
    stream.close();
}

void VUKFLogger::writeHeader()
{
    logEntry(VUKFLogEntry(QStringLiteral("Logging started...")));
}

void VUKFLogger::writeFooter()
{
    logEntry(VUKFLogEntry(QStringLiteral("Logging finished.")));
}

void VUKFLogger::invalidate()
{
    // The footer comes before the lock: writeLogEntry takes the same non-recursive mutex and would
    // deadlock.
    writeFooter();
    const QMutexLocker locker(&m_writeMutex);
    VUKFLogger *self = this;
    gLogger.compare_exchange_strong(self, nullptr);
}
