/*
 * Finds the entry that names the site in a folder listing and splits entry names at their last
 * dot.
 */
#include "VUKSSiteIdFolder.h"

#include <QDir>

const QString VUKSSiteIdFolder::SiteIdExtension = QStringLiteral("siteid");

QStringList VUKSSiteIdFolder::entries(const QString &folderPath)
{
    const QDir folder(folderPath);
    if (!folder.exists())
        return {};
    return folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

std::optional<QString> VUKSSiteIdFolder::firstSiteIdEntry(const QStringList &entries)
{
    for (const QString &entry : entries) {
        // Case counts: "X.siteid" is taken, "X.SITEID" is passed over.
        if (extension(entry) == SiteIdExtension)
            return entry;
    }
    return std::nullopt;
}

QString VUKSSiteIdFolder::extension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

// Only the last extension goes: "a.b.siteid" gives "a.b", and ".siteid" gives the empty text.
QString VUKSSiteIdFolder::withoutExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}
