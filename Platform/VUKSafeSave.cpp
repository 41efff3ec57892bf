#include "VUKSafeSave.h"

#include "VUKClaims.h"
#include "VUKFileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

const QString VUKSafeSave::ErrorDomain = QStringLiteral("VUKSafeSaveErrorDomain");
const QString VUKSafeSave::SystemErrorDomain = QStringLiteral("NSPOSIXErrorDomain");

namespace {

VUKError saveError(VUKSafeSave::ErrorCode code, const QString &path, const QString &reason)
{
    return VUKError::withDescription(
        VUKSafeSave::ErrorDomain, code, QStringLiteral("The file \u201c%1\u201d cannot be written.").arg(path), reason)
        .setUserInfoValue(VUKError::FilePathKey, path);
}

// The same, refused by the file system with `number` (errno).
VUKError systemError(VUKSafeSave::ErrorCode code, const QString &path, int number)
{
    const QString reason = QString::fromLocal8Bit(std::strerror(number));
    VUKError error = saveError(code, path, reason);
    error.setUnderlyingError(VUKError::withDescription(VUKSafeSave::SystemErrorDomain, number, reason));
    return error;
}

// A failure the file device reported with its own text: the device tells a
// full disk apart (ResourceError) but not the number of other failures, which
// may have been overwritten since.
VUKError deviceError(VUKSafeSave::ErrorCode code, const QString &path, const QFileDevice &file)
{
    const int number = file.error() == QFileDevice::ResourceError ? ENOSPC : EIO;
    VUKError error = saveError(code, path, file.errorString());
    error.setUnderlyingError(VUKError::withDescription(VUKSafeSave::SystemErrorDomain, number, file.errorString()));
    return error;
}

// The rename is only lasting once the folder's entry for the file is on
// disk: without this a power cut soon after a save may bring back the old
// file, or none. A file system that cannot sync a folder says EINVAL; there
// is nothing more to do then.
bool syncFolderOf(const QString &path, int *number)
{
    const QFileInfo saved(path);
    const QString canonical = saved.canonicalFilePath(); // the folder the file was renamed in, through links
    const QByteArray folder = QFile::encodeName(QFileInfo(canonical.isEmpty() ? path : canonical).absolutePath());
    const int descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        *number = errno;
        return false;
    }
    const int status = ::fsync(descriptor);
    const int syncError = errno;
    ::close(descriptor);
    if (status != 0 && syncError != EINVAL) {
        *number = syncError;
        return false;
    }
    return true;
}

// The files this process is saving, by cleaned absolute path.
// removeLeftovers() checks and removes while no save begins or ends, so a save
// that begins later makes a temporary file of a new name that the removal has
// already passed.
VUKClaims &savesInProgress()
{
    static VUKClaims saves;
    return saves;
}

QString registryKey(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// What follows a file's name in the name of a save's temporary file.
const QString TemporaryMarker = QStringLiteral(".quorvik-save-");

const QRegularExpression &temporaryName()
{
    static const QRegularExpression name(
        QStringLiteral("^(.+)") + QRegularExpression::escape(TemporaryMarker) + QStringLiteral("[A-Za-z0-9]{6}$"));
    return name;
}

// The temporary file's name of earlier versions (QSaveFile's).
const QRegularExpression &formerTemporaryName()
{
    static const QRegularExpression name(QStringLiteral("^(.+)\\.[A-Za-z0-9]{6}$"));
    return name;
}

// rw-rw-rw- less the process's umask, read from the kernel's status of the
// process: umask() itself can only be asked by changing it, which would race
// with other threads making files.
QFileDevice::Permissions newFilePermissions()
{
    mode_t mask = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint value = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    mask = mode_t(value);
                break;
            }
        }
    }
    const mode_t mode = 0666 & ~mask;
    QFileDevice::Permissions permissions;
    const std::pair<mode_t, QFileDevice::Permissions> bits[] = {
        {S_IRUSR, QFileDevice::ReadOwner | QFileDevice::ReadUser},
        {S_IWUSR, QFileDevice::WriteOwner | QFileDevice::WriteUser},
        {S_IRGRP, QFileDevice::ReadGroup},
        {S_IWGRP, QFileDevice::WriteGroup},
        {S_IROTH, QFileDevice::ReadOther},
        {S_IWOTH, QFileDevice::WriteOther},
    };
    for (const auto &[bit, permission] : bits) {
        if (mode & bit)
            permissions |= permission;
    }
    return permissions;
}

// The file a save of `path` replaces: the path itself, or, when it is a link,
// the file the chain of links leads to (so that the link stays a link).
// False with the reason when that is a folder or a file this process may not
// write.
bool saveTarget(
    const QString &path, QString *target, std::optional<QFileDevice::Permissions> *existing, QString *reason)
{
    QFileInfo file(path);
    int depth = 128;
    while (file.isSymLink() && --depth > 0)
        file.setFile(file.symLinkTarget());
    *target = depth > 0 ? file.filePath() : path;
    if (!file.exists())
        return true;
    if (file.isDir()) {
        *reason = QStringLiteral("It is a folder.");
        return false;
    }
    if (!file.isWritable()) {
        *reason = QStringLiteral("The existing file is not writable.");
        return false;
    }
    *existing = file.permissions();
    return true;
}

} // namespace

// The temporary file a writer is handed. Each write takes all its bytes or
// fails and keeps the system's error number: QFileDevice's own writing stops
// at a short count without an error, and its buffer, flushed later, tells
// only "Unknown error", so a full disk would pass for a writer that gave up.
// The bytes go to the file at once, in the writer's pieces (the writers of
// the program's files hand over many kilobytes at a time).
class VUKSafeSave::File : public QTemporaryFile {
public:
    using QTemporaryFile::QTemporaryFile;

    // The error number of the write the file system refused; 0 while none was.
    int failure() const { return m_failure; }

protected:
    qint64 writeData(const char *data, qint64 size) override
    {
        // Nothing after a refused write: the file would have a hole.
        if (m_failure == 0)
            m_failure = VUKFileWrite::all(handle(), data, std::size_t(size));
        if (m_failure != 0) {
            setErrorString(QString::fromLocal8Bit(std::strerror(m_failure)));
            return -1;
        }
        return size;
    }

private:
    int m_failure = 0;
};

VUKSafeSave::Pending::Pending(const QString &path, bool durable)
    : m_path(path), m_durable(durable), m_saving(savesInProgress(), registryKey(path))
{
}

VUKSafeSave::Pending::~Pending() = default;

// Writes a temporary file beside the target; `durable`: the commit forces it
// to the disk before the rename, and the folder after it.
std::unique_ptr<VUKSafeSave::Pending> VUKSafeSave::Pending::write(
    const QString &path, const Writer &writer, bool durable, VUKError *error)
{
    std::unique_ptr<Pending> save(new Pending(path, durable));
    std::optional<QFileDevice::Permissions> existing;
    QString reason;
    if (!saveTarget(path, &save->m_target, &existing, &reason)) {
        VUKSetError(error, saveError(OpenFailed, path, reason));
        return nullptr;
    }
    // The temporary file lies beside the file a link leads to: a clean-up of
    // that folder leaves it alone too.
    if (registryKey(save->m_target) != registryKey(path))
        save->m_savingTarget.emplace(savesInProgress(), registryKey(save->m_target));
    // Removed when it goes out of scope unless renamed; on Linux it has no
    // name in the folder until fileName() asks for one.
    save->m_file = std::make_unique<File>(save->m_target + TemporaryMarker + QStringLiteral("XXXXXX"));
    File &file = *save->m_file;
    errno = 0; // what the failing open leaves tells why
    if (!file.open()) {
        const int number = errno;
        VUKSetError(error,
            number != 0 ? systemError(OpenFailed, path, number) : saveError(OpenFailed, path, file.errorString()));
        return nullptr;
    }
    file.setPermissions(existing.value_or(newFilePermissions()));
    const bool written = writer(file);
    if (file.failure() != 0) {
        VUKSetError(error, systemError(WriteFailed, path, file.failure()));
        return nullptr;
    }
    if (!written || !file.flush() || file.error() != QFileDevice::NoError) {
        VUKSetError(error,
            file.error() != QFileDevice::NoError
                ? deviceError(WriteFailed, path, file)
                : saveError(WriteFailed, path, QStringLiteral("The contents could not be made.")));
        return nullptr;
    }
    return save;
}

bool VUKSafeSave::Pending::commit(VUKError *error)
{
    File &file = *m_file;
    // On disk before the rename, so that a crash leaves the old file or the
    // new one.
    if (m_durable && ::fsync(file.handle()) != 0) {
        VUKSetError(error, systemError(CommitFailed, m_path, errno));
        return false;
    }
    const QString temporary = file.fileName(); // links an unnamed file into the folder
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(m_target).constData()) != 0) {
        VUKSetError(error, systemError(CommitFailed, m_path, errno));
        return false;
    }
    file.setAutoRemove(false);
    int number = 0;
    if (m_durable && !syncFolderOf(m_target, &number)) {
        // The new contents are in place; whether they outlast a power cut is not known.
        VUKSetError(error, systemError(CommitFailed, m_path, number));
        return false;
    }
    return true;
}

bool VUKSafeSave::replace(const QString &path, const Writer &writer, bool durable, VUKError *error)
{
    const std::unique_ptr<Pending> save = Pending::write(path, writer, durable, error);
    return save && save->commit(error);
}

std::unique_ptr<VUKSafeSave::Pending> VUKSafeSave::prepare(const QString &path, const Writer &writer, VUKError *error)
{
    return Pending::write(path, writer, true, error);
}

bool VUKSafeSave::isFileSystemFailure(const VUKError &error)
{
    const VUKError *system = error.underlyingError();
    return error.domain() == ErrorDomain && system && system->domain() == SystemErrorDomain;
}

bool VUKSafeSave::isDiskFull(const VUKError &error)
{
    return isFileSystemFailure(error)
        && (error.underlyingError()->code() == ENOSPC || error.underlyingError()->code() == EDQUOT);
}

VUKError VUKSafeSave::refusal(const QString &path, const QString &reason)
{
    return saveError(OpenFailed, path, reason);
}

bool VUKSafeSave::write(const QString &path, const QByteArray &contents, VUKError *error)
{
    return write(
        path, [&contents](QIODevice &device) { return device.write(contents) == contents.size(); }, error);
}

bool VUKSafeSave::write(const QString &path, const Writer &writer, VUKError *error)
{
    return replace(path, writer, true, error);
}

bool VUKSafeSave::writeCache(const QString &path, const QByteArray &contents, VUKError *error)
{
    return replace(
        path, [&contents](QIODevice &device) { return device.write(contents) == contents.size(); }, false, error);
}

bool VUKSafeSave::isSaving(const QString &path)
{
    return savesInProgress().isClaimed(registryKey(path));
}

bool VUKSafeSave::isTemporaryName(const QString &name)
{
    return temporaryName().match(name).hasMatch();
}

QStringList VUKSafeSave::removeLeftovers(const QString &folder, const FormerLeftovers &formerLeftovers)
{
    QStringList removed;
    if (folder.isEmpty())
        return removed;
    const QDir directory(folder);
    // Each candidate with the file it would be a leftover of.
    QList<std::pair<QString, QString>> candidates;
    for (const QString &name : directory.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System)) {
        QRegularExpressionMatch match = temporaryName().match(name);
        if (!match.hasMatch() && formerLeftovers) {
            match = formerTemporaryName().match(name);
            if (match.hasMatch() && !formerLeftovers(match.captured(1)))
                continue;
        }
        if (match.hasMatch())
            candidates.append({directory.filePath(name), directory.filePath(match.captured(1))});
    }
    savesInProgress().whileHeld([&](const std::function<bool(const QString &)> &saving) {
        for (const auto &[path, file] : std::as_const(candidates)) {
            const QFileInfo info(file);
            if (!info.isFile() || info.isSymLink() || saving(registryKey(file)))
                continue;
            if (QFileInfo(path).isFile() && QFile::remove(path))
                removed.append(path);
        }
    });
    return removed;
}
