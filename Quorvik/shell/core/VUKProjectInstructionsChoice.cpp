/*
 * Derives the instructions page and the viewed marker from the configuration file's name, through
 * text replacement and lookups in its folder. choose() fills the object once; writeMarker() later
 * creates the marker, which a following choose() finds, while the object itself keeps its old
 * m_viewed.
 */
#include "VUKProjectInstructionsChoice.h"

#include "VUKFPathProvider.h"
#include "VUKSafeSave.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString ConfigSuffix = QStringLiteral("config.xml");
}

QString VUKProjectInstructionsChoice::existingEntry(const QString &folder, const QString &name)
{
    // Checked before any lookup, because a name that is not a single path component could lead out
    // of the folder.
    if (!VUKFPathProvider::isValidPathComponent(name))
        return QString();
    const QDir dir(folder);
    if (QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    // Needed on case-sensitive file systems; the entry's own spelling is returned so that the path
    // opens there.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return QString();
}

VUKProjectInstructionsChoice VUKProjectInstructionsChoice::choose(const QString &userName, const QString &projectId,
    const QString &configFileName, const QString &languageCode, bool arbitrationOrReview)
{
    VUKProjectInstructionsChoice choice;
    const QFileInfo config(configFileName);
    const QString configName = config.fileName().toLower();
    if (configFileName.isEmpty() || !configName.endsWith(ConfigSuffix))
        return choice;
    const QString folder = config.path();
    QString prefix = configName.left(configName.size() - ConfigSuffix.size());
    const QString user = userName.toLower();
    const bool keepsMarker = VUKFPathProvider::isValidPathComponent(user);
    const QString pageName
        = arbitrationOrReview ? QStringLiteral("instructionsArb.html") : QStringLiteral("instructions.html");
    const QString markerSuffix = arbitrationOrReview ? QStringLiteral("Arb.txt") : QStringLiteral(".txt");

    QString page = existingEntry(folder, prefix + pageName);
    if (page.isNull()) {
        const QString languagePart = languageCode.toLower() + u'_' + projectId.toLower() + u'_';
        // For language "en" and project "abc", "en_abc_" becomes "abc_". The changed prefix also
        // goes into the marker name below, so the default page and a language's page have separate
        // markers.
        prefix.replace(languagePart, projectId.toLower() + u'_');
        page = existingEntry(folder, prefix + pageName);
    }
    choice.m_pagePath = page;
    if (keepsMarker) {
        const QString markerName = prefix + user + markerSuffix;
        // The joined name is checked again, since the user part passing alone does not prove the
        // whole name valid.
        if (VUKFPathProvider::isValidPathComponent(markerName)) {
            choice.m_markerPath = QDir(folder).filePath(markerName);
            choice.m_viewed = !existingEntry(folder, markerName).isNull();
        }
    }
    return choice;
}

bool VUKProjectInstructionsChoice::writeMarker(bool arbitration) const
{
    if (m_markerPath.isNull())
        return false;
    const QString text = arbitration ? QStringLiteral("Arbitration instructions have been viewed.")
                                     : QStringLiteral("Keying instructions have been viewed.");
    return VUKSafeSave::write(m_markerPath, text.toUtf8());
}
