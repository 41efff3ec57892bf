/*
 * Hands addresses that openURL() has already checked to QDesktopServices.
 */
#include "VUKDesktopURLOpener.h"

#include <QDesktopServices>

bool VUKDesktopURLOpener::openCheckedURL(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
