#pragma once

#include "VUKWebLinkPolicy.h"

#include <QUrl>

#include <functional>
#include <memory>

class QWidget;

// A view of web pages as the application's windows need it: page scripts
// do not run unless a window turns them on (only the sign-in form, whose
// identity provider needs them), pages get the fonts they are given,
// certificate errors are never overridden, and every navigation (the
// page's own load, a clicked link, a new window, a redirect or refresh) is
// put to the navigation handler, which answers whether it happens in place.
// create() gives the Qt WebEngine view (off the record: no cookies or cache
// on disk); tests give windows another implementation.
class VUKWebView {
public:
    using NavigationHandler = std::function<bool(const QUrl &url, VUKWebLinkPolicy::Navigation navigation)>;

    static std::unique_ptr<VUKWebView> create();

    virtual ~VUKWebView();

    // The widget to lay out; owned by the view until given a parent.
    virtual QWidget *widget() = 0;
    // The standard font family and the default, fixed, minimum and minimum logical font sizes.
    virtual void setDefaultFont(const QString &family, int size) = 0;
    virtual void load(const QUrl &url) = 0;
    virtual QUrl url() const = 0;
    virtual void setNavigationHandler(NavigationHandler handler) = 0;
    virtual void setLoadFinishedHandler(std::function<void(bool ok)> handler) = 0;
    // Page scripts run only when turned on; off by default.
    virtual void setJavaScriptEnabled(bool enabled) { Q_UNUSED(enabled) }
    // Stops the page's loading.
    virtual void stop() { }
    // Deletes the cookies of this view's own store whose domain `which` picks.
    virtual void deleteCookies(const std::function<bool(const QString &domain)> &which) { Q_UNUSED(which) }
};
