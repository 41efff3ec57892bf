/*
 * Builds each path by extending a shorter one: the project's folders come from VUKFPathProvider, a
 * set's folder adds the set id, and a file adds its name. The names are checked once, in the
 * constructor. An invalid value or a missing set id gives a null string at the root, which
 * joined() hands on to the paths built from it.
 */
#include "VUKImageSetFolder.h"

#include "VUKBatchConstants.h"
#include "VUKFPathProvider.h"

namespace {

// "<folder>/<name>", or null when the folder could not be named.
QString joined(const QString &folder, const QString &name)
{
    // Without the null test, a null folder and "Batch.xml" would give "/Batch.xml", a path at the
    // root of the file system.
    return folder.isNull() ? QString() : folder + u'/' + name;
}

} // namespace

VUKImageSetFolder::VUKImageSetFolder(const QString &userName, const QString &projectId, std::optional<qint64> setId)
    : m_userName(userName),
      m_projectId(projectId),
      m_setId(setId),
      m_valid(VUKFPathProvider::isValidPathComponent(userName) && VUKFPathProvider::isValidPathComponent(projectId))
{
}

QString VUKImageSetFolder::projectFolder() const
{
    // The test comes before the call, so the path provider is not asked to make a folder from an
    // unusable name.
    return m_valid ? VUKFPathProvider::projectPathWithUserName(m_userName, m_projectId) : QString();
}

QString VUKImageSetFolder::configurationFile() const
{
    return joined(projectFolder(), m_projectId + QStringLiteral("_config.xml"));
}

QString VUKImageSetFolder::reviewAnswersFile() const
{
    return joined(projectFolder(), reviewAnswersFileName());
}

QString VUKImageSetFolder::batchesFolder() const
{
    return m_valid ? VUKFPathProvider::batchPathForProjectId(m_projectId, m_userName) : QString();
}

QString VUKImageSetFolder::imagesFolder() const
{
    return m_valid ? VUKFPathProvider::imagePathWithUserName(m_userName, m_projectId) : QString();
}

QString VUKImageSetFolder::batchFolder() const
{
    // The test is for presence, not for zero: set 0 gives "<batches folder>/0" like any other
    // number.
    return m_setId ? joined(batchesFolder(), QString::number(*m_setId)) : QString();
}

QString VUKImageSetFolder::imageFolder() const
{
    return m_setId ? joined(imagesFolder(), QString::number(*m_setId)) : QString();
}

QString VUKImageSetFolder::inSetFolder(const QString &name) const
{
    return joined(batchFolder(), name);
}

QString VUKImageSetFolder::batchFile() const
{
    return inSetFolder(kVUKBatchFileName);
}

QString VUKImageSetFolder::keyerAFile() const
{
    return inSetFolder(kVUKBatchAFileName);
}

QString VUKImageSetFolder::originalKeyerAFile() const
{
    return inSetFolder(kVUKOriginalBatchAFileName);
}

QString VUKImageSetFolder::statisticsFile(const QString &setName) const
{
    // The constructor has not checked this name, so it is checked here: "a/b" would lead out of
    // the set's folder into a subfolder. "Set7" gives "Set7-stats.xml".
    if (!VUKFPathProvider::isValidPathComponent(setName))
        return QString();
    return inSetFolder(setName + QStringLiteral("-stats.xml"));
}

QString VUKImageSetFolder::surveyAnswersFile() const
{
    return inSetFolder(surveyAnswersFileName());
}
