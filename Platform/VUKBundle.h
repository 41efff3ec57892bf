#pragma once

#include "VUKStringsTable.h"

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <mutex>
#include <optional>

// The application's resources: one folder holding the information property
// list ("Info.plist"), strings tables ("strings/<table>.strings"), schema
// property lists, interface descriptions and the other files the system loads.
// Tests point it at another folder.
class VUKBundle {
public:
    // What a strings lookup gives for a key the table does not hold.
    enum class MissingKey { EmptyText, Key };

    static VUKBundle &mainBundle();

    VUKBundle() = default;
    explicit VUKBundle(QString resourcePath);

    // The resource folder: the one set here, else $VUK_RESOURCE_DIR, else
    // "../share/quorvik" beside the program. An installed program finds its
    // data folder so (<prefix>/bin/quorvik, <prefix>/share/quorvik), and so
    // does every program of a build tree (<build>/bin, <build>/share/quorvik);
    // no path of the machine that built it is kept in the program.
    QString resourcePath() const;
    void setResourcePath(const QString &path); // empty restores the default

    // Empty when the resource folder holds a readable information property
    // list naming the program; otherwise a message for the user that says
    // which folder is missing or incomplete. Nothing works without it, so the
    // program checks this before it shows anything.
    QString resourceFolderProblem() const;

    // "<resources>/<name>.<type>" when that file exists, else a null string.
    QString pathForResource(const QString &name, const QString &type) const;

    QVariantMap infoDictionary() const;
    QVariant objectForInfoDictionaryKey(const QString &key) const;
    QString bundleIdentifier() const; // CFBundleIdentifier
    QString bundleName() const; // CFBundleName

    // The text for `key` in strings table `table` ("Localizable" when empty).
    QString localizedString(const QString &key, const QString &table, MissingKey fallback) const;

    // The main bundle's text for `key`: the one lookup every window, model and
    // message uses, so each caller says only what it shows for a missing key
    // and which table it reads.
    static QString text(const QString &key, MissingKey fallback = MissingKey::Key, const QString &table = QString());

private:
    // Drops cached files when the resource folder has moved since they were read.
    void syncCacheLocked(const QString &folder) const;

    mutable std::mutex m_mutex;
    QString m_resourcePath;
    mutable QString m_cacheFolder;
    mutable std::optional<QVariantMap> m_info;
    mutable QHash<QString, std::optional<VUKStringsTable>> m_tables;
};
