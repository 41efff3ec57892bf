#include "VUKExternalURLOpener.h"

#include <QDesktopServices>

namespace {
class DesktopOpener : public VUKExternalURLOpener {
protected:
    bool openCheckedURL(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};
} // namespace

VUKExternalURLOpener::~VUKExternalURLOpener() = default;

bool VUKExternalURLOpener::isOpenableExternally(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

bool VUKExternalURLOpener::openURL(const QUrl &url)
{
    return isOpenableExternally(url) && openCheckedURL(url);
}

VUKExternalURLOpener &VUKExternalURLOpener::desktopOpener()
{
    static DesktopOpener opener;
    return opener;
}
