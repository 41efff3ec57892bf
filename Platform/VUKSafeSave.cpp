#include "VUKSafeSave.h"

#include "VUKClaims.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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
    const VUKClaims::Claim saving(savesInProgress(), registryKey(path));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        VUKSetError(error, saveError(OpenFailed, path, file.errorString()));
        return false;
    }
    // Flushed here, not by commit(): QSaveFile renames the file into place
    // even when the flush of its last buffered bytes fails (a full disk, a
    // size limit), which would replace a good file by a truncated one.
    if (!writer(file) || !file.flush() || file.error() != QFileDevice::NoError) {
        const QString reason = file.error() != QFileDevice::NoError ? file.errorString()
                                                                    : QStringLiteral("The contents could not be made.");
        file.cancelWriting();
        VUKSetError(error, saveError(WriteFailed, path, reason));
        return false;
    }
    // On disk before the rename, so that a crash leaves the old file or the
    // new one; QSaveFile ignores a failed sync.
    if (::fsync(file.handle()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        file.cancelWriting();
        VUKSetError(error, saveError(CommitFailed, path, reason));
        return false;
    }
    if (!file.commit()) {
        VUKSetError(error, saveError(CommitFailed, path, file.errorString()));
        return false;
    }
    QString reason;
    if (!syncFolderOf(path, &reason)) {
        // The new contents are in place; whether they outlast a power cut is not known.
        VUKSetError(error, saveError(CommitFailed, path, reason));
        return false;
    }
    return true;
}

bool VUKSafeSave::writeCache(const QString &path, const QByteArray &contents, VUKError *error)
{
    const VUKClaims::Claim saving(savesInProgress(), registryKey(path));
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open()) {
        VUKSetError(error, saveError(OpenFailed, path, file.errorString()));
        return false;
    }
    if (file.write(contents) != contents.size() || !file.flush()) {
        VUKSetError(error, saveError(WriteFailed, path, file.errorString()));
        return false;
    }
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        VUKSetError(error, saveError(CommitFailed, path, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    file.setAutoRemove(false);
    return true;
}

bool VUKSafeSave::isSaving(const QString &path)
{
    return savesInProgress().isClaimed(registryKey(path));
}

QStringList VUKSafeSave::removeLeftovers(const QString &folder)
{
    // The template QSaveFile and QTemporaryFile fill in.
    static const QRegularExpression leftover(QStringLiteral("^(.+)\\.[A-Za-z0-9]{6}$"));
    QStringList removed;
    if (folder.isEmpty())
        return removed;
    const QDir directory(folder);
    const QStringList names = directory.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System);
    savesInProgress().whileHeld([&](const std::function<bool(const QString &)> &saving) {
        for (const QString &name : names) {
            const QRegularExpressionMatch match = leftover.match(name);
            if (!match.hasMatch())
                continue;
            const QString file = directory.filePath(match.captured(1));
            const QFileInfo info(file);
            if (!info.isFile() || info.isSymLink() || saving(registryKey(file)))
                continue;
            const QString path = directory.filePath(name);
            if (QFileInfo(path).isFile() && QFile::remove(path))
                removed.append(path);
        }
    });
    return removed;
}
