#include "VUKUnarchiver.h"

#include "VUKBundle.h"
#include "VUKFileWrite.h"
#include "VUKPrivateFolder.h"
#include "VUKSafeSave.h"
#include "VUKUnarchiverDelegate.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <minizip/unzip.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr int ReadChunkBytes = 4096;

unzFile unzipHandle(void *file)
{
    return static_cast<unzFile>(file);
}

// A symbolic link stored by a Unix zip tool: the host byte of "version made
// by" is 3 and the upper half of the external attributes holds the mode.
bool isSymbolicLink(const unz_file_info64 &info)
{
    return (info.version >> 8) == 3 && S_ISLNK(static_cast<mode_t>(info.external_fa >> 16));
}

// Bit 0 of the general purpose flags: the entry is encrypted (ZipCrypto or
// stronger), which this reader, given no password, cannot check.
bool isEncrypted(const unz_file_info64 &info)
{
    return (info.flag & 1) != 0;
}

QDateTime entryDate(const unz_file_info64 &info)
{
    const tm_unz &t = info.tmu_date;
    const QDate date(int(t.tm_year), int(t.tm_mon) + 1, int(t.tm_mday));
    const QTime time(int(t.tm_hour), int(t.tm_min), int(t.tm_sec));
    return QDateTime(date, time);
}

// A file descriptor, closed with the object.
class Descriptor {
public:
    explicit Descriptor(int descriptor = -1) : m_descriptor(descriptor) { }
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Descriptor(Descriptor &&other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) { }
    Descriptor &operator=(Descriptor &&other) noexcept
    {
        std::swap(m_descriptor, other.m_descriptor);
        return *this;
    }
    int get() const { return m_descriptor; }
    bool isValid() const { return m_descriptor >= 0; }

private:
    int m_descriptor;
};

// The folder `components` below `root` (itself taken as given), each
// component made when missing (the user's alone) and opened without following a link: a link,
// or anything but a folder, on the way fails (with errno set).
Descriptor openFolderBelow(const QString &root, const QStringList &components)
{
    Descriptor folder(::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (const QString &component : components) {
        if (!folder.isValid())
            break;
        const QByteArray name = QFile::encodeName(component);
        if (::mkdirat(folder.get(), name.constData(), VUKPrivateFolder::Mode) != 0 && errno != EEXIST)
            return Descriptor();
        folder = Descriptor(::openat(folder.get(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    return folder;
}

// A new file of a name no entry has in `folder`, for writing; its name in `name`.
Descriptor createTemporaryFile(int folder, QByteArray &name)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = ".unzip.";
        for (int i = 0; i < 6; ++i)
            name.append(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
        Descriptor file(::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (file.isValid() || errno != EEXIST)
            return file;
    }
    return Descriptor();
}

} // namespace

struct VUKUnarchiver::Entry {
    unz_file_info64 info{};
    QString name; // as stored, UTF-8
};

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
        status = ::inflate(&stream, Z_NO_FLUSH);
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

bool VUKUnarchiver::inflate(const QByteArray &data, QIODevice &destination, std::int64_t maximumBytes)
{
    return inflateInSlices(
        data, [&destination](const char *bytes, qsizetype size) { return destination.write(bytes, size) == size; },
        maximumBytes);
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

bool VUKUnarchiver::extractFromData(const QByteArray &data, const QString &path, VUKError *error)
{
    // Straight into the temporary file beside `path`: a refused member
    // abandons the save and the file there stays as it was.
    return VUKSafeSave::write(
        path, [&data](QIODevice &file) { return inflate(data, file); }, error);
}

std::unique_ptr<VUKUnarchiver> VUKUnarchiver::unarchiverWithPath(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    unzFile file = unzOpen64(name.constData());
    if (!file)
        return nullptr;
    return std::unique_ptr<VUKUnarchiver>(new VUKUnarchiver(file));
}

VUKUnarchiver::VUKUnarchiver(void *unzipHandle) : m_unzFile(unzipHandle)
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
    const int result = unzClose(unzipHandle(m_unzFile));
    m_unzFile = nullptr;
    return result == UNZ_OK;
}

void VUKUnarchiver::reportError(int error, const QString &description)
{
    if (m_delegate)
        m_delegate->unarchiverDidRaiseError(*this, error,
            description.isEmpty() ? VUKBundle::text(QStringLiteral("VUKArchiveCannotOpenFileError")) : description);
}

std::int64_t VUKUnarchiver::totalNumberOfFiles()
{
    unz_global_info64 info{};
    if (!m_unzFile || unzGetGlobalInfo64(unzipHandle(m_unzFile), &info) != UNZ_OK)
        return 0;
    return std::int64_t(info.number_entry);
}

std::int64_t VUKUnarchiver::totalNumberOfBytes()
{
    if (!m_unzFile || unzGoToFirstFile(unzipHandle(m_unzFile)) != UNZ_OK)
        return 0;
    std::int64_t total = 0;
    do {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(unzipHandle(m_unzFile), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        total += std::int64_t(info.uncompressed_size);
    } while (unzGoToNextFile(unzipHandle(m_unzFile)) == UNZ_OK);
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

std::optional<VUKUnarchiver::Entry> VUKUnarchiver::currentEntry()
{
    Entry entry;
    int got = unzGetCurrentFileInfo64(unzipHandle(m_unzFile), &entry.info, nullptr, 0, nullptr, 0, nullptr, 0);
    if (got == UNZ_OK) {
        // The whole name, however long: a name cut short would name another file.
        QByteArray raw(qsizetype(entry.info.size_filename), Qt::Uninitialized);
        got = unzGetCurrentFileInfo64(
            unzipHandle(m_unzFile), &entry.info, raw.data(), uLong(raw.size()), nullptr, 0, nullptr, 0);
        entry.name = QString::fromUtf8(raw);
    }
    if (got != UNZ_OK) {
        reportError(got);
        return std::nullopt;
    }
    return entry;
}

VUKUnarchiver::EntryResult VUKUnarchiver::writeCurrentEntry(
    int folder, const QString &fileName, const Entry &entry, const QString &name, std::int64_t &budget)
{
    // What cannot be checked is refused before anything is written: an
    // encrypted entry (no password), a link, more than the cap allows (the
    // reader never gives more than the entry declares).
    if (isEncrypted(entry.info) || isSymbolicLink(entry.info)
        || entry.info.uncompressed_size > std::uint64_t(std::max<std::int64_t>(budget, 0))) {
        reportError(UNZ_BADZIPFILE, VUKBundle::text(QStringLiteral("VUKArchiveCannotOpenFileError")));
        return EntryResult::Failed;
    }
    if (const int opened = unzOpenCurrentFile(unzipHandle(m_unzFile)); opened != UNZ_OK) {
        reportError(opened);
        return EntryResult::Failed;
    }
    QByteArray temporaryName;
    Descriptor file = createTemporaryFile(folder, temporaryName);
    if (!file.isValid()) {
        reportError(errno ? errno : EIO, VUKBundle::text(QStringLiteral("VUKArchiveCannotOpenFileError")));
        unzCloseCurrentFile(unzipHandle(m_unzFile));
        return EntryResult::Failed;
    }
    char buffer[ReadChunkBytes];
    std::int64_t written = 0;
    bool stopped = false;
    int failure = 0;
    for (;;) {
        const int read = unzReadCurrentFile(unzipHandle(m_unzFile), buffer, ReadChunkBytes);
        if (read <= 0) {
            failure = read;
            break;
        }
        failure = VUKFileWrite::all(file.get(), buffer, std::size_t(read));
        if (failure != 0)
            break;
        written += read;
        if (m_delegate) {
            m_delegate->unarchiverUnarchivingFileTo(*this, name, written, stopped);
            if (stopped)
                break;
        }
    }
    // Closing checks the CRC-32, but only of an entry read to its declared
    // end: a stored entry that declares more than it holds ends early and
    // unchecked, so the size read must be the size declared.
    const int closed = unzCloseCurrentFile(unzipHandle(m_unzFile));
    budget -= written;
    bool verified
        = !stopped && failure == 0 && closed == UNZ_OK && std::uint64_t(written) == entry.info.uncompressed_size;
    if (!stopped && !verified)
        reportError(failure != 0 ? failure : (closed != UNZ_OK ? closed : UNZ_BADZIPFILE));
    if (verified) {
        const timespec modified{entryDate(entry.info).toSecsSinceEpoch(), 0};
        const timespec times[2] = {modified, modified};
        ::futimens(file.get(), times);
        // The name may hold a link or a file: either is replaced, never followed.
        if (::renameat(folder, temporaryName.constData(), folder, QFile::encodeName(fileName).constData()) != 0) {
            reportError(errno ? errno : EIO, VUKBundle::text(QStringLiteral("VUKArchiveCannotOpenFileError")));
            verified = false;
        }
    }
    if (!verified)
        ::unlinkat(folder, temporaryName.constData(), 0);
    if (stopped)
        return EntryResult::Stopped;
    return verified ? EntryResult::Done : EntryResult::Failed;
}

VUKUnarchiver::EntryResult VUKUnarchiver::extractCurrentEntry(const QString &folder, std::int64_t &budget)
{
    const std::optional<Entry> entry = currentEntry();
    if (!entry)
        return EntryResult::Failed;
    QString name = entry->name;
    const bool isFolder = name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));

    bool stop = false;
    EntryResult result = EntryResult::Done;
    if (!name.isEmpty()) {
        if (m_delegate) {
            name = m_delegate->correctedNameForUnarchiver(*this, name);
            m_delegate->unarchiverWillUnarchiveFileTo(*this, name, stop);
        }
        if (stop)
            return EntryResult::Stopped;
        const QString base = QDir::cleanPath(folder);
        const QString destination = safeDestination(base, name);
        if (destination.isNull() || isSymbolicLink(entry->info)) {
            reportError(UNZ_BADZIPFILE, VUKBundle::text(QStringLiteral("VUKArchiveCannotOpenFileError")));
            return EntryResult::Failed;
        }
        QStringList components = destination.mid(base.size() + 1).split(QLatin1Char('/'));
        const QString fileName = isFolder ? QString() : components.takeLast();
        if (!VUKPrivateFolder::make(base)) {
            reportError(errno ? errno : EIO);
            return EntryResult::Failed;
        }
        // Every folder below the destination is a real one: a link already
        // there is never followed out of it.
        const Descriptor parent = openFolderBelow(base, components);
        if (!parent.isValid()) {
            reportError(errno ? errno : EIO, VUKBundle::text(QStringLiteral("VUKArchiveCannotOpenFileError")));
            return EntryResult::Failed;
        }
        if (!isFolder)
            result = writeCurrentEntry(parent.get(), fileName, *entry, name, budget);
    }
    if (result != EntryResult::Done)
        return result;
    if (m_delegate)
        m_delegate->unarchiverDidUnarchiveFileTo(*this, name, stop);
    return stop ? EntryResult::Stopped : EntryResult::Done;
}

bool VUKUnarchiver::unarchiveFileTo(const QString &folder)
{
    if (!m_unzFile)
        return false;
    if (const int first = unzGoToFirstFile(unzipHandle(m_unzFile)); first != UNZ_OK) {
        reportError(first, VUKBundle::text(QStringLiteral("VUKArchiveCannotOpenFileError")));
        return false;
    }
    std::int64_t budget = MaximumExtractedBytes;
    for (;;) {
        const EntryResult result = extractCurrentEntry(folder, budget);
        if (result == EntryResult::Failed)
            return false;
        if (result == EntryResult::Stopped)
            return true;
        const int next = unzGoToNextFile(unzipHandle(m_unzFile));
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
    // A link at the path goes, never followed.
    QFile::remove(path);
    if (const int first = unzGoToFirstFile(unzipHandle(m_unzFile)); first != UNZ_OK) {
        reportError(first);
        return false;
    }
    const std::optional<Entry> entry = currentEntry();
    if (!entry)
        return false;
    const QFileInfo target(path);
    const Descriptor folder(
        ::open(QFile::encodeName(target.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isValid()) {
        reportError(errno ? errno : EIO, VUKBundle::text(QStringLiteral("VUKArchiveCannotOpenFileError")));
        return false;
    }
    std::int64_t budget = MaximumExtractedBytes;
    return writeCurrentEntry(folder.get(), target.fileName(), *entry, target.fileName(), budget) != EntryResult::Failed;
}
