#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A folder whose entries name this computer's site: the site id is the name,
// without its extension, of the entry with the extension "siteid".
class VUKSSiteIdFolder {
public:
    static const QString SiteIdExtension; // "siteid"

    // The folder's entries (files, folders, hidden ones too) sorted by name,
    // so that the choice does not depend on the file system's listing order;
    // empty when the folder cannot be listed.
    static QStringList entries(const QString &folderPath);

    // The first of `entries` whose extension is exactly "siteid".
    static std::optional<QString> firstSiteIdEntry(const QStringList &entries);

    // What follows the last "." of `name`, or the empty text without one.
    static QString extension(const QString &name);
    // `name` without its last "." and what follows it.
    static QString withoutExtension(const QString &name);
};
