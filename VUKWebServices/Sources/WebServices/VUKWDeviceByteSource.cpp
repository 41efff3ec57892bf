/*
 * Serves a device's bytes by offset, within the size fixed at construction. Each read clips the
 * request to that size, seeks, and loops until it has every byte it wanted. A problem met on the
 * way goes through fail(), and a result of 0 can mean the end or a failure, so failure() tells
 * them apart.
 */
#include "VUKWDeviceByteSource.h"

#include <QFileDevice>
#include <QIODevice>

#include <sys/stat.h>

#include <algorithm>

// fileState() uses m_device, so that member must stay declared before m_state.
VUKWDeviceByteSource::VUKWDeviceByteSource(QIODevice &device)
    : m_device(device),
      m_size(device.isReadable() ? static_cast<std::size_t>(std::max<qint64>(device.size(), 0)) : 0),
      m_state(fileState())
{
}

std::optional<VUKWDeviceByteSource::FileState> VUKWDeviceByteSource::fileState() const
{
    const auto *file = qobject_cast<const QFileDevice *>(&m_device);
    struct stat status { };
    if (!file || file->handle() < 0 || fstat(file->handle(), &status) != 0)
        return std::nullopt;
    constexpr std::int64_t kNano = 1'000'000'000;
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
    return FileState{status.st_size, status.st_mtim.tv_sec * kNano + status.st_mtim.tv_nsec,
        status.st_ctim.tv_sec * kNano + status.st_ctim.tv_nsec};
}

std::size_t VUKWDeviceByteSource::fail(std::string reason)
{
    // The first reason is kept; later failures do not overwrite it.
    if (m_failure.empty())
        m_failure = std::move(reason);
    return 0;
}

std::size_t VUKWDeviceByteSource::read(std::size_t offset, char *destination, std::size_t capacity)
{
    if (offset >= m_size)
        return 0;
    // With size 10, offset 8 and capacity 4, only 2 bytes are wanted.
    const qint64 wanted = static_cast<qint64>(std::min(capacity, m_size - offset));
    if (!m_device.seek(static_cast<qint64>(offset)))
        return fail("The data to send could not be read: " + m_device.errorString().toStdString());
    qint64 got = 0;
    while (got < wanted) {
        const qint64 count = m_device.read(destination + got, wanted - got);
        if (count < 0)
            return fail("The data to send could not be read: " + m_device.errorString().toStdString());
        // Without this exit a device with no more bytes would keep the loop running forever.
        if (count == 0)
            return fail("The data to send became shorter while it was sent.");
        got += count;
    }
    // The last bytes: the whole was read from one unchanged file.
    if (offset + static_cast<std::size_t>(got) == m_size
        && (static_cast<std::size_t>(std::max<qint64>(m_device.size(), 0)) != m_size || fileState() != m_state))
        return fail("The data to send changed while it was sent.");
    return static_cast<std::size_t>(got);
}
