/*
 * Finds the resource folder and reads the property list and strings tables in it, keeping what
 * each read gave until the folder changes. A lookup first calls resourcePath(), which takes and
 * releases the mutex, then locks it again and compares the folder with the one the cache was
 * filled from. The mutex is not recursive, so resourcePath() must not be called while it is held.
 */
#include "VUKBundle.h"

#include "VUKPropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// The folder of the running program, also before (or without) an application object.
QString programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // applicationDirPath() needs an application object; without one, the link to the running
    // executable is resolved and its folder taken.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

} // namespace

VUKBundle &VUKBundle::mainBundle()
{
    static VUKBundle bundle;
    return bundle;
}

VUKBundle::VUKBundle(QString resourcePath) : m_resourcePath(std::move(resourcePath))
{
}

QString VUKBundle::resourcePath() const
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_resourcePath.isEmpty())
            return m_resourcePath;
    }
    const QString fromEnvironment = qEnvironmentVariable("VUK_RESOURCE_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // A program in "/opt/bin" gets "/opt/share/quorvik". cleanPath() takes the ".." out of the
    // text without looking at the disk.
    return QDir::cleanPath(programFolder() + QStringLiteral("/../share/quorvik"));
}

void VUKBundle::setResourcePath(const QString &path)
{
    std::lock_guard lock(m_mutex);
    m_resourcePath = path;
}

QString VUKBundle::resourceFolderProblem() const
{
    // A list that cannot be read counts as an empty dictionary, so this one test covers a missing
    // folder, a missing list and a list without an identifier.
    if (!bundleIdentifier().isEmpty())
        return {};
    const QString folder = QDir::toNativeSeparators(resourcePath());
    const QString text = QStringLiteral("Quorvik cannot start: its resource folder \"%1\" is missing or incomplete (it "
                                        "holds no readable \"Info.plist\"). ")
                             .arg(folder);
    {
        // The checks follow the precedence in resourcePath(), so the advice fits whatever named
        // the folder; one set by setResourcePath() gets no advice.
        std::lock_guard lock(m_mutex);
        if (!m_resourcePath.isEmpty())
            return text;
    }
    if (!qEnvironmentVariable("VUK_RESOURCE_DIR").isEmpty())
        return text
            + QStringLiteral("The environment variable VUK_RESOURCE_DIR names it: point it at the program's resource "
                             "folder, or unset it.");
    return text + QStringLiteral("Install or build Quorvik again.");
}

// The caller holds m_mutex. setResourcePath() leaves the cache alone: after a move from "/a" to
// "/b" the next lookup finds "/a" here and drops everything read from it.
void VUKBundle::syncCacheLocked(const QString &folder) const
{
    if (folder == m_cacheFolder)
        return;
    m_cacheFolder = folder;
    m_info.reset();
    m_tables.clear();
}

QString VUKBundle::pathForResource(const QString &name, const QString &type) const
{
    const QString file = type.isEmpty() ? name : name + u'.' + type;
    const QString path = resourcePath() + u'/' + file;
    return QFileInfo(path).isFile() ? path : QString();
}

QVariantMap VUKBundle::infoDictionary() const
{
    const QString folder = resourcePath();
    std::lock_guard lock(m_mutex);
    syncCacheLocked(folder);
    if (!m_info) {
        // A failed read is kept as an empty map, so the file is not tried again until the folder
        // changes.
        const auto value = VUKPropertyList::fromFile(folder + QStringLiteral("/Info.plist"));
        m_info = value ? value->toMap() : QVariantMap();
    }
    return *m_info;
}

QVariant VUKBundle::objectForInfoDictionaryKey(const QString &key) const
{
    return infoDictionary().value(key);
}

QString VUKBundle::bundleIdentifier() const
{
    return objectForInfoDictionaryKey(QStringLiteral("CFBundleIdentifier")).toString();
}

QString VUKBundle::bundleName() const
{
    return objectForInfoDictionaryKey(QStringLiteral("CFBundleName")).toString();
}

QString VUKBundle::localizedString(const QString &key, const QString &table, MissingKey fallback) const
{
    const QString name = table.isEmpty() ? QStringLiteral("Localizable") : table;
    const QString folder = resourcePath();
    std::lock_guard lock(m_mutex);
    syncCacheLocked(folder);
    auto it = m_tables.find(name);
    // The result is stored even when it is an empty optional, so a table that could not be read
    // costs one attempt for each folder, not one for each lookup.
    if (it == m_tables.end())
        it = m_tables.insert(
            name, VUKStringsTable::fromFile(folder + QStringLiteral("/strings/") + name + QStringLiteral(".strings")));
    if (it->has_value() && (*it)->contains(key))
        return (*it)->value(key);
    return fallback == MissingKey::Key ? key : QString(QLatin1String(""));
}

QString VUKBundle::text(const QString &key, MissingKey fallback, const QString &table)
{
    return mainBundle().localizedString(key, table, fallback);
}
