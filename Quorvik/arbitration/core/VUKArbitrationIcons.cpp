/*
 * Finds bundled PNG images by name and caches their icons for the life of the program.
 */
#include "VUKArbitrationIcons.h"

#include "VUKBundle.h"

#include <QHash>

QIcon VUKArbitrationIcon(const QString &name)
{
    if (name.isEmpty())
        return {};
    static QHash<QString, QIcon> icons;
    auto found = icons.constFind(name);
    if (found == icons.constEnd()) {
        const QString path
            = VUKBundle::mainBundle().pathForResource(QStringLiteral("images/") + name, QStringLiteral("png"));
        // A missing image is cached as a null icon, so its path is not searched again.
        found = icons.insert(name, path.isNull() ? QIcon() : QIcon(path));
    }
    return *found;
}
