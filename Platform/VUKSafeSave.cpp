#include "VUKSafeSave.h"

#include "VUKClaims.h"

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

namespace {

VUKError saveError(VUKSafeSave::ErrorCode code, const QString &path, const QString &reason)
{
    return VUKError::withDescription(
        VUKSafeSave::ErrorDomain, code, QStringLiteral("The file \u201c%1\u201d cannot be written.").arg(path), reason)
        .setUserInfoValue(VUKError::FilePathKey, path);
}

// The rename is only lasting once the folder's entry for the file is on
// disk: without this a power cut soon after a save may bring back the old
// file, or none. A file system that cannot sync a folder says EINVAL; there
// is nothing more to do then.
bool syncFolderOf(const QString &path, QString *reason)
{
    const QFileInfo saved(path);
    const QString canonical = saved.canonicalFilePath(); // the folder the file was renamed in, through links
    const QByteArray folder = QFile::encodeName(QFileInfo(canonical.isEmpty() ? path : canonical).absolutePath());
    const int descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        *reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const int status = ::fsync(descriptor);
    const int syncError = errno;
    ::close(descriptor);
    if (status != 0 && syncError != EINVAL) {
        *reason = QString::fromLocal8Bit(std::strerror(syncError));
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

// Writes a temporary file beside the target and renames it over the target;
// `durable`: forced to the disk before the rename, and the folder after it.
bool replace(const QString &path, const VUKSafeSave::Writer &writer, bool durable, VUKError *error)
{
    const VUKClaims::Claim saving(savesInProgress(), registryKey(path));
    QString target;
    std::optional<QFileDevice::Permissions> existing;
    QString reason;
    if (!saveTarget(path, &target, &existing, &reason)) {
        VUKSetError(error, saveError(VUKSafeSave::OpenFailed, path, reason));
        return false;
    }
    // The temporary file lies beside the file a link leads to: a clean-up of
    // that folder leaves it alone too.
    std::optional<VUKClaims::Claim> savingTarget;
    if (registryKey(target) != registryKey(path))
        savingTarget.emplace(savesInProgress(), registryKey(target));
    // Removed when it goes out of scope unless renamed; on Linux it has no
    // name in the folder until fileName() asks for one.
    QTemporaryFile file(target + TemporaryMarker + QStringLiteral("XXXXXX"));
    if (!file.open()) {
        VUKSetError(error, saveError(VUKSafeSave::OpenFailed, path, file.errorString()));
        return false;
    }
    file.setPermissions(existing.value_or(newFilePermissions()));
    if (!writer(file) || !file.flush() || file.error() != QFileDevice::NoError) {
        const QString why = file.error() != QFileDevice::NoError ? file.errorString()
                                                                 : QStringLiteral("The contents could not be made.");
        VUKSetError(error, saveError(VUKSafeSave::WriteFailed, path, why));
        return false;
    }
    // On disk before the rename, so that a crash leaves the old file or the
    // new one.
    if (durable && ::fsync(file.handle()) != 0) {
        VUKSetError(error, saveError(VUKSafeSave::CommitFailed, path, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    const QString temporary = file.fileName(); // links an unnamed file into the folder
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        VUKSetError(error, saveError(VUKSafeSave::CommitFailed, path, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    file.setAutoRemove(false);
    if (durable && !syncFolderOf(target, &reason)) {
        // The new contents are in place; whether they outlast a power cut is not known.
        VUKSetError(error, saveError(VUKSafeSave::CommitFailed, path, reason));
        return false;
    }
    return true;
}

} // namespace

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
