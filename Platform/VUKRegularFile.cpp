/*
 * Opens the path as a raw descriptor, checks the type with fstat on that descriptor, and only then
 * hands it to the QFile, which closes it from there on.
 */
#include "VUKRegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool refuse(int descriptor, QString *reason, const QString &why)
{
    // Negative when ::open itself failed: nothing to close then.
    if (descriptor >= 0)
        ::close(descriptor);
    if (reason)
        *reason = why;
    return false;
}

// Evaluated as an argument, so errno is read before the ::close in refuse() can change it.
QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

bool VUKRegularFile::open(QFile &file, QString *reason)
{
    // QFile refuses to open while it is already open.
    file.close();
    // Without blocking: a named pipe opens at once and is then refused.
    const int descriptor = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return refuse(descriptor, reason, systemReason());
    struct stat status { };
    if (::fstat(descriptor, &status) != 0)
        return refuse(descriptor, reason, systemReason());
    if (!S_ISREG(status.st_mode))
        return refuse(descriptor, reason, QStringLiteral("It is not a regular file."));
    // Only the opening needed O_NONBLOCK; the other status flags are kept.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return refuse(descriptor, reason, systemReason());
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return refuse(descriptor, reason, file.errorString());
    return true;
}
