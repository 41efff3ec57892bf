/*
 * Decides whether a name can serve as a single path part, and joins it to a folder with one slash
 * between them; joined() does not call isValid(), so callers must.
 */
#include "VUKSPathComponent.h"

bool VUKSPathComponent::isValid(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(u'\0'));
}

QString VUKSPathComponent::joined(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}
