#include "VUKUnarchiver.h"

#include "VUKBundle.h"
#include "VUKSafeSave.h"
#include "VUKUnarchiverDelegate.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <minizip/unzip.h>
#include <zlib.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <vector>

namespace {

constexpr int ChunkBytes = 4096;

unzFile handle(void *file)
{
    return static_cast<unzFile>(file);
}

QString cannotOpenText()
{
    return VUKBundle::mainBundle().localizedString(
        QStringLiteral("VUKArchiveCannotOpenFileError"), QString(), VUKBundle::MissingKey::Key);
}

// A symbolic link stored by a Unix zip tool: the host byte of "version made
// by" is 3 and the upper half of the external attributes holds the mode.
bool isSymbolicLink(const unz_file_info64 &info)
{
    return (info.version >> 8) == 3 && S_ISLNK(static_cast<mode_t>(info.external_fa >> 16));
}

QDateTime entryDate(const unz_file_info64 &info)
{
    const tm_unz &t = info.tmu_date;
    const QDate date(int(t.tm_year), int(t.tm_mon) + 1, int(t.tm_mday));
    const QTime time(int(t.tm_hour), int(t.tm_min), int(t.tm_sec));
    return QDateTime(date, time);
}

} // namespace

bool VUKUnarchiver::inflateInSlices(const QByteArray &data, const Sink &sink, std::int64_t maximumBytes)
{
    if (data.size() <= 10)
        return false;
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
    if (bytes[0] != 0x1F || bytes[1] != 0x8B || bytes[2] != 0x08)
        return false;

    z_stream stream{};
    // 16 + MAX_WBITS: gzip mode, which reads the optional header fields and
    // checks the trailer's CRC-32 and length.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef *>(bytes);

    // One slice, filled and handed on again and again: the content is never
    // held whole here, and the slice stays in the cache.
    std::vector<Bytef> slice(static_cast<std::size_t>(SliceBytes));
    std::int64_t produced = 0;
    qsizetype inputLeft = data.size();
    int status = Z_OK;
    bool handedOn = true;
    while (status == Z_OK && handedOn) {
        // zlib counts in 32-bit units: feed at most that much at a time.
        const uInt inChunk = uInt(std::min<qsizetype>(inputLeft, std::numeric_limits<uInt>::max()));
        stream.avail_in = inChunk;
        stream.next_out = slice.data();
        stream.avail_out = uInt(slice.size());
        status = inflate(&stream, Z_NO_FLUSH);
        inputLeft -= inChunk - stream.avail_in;
        const auto count = qsizetype(slice.size() - stream.avail_out);
        produced += count;
        // There was room for output, so Z_BUF_ERROR (no progress possible)
        // means that the input ended before the stream did: truncated.
        if ((status != Z_OK && status != Z_STREAM_END) || produced > maximumBytes)
            handedOn = false;
        else if (count > 0)
            handedOn = sink(reinterpret_cast<const char *>(slice.data()), count);
    }
    inflateEnd(&stream);
    return handedOn && status == Z_STREAM_END;
}

std::optional<QByteArray> VUKUnarchiver::inflatedData(const QByteArray &data, std::int64_t maximumBytes)
{
    QByteArray out;
    if (data.size() > 10) {
        // The trailer's length (modulo 2^32) is a good first guess of the size
        // when the member is the only thing in the data; it is only a guess,
        // and never more than deflate's largest ratio (1032:1) allows.
        const auto *tail = reinterpret_cast<const unsigned char *>(data.constData()) + data.size() - 4;
        const std::int64_t hinted = std::int64_t(tail[0]) | (std::int64_t(tail[1]) << 8) | (std::int64_t(tail[2]) << 16)
            | (std::int64_t(tail[3]) << 24);
        const std::int64_t ceiling = std::min<std::int64_t>(maximumBytes, std::int64_t(data.size()) * 1032);
        out.reserve(qsizetype(std::clamp<std::int64_t>(hinted, 0, ceiling)));
    }
    const bool inflated = inflateInSlices(
        data,
        [&out](const char *bytes, qsizetype size) {
            out.append(bytes, size);
            return true;
        },
        maximumBytes);
    if (!inflated)
        return std::nullopt;
    return out;
}

bool VUKUnarchiver::extractFromData(const QByteArray &data, const QString &path)
{
    const std::optional<QByteArray> content = inflatedData(data);
    return content && VUKSafeSave::write(path, *content);
}

std::unique_ptr<VUKUnarchiver> VUKUnarchiver::unarchiverWithPath(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    unzFile file = unzOpen64(name.constData());
    if (!file)
        return nullptr;
    return std::unique_ptr<VUKUnarchiver>(new VUKUnarchiver(file));
}

VUKUnarchiver::VUKUnarchiver(void *handle) : m_unzFile(handle)
{
}

VUKUnarchiver::~VUKUnarchiver()
{
    close();
}

bool VUKUnarchiver::close()
{
    if (!m_unzFile)
        return false;
    const int result = unzClose(handle(m_unzFile));
    m_unzFile = nullptr;
    return result == UNZ_OK;
}

void VUKUnarchiver::reportError(int error, const QString &description)
{
    if (m_delegate)
        m_delegate->unarchiverDidRaiseError(*this, error, description.isEmpty() ? cannotOpenText() : description);
}

std::int64_t VUKUnarchiver::totalNumberOfFiles()
{
    unz_global_info64 info{};
    if (!m_unzFile || unzGetGlobalInfo64(handle(m_unzFile), &info) != UNZ_OK)
        return 0;
    return std::int64_t(info.number_entry);
}

std::int64_t VUKUnarchiver::totalNumberOfBytes()
{
    if (!m_unzFile || unzGoToFirstFile(handle(m_unzFile)) != UNZ_OK)
        return 0;
    std::int64_t total = 0;
    do {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(handle(m_unzFile), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        total += std::int64_t(info.uncompressed_size);
    } while (unzGoToNextFile(handle(m_unzFile)) == UNZ_OK);
    return total;
}

QString VUKUnarchiver::safeDestination(const QString &folder, const QString &entryName)
{
    QString name = entryName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QChar(0)))
        return {};
    if (name.size() >= 2 && name[1] == QLatin1Char(':'))
        return {};
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    for (const QString &part : parts)
        if (part == QLatin1String(".."))
            return {};
    const QString base = QDir::cleanPath(folder);
    const QString destination = QDir::cleanPath(base + QLatin1Char('/') + parts.join(QLatin1Char('/')));
    if (!destination.startsWith(base + QLatin1Char('/')))
        return {};
    return destination;
}

bool VUKUnarchiver::copyCurrentEntry(const QString &path, const QString &name, std::int64_t &budget, bool &stopped)
{
    QFile file(path);
    // A link already at the destination is replaced, never followed.
    if (QFileInfo(path).isSymLink())
        QFile::remove(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        reportError(errno ? errno : EIO, cannotOpenText());
        return false;
    }
    char buffer[ChunkBytes];
    std::int64_t written = 0;
    for (;;) {
        const int read = unzReadCurrentFile(handle(m_unzFile), buffer, ChunkBytes);
        if (read < 0) {
            reportError(read);
            return false;
        }
        if (read == 0)
            break;
        budget -= read;
        if (budget < 0) {
            reportError(UNZ_BADZIPFILE);
            return false;
        }
        if (file.write(buffer, read) != read) {
            reportError(errno ? errno : EIO, file.errorString());
            return false;
        }
        written += read;
        if (m_delegate) {
            m_delegate->unarchiverUnarchivingFileTo(*this, name, written, stopped);
            if (stopped)
                break;
        }
    }
    if (!file.flush()) {
        reportError(EIO, file.errorString());
        return false;
    }
    return true;
}

VUKUnarchiver::EntryResult VUKUnarchiver::extractCurrentEntry(const QString &folder, std::int64_t &budget)
{
    if (const int opened = unzOpenCurrentFile(handle(m_unzFile)); opened != UNZ_OK) {
        reportError(opened);
        return EntryResult::Failed;
    }
    unz_file_info64 info{};
    char rawName[1024];
    const int got = unzGetCurrentFileInfo64(handle(m_unzFile), &info, rawName, sizeof rawName, nullptr, 0, nullptr, 0);
    if (got != UNZ_OK) {
        reportError(got);
        unzCloseCurrentFile(handle(m_unzFile));
        return EntryResult::Failed;
    }
    const qsizetype nameLength = qsizetype(std::min<uLong>(info.size_filename, sizeof rawName));
    QString name = QString::fromUtf8(rawName, nameLength);
    const bool isFolder = name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));

    bool stop = false;
    EntryResult result = EntryResult::Done;
    if (!name.isEmpty()) {
        if (m_delegate) {
            name = m_delegate->correctedNameForUnarchiver(*this, name);
            m_delegate->unarchiverWillUnarchiveFileTo(*this, name, stop);
        }
        if (!stop) {
            const QString destination = safeDestination(folder, name);
            if (destination.isNull() || isSymbolicLink(info)) {
                reportError(UNZ_BADZIPFILE, cannotOpenText());
                result = EntryResult::Failed;
            } else if (isFolder) {
                if (!QDir().mkpath(destination)) {
                    reportError(errno ? errno : EIO);
                    result = EntryResult::Failed;
                }
            } else if (!QDir().mkpath(QFileInfo(destination).path())) {
                reportError(errno ? errno : EIO);
                result = EntryResult::Failed;
            } else if (!copyCurrentEntry(destination, name, budget, stop)) {
                result = EntryResult::Failed;
            } else {
                QFile file(destination);
                if (file.open(QIODevice::ReadWrite))
                    file.setFileTime(entryDate(info), QFileDevice::FileModificationTime);
            }
        }
    }
    const int closed = unzCloseCurrentFile(handle(m_unzFile));
    if (result == EntryResult::Done && closed != UNZ_OK && !stop) {
        // The CRC-32 of the entry did not match what was read.
        reportError(closed);
        result = EntryResult::Failed;
    }
    if (result == EntryResult::Failed)
        return result;
    if (stop)
        return EntryResult::Stopped;
    if (m_delegate)
        m_delegate->unarchiverDidUnarchiveFileTo(*this, name, stop);
    return stop ? EntryResult::Stopped : EntryResult::Done;
}

bool VUKUnarchiver::unarchiveFileTo(const QString &folder)
{
    if (!m_unzFile)
        return false;
    if (const int first = unzGoToFirstFile(handle(m_unzFile)); first != UNZ_OK) {
        reportError(first, cannotOpenText());
        return false;
    }
    std::int64_t budget = MaximumExtractedBytes;
    for (;;) {
        const EntryResult result = extractCurrentEntry(folder, budget);
        if (result == EntryResult::Failed)
            return false;
        if (result == EntryResult::Stopped)
            return true;
        const int next = unzGoToNextFile(handle(m_unzFile));
        if (next == UNZ_END_OF_LIST_OF_FILE)
            return true;
        if (next != UNZ_OK) {
            reportError(next);
            return false;
        }
    }
}

bool VUKUnarchiver::extractFirstFileToFile(const QString &path)
{
    if (!m_unzFile)
        return false;
    QFile::remove(path);
    if (const int first = unzGoToFirstFile(handle(m_unzFile)); first != UNZ_OK) {
        reportError(first);
        return false;
    }
    if (const int opened = unzOpenCurrentFile(handle(m_unzFile)); opened != UNZ_OK) {
        reportError(opened);
        return false;
    }
    unz_file_info64 info{};
    if (const int got = unzGetCurrentFileInfo64(handle(m_unzFile), &info, nullptr, 0, nullptr, 0, nullptr, 0);
        got != UNZ_OK) {
        reportError(got);
        unzCloseCurrentFile(handle(m_unzFile));
        return false;
    }
    std::int64_t budget = MaximumExtractedBytes;
    bool stop = false;
    bool written = !isSymbolicLink(info) && copyCurrentEntry(path, QFileInfo(path).fileName(), budget, stop);
    const int closed = unzCloseCurrentFile(handle(m_unzFile));
    if (written && closed != UNZ_OK && !stop) {
        reportError(closed);
        written = false;
    }
    if (!written) {
        QFile::remove(path);
        return false;
    }
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(entryDate(info), QFileDevice::FileModificationTime);
    return true;
}
