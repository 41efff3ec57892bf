/*
 * Sorts navigations by comparing resolved paths first and asking the external opener second, so a
 * file inside the folder loads in place whatever started the navigation.
 */
#include "VUKWebLinkPolicy.h"

#include "VUKExternalURLOpener.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The path with links resolved as far as it exists.
QString resolved(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // An entry that does not exist has no canonical path, so its parent is resolved and the name
    // put back.
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    return parent.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : parent + u'/' + info.fileName();
}
} // namespace

VUKWebLinkPolicy::VUKWebLinkPolicy(const QString &allowedFolder) : m_allowedFolder(allowedFolder)
{
}

bool VUKWebLinkPolicy::isInsideAllowedFolder(const QUrl &url) const
{
    if (m_allowedFolder.isEmpty() || !url.isLocalFile())
        return false;
    const QString folder = resolved(m_allowedFolder);
    const QString path = resolved(url.toLocalFile());
    // The added slash keeps siblings out: with the folder /a/page, /a/page2/x does not match.
    return path.startsWith(folder + u'/') && path.size() > folder.size() + 1;
}

VUKWebLinkPolicy::Action VUKWebLinkPolicy::decide(const QUrl &url, Navigation navigation) const
{
    if (isInsideAllowedFolder(url))
        return Action::LoadInPlace;
    if (navigation != Navigation::Other && VUKExternalURLOpener::isOpenableExternally(url))
        return Action::OpenExternally;
    return Action::Refuse;
}
