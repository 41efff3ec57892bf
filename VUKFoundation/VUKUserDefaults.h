#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <cstdint>
#include <memory>
#include <mutex>

class QSettings;

// The user's preferences: values stored in a settings file over registered
// defaults. A value that was never set answers the registered default, and a
// key with neither answers an invalid value (false, 0, a null string).
//
// Every change of a key's value posts DidChangeNotification through
// VUKNotificationCenter::defaultCenter(), synchronously on the changing thread,
// with this object as the notification's object and the key under KeyKey in
// its user information (an empty key after resetPersistentValues(), when any
// key may have changed). Observers that show a preference, such as the
// highlight colour of the page image, listen for it and re-read the value.
//
// All operations may be called from any thread.
class VUKUserDefaults {
public:
    static const QString DidChangeNotification; // "VUKUserDefaultsDidChangeNotification"
    static const QString KeyKey; // "key"

    // The application's preferences, kept in the user's configuration folder
    // under the bundle name.
    static VUKUserDefaults &standardUserDefaults();

    // Preferences kept in the INI file at `filePath`.
    explicit VUKUserDefaults(const QString &filePath);
    ~VUKUserDefaults();
    VUKUserDefaults(const VUKUserDefaults &) = delete;
    VUKUserDefaults &operator=(const VUKUserDefaults &) = delete;

    // Adds defaults (not stored); a key already registered takes the new value.
    void registerDefaults(const QVariantMap &defaults);

    QVariant objectForKey(const QString &key) const;
    bool boolForKey(const QString &key) const;
    std::int64_t integerForKey(const QString &key) const;
    double doubleForKey(const QString &key) const;
    QString stringForKey(const QString &key) const;
    QByteArray dataForKey(const QString &key) const;

    // Stores `value`; an invalid value removes the key.
    void setObject(const QString &key, const QVariant &value);
    void removeObjectForKey(const QString &key);
    // Removes every stored value, leaving the registered defaults.
    void resetPersistentValues();

    // Writes pending changes to the file; false when it cannot be written.
    bool synchronize();

    // The settings file.
    QString fileName() const;

private:
    QVariant valueLocked(const QString &key) const;
    void post(const QString &key);

    mutable std::mutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
    QVariantMap m_defaults;
};
