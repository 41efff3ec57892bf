#include "VUKFPathProvider.h"

#include "VUKBundle.h"
#include "VUKFPreferences.h"
#include "VUKPrivateFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Used only when the information property list lacks usable values, so the
// application folder never becomes the shared data folder itself.
const QString fallbackBundleName = QStringLiteral("Quorvik");
const QString fallbackBundleIdentifier = QStringLiteral("org.quorvik.Quorvik");

QString bundleValue(const QString &value, const QString &fallback)
{
    return VUKFPathProvider::isValidPathComponent(value) ? value : fallback;
}

// Creates the folder with its parents, private to the user, unless something
// exists at the path.
QString ensureFolder(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        VUKPrivateFolder::make(path);
    return path;
}

// A real folder (not a link) owned by this user.
bool isOwnFolder(const QString &path, struct stat *status)
{
    return lstat(QFile::encodeName(path).constData(), status) == 0 && S_ISDIR(status->st_mode)
        && status->st_uid == getuid();
}

} // namespace

bool VUKFPathProvider::isValidPathComponent(const QString &component)
{
    return !component.isEmpty() && component != QLatin1String(".") && component != QLatin1String("..")
        && !component.contains(u'/') && !component.contains(u'\\') && !component.contains(QChar(u'\0'));
}

QString VUKFPathProvider::subfolder(const QString &parent, const QString &component)
{
    if (parent.isNull() || !isValidPathComponent(component))
        return {};
    return ensureFolder(parent + u'/' + component);
}

QString VUKFPathProvider::applicationPath()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return ensureFolder(data + u'/' + bundleValue(VUKBundle::mainBundle().bundleName(), fallbackBundleName));
}

QString VUKFPathProvider::projectsRootPath()
{
    return subfolder(applicationPath(), QStringLiteral("Projects"));
}

QString VUKFPathProvider::projectPathWithUserName(const QString &userName, const QString &prjId, bool)
{
    if (!isValidPathComponent(userName) || !isValidPathComponent(prjId))
        return {};
    return ensureFolder(projectsRootPath() + u'/' + prjId + u'/' + userName);
}

QString VUKFPathProvider::projectPathWithUserName(const QString &userName, const QString &prjId)
{
    return projectPathWithUserName(userName, prjId, true);
}

QString VUKFPathProvider::batchPathForProjectId(const QString &prjId, const QString &userName)
{
    return subfolder(projectPathWithUserName(userName, prjId), QStringLiteral("Batches"));
}

QString VUKFPathProvider::imagePathWithUserName(const QString &userName, const QString &prjId)
{
    return subfolder(projectPathWithUserName(userName, prjId), QStringLiteral("Images"));
}

QString VUKFPathProvider::userDictionaryPath()
{
    return subfolder(applicationPath(), QStringLiteral("Dictionaries"));
}

QString VUKFPathProvider::htmlPathForUserName(const QString &userName)
{
    const QString language = VUKFPreferences::systemLanguage();
    if (!isValidPathComponent(userName) || !isValidPathComponent(language))
        return {};
    const QString path = ensureFolder(applicationPath() + QStringLiteral("/HTML/") + userName + u'/' + language);
    for (const QString &inner : {QStringLiteral("css"), QStringLiteral("images")}) {
        const QString innerPath = path + u'/' + inner;
        const QFileInfo info(innerPath);
        if (!info.exists() && !info.isSymLink())
            VUKPrivateFolder::make(innerPath);
    }
    return path;
}

QString VUKFPathProvider::dictionaryPath()
{
    return VUKBundle::mainBundle().resourcePath() + QStringLiteral("/Dictionaries");
}

QString VUKFPathProvider::temporaryPath()
{
    const QString identifier = bundleValue(VUKBundle::mainBundle().bundleIdentifier(), fallbackBundleIdentifier);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    struct stat status { };
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && isOwnFolder(runtime, &status)
        && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return QDir::cleanPath(runtime) + u'/' + identifier;
    return QDir::tempPath() + u'/' + identifier + u'-' + QString::number(getuid());
}

namespace {

// Makes a per-user folder in a place other users may write to (the system
// temporary folder): mode 0700, or, when something is there already, only a
// real folder of this user, made private.
bool createOwnFolder(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (mkdir(name.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return false;
    struct stat status { };
    if (!isOwnFolder(path, &status))
        return false;
    return (status.st_mode & (S_IRWXG | S_IRWXO)) == 0 || chmod(name.constData(), S_IRWXU) == 0;
}

} // namespace

bool VUKFPathProvider::createTemporaryPath()
{
    return createOwnFolder(temporaryPath());
}

QString VUKFPathProvider::instancePath()
{
    return temporaryPath() + QStringLiteral(".instance");
}

bool VUKFPathProvider::createInstancePath()
{
    return createOwnFolder(instancePath());
}

bool VUKFPathProvider::removeTemporaryPath()
{
    const QString path = temporaryPath();
    struct stat status { };
    if (lstat(QFile::encodeName(path).constData(), &status) != 0)
        return true;
    return isOwnFolder(path, &status) && QDir(path).removeRecursively();
}

namespace {

// The path with its folders resolved (symbolic links and "..", in the order
// the system follows them) and its last component kept as it is; null when
// that component is not a plain name or the folders do not exist. A lexical
// clean-up would be wrong here: "link/../name" names a file beside the link's
// target, not beside the link.
QString resolvedEntryPath(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + u'/' + path;
    const qsizetype slash = absolute.lastIndexOf(u'/');
    const QString name = absolute.mid(slash + 1);
    if (!VUKFPathProvider::isValidPathComponent(name))
        return {};
    const QString folder = QFileInfo(slash == 0 ? QStringLiteral("/") : absolute.left(slash)).canonicalFilePath();
    if (folder.isEmpty())
        return {};
    return (folder == QLatin1String("/") ? QString() : folder) + u'/' + name;
}

// Whether a path made by resolvedEntryPath() lies strictly inside the application folder.
bool isInsideApplicationFolder(const QString &resolved)
{
    const QString application = QFileInfo(VUKFPathProvider::applicationPath()).canonicalFilePath();
    return !resolved.isNull() && !application.isEmpty() && resolved.startsWith(application + u'/');
}

} // namespace

bool VUKFPathProvider::isInsideApplicationPath(const QString &path)
{
    return isInsideApplicationFolder(resolvedEntryPath(path));
}

bool VUKFPathProvider::removeItemInsideApplicationPath(const QString &path)
{
    // The entry removed is the resolved one that was checked.
    const QString resolved = resolvedEntryPath(path);
    if (!isInsideApplicationFolder(resolved))
        return false;
    const QFileInfo entry(resolved);
    if (!entry.exists() && !entry.isSymLink())
        return true;
    if (entry.isDir() && !entry.isSymLink())
        return QDir(resolved).removeRecursively();
    return QFile::remove(resolved);
}
