/*
 * Writes a new zip archive through minizip, one entry for each call to addFileToArchiveAtPath.
 * archiverForPath opens the archive, and close() finishes it by writing the central directory a
 * zip reader needs. A failure to add to an open archive returns false and is also told to the
 * delegate, if one is set.
 */
#include "VUKArchiver.h"

#include "VUKArchiverDelegate.h"
#include "VUKBundle.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <minizip/zip.h>

#include <cerrno>

namespace {

constexpr qint64 ChunkBytes = 4096;

zipFile zipHandle(void *file)
{
    return static_cast<zipFile>(file);
}

} // namespace

std::unique_ptr<VUKArchiver> VUKArchiver::archiverForPath(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // This mode starts a new archive, replacing a file already at the path.
    zipFile file = zipOpen64(name.constData(), APPEND_STATUS_CREATE);
    if (!file)
        return nullptr;
    return std::unique_ptr<VUKArchiver>(new VUKArchiver(file));
}

VUKArchiver::VUKArchiver(void *zipHandle) : m_zipFile(zipHandle)
{
}

// The result is dropped here, so a caller who must know that the archive is complete calls close()
// first.
VUKArchiver::~VUKArchiver()
{
    close();
}

bool VUKArchiver::close()
{
    if (!m_zipFile)
        return false;
    const int result = zipClose(zipHandle(m_zipFile), nullptr);
    // The handle is spent whatever zipClose returned; clearing it makes a second close() return
    // false instead of closing twice.
    m_zipFile = nullptr;
    return result == ZIP_OK;
}

void VUKArchiver::reportAddError(int error, const QString &name)
{
    if (!m_delegate)
        return;
    const QString format = VUKBundle::text(QStringLiteral("VUKArchiveCannotAddError"));
    m_delegate->archiverDidRaiseError(*this, error,
        format.contains(QLatin1String("%@")) ? QString(format).replace(QLatin1String("%@"), name) : format);
}

bool VUKArchiver::addFileToArchiveAtPath(const QString &path, const QString &name)
{
    if (!m_zipFile)
        return false;

    const QFileInfo source(path);
    QDateTime modified = source.lastModified();
    if (!modified.isValid())
        modified = QDateTime::currentDateTime();
    zip_fileinfo info{};
    info.tmz_date.tm_sec = uInt(modified.time().second());
    info.tmz_date.tm_min = uInt(modified.time().minute());
    info.tmz_date.tm_hour = uInt(modified.time().hour());
    info.tmz_date.tm_mday = uInt(modified.date().day());
    // minizip counts months from 0, so March is 2, but accepts the full year.
    info.tmz_date.tm_mon = uInt(modified.date().month() - 1);
    info.tmz_date.tm_year = uInt(modified.date().year());

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reportAddError(errno ? errno : ENOENT, name);
        return false;
    }
    const QByteArray entryName = name.toUtf8();
    // The last argument asks for zip64 sizes, needed from 0xFFFFFFFF bytes upwards.
    if (const int opened = zipOpenNewFileInZip64(zipHandle(m_zipFile), entryName.constData(), &info, nullptr, 0,
            nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, source.size() >= 0xFFFFFFFFLL ? 1 : 0);
        opened != ZIP_OK) {
        reportAddError(opened, name);
        return false;
    }
    qint64 written = 0;
    bool stop = false;
    while (!stop && !file.atEnd()) {
        const QByteArray chunk = file.read(ChunkBytes);
        // An empty read alone is not a failure; the file's error state decides.
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError) {
            reportAddError(EIO, name);
            zipCloseFileInZip(zipHandle(m_zipFile));
            return false;
        }
        if (const int result = zipWriteInFileInZip(zipHandle(m_zipFile), chunk.constData(), unsigned(chunk.size()));
            result != ZIP_OK) {
            reportAddError(result, name);
            zipCloseFileInZip(zipHandle(m_zipFile));
            return false;
        }
        // A running total: a 10000-byte file reports 4096, 8192 and 10000.
        written += chunk.size();
        if (m_delegate)
            m_delegate->archiverArchivingFileWithPath(*this, path, written, stop);
    }
    // Closing flushes the remaining compressed data, so it can fail after every write succeeded.
    if (const int closed = zipCloseFileInZip(zipHandle(m_zipFile)); closed != ZIP_OK) {
        reportAddError(closed, name);
        return false;
    }
    return true;
}
