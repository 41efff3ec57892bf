/*
 * Keeps settings in an INI file on top of a map of registered defaults: a read takes the stored
 * value first and falls back to the default. The typed readers go through objectForKey(), and
 * changes go through setObject() or the full reset. One mutex guards file and map, and change
 * notifications are posted only after it is released.
 */
#include "VUKUserDefaults.h"

#include "VUKBundle.h"
#include "VUKNotificationCenter.h"

#include <QLocale>
#include <QSettings>
#include <QStandardPaths>

const QString VUKUserDefaults::DidChangeNotification = QStringLiteral("VUKUserDefaultsDidChangeNotification");
const QString VUKUserDefaults::KeyKey = QStringLiteral("key");

VUKUserDefaults &VUKUserDefaults::standardUserDefaults()
{
    // A function-local static is built on the first call, once even when several threads arrive
    // together.
    static VUKUserDefaults defaults([] {
        QString name = VUKBundle::mainBundle().bundleName();
        // The name serves as both folder and file name, N/N.conf, so a slash in it would add
        // directory levels.
        if (name.isEmpty() || name.contains(u'/'))
            name = QStringLiteral("Quorvik");
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        return folder + u'/' + name + u'/' + name + QStringLiteral(".conf");
    }());
    return defaults;
}

VUKUserDefaults::VUKUserDefaults(const QString &filePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
}

VUKUserDefaults::~VUKUserDefaults() = default;

void VUKUserDefaults::registerDefaults(const QVariantMap &defaults)
{
    std::lock_guard lock(m_mutex);
    // Registering a key again replaces its earlier default; defaults under other keys stay.
    m_defaults.insert(defaults);
}

// Takes no lock itself: the caller must hold m_mutex, as objectForKey() and setObject() do.
QVariant VUKUserDefaults::valueLocked(const QString &key) const
{
    const QVariant stored = m_settings->value(key);
    return stored.isValid() ? stored : m_defaults.value(key);
}

QVariant VUKUserDefaults::objectForKey(const QString &key) const
{
    std::lock_guard lock(m_mutex);
    return valueLocked(key);
}

bool VUKUserDefaults::boolForKey(const QString &key) const
{
    return objectForKey(key).toBool();
}

std::int64_t VUKUserDefaults::integerForKey(const QString &key) const
{
    // Stored numbers come back as text: read them without the user's locale.
    const QVariant value = objectForKey(key);
    // Text that is no whole number gives 0, the same answer as a key with no value.
    if (value.typeId() == QMetaType::QString)
        return QLocale::c().toLongLong(value.toString());
    return value.toLongLong();
}

double VUKUserDefaults::doubleForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::QString)
        return QLocale::c().toDouble(value.toString());
    return value.toDouble();
}

QString VUKUserDefaults::stringForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    return value.canConvert<QString>() ? value.toString() : QString();
}

QByteArray VUKUserDefaults::dataForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    // Nothing is converted: a value held as text gives an empty array, not its bytes.
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

void VUKUserDefaults::setObject(const QString &key, const QVariant &value)
{
    bool changed = false;
    {
        std::lock_guard lock(m_mutex);
        const QVariant before = valueLocked(key);
        if (value.isValid())
            m_settings->setValue(key, value);
        else
            m_settings->remove(key);
        // Compares what a reader would see, defaults included, so removing a key that had only a
        // default posts nothing.
        changed = valueLocked(key) != before;
    }
    // Outside the locked block, so that an observer called during the post can read settings
    // without waiting on a mutex this thread still holds.
    if (changed)
        post(key);
}

void VUKUserDefaults::removeObjectForKey(const QString &key)
{
    // An invalid variant is what setObject() takes as a request to remove.
    setObject(key, QVariant());
}

void VUKUserDefaults::resetPersistentValues()
{
    {
        std::lock_guard lock(m_mutex);
        // Clears only the stored values; registered defaults remain and show through again.
        m_settings->clear();
    }
    // The empty key stands for no single setting, and it is posted even if nothing was stored.
    post(QString(QLatin1String("")));
}

bool VUKUserDefaults::synchronize()
{
    std::lock_guard lock(m_mutex);
    // Also reads in changes made to the file by others; no notification is posted for those.
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

void VUKUserDefaults::post(const QString &key)
{
    VUKNotificationCenter::defaultCenter().postNotificationName(DidChangeNotification, this, {{KeyKey, key}});
}

QString VUKUserDefaults::fileName() const
{
    std::lock_guard lock(m_mutex);
    return m_settings->fileName();
}
