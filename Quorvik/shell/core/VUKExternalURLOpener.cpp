/*
 * Checks an address by scheme and content, and only then passes it to the subclass's
 * openCheckedURL().
 */
#include "VUKExternalURLOpener.h"

VUKExternalURLOpener::~VUKExternalURLOpener() = default;

bool VUKExternalURLOpener::isOpenableExternally(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    // A mailto address carries its recipient in the path, not in a host.
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

bool VUKExternalURLOpener::openURL(const QUrl &url)
{
    return isOpenableExternally(url) && openCheckedURL(url);
}
