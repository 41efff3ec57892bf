#pragma once

#include <QUrl>

// Opens an address outside the application, in the desktop's browser or mail
// program. Only http, https and mailto addresses are ever handed on; any other
// is refused. Windows take an opener so that tests can record instead; the
// program hands each the desktop's (VUKDesktopURLOpener).
class VUKExternalURLOpener {
public:
    virtual ~VUKExternalURLOpener();

    // True when `url` may leave the application: http, https (with a host) or mailto.
    static bool isOpenableExternally(const QUrl &url);

    // False when the address may not or cannot be opened.
    bool openURL(const QUrl &url);

protected:
    virtual bool openCheckedURL(const QUrl &url) = 0;
};
