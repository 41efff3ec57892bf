/*
 * Creates private folders, parents included, and takes group and other permissions off existing
 * ones. make() accepts a folder that already exists with whatever permissions it has; only
 * tighten() changes them.
 */
#include "VUKPrivateFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

bool VUKPrivateFolder::make(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    struct stat status { };
    if (stat(QFile::encodeName(absolute).constData(), &status) == 0)
        return S_ISDIR(status.st_mode);
    // Make the missing folders from the first one that is missing down to the
    // path itself; a folder another thread makes meanwhile is taken as made.
    QStringList missing;
    QString folder = absolute;
    // With only "/a" present, "/a/b/c" collects "/a/b" and then "/a/b/c", parents first, as
    // mkdir() makes one level at a time.
    while (!folder.isEmpty() && folder != QLatin1String("/")) {
        if (stat(QFile::encodeName(folder).constData(), &status) == 0) {
            if (!S_ISDIR(status.st_mode))
                return false;
            break;
        }
        if (errno != ENOENT)
            return false;
        missing.prepend(folder);
        const qsizetype slash = folder.lastIndexOf(u'/');
        folder = slash <= 0 ? QString() : folder.left(slash);
    }
    for (const QString &step : std::as_const(missing)) {
        if (mkdir(QFile::encodeName(step).constData(), Mode) != 0 && errno != EEXIST)
            return false;
    }
    // EEXIST above may also mean a plain file, so the result is checked once more.
    return stat(QFile::encodeName(absolute).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool VUKPrivateFolder::tighten(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status { };
    // lstat() looks at a link itself, so a link to a folder is refused.
    if (path.isEmpty() || lstat(name.constData(), &status) != 0 || !S_ISDIR(status.st_mode)
        || status.st_uid != getuid())
        return false;
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return true;
    // Only the group and other bits go: 0755 becomes 0700, and 02775 becomes 02700.
    return chmod(name.constData(), (status.st_mode & 07777) & ~(S_IRWXG | S_IRWXO)) == 0;
}
